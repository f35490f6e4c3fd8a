// Any screen, from a phone upright or on its side to a 4K screen: on every
// screen of the game, the dialog or box and the panel lie wholly on screen
// (on a phone upright, the request to turn it does, and nothing else shows),
// nothing in them is cut or overlaps, the six labels of the board stand apart,
// and on a large screen the whole game grows until the definition is readable
// from the back of a class. The checks are made on the page as it lays itself
// out in the browser; how much it zooms is web::FitGame's (PageZoomTest).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, setUp } from './support/harness.js';
import { everyScreen } from './support/screens.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

// [width, height, device pixels per CSS pixel, whether the game asks for the
// screen to be turned (web::FitGame decides)]
const sizes = [
  [390, 844, 3, true], // a phone upright
  [844, 390, 3], // on its side
  [768, 1024, 2], // a tablet upright
  [1024, 768, 2], // on its side
  [1280, 800, 1], // a Chromebook
  [688, 450, 1], // the design's size
  [1920, 1080, 1], // a whiteboard
  [3840, 2160, 1], // a 4K screen at 100 %
];

// What is wrong with the screen as the page lays it out now: a list of faults.
// Runs in the page.
function layoutFaults(screen) {
  const faults = [];
  const W = innerWidth;
  const H = innerHeight;
  const slack = 0.5;
  const name = (e) => (e.id ? `#${e.id}` : `${e.localName}${e.className?.baseVal ?? e.className ? `.${e.className.baseVal ?? e.className}` : ''} "${e.textContent.trim().slice(0, 20)}"`);
  // Where the element's ink is: a text's glyphs, a control's box.
  const extent = (e) => {
    if (!['p', 'legend', 'h1'].includes(e.localName)) return e.getBoundingClientRect();
    const rects = [];
    const walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
    for (let t = walker.nextNode(); t; t = walker.nextNode()) {
      if (t.parentElement.closest('.spoken') || !t.textContent.trim()) continue;
      const range = document.createRange();
      range.selectNodeContents(t);
      rects.push(...range.getClientRects());
    }
    if (rects.length === 0) return e.getBoundingClientRect();
    const left = Math.min(...rects.map((r) => r.left));
    const top = Math.min(...rects.map((r) => r.top));
    const right = Math.max(...rects.map((r) => r.right));
    const bottom = Math.max(...rects.map((r) => r.bottom));
    return { left, top, right, bottom, width: right - left, height: bottom - top };
  };
  const inside = (r, box) => r.left >= box.left - slack && r.top >= box.top - slack &&
    r.right <= box.right + slack && r.bottom <= box.bottom + slack;
  const overlap = (a, b) => Math.max(0, Math.min(a.right, b.right) - Math.max(a.left, b.left)) *
    Math.max(0, Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top)) > 1;
  const viewport = { left: 0, top: 0, right: W, bottom: H };

  let container;
  let leaves;
  const dialog = document.querySelector('dialog[open]');
  if (dialog) {
    container = dialog;
    leaves = [...dialog.querySelectorAll('.caption, p, button, legend, label, svg.question-icon')];
    if (dialog.scrollWidth > dialog.clientWidth || dialog.scrollHeight > dialog.clientHeight)
      faults.push(`${name(dialog)} scrolls: ${dialog.scrollWidth} x ${dialog.scrollHeight} in ` +
        `${dialog.clientWidth} x ${dialog.clientHeight}`);
  } else if (screen === 'main') {
    container = document.getElementById('panel');
    leaves = [...container.children, document.getElementById('full-screen')];
  } else {
    container = document.getElementById('game-over');
    leaves = [...container.children];
  }
  leaves = leaves.filter((e) => e.checkVisibility());
  const box = container.getBoundingClientRect();
  if (!inside(box, viewport)) faults.push(`${name(container)} is not all on screen: ${JSON.stringify(box)}`);
  const rects = leaves.map((e) => [e, extent(e)]);
  for (const [e, r] of rects) {
    if (!inside(r, viewport)) faults.push(`${name(e)} is not all on screen: ${JSON.stringify(r)}`);
    if (e.id !== 'full-screen' && !inside(r, box))
      faults.push(`${name(e)} is cut by ${name(container)}: ${JSON.stringify(r)} in ${JSON.stringify(box)}`);
  }
  for (let i = 0; i < rects.length; i++) {
    for (let j = i + 1; j < rects.length; j++) {
      const [a, ra] = rects[i];
      const [b, rb] = rects[j];
      if (a.contains(b) || b.contains(a)) continue;
      if (overlap(ra, rb)) faults.push(`${name(a)} and ${name(b)} overlap`);
    }
  }
  if (screen === 'main') faults.push(...boardFaults());
  return { faults, definition: parseFloat(getComputedStyle(document.getElementById('label1') ?? document.body).fontSize) * (parseFloat(getComputedStyle(document.getElementById('main-window') ?? document.body).zoom) || 1) };

  // The board's labels, on the canvas: the first band of rows with dark pixels
  // is the targets', the second the labels'. In it, six groups of columns
  // apart from each other, none at the canvas's edge; and under the
  // full-screen button, nothing of the board.
  function boardFaults() {
    const canvas = document.getElementById('board');
    const scale = canvas.width / canvas.getBoundingClientRect().width;
    const rows = Math.ceil(canvas.height * 0.45);
    const reader = Object.assign(document.createElement('canvas'), { width: canvas.width, height: rows })
      .getContext('2d', { willReadFrequently: true });
    reader.drawImage(canvas, 0, 0);
    const data = reader.getImageData(0, 0, canvas.width, rows).data;
    const dark = (x, y) => {
      const i = (y * canvas.width + x) * 4;
      return data[i] < 128 && data[i + 1] < 128 && data[i + 2] < 128;
    };
    const darkRows = [];
    for (let y = 0; y < rows; y++) {
      let any = false;
      for (let x = 0; x < canvas.width && !any; x++) any = dark(x, y);
      darkRows.push(any);
    }
    const bands = [];
    darkRows.forEach((d, y) => {
      if (!d) return;
      if (bands.length && bands.at(-1)[1] === y - 1) bands.at(-1)[1] = y;
      else bands.push([y, y]);
    });
    if (bands.length < 2) return [`the board shows no labels (${bands.length} bands)`];
    const [top, bottom] = bands[1];
    const columns = [];
    for (let x = 0; x < canvas.width; x++) {
      let any = false;
      for (let y = top; y <= bottom && !any; y++) any = dark(x, y);
      if (any) columns.push(x);
    }
    // Words of a label stand closer than 8 logical pixels; labels further.
    const apart = 8 * scale * (parseFloat(getComputedStyle(document.getElementById('main-window')).zoom) || 1);
    const groups = [];
    for (const x of columns) {
      if (groups.length && x - groups.at(-1)[1] < apart) groups.at(-1)[1] = x;
      else groups.push([x, x]);
    }
    const found = [];
    if (groups.length !== 6) found.push(`the labels make ${groups.length} groups: ${JSON.stringify(groups)}`);
    if (groups.length && (groups[0][0] === 0 || groups.at(-1)[1] === canvas.width - 1))
      found.push('a label is cut by the board\'s edge');
    const button = document.getElementById('full-screen');
    if (button.checkVisibility()) {
      const b = button.getBoundingClientRect();
      const c = canvas.getBoundingClientRect();
      for (let y = Math.floor((b.top - c.top) * scale); y < Math.min(rows, (b.bottom - c.top) * scale); y++)
        for (let x = Math.floor((b.left - c.left) * scale); x < Math.min(canvas.width, (b.right - c.left) * scale); x++)
          if (dark(x, y)) return [...found, `the full-screen button hides the board at ${x}, ${y}`];
    }
    return found;
  }
}

