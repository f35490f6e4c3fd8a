// The page's figures, measured in headless Chromium (see tests/web/measure):
//  - what a first visit transfers, file by file, compressed as served;
//  - the time from navigation to the welcome dialog, first and later visits;
//  - main-thread time per frame while aiming at one tick a frame, against a
//    page whose animation-frame loop does nothing, side by side in each round,
//    from the design size to full screen on 3840 x 2160; with another build
//    of the page (BEFORE_BUILD_WEB_DIR), that one too, in the same rounds;
//  - ticks at "Très rapide" with the processor slowed down 4 times, against
//    the empty loop's frames slowed down alike;
//  - ticks per second at each speed, against the display's frame rate.
import { openGame, setUp, speeds, startServer } from './harness.js';

const runs = 5;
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

async function transfer(env) {
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const files = new Map();
  cdp.on('Network.responseReceived', ({ requestId, response }) =>
    files.set(requestId, { url: response.url, encoding: response.headers['Content-Encoding'] ?? '' }));
  cdp.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    if (files.has(requestId)) files.get(requestId).bytes = encodedDataLength;
  });
  await page.setViewport({ width: 688, height: 450 });
  await page.goto(env.url);
  await page.waitForSelector('#welcome[open]');
  await page.waitForNetworkIdle();
  await context.close();
  const origin = new URL(env.url).origin;
  const loaded = [...files.values()].filter((f) => f.bytes !== undefined);
  console.log('\nTransferred on a first visit (bodies and headers, as served):');
  for (const f of loaded.sort((a, b) => b.bytes - a.bytes))
    console.log(`  ${kb(f.bytes).padStart(9)}  ${f.url.replace(origin, '')} ${f.encoding}`);
  console.log(`  ${kb(loaded.reduce((sum, f) => sum + f.bytes, 0)).padStart(9)}  in all, ` +
    `${loaded.length} files`);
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

// Main-thread task time over `frames` animation frames, per frame.
async function perFrame(page, frames) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await taskTime();
  const counted = await page.evaluate((n) => new Promise((resolve) => {
    const paints = window.tambrelunePaints ? window.tambrelunePaints().length : 0;
    let seen = 0;
    const step = () => (++seen < n ? requestAnimationFrame(step)
      : resolve({ ticks: (window.tambrelunePaints?.().length ?? 0) - paints, seen }));
    requestAnimationFrame(step);
  }), frames);
  const after = await taskTime();
  return { perFrame: ((after - before) * 1000) / counted.seen, ...counted };
}

// Opens a game at "Très rapide" and waits until it ticks.
async function aiming(browser, url, size) {
  const [width, height, scale] = size;
  const player = await openGame(browser, url, { width, height, scale });
  await player.newGame(speeds.tresRapide);
  await player.answer(await player.dialog());
  await player.page.waitForFunction(() => window.tambrelunePaints().length > 10);
  return player;
}

async function emptyLoop(browser, [width, height, scale]) {
  const context = await browser.createBrowserContext();
  const blank = await context.newPage();
  await blank.setViewport({ width, height, deviceScaleFactor: scale });
  await blank.goto('about:blank');
  await blank.evaluate(() => {
    const loop = () => requestAnimationFrame(loop);
    loop();
  });
  const measured = await perFrame(blank, 240);
  await context.close();
  return measured.perFrame;
}

// The page sizes measured, as width x height x device pixel ratio;
// TAMBRELUNE_MEASURE_SIZES=1920x1080x2,... measures those instead.
const sizes = (process.env.TAMBRELUNE_MEASURE_SIZES ?? '688x450x1,1920x1080x1,1920x1080x2,3840x2160x1')
  .split(',').map((size) => size.split('x').map(Number));
const sizeName = ([width, height, scale]) => `${width} x ${height} x${scale}`;
const ratio = (x) => `${x.toFixed(1)}x`;

// pages: [name, url] of each build measured.
async function tickCost(env, pages) {
  console.log('\nMain-thread time per frame while aiming at "Très rapide" (one tick a frame),');
  console.log('against a page whose animation-frame loop does nothing, measured side by side');
  console.log(`in each of ${runs} rounds (medians; the ratio is the median of each round's):`);
  console.log(`  ${'size'.padEnd(18)} ${'empty loop'.padEnd(11)}` +
    pages.map(([name]) => `${name.padEnd(26)}`).join(''));
  for (const size of sizes) {
    const idle = [];
    const game = pages.map(() => ({ times: [], ratios: [], ticks: [] }));
    for (let i = 0; i < runs; i++) {
      const empty = await emptyLoop(env.browser, size);
      idle.push(empty);
      for (const [k, [, url]] of pages.entries()) {
        const player = await aiming(env.browser, url, size);
        const measured = await perFrame(player.page, 240);
        game[k].times.push(measured.perFrame);
        game[k].ratios.push(measured.perFrame / empty);
        game[k].ticks.push(measured.ticks / measured.seen);
        await player.close();
      }
    }
    console.log(`  ${sizeName(size).padEnd(18)} ${ms(median(idle)).padEnd(11)}` + game.map((g) =>
      `${ms(median(g.times))} ${ratio(median(g.ratios))} ${median(g.ticks).toFixed(2)}/frame`
        .padEnd(26)).join(''));
  }
}

