// Offline and installable, and safe: once loaded the page plays without the
// network; it loads nothing from elsewhere, keeps nothing about the player and
// runs no script but its own.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { buildDir, engine, openGame, setUp, speeds, startServer } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

test('once loaded, the page plays with the network cut', { timeout: 120000 }, async () => {
  // A server of its own, stopped once the page is kept: nothing answers then.
  // (The files are served "no-cache", so the browser's cache cannot stand in
  // for the service worker.)
  const server = await startServer();
  const player = await openGame(env.browser, server.url);
  const { page } = player;
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });

  await server.close();
  const responses = [];
  page.on('response', (r) => responses.push(r));
  await page.reload();
  await player.newGame(speeds.rapide);
  await player.answer(await player.dialog());
  await page.waitForFunction(() => window.tambrelunePaints().length >= 10, { polling: 'raf' });
  assert.ok(await page.evaluate(() => document.fonts.check('16px "Comic Neue"') &&
    document.fonts.check('11px "Tambrelune Sans"')), 'the fonts are missing');
  assert.ok(responses.length > 0);
  // Only the DevTools protocol says which responses the service worker gave.
  if (engine === 'chromium') {
    for (const response of responses)
      assert.ok(response.fromServiceWorker(), `${response.url()} came from the network`);
  }
  await player.close();
});

// The service worker keeps at install what the browser's cache holds of a
// first visit, when its copy is of the version it keeps (web/assemble lists
// each file's SHA-256): a new version of a file replaces the copy of the
// version before, which the browser's cache still holds.
test('a new version of the page replaces the files kept, whatever the browser\'s cache holds',
  { timeout: 120000 }, async () => {
    const dir = mkdtempSync(path.join(tmpdir(), 'tambrelune-versions-'));
    cpSync(path.join(buildDir, 'site'), path.join(dir, 'site'), { recursive: true });
    const server = await startServer(dir);
    try {
      const player = await openGame(env.browser, server.url);
      const { page } = player;
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
      const firstVersion = await page.evaluate(() => caches.keys());

      // The next version: one module changed, as web/assemble would list it.
      const site = path.join(dir, 'site');
      const file = path.join(site, 'dialogs.js');
      const earlier = readFileSync(file);
      const changed = Buffer.concat([earlier, Buffer.from('// The next version.\n')]);
      const digest = (data) => createHash('sha256').update(data).digest('hex').slice(0, 16);
      writeFileSync(file, changed);
      rmSync(`${file}.gz`);
      const worker = path.join(site, 'sw.js');
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(digest(earlier), digest(changed))
        .replace(/tambrelune-[0-9a-f]+/, 'tambrelune-next'));
      rmSync(`${worker}.gz`);
      // web/serve tells a file changed by its time, to the second: a minute on.
      const later = Date.now() / 1000 + 60;
      for (const changedFile of [file, worker]) utimesSync(changedFile, later, later);

      await page.reload();
      await page.waitForFunction(() => caches.keys().then((keys) => keys.join() === 'tambrelune-next'),
        { timeout: 30000, polling: 200 });
      const kept = await page.evaluate(() => caches.open('tambrelune-next')
        .then((cache) => cache.match('dialogs.js')).then((r) => r.text()));
      assert.notDeepEqual(firstVersion, ['tambrelune-next']);
      assert.equal(kept, changed.toString());
      await player.close();
    } finally {
      await server.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });

test('installable, same origin only, nothing stored, no script but its own', { timeout: 120000 },
  async () => {
    const player = await openGame(env.browser, env.url, { profile: true });
    const { page } = player;
    const origin = new URL(env.url).origin;
    await player.newGame(speeds.moyenne);
    assert.equal(player.types.get(`${origin}/tambrelune.wasm`), 'application/wasm');
    await player.answer(await player.dialog());
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);

    // Installing a page is Chromium's, and only its DevTools protocol says
    // whether it could.
    if (engine === 'chromium') {
      const cdp = await page.createCDPSession();
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      const manifest = JSON.parse((await cdp.send('Page.getAppManifest')).data);
      assert.equal(manifest.name, 'Tambrelune');
      assert.equal(manifest.theme_color, '#ffff00');
      assert.ok(manifest.icons.some((i) => i.src === 'icons/tambrelune.svg'));
    }

    assert.ok(player.requests.length > 0);
    for (const url of player.requests)
      assert.ok(url.startsWith(`${origin}/`), `${url} is not from the page's origin`);
    assert.deepEqual(await page.evaluate(async () => ({
      cookie: document.cookie,
      local: localStorage.length,
      session: sessionStorage.length,
      databases: (await indexedDB.databases()).length,
    })), { cookie: '', local: 0, session: 0, databases: 0 });
    assert.deepEqual(player.logged, []);

    // An inline script, as an injected one would be, is refused.
    const refused = await page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('securitypolicyviolation', (e) => resolve(e.violatedDirective));
      const script = document.createElement('script');
      script.textContent = 'window.injected = true;';
      document.body.append(script);
    }));
    assert.equal(refused, 'script-src-elem');
    assert.equal(await page.evaluate(() => window.injected), undefined);
    await player.close();
  });
