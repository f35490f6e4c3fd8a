// The frame timer: ticks on animation frames, never more than one a frame,
// none while the page is hidden or has lost the focus, and a fresh time base
// when it comes back.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { intervals, openGame, setUp, speeds } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

const paintCount = (page) => page.evaluate(() => window.tambrelunePaints().length);

test('no ticks while another tab is in front; back in front, a whole interval before the next',
  { timeout: 120000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    await player.newGame(speeds.tresLente);
    await player.answer(await player.dialog());
    await page.waitForFunction(() => window.tambrelunePaints().length >= 4, { polling: 'raf' });
    await page.evaluate(() => document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') window.shownAt = performance.now();
    }));

    const other = await player.context.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden' && !document.hasFocus(),
      { polling: 20 });
    const hidden = await paintCount(page);
    // Nothing may happen here: ten intervals of the slowest speed go by.
    await new Promise((resolve) => setTimeout(resolve, 10 * intervals[speeds.tresLente]));
    assert.equal(await paintCount(page), hidden, 'the game ticked in a hidden page');

    await page.bringToFront();
    await page.waitForFunction((n) => window.tambrelunePaints().length > n, { polling: 'raf' },
      hidden);
    const [next, shownAt] = await page.evaluate((n) => [window.tambrelunePaints()[n],
      window.shownAt], hidden);
    assert.ok(next - shownAt >= intervals[speeds.tresLente] - 2,
      `the first tick came ${next - shownAt} ms after coming back`);
    await player.close();
  });

test('at the fastest speed the ticks follow the display: one a frame at most',
  { timeout: 60000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    await player.newGame(speeds.tresRapide);
    await player.answer(await player.dialog());
    await page.waitForFunction(() => window.tambrelunePaints().length >= 4, { polling: 'raf' });
    const { frames, ticks } = await page.evaluate(() => new Promise((resolve) => {
      const from = window.tambrelunePaints().length;
      let frames = 0;
      const count = () => {
        if (++frames < 120) requestAnimationFrame(count);
        else resolve({ frames, ticks: window.tambrelunePaints().length - from });
      };
      requestAnimationFrame(count);
    }));
    assert.ok(ticks <= frames + 1, `${ticks} ticks in ${frames} frames`);
    assert.ok(ticks >= frames / 2, `only ${ticks} ticks in ${frames} frames at 1 ms`);
    await player.close();
  });
