// The speed dialog and "Changer la vitesse": the choice at every showing, the
// keyboard, and the frame timer's interval that follows from the choice.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { game, intervals, openGame, reference, setUp, speeds } from './support/harness.js';

// The slowest speed's interval, in milliseconds.
const slowest = intervals[speeds.tresLente];

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

// Which speed is selected and where the focus is (a speed's name, or "OK").
const speedDialog = (page) => page.evaluate(() => ({
  checked: document.querySelector('input[name=speed]:checked').parentElement.textContent,
  focused: document.activeElement.id === 'speed-ok' ? 'OK'
    : document.activeElement.parentElement.textContent,
}));

// Ticks and animation frames a second over the next `seconds`: each counts
// the gaps between its first and its last in that time, by the frames' own
// times, so that where the span starts and ends between two ticks adds no
// error.
const rates = (page, seconds) => page.evaluate((span) => new Promise((resolve) => {
  const frames = [];
  const perSecond = (times) => (times.length - 1) * 1000 / (times.at(-1) - times[0]);
  const step = (now) => {
    frames.push(now);
    if (now - frames[0] < span) {
      requestAnimationFrame(step);
      return;
    }
    const ticks = window.tambrelunePaints().filter((t) => t >= frames[0] && t <= now);
    resolve({ ticks: perSecond(ticks), frames: perSecond(frames) });
  };
  requestAnimationFrame(step);
}), seconds * 1000);

// A speed's ticks a second: 1000 / interval, or one a frame where the display
// is slower than that, within 2 %.
async function assertTicksAtItsRate(page, speed) {
  const { ticks, frames } = await rates(page, 3);
  const wanted = Math.min(1000 / intervals[speed], frames);
  assert.ok(Math.abs(ticks - wanted) <= 0.02 * wanted,
    `${ticks.toFixed(1)} ticks a second at ${intervals[speed]} ms, for ${wanted.toFixed(1)} ` +
    `(${frames.toFixed(1)} frames a second)`);
}

test('Moyenne at every showing, the focus where the player left it, arrows select as they move',
  { timeout: 120000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    await player.answer('welcome');
    assert.equal(await player.dialog(), 'speed');
    // Each step: keys pressed in the dialog, then what it shows.
    const steps = [
      [[], { checked: 'Moyenne', focused: 'Moyenne' }],
      [['ArrowDown'], { checked: 'Rapide', focused: 'Rapide' }],
      [['ArrowDown', 'ArrowDown'], { checked: 'Très lente', focused: 'Très lente' }], // round
      [['ArrowUp'], { checked: 'Très rapide', focused: 'Très rapide' }],
      [['Tab'], { checked: 'Très rapide', focused: 'OK' }],
      [['Shift+Tab'], { checked: 'Très rapide', focused: 'Très rapide' }],
    ];
    for (const [keys, expected] of steps) {
      for (const key of keys) {
        if (key === 'Shift+Tab') {
          await page.keyboard.down('Shift');
          await page.keyboard.press('Tab');
          await page.keyboard.up('Shift');
        } else {
          await page.keyboard.press(key);
        }
      }
      assert.deepEqual(await speedDialog(page), expected, `after ${keys.join(' ') || 'showing'}`);
    }
    await page.keyboard.press('ArrowUp'); // "Rapide" selected and focused
    await page.keyboard.press('Enter');
    await player.answer(await player.dialog());
    await player.watch(reference(688, 450, 1));
    await assertTicksAtItsRate(page, speeds.rapide);

    // "Changer la vitesse" has the focus: Space presses it. The dialog starts
    // on "Moyenne" with the focus still on "Rapide", which is not selected:
    // an arrow selects from there all the same.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'button1');
    await page.keyboard.press(' ');
    assert.equal(await player.dialog(), 'speed');
    assert.deepEqual(await speedDialog(page), { checked: 'Moyenne', focused: 'Rapide' });
    await page.keyboard.press('ArrowDown');
    assert.deepEqual(await speedDialog(page), { checked: 'Très rapide', focused: 'Très rapide' });
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Tab');
    assert.deepEqual(await speedDialog(page), { checked: 'Très lente', focused: 'OK' });
    await page.keyboard.press('Enter');
    await player.noDialog();
    await player.frames(10);
    await assertTicksAtItsRate(page, speeds.tresLente);

    // Enter on "Changer la vitesse" too; OK at once gives "Moyenne" again.
    await page.keyboard.press('Enter');
    assert.equal(await player.dialog(), 'speed');
    assert.deepEqual(await speedDialog(page), { checked: 'Moyenne', focused: 'OK' });
    await page.keyboard.press('Enter');
    await player.noDialog();
    await player.frames(10);
    await assertTicksAtItsRate(page, speeds.moyenne);
    assert.deepEqual(player.logged, []);
    await player.close();
  });

test('"Changer la vitesse" during a flight pauses it and it goes on at the new speed',
  { timeout: 120000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    const facts = reference(688, 450, 1);
    await player.newGame(speeds.moyenne);
    await player.answer(await player.dialog());
    await player.watch(facts);
    await player.shoot('out', facts); // the longest flights
    await page.click('#button1');
    assert.equal(await player.dialog(), 'speed');
    const before = (await player.paints()).length;
    await player.frames(12); // far more than one tick at 25 ms
    assert.equal((await player.paints()).length, before, 'the arrow flew on behind the dialog');

    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    assert.deepEqual(await speedDialog(page), { checked: 'Très lente', focused: 'Très lente' });
    await page.evaluate(() => document.getElementById('speed')
      .addEventListener('keydown', (e) => (window.okPressed = e.timeStamp), { once: true }));
    await page.keyboard.press('Enter');
    const resumed = await page.evaluate(() => window.okPressed);
    assert.equal(await player.dialog(), `message ${game.afterOut[0]}`);
    const moves = (await player.paints()).filter((t) => t > resumed);
    assert.ok(moves.length >= 2, 'the flight did not go on');
    // Move k comes k + 1 intervals after OK at the earliest. One may show a
    // frame late where the display's frames jitter, and the next that much
    // sooner after it: the intervals count from when each tick fell due.
    const early = moves.findIndex((t, k) => t - resumed < slowest * (k + 1) - 1);
    assert.equal(early, -1, `the flight went on faster than every ${slowest} ms: move ${early} came ` +
      `${moves[early] - resumed} ms after OK`);
    await player.close();
  });

// The frame timer runs on the display's frames, and each speed keeps its own
// rate on them: 25 ms makes 40 ticks a second on a 60-Hz display, on frames
// one or two refreshes apart, as on the desktop.
test('every speed ticks 1000 / interval times a second, or once a frame on a slower display',
  { timeout: 120000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    await player.newGame(speeds.tresLente);
    await player.answer(await player.dialog());
    for (const speed of Object.values(speeds)) {
      if (speed !== speeds.tresLente)
        await player.changeSpeed(speed);
      await player.frames(10);
      await assertTicksAtItsRate(page, speed);
    }
    assert.deepEqual(player.logged, []);
    await player.close();
  });
