// The page's voice, wired to the game: what the page asks the browser's
// speech to say, and when, recorded by a stand-in for speechSynthesis
// (support/speech.js). The sentences are the game's own (the reference's
// rules); a real speech engine says them in speech-dispatcher.test.js.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  aimAt, firstGameQuestions, game, openGame, reference, setUp, speeds,
} from './support/harness.js';
import { recordSpeech, said } from './support/speech.js';
import { centreOf, tabletBrowser, touchScreen } from './support/touch.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

// The device's French voice is taken before one that speaks from afar, and
// before French of elsewhere.
const voices = [
  { name: 'English', lang: 'en-US', localService: true },
  { name: 'Distante', lang: 'fr-FR', localService: false },
  { name: 'Québec', lang: 'fr-CA', localService: true },
  { name: 'Appareil', lang: 'fr-FR', localService: true },
];
const recording = (listed) => `(${recordSpeech})(${JSON.stringify(listed)})`;
// What the page asked the speech to do since the last look: a sentence comes
// as { speak, lang, voice, rate }, a hush as 'cancel'.
const asked = (page) => page.evaluate(() => window.tambreluneSpeech());
const sentence = (shown) => ({ speak: said(shown), lang: 'fr-FR', voice: 'Appareil', rate: 0.9 });
// A new sentence cuts short the one being said.
const saying = (shown) => ['cancel', sentence(shown)];

const speaker = (page) => page.$eval('#speaker', (e) => ({
  label: e.ariaLabel, title: e.title, pressed: e.ariaPressed, disabled: e.ariaDisabled,
}));
const speakerOn = { label: 'Lire à voix haute', title: 'Lire à voix haute', pressed: 'true', disabled: 'false' };
const speakerOff = { ...speakerOn, pressed: 'false' };

// The first question's box answered, the arrow aiming.
async function firstQuestion(player, facts) {
  await player.newGame(speeds.rapide);
  await player.watch(facts);
  await player.answer(`message ${aimAt(firstGameQuestions[0])}`);
  await player.noDialog();
  await player.page.waitForFunction(() => window.tambreluneEye.state().aiming, { polling: 'raf' });
}

test('silent until asked; L says the definition, then each box as it opens, hushed as it closes; ' +
  'the speaker turns it off', { timeout: 180000 }, async () => {
  const player = await openGame(env.browser, env.url, { before: recording(voices) });
  const { page } = player;
  const facts = reference(688, 450, 1);
  await firstQuestion(player, facts);
  assert.deepEqual(await asked(page), [], 'the page spoke before the player asked');
  assert.deepEqual(await speaker(page), speakerOff);

  await page.keyboard.press('l');
  assert.deepEqual(await asked(page), saying(firstGameQuestions[0]));
  assert.deepEqual(await speaker(page), speakerOn);

  // The arrow swings on while the sentence is said; the box that an out opens
  // is said as it opens, and closing it mid-sentence hushes it.
  await player.shoot('out', facts);
  assert.equal(await player.dialog(), `message ${game.afterOut[0]}`);
  assert.deepEqual(await asked(page), saying(game.afterOut[0]));
  await page.keyboard.press('Enter');
  await player.noDialog();
  assert.deepEqual(await asked(page), ['cancel']);

  await player.shoot('right', facts);
  await player.answer(`message ${game.right}`);
  await player.answer(`message ${aimAt(firstGameQuestions[1])}`);
  await player.noDialog();
  assert.deepEqual(await asked(page), [...saying(game.right), 'cancel',
    ...saying(aimAt(firstGameQuestions[1])), 'cancel']);

  // A click on the definition says it again, and takes the focus from no control.
  await page.click('#label1');
  assert.deepEqual(await asked(page), saying(firstGameQuestions[1]));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'button1');

  // Off: hushed at once, the next box silent. The focus goes back to the button.
  await page.click('#speaker');
  assert.deepEqual(await asked(page), ['cancel']);
  assert.deepEqual(await speaker(page), speakerOff);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'button1');
  await player.shoot('out', facts);
  await player.answer(`message ${game.afterOut[0]}`);
  await player.noDialog();
  assert.deepEqual(await asked(page), []);
  // And on again.
  await page.click('#speaker');
  assert.deepEqual(await speaker(page), speakerOn);
  assert.deepEqual(player.logged, [], 'the page logged something');
  await player.close();
});

test('a tap on the definition says it and launches nothing', { timeout: 180000 }, async () => {
  const tablets = await tabletBrowser(env.browser);
  const player = await openGame(tablets.browser, env.url, { before: recording(voices) });
  const finger = await touchScreen(player.page);
  await player.page.reload();
  const { page } = player;
  const facts = reference(688, 450, 1);
  await firstQuestion(player, facts);
  await finger.tap(...await centreOf(page, '#label1'));
  await player.frames(10);
  assert.deepEqual(await asked(page), saying(firstGameQuestions[0]));
  assert.ok((await player.eye()).aiming && !(await page.$('dialog[open]')), 'the tap launched the arrow');
  assert.deepEqual(player.logged, [], 'the page logged something');
  await player.close();
  await tablets.close();
});

// Chromium on Linux has no voice at all unless started with
// --enable-speech-dispatcher, and Firefox none without a speech-dispatcher
// (the tests give it none): their real speech, then a stand-in that lists a
// voice in English only.
test('with no French voice the speaker says so and stays off, and the game plays on',
  { timeout: 180000 }, async () => {
    const none = 'Pas de voix française sur cet appareil';
    const silent = { label: none, title: none, pressed: 'false', disabled: 'true' };
    for (const [name, before] of [['no voice', null], ['English alone', recording(voices.slice(0, 1))]]) {
      const player = await openGame(env.browser, env.url, { before });
      const { page } = player;
      const facts = reference(688, 450, 1);
      await firstQuestion(player, facts);
      assert.deepEqual(await speaker(page), silent, name);
      await page.keyboard.press('l');
      await page.click('#label1');
      await page.click('#speaker');
      assert.deepEqual(await speaker(page), silent, name);
      await player.shoot('out', facts);
      await player.answer(`message ${game.afterOut[0]}`);
      await player.noDialog();
      await page.waitForFunction(() => window.tambreluneEye.state().aiming, { polling: 'raf' });
      if (before) assert.ok((await asked(page)).every((a) => a === 'cancel'), 'something was said');
      assert.deepEqual(player.logged, [], `the page logged something (${name})`);
      await player.close();
    }
  });
