// The board and the arrow on the canvas are the desktop's pixels: the frames
// the page shows are compared with the same frames drawn by the pixel core
// compiled natively (the labels' rows aside: their text is the browser's).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { compareFrames, openGame, reference, setUp, speeds } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

const angles = [-64, 0, 64];

function assertSame(actual, facts, angle, what) {
  const { differ, first } = compareFrames(actual, facts.frame(angle), facts);
  assert.equal(differ, 0, `${what}: ${differ} pixels differ, the first ${JSON.stringify(first)}`);
}

for (const scale of [1, 2]) {
  test(`board and arrow at ${scale} device pixel(s) per pixel`, { timeout: 120000 }, async () => {
    const player = await openGame(env.browser, env.url, { width: 688, height: 450, scale });
    const facts = reference(688, 450, scale, angles);
    assert.deepEqual([facts.width, facts.height], [688 * scale, 400 * scale]);
    await player.newGame(speeds.moyenne);
    await player.dialog();
    assert.deepEqual(await player.page.$eval('#board', (c) => [c.clientWidth, c.clientHeight]),
      [688, 400], 'the canvas is not the board\'s size in CSS pixels');
    await player.watch(facts);
    // Behind the first message: the question-start form, whose labels are bars.
    assertSame(await player.frame(), facts, 'none', 'the board behind the first message');
    await player.page.keyboard.press('Enter');
    await player.catchAngles(angles);
    for (const angle of angles)
      assertSame(await player.frame(angle), facts, angle, `the arrow at ${angle}`);
    assert.deepEqual(player.logged, []);
    await player.close();
  });
}

// The page's size and what the game makes of it (web::FitGame): the same
// client area at the same size, magnified where the page is large, zoomed out
// where it is smaller than the design's.
const sizes = [
  [[1024, 500, 1], [1024, 500, 1]],
  [[1920, 1080, 1], [853, 480, 2.25]],
  [[600, 900, 2], [688, 1032, 600 / 688 * 2]],
];

for (const [[width, height, scale], [logicalWidth, logicalHeight, logicalScale]] of sizes) {
  test(`the board follows the page's size: ${width} x ${height} at ${scale} shows ` +
    `${logicalWidth} x ${logicalHeight} at ${logicalScale.toFixed(3)}`, { timeout: 120000 }, async () => {
    const player = await openGame(env.browser, env.url);
    await player.newGame(speeds.moyenne);
    await player.answer(await player.dialog());
    await player.page.setViewport({ width, height, deviceScaleFactor: scale });
    const facts = reference(logicalWidth, logicalHeight, logicalScale, [-64, 64]);
    await player.watch(facts);
    await player.catchAngles([-64, 64]);
    for (const angle of [-64, 64])
      assertSame(await player.frame(angle), facts, angle, `the arrow at ${angle}, ${width} x ${height}`);
    // The panel's label and button stand where the game places them for the
    // new width, in the game's logical pixels.
    assert.deepEqual(await player.page.evaluate(() => [
      document.getElementById('label2').offsetLeft, document.getElementById('button1').offsetLeft]),
    facts.panel);
    await player.close();
  });
}
