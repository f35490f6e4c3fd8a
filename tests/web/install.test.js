// Installing the page: the manifest's icons, PNG at 192 and 512 pixels (one of
// them maskable) and the apple-touch-icon, are the game's own icon as the
// browser draws it, and Chromium finds the page installable.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, setUp, speeds } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

// How each picture is laid out (see assets/web/make_icons): its side, the
// game's icon's side in it, and the ground around the icon.
const pictures = {
  'icons/tambrelune-192.png': { side: 192, icon: 192, ground: null },
  'icons/tambrelune-512.png': { side: 512, icon: 512, ground: null },
  'icons/tambrelune-maskable-512.png': { side: 512, icon: 330, ground: '#ffff00' },
  'icons/apple-touch-icon.png': { side: 180, icon: 164, ground: '#ffff00' },
};

// Compares a picture of the page with the game's icon (icons/tambrelune.svg)
// drawn by the browser as the picture lays it out: the mean difference of
// their channels, 0 to 255, and whether the picture has any clear pixel.
function compareWithIcon(src, { side, icon, ground }) {
  const load = (url) => new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error(`${url} did not load`));
    image.src = url;
  });
  const pixels = (draw) => {
    const context = Object.assign(document.createElement('canvas'), { width: side, height: side })
      .getContext('2d', { willReadFrequently: true });
    draw(context);
    return context.getImageData(0, 0, side, side).data;
  };
  return Promise.all([load(src), load('icons/tambrelune.svg')]).then(([picture, svg]) => {
    const actual = pixels((c) => c.drawImage(picture, 0, 0));
    const expected = pixels((c) => {
      if (ground) {
        c.fillStyle = ground;
        c.fillRect(0, 0, side, side);
      }
      c.drawImage(svg, (side - icon) / 2, (side - icon) / 2, icon, icon);
    });
    let total = 0;
    let clear = false;
    for (let i = 0; i < actual.length; i++) {
      total += Math.abs(actual[i] - expected[i]);
      if (i % 4 === 3 && actual[i] < 255) clear = true;
    }
    return { size: [picture.naturalWidth, picture.naturalHeight], difference: total / actual.length, clear };
  });
}

test('the manifest declares PNG icons at 192 and 512, one maskable, all drawn from the game\'s icon',
  { timeout: 120000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    await player.dialog();
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    const png = (size, purpose = 'any') => manifest.icons.find((i) => i.type === 'image/png' &&
      i.sizes === `${size}x${size}` && (i.purpose ?? 'any').split(' ').includes(purpose));
    assert.equal(png(192)?.src, 'icons/tambrelune-192.png');
    assert.equal(png(512)?.src, 'icons/tambrelune-512.png');
    assert.equal(png(512, 'maskable')?.src, 'icons/tambrelune-maskable-512.png');
    assert.equal(await page.$eval('link[rel=apple-touch-icon]', (l) => l.getAttribute('href')),
      'icons/apple-touch-icon.png');

    for (const [src, layout] of Object.entries(pictures)) {
      const found = await page.evaluate(compareWithIcon, src, layout);
      assert.deepEqual(found.size, [layout.side, layout.side], src);
      // Only the edges' antialiasing may differ from one drawing to another.
      assert.ok(found.difference < 2, `${src} differs from the icon by ${found.difference} a channel`);
      // A mask or iOS shows the ground where the picture is clear: it has none.
      assert.equal(found.clear, layout.ground === null, `${src}: clear pixels`);
    }
    assert.deepEqual(player.logged, []);
    await player.close();
  });

test('Chromium finds the page installable, with an icon to install it', { timeout: 120000 },
  async () => {
    const player = await openGame(env.browser, env.url, { profile: true });
    const { page } = player;
    await player.newGame(speeds.moyenne);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const cdp = await page.createCDPSession();
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
    const { primaryIcon } = await cdp.send('Page.getManifestIcons');
    assert.ok(primaryIcon, 'no icon to install the page with');
    // A PNG's width is the first word of its header chunk.
    const side = Buffer.from(primaryIcon, 'base64').readUInt32BE(16);
    // Chromium scales the icon it picks to the 144 pixels it asks at least of one.
    assert.ok(side >= 144, `the install icon is ${side} pixels wide`);
    await player.close();
  });
