// The launch input: which keys and which gamepad moves launch the arrow, and
// which do not.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { anglesReaching, engine, game, openGame, reference, setUp, speeds } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

// A gamepad the test moves: navigator.getGamepads() gives it first.
function fakeGamepad() {
  const pad = {
    id: 'manette', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.testGamepad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
}

// Keys as the keyboard sends them: the keypad's 8 is Numpad8 whatever Num Lock
// says, its key then being "8" or "ArrowUp". Chromium is sent the key event
// itself; Firefox the WebDriver key, which stands for the same key and code.
const keys = {
  ArrowUp: [{ key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 }, '\uE013'],
  'Numpad8, Num Lock on': [{ key: '8', code: 'Numpad8', windowsVirtualKeyCode: 104, location: 3 },
    '\uE022'],
  'Numpad8, Num Lock off': [{ key: 'ArrowUp', code: 'Numpad8', windowsVirtualKeyCode: 38, location: 3 },
    '\uE059'],
  K: [{ key: 'k', code: 'KeyK', windowsVirtualKeyCode: 75 }, 'k'],
  'the 8 above the letters': [{ key: '8', code: 'Digit8', windowsVirtualKeyCode: 56 }, '8'],
  L: [{ key: 'l', code: 'KeyL', windowsVirtualKeyCode: 76 }, 'l'],
};

const ways = (player, cdp) => ({
  key: (name) => {
    const [event, webDriverKey] = keys[name];
    if (engine === 'firefox') {
      return {
        press: () => player.page.keyboard.down(webDriverKey),
        release: () => player.page.keyboard.up(webDriverKey),
      };
    }
    return {
      press: () => cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...event }),
      release: () => cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event }),
    };
  },
  gamepad: (move, ...args) => ({
    press: () => player.page.evaluate(move, true, ...args),
    release: () => player.page.evaluate(move, false, ...args),
  }),
});

const stick = (on, amount) => {
  window.testGamepad.axes[1] = on ? amount : 0;
};
const dpadUp = (on) => {
  window.testGamepad.buttons[12] = { pressed: on, touched: on, value: on ? 1 : 0 };
};

test('each launch key and the gamepad pushed up launch; other keys and a light push do not',
  { timeout: 240000 }, async () => {
    const player = await openGame(env.browser, env.url, { before: fakeGamepad });
    const cdp = engine === 'chromium' ? await player.page.createCDPSession() : null;
    const way = ways(player, cdp);
    const facts = reference(688, 450, 1);
    const out = anglesReaching(facts.targets, (k) => k === 0);
    await player.newGame(speeds.rapide);
    await player.answer(await player.dialog());
    await player.watch(facts);

    const cases = [
      ['ArrowUp', way.key('ArrowUp'), true],
      ['Numpad8, Num Lock on', way.key('Numpad8, Num Lock on'), true],
      ['Numpad8, Num Lock off', way.key('Numpad8, Num Lock off'), true],
      ['K', way.key('K'), true],
      ['stick pushed up past half way', way.gamepad(stick, -0.6), true],
      ['d-pad up', way.gamepad(dpadUp), true],
      ['the 8 above the letters', way.key('the 8 above the letters'), false],
      ['L', way.key('L'), false],
      ['stick pushed up less than half way', way.gamepad(stick, -0.4), false],
      ['stick pushed down', way.gamepad(stick, 0.9), false],
    ];
    let tries = 0;
    for (const [name, { press, release }, launches] of cases) {
      if (launches) {
        await player.launchAt(out, { press, release });
        tries++;
        // Every try of a question has its message, the last one's included.
        const expected = `message ${game.afterOut[(tries - 1) % game.afterOut.length]}`;
        assert.equal(await player.dialog(), expected, name);
        await player.page.keyboard.press('Enter');
        if (tries % game.afterOut.length === 0) await player.answer(await player.dialog()); // the next question
        await player.noDialog();
        await player.page.waitForFunction(() => window.tambreluneEye.state().aiming,
          { polling: 'raf' });
      } else {
        // Held for ten frames the game presents, the arrow swings on.
        const from = (await player.paints()).length;
        await press();
        await player.page.waitForFunction((n) => window.tambrelunePaints().length >= n,
          { polling: 'raf' }, from + 10);
        const eye = await player.eye();
        await release();
        assert.ok(eye.aiming, `${name} launched the arrow`);
      }
    }
    assert.deepEqual(player.logged, []);
    await player.close();
  });

test('a gamepad the browser shows once the game is under way launches too', async () => {
  const player = await openGame(env.browser, env.url);
  const facts = reference(688, 450, 1);
  await player.newGame(speeds.rapide);
  await player.answer(await player.dialog());
  await player.watch(facts);
  await player.page.evaluate(fakeGamepad);
  await player.page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  const way = ways(player, null);
  await player.launchAt(anglesReaching(facts.targets, (k) => k === 0), way.gamepad(dpadUp));
  assert.equal(await player.dialog(), `message ${game.afterOut[0]}`);
  assert.deepEqual(player.logged, []);
  await player.close();
});
