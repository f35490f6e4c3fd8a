// A finger on the board: held, it counts as the launch key held, read once per
// tick like the keys (the game decides, see PageWindow::LaunchActive). The
// welcome dialog says how to launch on the screen the player has.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  aimAt, anglesReaching, engine, game, openGame, reference, setUp, speeds,
} from './support/harness.js';
import { centreOf, tabletBrowser, touchScreen } from './support/touch.js';

let env; // a browser with a keyboard and a mouse
let tablets; // and one whose pages can be on a touch screen (the same in Chromium)
before(async () => {
  env = await setUp();
  tablets = await tabletBrowser(env.browser);
});
after(async () => {
  await tablets.close();
  await env.close();
});

// A game on a touch screen: the page is loaded again once the screen has touch,
// so that it starts as on a tablet.
async function openTouchGame(options = {}) {
  const player = await openGame(tablets.browser, env.url, options);
  const finger = await touchScreen(player.page);
  await player.page.reload();
  return { player, page: player.page, finger, facts: reference(688, 450, 1) };
}

// A game on a touch screen at a speed, its first question answered, its arrow
// swinging under the eye.
async function aimingTouchGame(speed) {
  const opened = await openTouchGame();
  const { player, page, facts } = opened;
  await player.newGame(speed);
  await player.answer(await player.dialog());
  await player.watch(facts);
  await page.waitForFunction(() => window.tambreluneEye.state().aiming, { polling: 'raf' });
  return opened;
}

const onBoard = [344, 150]; // above the swinging arrow, between the targets' labels and it

// Answers every message until none is open, and waits for the arrow to aim.
async function answerMessages(player) {
  for (;;) {
    const open = await player.page.waitForFunction(() => {
      const dialog = document.querySelector('dialog[open]');
      if (dialog) return dialog.contains(document.activeElement) ? 'box' : null;
      return window.tambreluneEye.state().aiming ? 'aiming' : null;
    }, { polling: 'raf', timeout: 60000 });
    if (await open.jsonValue() === 'aiming') return;
    await player.page.keyboard.press('Enter');
    await player.noDialog();
  }
}

// Whether the arrow still swings after `n` more frames presented.
async function stillAimsAfter(player, n) {
  const from = (await player.paints()).length;
  await player.page.waitForFunction((k) => window.tambrelunePaints().length >= k,
    { polling: 'raf' }, from + n);
  return (await player.eye()).aiming && !(await player.page.$('dialog[open]'));
}

test('a finger held on the board launches; a mouse held there and a finger on the panel do not',
  { timeout: 180000 }, async () => {
    const { player, page, finger, facts } = await aimingTouchGame(speeds.rapide);
    const out = anglesReaching(facts.targets, (k) => k === 0);

    await player.launchAt(out, { press: () => finger.down(...onBoard), release: () => finger.up() });
    assert.equal(await player.dialog(), `message ${game.afterOut[0]}`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'message-ok');
    await page.keyboard.press('Enter');
    await answerMessages(player);

    const notLaunching = [
      ['a mouse button held on the board', () => page.mouse.move(...onBoard).then(() => page.mouse.down()),
        () => page.mouse.up()],
      ['a finger held on the definition', async () => finger.down(...await centreOf(page, '#label1')),
        () => finger.up()],
    ];
    for (const [name, press, release] of notLaunching) {
      await press();
      const aiming = await stillAimsAfter(player, 10);
      await release();
      assert.ok(aiming, `${name} launched the arrow`);
    }
    // The board takes no focus: Enter still presses "Changer la vitesse".
    assert.equal(await page.evaluate(() => document.activeElement.id), 'button1');
    assert.deepEqual(player.logged, []);
    await player.close();
  });

test('a tap is a short hold read once per tick: between two ticks it is missed, over one it launches',
  { timeout: 180000 }, async () => {
    const { player, page, finger } = await aimingTouchGame(speeds.tresLente);

    // Down and up while no tick can run (the frames are held): no tick saw it.
    await page.evaluate(() => window.tambreluneFrames.hold());
    await finger.tap(...onBoard);
    await page.evaluate(() => window.tambreluneFrames.release());
    assert.ok(await stillAimsAfter(player, 5), 'a tap between two ticks launched the arrow');

    // Down over one tick, then up: that tick read it.
    await finger.down(...onBoard);
    const from = (await player.paints()).length;
    await page.waitForFunction((k) => window.tambrelunePaints().length >= k, { polling: 'raf' },
      from + 1);
    await finger.up();
    await page.waitForFunction(() => !window.tambreluneEye.state().aiming ||
      document.querySelector('dialog[open]'), { polling: 'raf', timeout: 10000 });
    assert.deepEqual(player.logged, []);
    await player.close();
  });

test('a finger or a key still down when a box closes launches again in the same tick',
  { timeout: 240000 }, async () => {
    const { player, page, finger, facts } = await aimingTouchGame(speeds.rapide);
    const out = anglesReaching(facts.targets, (k) => k === 0);

    // As with the key: held while the message of an out is dismissed, the launch comes
    // in the tick that goes on after it, from where the flight ended, with no
    // aiming between: out again at once.
    const ways = [
      ['the up arrow', () => page.keyboard.down('ArrowUp'), () => page.keyboard.up('ArrowUp'),
        game.afterOut.slice(0, 2).map((text) => `message ${text}`)],
      ['a finger', () => finger.down(...onBoard), () => finger.up(),
        game.afterOut.slice(2, 4).map((text) => `message ${text}`)],
    ];
    for (const [name, press, release, [first, second]] of ways) {
      await player.launchAt(out, { press, release: async () => {} });
      assert.equal(await player.dialog(), first, name);
      const seen = (await page.evaluate(() => window.tambreluneEye.history())).length;
      await page.keyboard.press('Enter');
      assert.equal(await player.dialog(), second, name);
      const between = (await page.evaluate(() => window.tambreluneEye.history())).slice(seen);
      assert.ok(between.every(([, angle]) => angle === null), `${name}: the arrow aimed between`);
      await release();
      await page.keyboard.press('Enter');
      await answerMessages(player);
    }
    assert.deepEqual(player.logged, []);
    await player.close();
  });

