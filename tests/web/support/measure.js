// The page's figures, measured in headless Chromium (see tests/web/measure):
//  - what the server sends on a first visit, response by response, the
//    service worker's included, on the wire (support/wire.js);
//  - the time from navigation to the welcome dialog, first and later visits;
//  - main-thread time per tick while aiming, against a page whose animation-
//    frame loop does nothing, one that changes a small canvas each frame and
//    one that puts on a canvas like the arrows' the very rectangles the game
//    put there (what the browser alone costs to show what changed), from
//    design size to 3840 x 2160, with the whole browser's processor time
//    beside it (every process and thread: work moved off the page's thread
//    still counts there), and ticks a second at 1920 x 1080 x 2 on a
//    processor four times slower;
//  - ticks per second at each speed, against the display's frame rate.
// Pages built earlier (EARLIER_BUILD_WEB_DIRS, separated by colons) have
// their tick cost measured too, taking turns with this one and with the
// baselines, round after round.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { game, openGame, setUp, speeds, startServer } from './harness.js';
import { countingProxy } from './wire.js';

// RUNS=3 takes the medians of 3 runs; SIZES='[[1920,1080,2]]' measures the
// tick's cost at those sizes alone (width, height, density); PARTS='tick-cost'
// measures only that (of transfer, welcome, tick-cost and tick-rates).
const runs = Number(process.env.RUNS ?? 5);
const sizes = JSON.parse(process.env.SIZES
  ?? '[[688, 450, 1], [1920, 1080, 1], [1920, 1080, 2], [3840, 2160, 1]]');
const parts = (process.env.PARTS ?? 'transfer,welcome,tick-cost,tick-rates').split(',');
// Frames before a tick's cost is measured: a whole swing, so that each
// angle's arrow has been drawn once and is kept.
const warmUpFrames = 260;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// Records when the welcome dialog first opens, in the page's time since navigation.
function watchWelcome() {
  new MutationObserver((_, observer) => {
    if (document.getElementById('welcome')?.open) {
      window.welcomeAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['open'] });
}

// A first visit, counted where the server sends it (support/wire.js): every
// response's headers and body as they go on the wire, the page's and its
// service worker's alike, until the service worker has kept the page and the
// server has gone quiet.
async function transfer(env) {
  const proxy = await countingProxy(env.url);
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 688, height: 450 });
  await page.goto(proxy.url);
  await page.waitForSelector('#welcome[open]');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await proxy.idle();
  await context.close();
  await proxy.close();
  const sent = proxy.responses();
  const byWorker = (r) => new URL(r.referer || proxy.url).pathname.endsWith('/sw.js');
  console.log('\nSent by the server on a first visit (headers and bodies, on the wire), by the');
  console.log('page and by its service worker:');
  for (const r of sent.sort((a, b) => b.bytes - a.bytes)) {
    const also = r.also.length > 0 ? ` (and ${r.also.join(', ')})` : '';
    console.log(`  ${kb(r.bytes).padStart(9)}  ${r.status} ${r.path}${also}, ` +
      `${byWorker(r) ? 'service worker' : 'page'}`);
  }
  const total = (list) => kb(list.reduce((sum, r) => sum + r.bytes, 0));
  const worker = sent.filter(byWorker);
  console.log(`  ${total(sent).padStart(9)}  in all, ${sent.length} responses; ` +
    `the service worker's ${total(worker)} in ${worker.length}`);
}

async function toWelcome(env) {
  const first = [];
  const later = [];
  for (let i = 0; i < runs; i++) {
    const player = await openGame(env.browser, env.url, { before: watchWelcome });
    await player.page.waitForFunction(() => window.welcomeAt !== undefined);
    first.push(await player.page.evaluate(() => window.welcomeAt));
    await player.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await player.page.reload();
    await player.page.waitForFunction(() => window.welcomeAt !== undefined);
    later.push(await player.page.evaluate(() => window.welcomeAt));
    await player.close();
  }
  console.log('\nNavigation to the welcome dialog (median of %d):', runs);
  console.log(`  first visit ${ms(median(first))} (${first.map((x) => x.toFixed(0)).join(', ')})`);
  console.log(`  later visit ${ms(median(later))} (${later.map((x) => x.toFixed(0)).join(', ')})`);
}

