// How the board gets on the screen. A frame costs what changed: while the
// arrow swings on a big board, a tick puts on the board only around the arrow,
// and the browser hands its compositor only the tiles that got pixels, not the
// whole board. (What that saves is measured by tests/web/measure: main-thread
// time against an empty animation-frame loop.) And the screen shows the
// tiles' pixels as they are, at any device pixel ratio.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { openGame, reference, setUp, speeds } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

// Counts, frame by frame, the pixels put on the board and the tiles they went to.
function countPuts() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.puts = new Map(); // frame time -> { pixels, tiles }
  CanvasRenderingContext2D.prototype.putImageData = function countAndPut(image, dx, dy, ...dirty) {
    if (this.canvas.closest('#board')) {
      const frame = window.puts.get(document.timeline.currentTime) ?? { pixels: 0, tiles: new Set() };
      const [, , width = image.width, height = image.height] = dirty;
      frame.pixels += width * height;
      frame.tiles.add(this.canvas);
      window.puts.set(document.timeline.currentTime, frame);
    }
    return put.call(this, image, dx, dy, ...dirty);
  };
}

test('at 1920 x 1080 x2, a tick puts and hands over only what changed', { timeout: 120000 },
  async () => {
    const player = await openGame(env.browser, env.url,
      { width: 1920, height: 1080, scale: 2, before: countPuts });
    const { page } = player;
    await player.newGame(speeds.tresRapide);
    await player.answer(await player.dialog());
    await page.waitForFunction(() => window.tambrelunePaints().length > 10, { polling: 'raf' });

    const trace = path.join(tmpdir(), `tambrelune-trace-${process.pid}.json`);
    await page.evaluate(() => window.puts.clear());
    await page.tracing.start({ path: trace, categories: ['cc', 'blink'] });
    await player.frames(60);
    await page.tracing.stop();
    const { frames, tiles, board } = await page.evaluate(() => ({
      frames: [...window.puts.values()].map((f) => ({ pixels: f.pixels, tiles: f.tiles.size })),
      tiles: document.querySelectorAll('#board > canvas').length,
      board: [...document.querySelectorAll('#board > canvas')]
        .reduce((sum, c) => sum + c.width * c.height, 0),
    }));
    assert.equal(board, 3840 * 2060, 'the tiles do not cover the board');
    assert.ok(frames.length >= 10, `only ${frames.length} ticks in 60 frames`);
    for (const frame of frames) {
      assert.ok(frame.pixels < board / 20, `a tick put ${frame.pixels} of the ${board} pixels`);
      assert.ok(frame.tiles <= 9, `a tick put pixels on ${frame.tiles} tiles`);
    }

    // Chromium's canvases go to its compositor as canvas resources: one per
    // tile a tick changed, not the board's every tile at every tick.
    const events = JSON.parse(readFileSync(trace, 'utf8')).traceEvents;
    rmSync(trace, { force: true });
    const handedOver = events.filter((e) => e.ph === 'X' &&
      e.name === 'Canvas2DResourceProvider::ProduceCanvasResource').length;
    const changed = frames.reduce((sum, f) => sum + f.tiles, 0);
    assert.ok(handedOver > 0, 'the trace shows no canvas handed to the compositor');
    assert.ok(handedOver <= changed + tiles,
      `${handedOver} tiles handed over for ${changed} changed, in ${frames.length} ticks ` +
      `on ${tiles} tiles`);
    await player.close();
  });

// A tile that starts between two device pixels is resampled on the screen.
for (const scale of [1.25, 1.75]) {
  test(`at ${scale} device pixels a pixel, the screen shows the board's own pixels`,
    { timeout: 120000 }, async () => {
      const player = await openGame(env.browser, env.url, { scale });
      const facts = reference(688, 450, scale);
      await player.newGame(speeds.moyenne);
      await player.answer(await player.dialog());
      await player.watch(facts);
      await player.frames(3);
      // With the frames held, a tick asked for before may still come: the
      // board and the screen are taken again until none came in between.
      await player.page.evaluate(() => window.tambreluneFrames.hold());
      let board;
      let shot;
      let paints;
      do {
        paints = (await player.paints()).length;
        board = await player.frame();
        // The whole page: a clipped screenshot is drawn again apart, without
        // the desynchronized tiles. The board is its top rows.
        shot = await player.page.screenshot();
      } while ((await player.paints()).length !== paints);
      const screen = execFileSync('convert', ['png:-', '-depth', '8', 'rgba:-'],
        { input: shot, maxBuffer: 4 * board.length });
      assert.equal(screen.length % (facts.width * 4), 0, 'the screen is not the board\'s width');
      let differ = 0;
      for (let i = 0; i < board.length; i += 4)
        if (board.readUInt32LE(i) !== screen.readUInt32LE(i)) differ++;
      assert.equal(differ, 0, `${differ} of the board's pixels show otherwise on the screen`);
      await player.close();
    });
}