test('a tap answers a box and launches nothing; a finger put down and lifted while a box is open neither',
  { timeout: 180000 }, async () => {
    const { player, page, finger, facts } = await openTouchGame();
    await player.newGame(speeds.rapide);
    const asking = `message ${aimAt(await player.text('label1'))}`;
    assert.equal(await player.dialog(), asking);
    await player.watch(facts);
    // Over the board, on the box and around it.
    await finger.tap(...onBoard);
    await finger.tap(20, 20);
    await player.frames(4);
    assert.equal(await player.dialog(), asking);
    await finger.tap(...await centreOf(page, '#message-ok'));
    await player.noDialog();
    await page.waitForFunction(() => window.tambreluneEye.state().aiming, { polling: 'raf' });
    assert.ok(await stillAimsAfter(player, 10), 'the arrow flew');
    assert.deepEqual(player.logged, []);
    await player.close();
  });

test('a finger that launched, lifted over the box its arrow opened, presses nothing there',
  { timeout: 240000 }, async () => {
    const { player, page, finger, facts } = await aimingTouchGame(speeds.rapide);
    const board = await page.$eval('#board', (b) => b.getBoundingClientRect().toJSON());

    // Each kind of box twice: the first shows where its OK lies, the second
    // opens while the finger that launched is still down there.
    for (const [kind, box] of [['out', /^message Sorti !\n/], ['right', /^message Juste !$/]]) {
      await player.shoot(kind, facts, { press: () => finger.down(...onBoard), release: () => finger.up() });
      assert.match(await player.dialog(), box);
      const ok = await centreOf(page, '#message-ok');
      assert.ok(ok[1] < board.bottom, `${kind}: the box's OK is not over the board`);
      await page.keyboard.press('Enter');
      await answerMessages(player);

      await player.shoot(kind, facts, { press: () => finger.down(...ok), release: async () => {} });
      const opened = await player.dialog();
      assert.match(opened, box);
      await finger.up();
      await player.frames(10);
      const still = await page.evaluate(() => {
        const open = document.querySelector('dialog[open]');
        return open && `${open.id} ${open.querySelector('.box-text').textContent}`;
      });
      assert.equal(still, opened, `${kind}: lifting the finger answered the box`);
      // A tap made on the box answers it (after "Juste !", the next question's
      // box takes its place).
      await finger.tap(...ok);
      await page.waitForFunction((was) => {
        const open = document.querySelector('dialog[open]');
        return !open || `${open.id} ${open.querySelector('.box-text').textContent}` !== was;
      }, { polling: 'raf' }, opened);
      await answerMessages(player);
    }
    assert.deepEqual(player.logged, []);
    await player.close();
  });

// The welcome dialog as it shows and as a screen reader says it. Only the
// DevTools protocol reads the browser's accessibility tree: Firefox is asked
// what shows alone.
async function welcome(player) {
  const { page } = player;
  assert.equal(await player.dialog(), 'welcome');
  const shown = await page.$$eval('#welcome .client > p', (ps) =>
    ps.filter((p) => p.checkVisibility()).map((p) => (p.querySelector('[aria-hidden]') ?? p).textContent));
  if (engine !== 'chromium') return { shown };
  const node = await page.accessibility.snapshot({ root: await page.$('#welcome'), interestingOnly: false });
  return { shown, description: node.description };
}
const welcomes = (shown, description) =>
  (engine === 'chromium' ? { shown, description } : { shown });

const greeting = ['Bienvenue !', 'Tu vas devoir viser la cible correspondant à la définition en bas à gauche ! '];
const rules = 'Tu vas devoir viser la cible correspondant à la définition en bas à gauche !';

test('the welcome says how to launch: the key with a keyboard, the finger on a touch screen, both with both',
  { timeout: 120000 }, async () => {
    const keyboard = await openGame(env.browser, env.url);
    assert.deepEqual(await welcome(keyboard), welcomes(
      [...greeting, 'Pour lancer la flèche appuie sur la touche', '↑'],
      `${rules} Pour lancer la flèche appuie sur la touche flèche vers le haut`,
    ));
    await keyboard.close();

    const { player: tablet } = await openTouchGame();
    assert.deepEqual(await welcome(tablet), welcomes(
      [...greeting, 'Pour lancer la flèche pose ton doigt sur le tableau'],
      `${rules} Pour lancer la flèche pose ton doigt sur le tableau`,
    ));
    await tablet.close();

    // A touch screen with a mouse or a touchpad beside it (a whiteboard, a
    // laptop): no emulation has both, so the page is told so.
    const both = await openGame(env.browser, env.url, {
      before: () => {
        const real = window.matchMedia.bind(window);
        window.matchMedia = (query) => (/any-pointer: (coarse|fine)/.test(query)
          ? { ...real(query), matches: true, media: query } : real(query));
      },
    });
    assert.deepEqual(await welcome(both), welcomes(
      [...greeting, 'Pour lancer la flèche appuie sur la touche', '↑',
        'ou pose ton doigt sur le tableau'],
      `${rules} Pour lancer la flèche appuie sur la touche flèche vers le haut ou pose ` +
        'ton doigt sur le tableau',
    ));
    await both.close();
  });