// Ticks a second at "Très rapide" on a processor 4 times slower (Chromium's
// throttling), at 1920 x 1080 x2, against the frames a second of the empty
// animation-frame loop slowed down alike, side by side in each round.
async function slowProcessor(env, pages) {
  const size = [1920, 1080, 2];
  const slow = async (page) => {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  };
  const rate = (page) => page.evaluate(() => new Promise((resolve) => {
    const from = window.tambrelunePaints?.().length ?? 0;
    let start = null;
    let frames = 0;
    const step = (now) => {
      start ??= now;
      frames++;
      if (now - start < 3000) return requestAnimationFrame(step);
      const seconds = (now - start) / 1000;
      return resolve({ frames: (frames - 1) / seconds,
        ticks: ((window.tambrelunePaints?.().length ?? from) - from) / seconds });
    };
    requestAnimationFrame(step);
  }));
  const idle = [];
  const ticks = pages.map(() => []);
  for (let i = 0; i < runs; i++) {
    const context = await env.browser.createBrowserContext();
    const blank = await context.newPage();
    await blank.setViewport({ width: size[0], height: size[1], deviceScaleFactor: size[2] });
    await blank.goto('about:blank');
    await slow(blank);
    const empty = (await rate(blank)).frames;
    idle.push(empty);
    await context.close();
    for (const [k, [, url]] of pages.entries()) {
      const player = await aiming(env.browser, url, size);
      await slow(player.page);
      await player.frames(10);
      ticks[k].push((await rate(player.page)).ticks / empty);
      await player.close();
    }
  }
  console.log(`\nProcessor 4 times slower, ${sizeName(size)}: the empty loop's frames a second ` +
    `(median of ${runs}) ${median(idle).toFixed(1)}; ticks at "Très rapide" a frame of it:`);
  for (const [k, [name]] of pages.entries()) {
    console.log(`  ${name.padEnd(8)} ${median(ticks[k]).toFixed(2)} ` +
      `(${ticks[k].map((t) => t.toFixed(2)).join(', ')})`);
  }
}

async function tickRates(env) {
  console.log('\nTicks per second at each speed, against the frame rate (5 s each):');
  const player = await openGame(env.browser, env.url);
  const { page } = player;
  await player.newGame(speeds.tresLente);
  await player.answer(await player.dialog());
  const names = ['Très lente (100 ms)', 'Lente (50 ms)', 'Moyenne (25 ms)', 'Rapide (10 ms)',
    'Très rapide (1 ms)'];
  for (const speed of [0, 1, 2, 3, 4]) {
    if (speed > 0) {
      await page.click('#button1');
      await player.dialog();
      await page.click(`input[name=speed][value="${speed}"]`);
      await page.click('#speed-ok');
      await player.noDialog();
    }
    await player.frames(10);
    const { ticks, frames, seconds } = await page.evaluate(() => new Promise((resolve) => {
      const start = performance.now();
      const from = window.tambrelunePaints().length;
      let frames = 0;
      const step = (now) => {
        frames++;
        if (now - start < 5000) requestAnimationFrame(step);
        else resolve({ ticks: window.tambrelunePaints().length - from, frames, seconds: (now - start) / 1000 });
      };
      requestAnimationFrame(step);
    }));
    console.log(`  ${names[speed].padEnd(20)} ${(ticks / seconds).toFixed(1).padStart(5)} ticks/s, ` +
      `${(frames / seconds).toFixed(1)} frames/s`);
  }
  await player.close();
}

const env = await setUp();
const before = process.env.BEFORE_BUILD_WEB_DIR ? await startServer(process.env.BEFORE_BUILD_WEB_DIR)
  : null;
const pages = [['page', env.url], ...(before ? [['before', before.url]] : [])];
try {
  if (process.env.TAMBRELUNE_MEASURE !== 'frames') {
    await transfer(env);
    await toWelcome(env);
  }
  await tickCost(env, pages);
  await slowProcessor(env, pages);
  if (process.env.TAMBRELUNE_MEASURE !== 'frames') await tickRates(env);
} finally {
  await env.close();
  await before?.close();
}
