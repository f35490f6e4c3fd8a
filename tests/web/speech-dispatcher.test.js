// The page's voice through a real speech engine: the browser's speech
// synthesis talking to a speech-dispatcher of the test's own, whose French
// voice writes what it would say into a file. Chromium speaks through
// speech-dispatcher only when started with --enable-speech-dispatcher;
// Firefox does as it comes, headless too.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  aimAt, firstGameQuestions, game, launchBrowser, openGame, reference, speeds, startServer,
} from './support/harness.js';
import { said, startDispatcher } from './support/speech.js';

let dispatcher;
let server;
let browser;
before(async () => {
  dispatcher = await startDispatcher();
  server = await startServer();
  browser = await launchBrowser({
    chromiumFlags: ['--enable-speech-dispatcher'], env: { SPEECHD_ADDRESS: dispatcher.address },
  });
});
after(async () => {
  await browser?.close();
  await server?.close();
  await dispatcher?.close();
});

test('L says the definition and a box its sentence, in the French voice that speech-dispatcher offers',
  { timeout: 120000 }, async (t) => {
    const player = await openGame(browser.browser, server.url);
    const { page } = player;
    const facts = reference(688, 450, 1);
    await player.newGame(speeds.rapide);
    await player.watch(facts);
    await player.answer(`message ${aimAt(firstGameQuestions[0])}`);
    await player.noDialog();
    await page.waitForFunction(() => document.getElementById('speaker').ariaDisabled === 'false',
      { timeout: 10000 });

    const pressed = Date.now();
    await page.keyboard.press('l');
    const definition = await dispatcher.next();
    assert.equal(definition.text, said(firstGameQuestions[0]));
    // How soon the child hears it: from the key to the engine's first word.
    t.diagnostic(`L to speech-dispatcher: ${definition.time - pressed} ms`);

    await player.shoot('out', facts);
    assert.equal(await player.dialog(), `message ${game.afterOut[0]}`);
    assert.equal((await dispatcher.next()).text, said(game.afterOut[0]));
    await page.keyboard.press('Enter');
    await player.noDialog();
    assert.deepEqual(player.logged, [], 'the page logged something');
    await player.close();
  });
