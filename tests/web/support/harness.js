// Plays Tambrelune's page in a headless browser the way a player does: real
// key events and clicks, real dialogs, and eyes on the board's canvas.
//
// The engine is Chromium, driven over its DevTools protocol, unless
// TAMBRELUNE_ENGINE=firefox: then Debian's Firefox ESR, driven over WebDriver
// BiDi (ctest runs a test file there too when it has the line
// "// Played in: chromium, firefox"). What only the DevTools protocol can do
// is Chromium's alone: slowing the processor down (openGame's slowdown), raw
// key events (rawKey), telling whether a response came from the service worker,
// the installability checks and reading the accessibility tree; a test asks
// `engine` before using them. Firefox cannot put a single page on a touch
// screen either: see touch.js.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { installEye } from './eye.js';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../../..');
export const buildDir = path.resolve(process.env.BUILD_WEB_DIR ?? path.join(root, 'build-web'));
export const engine = process.env.TAMBRELUNE_ENGINE ?? 'chromium';
if (!['chromium', 'firefox'].includes(engine))
  throw new Error(`TAMBRELUNE_ENGINE=${engine}: the page is played in chromium or firefox`);

// The native reference program (see reference/Reference.cpp): beside the page
// in the build that ctest tests, or in the desktop's build for a page that
// web/build made alone.
const referenceProgram = [buildDir, path.join(root, 'build/web')]
  .map((dir) => path.join(dir, 'tools/reference')).find((file) => existsSync(file));
if (!referenceProgram)
  throw new Error(`no reference program in ${buildDir}/tools or build/web/tools: build the desktop first`);
// The game's own rules, asked of it: its deck, its messages and its speeds,
// with the book's words or with a teacher's set file's. `definitionOf`: which
// definition each target's name stands for; `firstGameQuestions`: the order
// in which the first game of a run asks them; `aimAt`: the message that asks
// for a definition (the first game asks for each one).
export function rulesOf(setFile = null) {
  const rules = JSON.parse(execFileSync(referenceProgram, ['--rules', ...(setFile ? [setFile] : [])],
    { encoding: 'utf8' }));
  const asking = new Map(rules.firstGame.map((q) => [q.definition, q.message]));
  return {
    game: rules,
    definitionOf: Object.fromEntries(rules.targets.map((t) => [t.name, t.definition])),
    firstGameQuestions: rules.firstGame.map((q) => q.definition),
    aimAt: (definition) => asking.get(definition),
  };
}
const book = rulesOf();
export const { game, definitionOf, firstGameQuestions, aimAt } = book;
// How the board describes itself, as a pattern: the definition, then each
// target's name.
const boardDescribed = new RegExp(`^${game.boardDescription
  .replace(/[.*+?^$()|[\]\\]/g, '\\$&')
  .replace(/\{(definition|name\d)\}/g, '(.*)')}$`);

// The speed dialog's choices by name, slowest first: speeds.tresLente is the
// index of "Très lente".
const camelCase = (name) => name.normalize('NFD').replace(/[\u0300-\u036f]/g, '').split(' ')
  .map((word, i) => (i === 0 ? word.toLowerCase() : word[0].toUpperCase() + word.slice(1)))
  .join('');
export const speeds = Object.fromEntries(game.speeds.map((s, i) => [camelCase(s.name), i]));
export const intervals = game.speeds.map((s) => s.interval);

const chromiumFlags = [
  '--no-sandbox', '--headless', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run',
];

// The page's server (web/serve) on a free port, serving the page built in `dir`.
export async function startServer(dir = buildDir) {
  const server = spawn(path.join(root, 'web/serve'), [dir], {
    env: { ...process.env, TAMBRELUNE_WEB_PORT: '0', TAMBRELUNE_WEB_QUIET: '1' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = /http:\/\/\S+/.exec(seen);
      if (found) resolve(found[0]);
    });
    server.on('exit', (code) => reject(new Error(`web/serve ended (${code}): ${seen}`)));
  });
  const ended = new Promise((resolve) => server.once('exit', resolve));
  // Not left behind if the tests end on an error.
  const stop = () => server.kill();
  process.once('exit', stop);
  return {
    url,
    // Settles once the server has ended.
    close: () => {
      process.off('exit', stop);
      stop();
      return ended;
    },
  };
}

