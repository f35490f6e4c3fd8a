// Start-up as the player sees it: the welcome dialog, the speed dialog, then
// the main window with the first question's message, the panel laid out as on
// the desktop and the board described to screen readers.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { aimAt, firstGameQuestions, openGame, reference, setUp } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

test('welcome, then speed, then the first question; Escape closes neither dialog', async () => {
  const player = await openGame(env.browser, env.url);
  const { page } = player;

  assert.equal(await player.dialog(), 'welcome');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'welcome-ok');
  assert.ok(await page.$eval('#main-window', (e) => e.hidden), 'the main window shows behind');
  // Twice: a browser lets a second Escape in a row close a dialog unless the
  // page keeps the key to itself.
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await player.frames(2);
  assert.equal(await player.dialog(), 'welcome');

  await page.keyboard.press('Enter');
  assert.equal(await player.dialog(), 'speed');
  assert.deepEqual(await page.evaluate(() => ({
    checked: document.querySelector('input[name=speed]:checked').parentElement.textContent,
    focused: document.activeElement.parentElement.textContent,
  })), { checked: 'Moyenne', focused: 'Moyenne' });
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await player.frames(2);
  assert.equal(await player.dialog(), 'speed');
  await page.keyboard.press('Enter');

  assert.equal(await player.dialog(), `message ${aimAt(firstGameQuestions[0])}`);
  const facts = reference(688, 450, 1);
  const panel = await page.evaluate(() => ({
    mainHidden: document.getElementById('main-window').hidden,
    label1: document.getElementById('label1').textContent,
    label2: document.getElementById('label2').textContent,
    label2Left: document.getElementById('label2').offsetLeft,
    buttonLeft: document.getElementById('button1').offsetLeft,
  }));
  assert.deepEqual(panel, {
    mainHidden: false,
    label1: firstGameQuestions[0],
    label2: 'Question N°1\nScore : 0/20',
    label2Left: facts.panel[0],
    buttonLeft: facts.panel[1],
  });

  await page.keyboard.press('Enter');
  await player.noDialog();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'button1');
  await player.watch(facts);
  await page.waitForFunction(() => window.tambreluneEye.state().aiming, { polling: 'raf' });
  assert.deepEqual(player.logged, []);
  await player.close();
});

test('the board has a name and describes the definition and the targets', async () => {
  const player = await openGame(env.browser, env.url);
  const { page } = player;
  await player.newGame();
  await player.dialog();
  const names = await player.targets();
  assert.deepEqual([...names].sort(), ['Bibliographie', 'Glossaire', 'Index', 'Lexique',
    'Sommaire', 'Table des matières']);
  // The box says its text to a screen reader through its own role.
  const box = await page.accessibility.snapshot({ root: await page.$('#message'), interestingOnly: false });
  assert.equal(box.role, 'dialog');
  assert.equal(box.name, 'Vortamise');
  assert.equal(box.description, aimAt(firstGameQuestions[0]));
  // Behind a modal box the board is out of reach: it is read once the box is gone.
  await page.keyboard.press('Enter');
  await player.noDialog();
  const board = await page.accessibility.snapshot({ root: await page.$('#board'), interestingOnly: false });
  assert.equal(board.role, 'image');
  assert.equal(board.name, 'Tableau des cibles');
  assert.equal(board.description, `Définition : ${firstGameQuestions[0]}. Cibles de gauche à ` +
    `droite : ${names.join(', ')}.`);
  await player.close();
});

// The page has its texts from the game before the first dialog shows: the
// desktop's, byte for byte, a button's underlined letter its shortcut.
test('the dialogs, the boxes and the panel show the desktop\'s texts from the start', async () => {
  const player = await openGame(env.browser, env.url);
  const { page } = player;
  assert.equal(await player.dialog(), 'welcome');
  const expected = [
    ['#welcome-caption', 'Tambrelune'],
    ['#welcome-label1', 'Bienvenue !'],
    ['#welcome-label5', 'Tu vas devoir viser la cible correspondant à la définition en bas à gauche ! '],
    ['#welcome-label8', 'Pour lancer la flèche appuie sur la touche'],
    ['#welcome-label9 [aria-hidden]', '↑'],
    ['#welcome-ok [data-text]', 'OK'],
    ['#speed-caption', 'Tambrelune'],
    ['#speed-choices legend', ' Rapidité de la flèche : '],
    ['#speed-ok', 'OK'],
    ['#message-caption', 'Vortamise'],
    ['#message-ok', 'OK'],
    ['#question-caption', 'Confirmation'],
    ['#question-abandon', 'Abandon'],
    ['#question-abandon u', 'A'],
    ['#question-retenter', 'Retenter'],
    ['#question-retenter u', 'R'],
    ['#main-window h1', 'Tambrelune'],
    ['#label1', 'Label1'],
    ['#label2', 'score'],
    ['#button1', 'Changer la vitesse'],
  ];
  const shown = await page.evaluate(
    (selectors) => selectors.map((s) => document.querySelector(s).textContent),
    expected.map(([selector]) => selector));
  assert.deepEqual(shown, expected.map(([, text]) => text));
  assert.deepEqual(await page.$$eval('#speed-choices label', (e) => e.map((x) => x.textContent)),
    ['Très lente', 'Lente', 'Moyenne', 'Rapide', 'Très rapide']);
  assert.deepEqual(await page.$$eval('#question button',
    (e) => e.map((x) => x.getAttribute('aria-keyshortcuts'))), ['A', 'R']);
  assert.deepEqual(await page.$$eval('[data-text]',
    (e) => e.filter((x) => x.textContent === '').map((x) => x.outerHTML)), [], 'a text the game does not know');
  await player.close();
});
