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
  [[1920, 1080, 2], [853, 480, 4.5]],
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

// While the arrow swings, the board and the arrow are on two canvases, the
// arrow's laid over the board's where the arrow is. What the screen shows of
// the board is the board the eye sees: the two meet to the pixel, whatever the
// zoom and the density.
for (const [width, height, scale] of [[688, 450, 1], [688, 450, 1.5], [688, 450, 2]]) {
  test(`on screen, the arrow lies on the board to the pixel: ${width} x ${height} at ${scale}`,
    { timeout: 120000 }, async () => {
      const player = await openGame(env.browser, env.url, { width, height, scale });
      await player.newGame(speeds.moyenne);
      await player.answer(await player.dialog());
      const board = await player.page.$eval('#board', (c) => [c.width, c.height]);
      const facts = reference(width, height, scale, [-40]);
      assert.deepEqual(board, [facts.width, facts.height]);
      await player.watch(facts);
      await player.catchAngles([-40]);
      await player.page.evaluate(() => {
        document.getElementById('full-screen').hidden = true; // in the board's corner
        window.tambreluneFrames.hold();
        return window.tambreluneFrames.still();
      });
      const shown = await player.page.evaluate(() => !document.getElementById('arrows').hidden);
      assert.ok(shown, 'the arrows\' canvas does not show while the arrow swings');
      const seen = await player.frame();
      // The whole page (a clip would resize it), the board in its top left corner.
      const screen = await player.page.screenshot({ encoding: 'base64' });
      const onScreen = Buffer.from(await player.page.evaluate(async (png, w, h) => {
        const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const context = new OffscreenCanvas(w, h).getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const data = context.getImageData(0, 0, w, h).data;
        let binary = '';
        for (let i = 0; i < data.length; i += 0x8000)
          binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        return btoa(binary);
      }, screen, facts.width, facts.height), 'base64');
      assert.equal(onScreen.length, seen.length);
      const differ = [];
      for (let i = 0; i < seen.length; i += 4) {
        if (onScreen.readUInt32LE(i) !== seen.readUInt32LE(i))
          differ.push([(i / 4) % facts.width, Math.floor(i / 4 / facts.width)]);
      }
      assert.deepEqual(differ.slice(0, 5), [], `${differ.length} pixels differ on screen`);
      await player.page.evaluate(() => window.tambreluneFrames.release());
      await player.close();
    });
}
