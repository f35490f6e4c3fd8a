// Whole games through the real page: aimed shots with the up arrow, every box
// answered from the keyboard, the texts and the score as the player sees them.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { aimAt, firstGameQuestions, game, openGame, reference, setUp, speeds } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

const finalQuestion = (score) =>
  `question Fini !\nScore final : ${score}/20\nMaintenant que voulez-vous faire ?`;
const focused = (page) => page.evaluate(() => document.activeElement.id);

test('a perfect first game scores 20/20, and Retenter starts again with both dialogs',
  { timeout: 240000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    const facts = reference(688, 450, 1);
    await player.newGame(speeds.moyenne);
    await player.watch(facts);
    for (const [q, definition] of firstGameQuestions.entries()) {
      await player.answer(`message ${aimAt(definition)}`);
      assert.equal(await player.text('label2'), `Question N°${q + 1}\nScore : ${5 * q}/20`);
      await player.shoot('right', facts);
      await player.answer(`message ${game.right}`);
    }

    assert.equal(await player.dialog(), finalQuestion(20));
    assert.equal(await focused(page), 'question-abandon');
    assert.deepEqual(await page.$$eval('#question button', (b) => b.map((e) => e.innerHTML)),
      ['<u>A</u>bandon', '<u>R</u>etenter']);
    await page.keyboard.press('r');

    await player.answer('welcome');
    assert.equal(await player.dialog(), 'speed');
    assert.equal(await page.$eval('input[name=speed]:checked', (r) => r.value), '2');
    await page.keyboard.press('Enter');
    const definition = await player.text('label1');
    assert.equal(await player.dialog(), `message ${aimAt(definition)}`);
    assert.equal(await player.text('label2'), 'Question N°1\nScore : 0/20');
    // A new game puts the score label 100 pixels from the window's right edge.
    assert.equal(await page.$eval('#label2', (e) => e.offsetLeft), 696 - 100);
    assert.deepEqual(player.logged, [], 'the page logged something during the game');
    await player.close();
  });

test('an out, a wrong answer and the last question\'s Abandon', { timeout: 300000 }, async () => {
  const player = await openGame(env.browser, env.url);
  const { page } = player;
  const facts = reference(688, 450, 1);
  await player.newGame(speeds.moyenne);
  await player.watch(facts);
  await player.answer(`message ${aimAt(firstGameQuestions[0])}`);

  await player.shoot('out', facts);
  assert.equal(await player.dialog(), `message ${game.afterOut[0]}`);
  assert.equal(await player.text('label2'), 'Question N°1\nScore : 0/20');
  await page.keyboard.press('Escape'); // dismisses a message
  await player.noDialog();

  await player.shoot('wrong', facts);
  assert.equal(await player.dialog(), `message ${game.afterWrong[1]}`);
  assert.equal(await player.text('label2'), 'Question N°1\nScore : -3/20');
  // The launch key pressed and let go while the box is open launches nothing.
  await page.keyboard.down('ArrowUp');
  await player.frames(6);
  await page.keyboard.up('ArrowUp');
  await page.keyboard.press('Enter');
  await player.noDialog();
  await page.waitForFunction(() => window.tambreluneEye.state().aiming, { polling: 'raf' });
  const from = (await player.eye()).changes;
  await page.waitForFunction((n) => window.tambreluneEye.state().changes >= n, { polling: 'raf' },
    from + 8);
  const swing = (await page.evaluate(() => window.tambreluneEye.history())).slice(-8);
  assert.ok(swing.every(([, angle]) => angle !== null), 'the arrow left the aiming place');

  await player.shoot('right', facts);
  await player.answer(`message ${game.right}`);
  for (const [q, definition] of firstGameQuestions.entries()) {
    if (q === 0) continue;
    await player.answer(`message ${aimAt(definition)}`);
    await player.shoot('right', facts);
    await player.answer(`message ${game.right}`);
  }

  assert.equal(await player.dialog(), finalQuestion(15));
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  assert.equal(await player.dialog(), finalQuestion(15), 'Escape answered the question');
  for (const [key, expected] of [['ArrowRight', 'question-retenter'], ['ArrowLeft', 'question-abandon'],
    ['Tab', 'question-retenter'], ['Tab', 'question-abandon']]) {
    await page.keyboard.press(key);
    assert.equal(await focused(page), expected, `after ${key}`);
  }
  await page.keyboard.press('Enter'); // on "Abandon"

  await page.waitForSelector('#game-over:not([hidden])');
  assert.deepEqual(await page.$$eval('#game-over > *', (e) => e.map((x) => x.textContent)),
    ['La partie est terminée.', 'Rejouer', "Pour l'enseignant : créer une série"]);
  assert.equal(await page.$('#board'), null, 'the board still shows');
  assert.equal(await page.$('dialog[open]'), null);
  // Nothing of the game answers any more.
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('r');
  assert.equal(await page.$('dialog[open]'), null);
  assert.equal(await focused(page), 'new-run');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  assert.equal(await player.dialog(), 'welcome');
  await player.close();
});