// `firefoxPrefs`: preferences Firefox starts with (what it takes its screen to
// be, see touch.js); Chromium has none to take. `chromiumFlags`: more flags for
// Chromium. `env`: the browser's environment, added to the tests' own. Unless
// `env` names one, the browser's speech-dispatcher is one that is nowhere:
// none is started for a test, and the machine's voices change nothing a test
// sees (Firefox speaks through speech-dispatcher as it comes).
export async function launchBrowser({ firefoxPrefs = {}, chromiumFlags: more = [], env = {} } = {}) {
  const nowhere = `unix_socket:${path.join(tmpdir(), 'tambrelune-no-speech-dispatcher', 'socket')}`;
  const environment = { ...process.env, SPEECHD_ADDRESS: nowhere, ...env };
  if (engine === 'firefox') {
    // Puppeteer makes the profile and removes it on close.
    const browser = await puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
      headless: true,
      extraPrefsFirefox: firefoxPrefs,
      env: environment,
    });
    return { browser, close: () => browser.close() };
  }
  const profile = mkdtempSync(path.join(tmpdir(), 'tambrelune-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [...chromiumFlags, ...more, `--user-data-dir=${profile}`],
    env: environment,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Everything a test file needs: the server and one browser.
export async function setUp() {
  const server = await startServer();
  const launched = await launchBrowser();
  return {
    url: server.url,
    browser: launched.browser,
    close: async () => {
      await launched.close();
      server.close();
    },
  };
}

// The desktop's drawing and aiming for a page size (see reference/Reference.cpp),
// made once per size and kept in the build directory.
export function reference(width, height, scale, angles = []) {
  const dir = path.join(buildDir, 'reference', `${width}x${height}@${scale}`);
  const program = referenceProgram;
  const factsFile = path.join(dir, 'facts.json');
  const missing = angles.filter((a) => !existsSync(path.join(dir, `frame-${a}.rgba`)));
  // Made again by a newer reference program, whose game may have changed.
  const stale = !existsSync(factsFile) || statSync(factsFile).mtimeMs < statSync(program).mtimeMs;
  if (stale || missing.length > 0) {
    if (stale) rmSync(dir, { recursive: true, force: true });
    mkdirSync(dir, { recursive: true });
    execFileSync(program, [
      String(width), String(height), String(scale), path.join(root, 'assets/fleche.bmp'), dir,
      ...angles.map(String),
    ]);
  }
  const facts = JSON.parse(readFileSync(path.join(dir, 'facts.json'), 'utf8'));
  facts.frame = (angle) => readFileSync(path.join(dir, `frame-${angle}.rgba`));
  return facts;
}

// A game page in a fresh browser context (no service worker or cache left by
// another test), with everything it logs and loads recorded.
// `before` runs in the page before its own scripts. `profile` opens it in the
// browser's own profile instead (where a page can be installed), which keeps
// what the page leaves (its service worker, its files) for the next page there.
export async function openGame(browser, url,
  { width = 688, height = 450, scale = 1, before = null, profile = false } = {}) {
  const context = profile ? null : await browser.createBrowserContext();
  const page = await (context ?? browser).newPage();
  const player = new Player(page, context);
  await page.setViewport({ width, height, deviceScaleFactor: scale });
  await page.evaluateOnNewDocument(recordPaints);
  await page.evaluateOnNewDocument(holdableFrames);
  if (before) await page.evaluateOnNewDocument(before);
  // TAMBRELUNE_TEST_SLOWDOWN=4 runs the page as on a processor four times
  // slower: a check of the tests' own reliability on a loaded machine.
  const slowdown = Number(process.env.TAMBRELUNE_TEST_SLOWDOWN ?? 1);
  if (slowdown > 1 && engine !== 'chromium')
    throw new Error('TAMBRELUNE_TEST_SLOWDOWN: only Chromium can be slowed down (DevTools protocol)');
  if (slowdown > 1)
    await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await page.goto(url);
  return player;
}

// Each hook below leaves in window.tambreluneUnhooks a function that puts
// back what it replaced: a measure then times the page as a player has it.

// Records when the board's canvases (the board's and the arrows') receive
// pixels: the time of every frame the game presents
// (window.tambrelunePaints()), once however many canvases it fills. The time
// is the animation frame's, the one the frame timer goes by, however late the
// tick runs in it.
function recordPaints() {
  const paints = [];
  let presenting = false; // a present's pixels come in one run of the game
  window.tambrelunePaints = () => paints.slice();
  const record = (prototype, method) => {
    const original = prototype[method];
    (window.tambreluneUnhooks ??= []).push(() => (prototype[method] = original));
    prototype[method] = function recorded(...args) {
      if (!presenting && (this.canvas.id === 'board' || this.canvas.id === 'arrows')) {
        presenting = true;
        queueMicrotask(() => (presenting = false));
        paints.push(document.timeline.currentTime);
        if (paints.length > 4000) paints.splice(0, 2000);
      }
      return original.apply(this, args);
    };
  };
  record(CanvasRenderingContext2D.prototype, 'putImageData');
  record(ImageBitmapRenderingContext.prototype, 'transferFromImageBitmap');
}

// Lets a test hold the page's animation frames for a moment: while they are
// held, the callbacks asked for wait, and they run on the first frame after.
// A player's reflexes are then as quick as wanted on a loaded machine: the key
// goes down between two ticks, however long the key event takes to arrive.
function holdableFrames() {
  const request = window.requestAnimationFrame.bind(window);
  const cancel = window.cancelAnimationFrame.bind(window);
  let held = null; // id -> callback, while held
  let lastHeld = 0;
  const asked = new Map(); // the id given while held -> the real id since
  (window.tambreluneUnhooks ??= []).push(() => {
    window.requestAnimationFrame = request;
    window.cancelAnimationFrame = cancel;
  });
  window.requestAnimationFrame = (callback) => {
    if (!held) return request(callback);
    held.set(--lastHeld, callback);
    return lastHeld;
  };
  window.cancelAnimationFrame = (id) => {
    if (id >= 0) return cancel(id);
    if (held?.delete(id)) return undefined;
    if (asked.has(id)) cancel(asked.get(id));
    return undefined;
  };
  window.tambreluneFrames = {
    hold: () => {
      held ??= new Map();
    },
    // Settles once held, after the frames already asked for have run: the
    // page then stays still until released.
    still: () => new Promise((resolve) => request(() => request(resolve))),
    release: () => {
      const waiting = held ?? new Map();
      held = null;
      asked.clear();
      for (const [id, callback] of waiting) asked.set(id, request(callback));
    },
  };
}

export class Player {
  constructor(page, context) {
    this.page = page;
    this.context = context;
    this.rules = book; // a teacher's set's rules (rulesOf) for a page that plays one
    this.logged = []; // console messages of every kind but debug, and errors
    this.requests = [];
    page.on('console', (m) => this.logged.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => this.logged.push(`error: ${e.message}`));
    page.on('request', (r) => this.requests.push(r.url()));
    this.types = new Map(); // the content type each URL was served with
    page.on('response', (r) => this.types.set(r.url(), r.headers()['content-type']));
  }

  async close() {
    await (this.context ?? this.page).close();
  }

  // The box or dialog open now, once it has the keyboard focus: "welcome",
  // "speed", "message <text>" or "question <text>".
  async dialog(timeout = 30000) {
    const handle = await this.page.waitForFunction(() => {
      const open = document.querySelector('dialog[open]');
      if (!open || !open.contains(document.activeElement)) return null;
      const text = open.querySelector('.box-text')?.textContent;
      return text === undefined ? open.id : `${open.id} ${text}`;
    }, { timeout, polling: 'raf' });
    return handle.jsonValue();
  }

  // Waits until no box or dialog is open.
  async noDialog(timeout = 30000) {
    await this.page.waitForFunction(() => !document.querySelector('dialog[open]'),
      { timeout, polling: 'raf' });
  }

  // Answers the box that is open with a key, after checking what it is. The
  // key is handled when press() returns: the box is closed by then (and the
  // next one may be open already).
  async answer(expected, key = 'Enter') {
    assert.equal(await this.dialog(), expected);
    await this.page.keyboard.press(key);
  }

  // Lets n animation frames go by.
  async frames(n) {
    await this.page.evaluate((count) => new Promise((resolve) => {
      const step = () => (--count > 0 ? requestAnimationFrame(step) : resolve());
      requestAnimationFrame(step);
    }), n);
  }

  // The welcome and speed dialogs of a new game; the speed is chosen with the
  // arrow keys from the one the dialog selects.
  async newGame(speed = game.defaultSpeed) {
    await this.answer('welcome');
    assert.equal(await this.dialog(), 'speed');
    const moves = speed - game.defaultSpeed;
    for (let i = 0; i < Math.abs(moves); i++)
      await this.page.keyboard.press(moves > 0 ? 'ArrowDown' : 'ArrowUp');
    await this.page.keyboard.press('Enter');
  }

  // Mid-game, as a player changes it: "Changer la vitesse", a choice, OK.
  async changeSpeed(speed) {
    await this.page.click('#button1');
    await this.dialog();
    await this.page.click(`input[name=speed][value="${speed}"]`);
    await this.page.click('#speed-ok');
    await this.noDialog();
  }

  async text(id) {
    return this.page.$eval(`#${id}`, (e) => e.textContent);
  }

  // The targets' names from left to right, as the board describes itself.
  async targets() {
    const description = await this.text('board-description');
    const described = boardDescribed.exec(description);
    assert.ok(described, `no targets in "${description}"`);
    return described.slice(2);
  }

  // Watches the board's canvas (see eye.js), which is facts.width x height.
  async watch(facts) {
    await this.page.evaluate(installEye, {
      width: facts.width, height: facts.height, scale: facts.scale, heads: facts.heads,
      angleLimit: game.angleLimit,
    });
  }

  // The frame the eye kept for an angle (see watch), or the canvas as it is
  // now, as RGBA bytes.
  async frame(angle = null) {
    const data = await this.page.evaluate((a) => (a === null ? window.tambreluneEye.now()
      : window.tambreluneEye.shot(a)), angle);
    assert.ok(data, `the arrow was never seen at ${angle}`);
    return Buffer.from(data, 'base64');
  }

  // Keeps the frames in which the aiming arrow shows at these angles, and
  // waits until it has shown at all of them.
  async catchAngles(angles, timeout = 60000) {
    await this.page.evaluate((a) => window.tambreluneEye.want(a), angles);
    await this.page.waitForFunction((a) => a.every((x) => window.tambreluneEye.caught(x)),
      { timeout, polling: 200 }, angles);
  }

  async paints() {
    return this.page.evaluate(() => window.tambrelunePaints());
  }

  // The median time between the next `count` frames the game presents.
  async medianTick(count = 12) {
    const from = (await this.paints()).length;
    await this.page.waitForFunction((n) => window.tambrelunePaints().length >= n,
      { polling: 'raf', timeout: 60000 }, from + count);
    const paints = (await this.paints()).slice(-count);
    const gaps = paints.slice(1).map((t, i) => t - paints[i]).sort((a, b) => a - b);
    return gaps[Math.floor(gaps.length / 2)];
  }

  async eye() {
    return this.page.evaluate(() => window.tambreluneEye.state());
  }

  // Holds the up arrow from the moment the arrow is about to swing into the
  // first half of a run of `angles` until it flies, as a player who knows
  // where the angles lead: the eye reports the angle of every frame, and the
  // key goes down when the next tick's angle has more of the run ahead of it
  // than behind, so that a launch a tick late still gets there. The frames
  // are held from that moment until the key is down, so that the game cannot
  // swing on while the key event is on its way.
  // Another way of launching: press() and release() instead of the key.
  async launchAt(angles, {
    press = () => this.page.keyboard.down('ArrowUp'),
    release = () => this.page.keyboard.up('ArrowUp'),
    timeout = 60000,
  } = {}) {
    await this.page.waitForFunction((wanted) => {
      const { aiming, angle, direction } = window.tambreluneEye.state();
      const next = angle + direction;
      if (!aiming || direction === 0 || !wanted.includes(next)) return false;
      let ahead = 1;
      while (wanted.includes(next + ahead * direction)) ahead++;
      let behind = 0;
      while (wanted.includes(next - (behind + 1) * direction)) behind++;
      if (ahead <= behind) return false;
      window.tambreluneFrames.hold();
      return true;
    }, { timeout, polling: 'raf' }, angles);
    try {
      await press();
    } finally {
      await this.page.evaluate(() => window.tambreluneFrames.release());
    }
    await this.page.waitForFunction(() => !window.tambreluneEye.state().aiming ||
      document.querySelector('dialog[open]'), { timeout, polling: 'raf' });
    await release();
  }

  // Launches into a target whose name is (or is not) the definition's, or out
  // of the board; `how`: as launchAt's.
  async shoot(kind, facts, how = {}) {
    const definition = await this.text('label1');
    const names = await this.targets();
    const wanted = (k) => kind === 'out' ? k === 0
      : k !== 0 && (this.rules.definitionOf[names[k - 1]] === definition) === (kind === 'right');
    await this.launchAt(anglesReaching(facts.targets, wanted), how);
  }
}

// The angles from which an arrow reaches what is wanted (facts.targets gives
// the target each angle reaches, 0 for out), in runs of at least six angles
// side by side: wide enough for a launch a few ticks late. The narrow gaps
// between two targets, out by the top of the board, are left aside.
export function anglesReaching(targets, wanted, widest = 6) {
  const runs = [];
  targets.forEach((k, i) => {
    if (!wanted(k)) return;
    const angle = i - game.angleLimit;
    const run = runs.at(-1);
    if (run && run.at(-1) === angle - 1) run.push(angle);
    else runs.push([angle]);
  });
  const angles = runs.filter((run) => run.length >= widest).flat();
  assert.ok(angles.length > 0, 'nothing to aim at');
  return angles;
}

// Compares a frame of the canvas (RGBA) with the desktop's, leaving out the
// rows the labels may touch; returns how many pixels differ and the first one.
export function compareFrames(actual, expected, facts) {
  assert.equal(actual.length, expected.length, 'the canvas is not the size of the surface');
  const [labelTop, labelBottom] = facts.labelRows;
  const skipFrom = Math.floor((labelTop - 2) * facts.scale);
  const skipTo = Math.ceil((labelBottom + 2) * facts.scale);
  let differ = 0;
  let first = null;
  for (let y = 0; y < facts.height; y++) {
    if (y >= skipFrom && y < skipTo) continue;
    for (let x = 0; x < facts.width; x++) {
      const i = (y * facts.width + x) * 4;
      if (actual.readUInt32LE(i) !== expected.readUInt32LE(i)) {
        differ++;
        first ??= { x, y, actual: [...actual.subarray(i, i + 4)], expected: [...expected.subarray(i, i + 4)] };
      }
    }
  }
  return { differ, first };
}