// The processor time in ms of every thread of the process `pid` and of its
// descendants, as the kernel counts it.
function treeCpuMs(pid) {
  let ns = 0;
  const processes = [pid];
  while (processes.length > 0) {
    const process = processes.pop();
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${process}/task`);
    } catch {
      continue; // ended meanwhile
    }
    for (const task of tasks) {
      try {
        const dir = `/proc/${process}/task/${task}`;
        ns += Number(readFileSync(`${dir}/schedstat`, 'utf8').split(' ')[0]);
        processes.push(...readFileSync(`${dir}/children`, 'utf8').split(/\s+/).filter(Boolean));
      } catch {
        // ended meanwhile
      }
    }
  }
  return ns / 1e6;
}

// Main-thread task time over `frames` animation frames, per frame, and the
// whole browser's processor time meanwhile, per frame.
async function perFrame(page, frames) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const pid = page.browser().process().pid;
  const before = await taskTime();
  const cpuBefore = treeCpuMs(pid);
  await page.evaluate((n) => new Promise((resolve) => {
    const step = () => (--n > 0 ? requestAnimationFrame(step) : resolve());
    requestAnimationFrame(step);
  }), frames);
  const cpu = treeCpuMs(pid) - cpuBefore;
  const after = await taskTime();
  return { perFrame: ((after - before) * 1000) / frames, cpu: cpu / frames };
}

// A page that changes one small canvas at every animation frame: the least a
// page pays for showing anything new each frame (style, paint and commit),
// beside the empty loop.
function smallChange() {
  const canvas = document.createElement('canvas');
  canvas.width = 16;
  canvas.height = 16;
  document.body.append(canvas);
  const context = canvas.getContext('2d');
  const pixel = new ImageData(1, 1);
  let frame = 0;
  const loop = () => {
    pixel.data[0] = frame++ % 256;
    pixel.data[3] = 255;
    context.putImageData(pixel, 0, 0);
    requestAnimationFrame(loop);
  };
  loop();
}

// Records the rectangles the game puts on the arrows' canvas, frame by frame
// (window.arrowPuts(), from when window.recordArrowPuts is set), and where
// that canvas lies.
function recordArrowPuts() {
  const frames = [];
  let frame = null;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function recording(image, ...rect) {
    if (window.recordArrowPuts && this.canvas.id === 'arrows') {
      if (!frame) {
        frame = [];
        frames.push(frame);
        requestAnimationFrame(() => (frame = null));
      }
      frame.push(rect);
      window.arrowImage = [image.width, image.height];
    }
    return put.call(this, image, ...rect);
  };
  window.arrowPuts = () => {
    const canvas = document.getElementById('arrows');
    return {
      frames,
      image: window.arrowImage,
      canvas: [canvas.width, canvas.height, canvas.style.cssText],
      zoom: getComputedStyle(document.getElementById('main-window')).zoom,
    };
  };
}

// A page that puts, frame after frame, the rectangles the game put on its
// arrows' canvas (see recordArrowPuts) on a canvas made and placed as that
// one: the browser's part of showing what changed, without the game's.
function arrowPuts({ frames, image, canvas: [width, height, style], zoom }) {
  const main = document.createElement('div');
  main.style.cssText = `position: fixed; inset: 0; zoom: ${zoom}`;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.style.cssText = `${style}; position: absolute; left: 0; top: 0; ` +
    'image-rendering: pixelated; will-change: transform';
  main.append(canvas);
  document.body.append(main);
  const context = canvas.getContext('2d', { desynchronized: true }); // as the arrows' canvas
  const pixels = new ImageData(...image);
  pixels.data.fill(255);
  let frame = 0;
  const loop = () => {
    for (const rect of frames[frame++ % frames.length]) context.putImageData(pixels, ...rect);
    requestAnimationFrame(loop);
  };
  loop();
}

// Main-thread time per frame of a blank page running `loop`, after a second
// of frames: what a new page does at first is not the loop's.
async function blankPage(env, [width, height, scale], loop, argument) {
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale });
  await page.goto('about:blank');
  await page.evaluate(loop, argument);
  await page.evaluate((count) => new Promise((resolve) => {
    const step = () => (--count > 0 ? requestAnimationFrame(step) : resolve());
    requestAnimationFrame(step);
  }), 60);
  const measured = await perFrame(page, 240);
  await context.close();
  return measured;
}

// The median of a list of numbers and its range, as "1.23x (rounds 1.10-1.31)".
function ratios(list) {
  const low = Math.min(...list).toFixed(2);
  const high = Math.max(...list).toFixed(2);
  return `${median(list).toFixed(2)}x (rounds ${low}-${high})`;
}

async function tickCost(env, builds) {
  console.log('\nMain-thread time per frame while aiming at "Très rapide" (one tick a frame),');
  console.log('against a page whose animation-frame loop does nothing, one whose loop');
  console.log('changes one small canvas, and one that puts on a canvas like the arrows\' the');
  console.log('rectangles the game put there (the browser\'s part of showing the arrow);');
  console.log('in brackets the whole browser\'s processor time per frame. The baselines and');
  console.log('the games take turns, in an order that turns round each round; each ratio is');
  console.log('the median of the %d rounds\' own ratios, with their range:', runs);
  const fine = (x) => `${x.toFixed(2)} ms`;
  const both = (m) => `${fine(m.perFrame)} (${fine(m.cpu)})`;
  for (const size of sizes) {
    const [width, height, scale] = size;
    const puts = await gamePuts(env, size);
    const baselines = [
      { name: 'the empty loop', run: () => blankPage(env, size, () => {
        const loop = () => requestAnimationFrame(loop);
        loop();
      }) },
      { name: 'one small canvas', run: () => blankPage(env, size, smallChange) },
      { name: 'the game\'s puts alone', run: () => blankPage(env, size, arrowPuts, puts) },
    ];
    const kinds = [...baselines, ...builds.map((build) => ({ name: build.name,
      run: () => aiming(env, size, build.url) }))];
    const measured = kinds.map(() => []);
    for (let i = 0; i < runs; i++) {
      const order = kinds.map((_, k) => k);
      for (let turn = 0; turn < i % kinds.length; turn++) order.push(order.shift());
      if (i % 2 === 1) order.reverse();
      for (const k of order) measured[k][i] = await kinds[k].run();
    }
    const middle = (list) => ({
      perFrame: median(list.map((m) => m.perFrame)),
      cpu: median(list.map((m) => m.cpu)),
    });
    const perRound = (a, b, key = 'perFrame') => ratios(a.map((m, i) => m[key] / b[i][key]));
    const [idle] = measured;
    console.log(`  ${width} x ${height} at x${scale}: ` + baselines.map((base, k) =>
      `${base.name} ${both(middle(measured[k]))}`).join(', '));
    builds.forEach((build, b) => {
      const games = measured[baselines.length + b];
      const ticks = median(games.map((m) => m.ticks));
      console.log(`    ${build.name.padEnd(20)} game ${both(middle(games))}, ` +
        `${ticks.toFixed(2)} ticks a frame; browser ${perRound(games, idle, 'cpu')} the empty loop`);
      for (const [k, base] of baselines.entries())
        console.log(`      ${perRound(games, measured[k])} ${base.name}`);
      if (b > 0)
        console.log(`      this page ${perRound(measured[baselines.length], games)} it ` +
          `(browser ${perRound(measured[baselines.length], games, 'cpu')})`);
    });
  }
  console.log('\nTicks a second at "Très rapide", 1920 x 1080 at x2, on a processor four times');
  console.log('slower (DevTools), against the display\'s frames (median of %d, 5 s each):', runs);
  const rates = [];
  for (let i = 0; i < runs; i++) rates.push(await slowTicks(env, [1920, 1080, 2], 4));
  const rate = (key) => median(rates.map((r) => r[key])).toFixed(1);
  console.log(`  ${rate('ticks')} ticks/s, ${rate('frames')} frames/s`);
}

// A page of the game aiming at "Très rapide", ten ticks in.
async function aimingGame(env, [width, height, scale], url = env.url, before = null) {
  const player = await openGame(env.browser, url, { width, height, scale, before });
  await player.newGame(speeds.tresRapide);
  await player.answer(await player.dialog());
  await player.page.waitForFunction(() => window.tambrelunePaints().length > 10);
  return player;
}

// Ticks and animation frames a second while aiming at "Très rapide", the
// processor `slowdown` times slower.
async function slowTicks(env, size, slowdown) {
  const player = await aimingGame(env, size);
  const cdp = await player.page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  const measured = await rates(player.page);
  await player.close();
  return measured;
}

// The game's main-thread time over 240 frames while aiming at "Très rapide",
// after a whole swing: the first drawing of each angle is kept for the next.
// The tests' hooks count the ticks of the last 60 frames of the swing and are
// then taken off: what is timed is the page alone.
async function aiming(env, size, url) {
  const player = await aimingGame(env, size, url);
  await player.frames(warmUpFrames - 60);
  const from = (await player.paints()).length;
  await player.frames(60);
  const ticks = ((await player.paints()).length - from) / 60;
  await player.page.evaluate(() => window.tambreluneUnhooks.forEach((unhook) => unhook()));
  const measured = await perFrame(player.page, 240);
  await player.close();
  return { ...measured, ticks };
}

// What the game puts on its arrows' canvas over 240 frames while aiming, as
// measured (see recordArrowPuts).
async function gamePuts(env, size) {
  const player = await aimingGame(env, size, env.url, recordArrowPuts);
  await player.frames(warmUpFrames);
  await player.page.evaluate(() => (window.recordArrowPuts = true));
  await player.frames(240);
  const puts = await player.page.evaluate(() => window.arrowPuts());
  await player.close();
  if (puts.frames.length === 0) throw new Error('the game put nothing on the arrows\' canvas while aiming');
  return puts;
}

// Ticks and animation frames a second, over 5 s.
function rates(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const start = performance.now();
    const from = window.tambrelunePaints().length;
    let frames = 0;
    const step = (now) => {
      frames++;
      if (now - start < 5000) requestAnimationFrame(step);
      else {
        const seconds = (now - start) / 1000;
        resolve({ ticks: (window.tambrelunePaints().length - from) / seconds, frames: frames / seconds });
      }
    };
    requestAnimationFrame(step);
  }));
}

async function tickRates(env) {
  console.log('\nTicks per second at each speed, against the frame rate (5 s each):');
  const player = await openGame(env.browser, env.url);
  const { page } = player;
  await player.newGame(speeds.tresLente);
  await player.answer(await player.dialog());
  for (const [speed, { name, interval }] of game.speeds.entries()) {
    if (speed > 0)
      await player.changeSpeed(speed);
    await player.frames(10);
    const { ticks, frames } = await rates(page);
    const label = `${name} (${interval} ms)`;
    console.log(`  ${label.padEnd(20)} ${ticks.toFixed(1).padStart(5)} ticks/s, ` +
      `${frames.toFixed(1)} frames/s`);
  }
  await player.close();
}

const env = await setUp();
const earlier = [];
try {
  for (const dir of (process.env.EARLIER_BUILD_WEB_DIRS ?? '').split(':').filter(Boolean))
    earlier.push({ name: path.basename(dir), ...(await startServer(dir)) });
  if (parts.includes('transfer')) await transfer(env);
  if (parts.includes('welcome')) await toWelcome(env);
  if (parts.includes('tick-cost'))
    await tickCost(env, [{ name: 'this page', url: env.url }, ...earlier]);
  if (parts.includes('tick-rates')) await tickRates(env);
} finally {
  await env.close();
  await Promise.all(earlier.map((server) => server.close()));
}