// What shows, as the screenshot `png` has it, where the game asks for the
// screen to be turned: light pixels on black, none of the game's colours, all
// of them in the request's own place. Runs in the page.
async function turnFaults(png) {
  const faults = [];
  const turn = document.getElementById('turn');
  const wanted = turn.querySelector('h1').textContent;
  if (!turn.checkVisibility()) return ['the request to turn does not show'];
  if (!/^Tourne /.test(wanted)) faults.push(`the request says "${wanted}"`);
  const seen = [...document.body.children].filter((e) => e !== turn &&
    e.checkVisibility({ visibilityProperty: true }));
  if (seen.length) faults.push(`${seen.map((e) => `#${e.id}`).join(', ')} still show`);
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
  context.drawImage(bitmap, 0, 0);
  const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
  const scale = bitmap.width / innerWidth;
  const places = [...turn.children].map((e) => e.getBoundingClientRect());
  let coloured = 0;
  let astray = 0;
  let light = 0;
  for (let i = 0; i < data.length; i += 4) {
    const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
    if (Math.max(r, g, b) - Math.min(r, g, b) > 24) coloured++;
    if (r < 64) continue;
    light++;
    const x = (i / 4) % bitmap.width / scale;
    const y = Math.floor(i / 4 / bitmap.width) / scale;
    if (!places.some((p) => x >= p.left - 1 && x <= p.right + 1 && y >= p.top - 1 && y <= p.bottom + 1))
      astray++;
  }
  if (coloured) faults.push(`${coloured} pixels of colour show`);
  if (!light) faults.push('nothing shows');
  if (astray) faults.push(`${astray} light pixels lie outside the request`);
  for (const p of places) {
    if (p.left < 0 || p.top < 0 || p.right > innerWidth || p.bottom > innerHeight)
      faults.push(`the request is not all on screen: ${JSON.stringify(p)}`);
  }
  return faults;
}

test('on every screen and every size, all is on screen, uncut, apart; large screens read from afar',
  { timeout: 600000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    const faults = [];
    await everyScreen(player, async (screen) => {
      for (const [width, height, scale, turned] of sizes) {
        await page.setViewport({ width, height, deviceScaleFactor: scale });
        // Once the game is over, its end page follows the screen itself.
        if (turned && screen !== 'over') {
          // The board shows itself once at the new size, then waits.
          await player.frames(3);
          const from = (await player.paints()).length;
          await player.frames(10);
          const png = await page.screenshot({ encoding: 'base64' });
          const found = await page.evaluate(turnFaults, png);
          // The game waits unseen: the arrow does not swing on.
          if ((await player.paints()).length !== from) found.push('the game plays on unseen');
          faults.push(...found.map((f) => `${screen}, ${width} x ${height}: ${f}`));
          continue;
        }
        // The page follows at once, the board at its next ticks.
        if (screen === 'main') {
          await page.waitForFunction((w) => document.getElementById('board').width >= w,
            { polling: 'raf' }, Math.floor(width * scale * 0.99));
          const from = (await player.paints()).length;
          await page.waitForFunction((n) => window.tambrelunePaints().length >= n,
            { polling: 'raf' }, from + 3);
        }
        await player.frames(2);
        const found = await page.evaluate(layoutFaults, screen);
        faults.push(...found.faults.map((f) => `${screen}, ${width} x ${height}: ${f}`));
        // Where the page is wider than the design's and higher than 520
        // pixels, the definition is 2.5 % of its height at least.
        if (screen === 'main' && width / height >= 688 / 520 && height > 520 &&
          found.definition < 0.025 * height)
          faults.push(`${screen}, ${width} x ${height}: the definition is ${found.definition} px high`);
      }
      await page.setViewport({ width: 688, height: 450, deviceScaleFactor: 1 });
      if (screen === 'main') await player.frames(3);
    });
    assert.deepEqual(faults, []);
    assert.deepEqual(player.logged, []);
    await player.close();
  });

test('the full-screen button puts the page on the whole screen, and back', { timeout: 120000 }, async () => {
  const player = await openGame(env.browser, env.url);
  const { page } = player;
  await player.newGame();
  await player.answer(await player.dialog());
  await player.noDialog();
  const state = () => page.evaluate(() => ({
    full: document.fullscreenElement === document.documentElement,
    pressed: document.getElementById('full-screen').getAttribute('aria-pressed'),
    focused: document.activeElement.id,
  }));
  // The page follows the screen when the browser says it changed: the state is
  // read once that event has reached the page, after the page's own listener.
  const click = async () => {
    const changed = page.evaluate(() => new Promise((resolve) =>
      document.addEventListener('fullscreenchange', () => resolve(), { once: true })));
    await page.click('#full-screen');
    await changed;
    return state();
  };
  const node = await page.accessibility.snapshot({ root: await page.$('#full-screen') });
  assert.deepEqual([node.role, node.name, node.pressed], ['button', 'Plein écran', false]);
  assert.deepEqual(await click(), { full: true, pressed: 'true', focused: 'button1' });
  assert.deepEqual(await click(), { full: false, pressed: 'false', focused: 'button1' });
  assert.deepEqual(player.logged, []);
  await player.close();
});
