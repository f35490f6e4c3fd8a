// The page's fonts are cut down to the characters it shows, and what else a
// teacher's set may hold comes in files of their own (web/assemble): no text
// of the game, nor of a set, falls back to another font. Chromium says which
// fonts drew each element's text (CSS.getPlatformFontsForNode); every one
// must be a web font of the page's, on every screen of a game that goes
// through every kind of box, for the board's labels, whose text the canvas
// draws, and for every character a set may hold in each of the design's fonts.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, reference, setUp, speeds } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

// Runs in the page before its scripts: keeps every font and text a canvas
// draws (the board's labels), to be laid out again in the page and checked.
function recordCanvasTexts() {
  window.canvasTexts = new Set();
  for (const type of [CanvasRenderingContext2D, OffscreenCanvasRenderingContext2D]) {
    const fillText = type.prototype.fillText;
    type.prototype.fillText = function (text, ...rest) {
      window.canvasTexts.add(JSON.stringify([this.font, String(text)]));
      return fillText.call(this, text, ...rest);
    };
  }
}

// Lays out again in the page the texts the canvases drew, each in its font.
function layOutCanvasTexts() {
  document.getElementById('canvas-texts')?.remove();
  const holder = Object.assign(document.createElement('div'), { id: 'canvas-texts' });
  for (const [font, text] of [...window.canvasTexts].map((t) => JSON.parse(t)))
    holder.append(Object.assign(document.createElement('span'), { textContent: text, style: `font: ${font}` }));
  document.body.append(holder);
  return window.canvasTexts.size;
}

// Shows what a teacher's set may hold: `words` in the definition's label, as
// the game puts a question there, and every character of code page 1252 (all
// that a set may hold) beside `words` in each font of the design (the shared
// ones and each control's) and in the
// fonts the canvases drew the board's labels in. Settles once the fonts that
// these need have loaded (the rarer characters are in files of their own).
function showSetTexts(words) {
  const label = document.getElementById('label1');
  const shown = label.textContent;
  label.textContent = words;
  const every = new TextDecoder('windows-1252')
    .decode(Uint8Array.from({ length: 0x100 - 0x20 }, (_, i) => 0x20 + i)).replace(/\p{C}/gu, '');
  const root = document.documentElement.style;
  const fonts = new Set([
    ...Array.from(root).filter((name) => name.endsWith('-font')).map((name) => root.getPropertyValue(name)),
    // The fonts the design table gives each control (design.js sets them on
    // the elements): the definition's bold italic among them.
    ...Array.from(document.querySelectorAll('[id]'))
      .filter((e) => e.style.fontFamily).map((e) => getComputedStyle(e).font),
    ...[...window.canvasTexts].map((t) => JSON.parse(t)[0]),
  ]);
  const holder = Object.assign(document.createElement('div'), { id: 'set-texts' });
  for (const font of fonts) {
    for (const text of [words, every])
      holder.append(Object.assign(document.createElement('p'), { textContent: text, style: `font: ${font}` }));
  }
  document.body.append(holder);
  window.putBackDefinition = () => {
    holder.remove();
    label.textContent = shown;
  };
  holder.getBoundingClientRect(); // laid out, so that the faces its text needs load
  return document.fonts.ready.then(() => fonts.size);
}

// The fonts that drew text on the page as it shows now, each with the
// elements that it drew: "family (web font)" or "family (system)".
async function fontsShown(page, cdp) {
  const { root } = await cdp.send('DOM.getDocument', { depth: -1 });
  const { nodeIds } = await cdp.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector: 'body *' });
  const drawn = new Map();
  for (const nodeId of nodeIds) {
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    if (fonts.length === 0) continue;
    const { node } = await cdp.send('DOM.describeNode', { nodeId });
    const id = node.attributes?.[node.attributes.indexOf('id') + 1];
    const name = node.attributes?.includes('id') ? `#${id}` : node.localName;
    for (const font of fonts) {
      const key = `${font.familyName} (${font.isCustomFont ? 'web font' : 'system'})`;
      drawn.set(key, [...(drawn.get(key) ?? []), name]);
    }
  }
  return drawn;
}

test('no text of the board, the panel, the dialogs, the boxes or the end page falls back to another font',
  { timeout: 300000 }, async () => {
    const player = await openGame(env.browser, env.url, { before: recordCanvasTexts });
    const { page } = player;
    const cdp = await page.createCDPSession();
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const fallbacks = [];
    const families = new Set();
    const check = async (screen) => {
      for (const [font, elements] of await fontsShown(page, cdp)) {
        families.add(font);
        if (!font.endsWith('(web font)')) fallbacks.push(`${screen}: ${font} draws ${elements.join(', ')}`);
      }
    };
    const facts = reference(688, 450, 1);

    await check(await player.dialog());
    await page.keyboard.press('Enter');
    await check(await player.dialog());
    for (let i = speeds.moyenne; i < speeds.tresRapide; i++) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await check(await player.dialog());
    await player.watch(facts);
    await page.keyboard.press('Enter');
    await player.noDialog();
    await page.waitForFunction(() => window.tambreluneEye.state().aiming, { polling: 'raf' });
    assert.ok(await page.evaluate(layOutCanvasTexts) > 0, 'no canvas drew the labels');
    await check('main window');
    // A teacher's words, with accented capitals, ligatures and quotes, where
    // the game shows a set's: the definition and the board's labels.
    await page.evaluate(() => document.getElementById('canvas-texts').remove());
    assert.ok(await page.evaluate(showSetTexts, 'Œuvre ÉTÉ À l\'école « Ça » – Ÿ œ‰') > 1);
    await check('a teacher\'s set');
    await page.evaluate(() => window.putBackDefinition());
    // A phone upright: the request to turn it.
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1 });
    await page.waitForSelector('#turn:not([hidden])');
    await check('turn');
    await page.setViewport({ width: 688, height: 450, deviceScaleFactor: 1 });
    await page.waitForSelector('#turn', { hidden: true });

    // The first question missed in every way, then the others right: every
    // kind of box, the end question and the end page.
    for (const kind of ['out', 'wrong', 'out', 'wrong']) {
      await player.shoot(kind, facts);
      await check(await player.dialog());
      await page.keyboard.press('Enter');
    }
    for (;;) {
      const shown = await player.dialog();
      if (shown.startsWith('question')) break;
      await check(shown);
      await page.keyboard.press('Enter');
      if (shown.startsWith('message Vise')) {
        await player.noDialog();
        await player.shoot('right', facts);
      }
    }
    await check(await player.dialog());
    await page.keyboard.press('Enter');
    await page.waitForSelector('#game-over:not([hidden])');
    await check('end page');

    assert.deepEqual(fallbacks, []);
    // Both faces drew, so that the check saw them at all.
    assert.deepEqual([...families].sort(), ['Comic Neue (web font)', 'Tambrelune Sans (web font)']);
    assert.deepEqual(player.logged, []);
    await player.close();
  });
