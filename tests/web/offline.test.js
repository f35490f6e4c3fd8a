// Offline and installable, and safe: once loaded the page plays without the
// network; it loads nothing from elsewhere, keeps nothing about the player and
// runs no script but its own.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { engine, openGame, setUp, speeds, startServer } from './support/harness.js';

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
