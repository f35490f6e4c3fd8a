// Every screen of the page, in one game: the welcome and speed dialogs, a
// message box, the main window alone (board and panel), the end-of-game
// question and the page left after "Abandon". At each, visit(name) runs; it
// may do what it likes with the page (a test that resizes it puts it back to
// 688 x 450 before it returns: the game is then played on at that size).
import assert from 'node:assert/strict';
import { aimAt, game, reference } from './harness.js';

export const screens = ['welcome', 'speed', 'message', 'main', 'question', 'over'];

export async function everyScreen(player, visit) {
  const { page } = player;
  const facts = reference(688, 450, 1);
  assert.equal(await player.dialog(), 'welcome');
  await visit('welcome');
  await page.keyboard.press('Enter');
  assert.equal(await player.dialog(), 'speed');
  await visit('speed');
  // "Très rapide", for a short game.
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  assert.equal(await player.dialog(), `message ${aimAt(await player.text('label1'))}`);
  await visit('message');
  await player.watch(facts);
  await page.keyboard.press('Enter');
  await player.noDialog();
  await page.waitForFunction(() => window.tambreluneEye.state().aiming, { polling: 'raf' });
  await visit('main');
  for (let q = 0; q < game.firstGame.length; q++) {
    if (q > 0) await player.answer(await player.dialog());
    await player.shoot('right', facts);
    await player.answer(`message ${game.right}`);
  }
  assert.match(await player.dialog(), /^question Fini !/);
  await visit('question');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#game-over:not([hidden])');
  await visit('over');
}
