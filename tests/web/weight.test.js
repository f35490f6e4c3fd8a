// A child's first visit is light: counted where the server sends it (headers
// and bodies on the wire, support/wire.js), everything the page and its
// service worker ask for until the page is kept for playing offline stays
// within 110 KB, and nothing is sent twice. In Chromium, as tests/web/measure
// counts it: Firefox asks besides for a large icon (the 192-pixel PNG, 9.6 KB)
// for its new tab's tiles.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, setUp } from './support/harness.js';
import { countingProxy } from './support/wire.js';

const budget = 110 * 1024;

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

test('a first visit costs the server at most 110 KB, the service worker\'s requests included, ' +
  'and asks for no file twice', { timeout: 120000 }, async () => {
  const proxy = await countingProxy(env.url);
  try {
    const player = await openGame(env.browser, proxy.url);
    assert.equal(await player.dialog(), 'welcome');
    await player.page.waitForFunction(() => navigator.serviceWorker.controller !== null,
      { timeout: 30000 });
    await proxy.idle();
    assert.deepEqual(player.logged, []);
    await player.close();
  } finally {
    await proxy.close();
  }

  const sent = proxy.responses();
  const listing = sent.map((r) => `${r.bytes} ${r.status} ${r.path} (${r.destination}, ` +
    `from ${r.referer})`).join('\n');
  const total = sent.reduce((sum, r) => sum + r.bytes, 0);
  assert.ok(total <= budget, `${total} bytes sent on a first visit:\n${listing}`);
  const paths = sent.map((r) => new URL(r.path, proxy.url).pathname);
  assert.deepEqual(paths.filter((p, i) => paths.indexOf(p) !== i), [], `asked again:\n${listing}`);
  // The page, its module and its fonts came through the proxy.
  for (const file of ['/', '/tambrelune.wasm', '/fonts/ComicNeue-BoldItalic.woff2',
    '/fonts/TambreluneSans-Regular.woff2'])
    assert.ok(paths.includes(file), `${file} was not sent:\n${listing}`);
});
