// What a screen reader and the system's contrast settings get: axe-core finds
// nothing on any screen (the design's red on the panel aside, which more
// contrast darkens), the definition and the score are said as they change, and
// the end page has its landmark and heading.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { firstGameQuestions, openGame, setUp } from './support/harness.js';
import { axeViolations } from './support/axe.js';
import { everyScreen } from './support/screens.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

// The design's look keeps its red on the panel: 3.7:1 on the
// panel's yellow, 3.5:1 on the button's face. Nothing else falls short.
const designRed = {
  main: [{
    id: 'color-contrast',
    nodes: [
      ['#label1', '#ff0000 on #ffff00 (3.72:1)'],
      ['#label2', '#ff0000 on #ffff00 (3.72:1)'],
      ['#button1', '#ff0000 on #efefef (3.47:1)'],
    ],
  }],
};

const contrasts = [
  ['the design\'s colours', [], (screen) => designRed[screen] ?? []],
  ['more contrast', [{ name: 'prefers-contrast', value: 'more' }], () => []],
  ['forced colours', [{ name: 'forced-colors', value: 'active' }], () => []],
];

// The contrast of two colours "rgb(r, g, b)", as WCAG 2 counts it.
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((c) => {
      const s = c / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

test('axe finds nothing on any screen but the design\'s red; with more contrast nothing, texts at 7:1',
  { timeout: 300000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    const cdp = await page.createCDPSession();
    const seen = [];
    await everyScreen(player, async (screen) => {
      seen.push(screen);
      for (const [name, features, expected] of contrasts) {
        await cdp.send('Emulation.setEmulatedMedia', { features });
        // AAA's 7:1 too where more contrast is asked for.
        const found = await axeViolations(page,
          { 'color-contrast-enhanced': { enabled: features.length > 0 } });
        assert.deepEqual(found.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => [n.target, n.colours]) })),
          expected(screen), `${screen}, ${name}: ${JSON.stringify(found, null, 1)}`);
        if (screen === 'main' && features.length > 0) {
          // Every text of the panel, large or not, reaches 7:1.
          const pairs = await page.$$eval('#panel > *', (es) => es.map((e) => {
            const own = getComputedStyle(e).backgroundColor;
            const panel = getComputedStyle(e.parentElement).backgroundColor;
            return [e.id, getComputedStyle(e).color, own === 'rgba(0, 0, 0, 0)' ? panel : own];
          }));
          for (const [id, fg, bg] of pairs)
            assert.ok(contrast(fg, bg) >= 7, `${name}: #${id} is ${fg} on ${bg}, ${contrast(fg, bg)}:1`);
        }
      }
      await cdp.send('Emulation.setEmulatedMedia', { features: [] });
    });
    assert.deepEqual(seen, ['welcome', 'speed', 'message', 'main', 'question', 'over']);
    assert.deepEqual(player.logged, []);
    await player.close();
  });

test('the page that says the game could not load has nothing for axe either', async () => {
  const player = await openGame(env.browser, env.url, {
    before: () => {
      // The module's file cannot be had.
      const fetch = window.fetch;
      window.fetch = (url, ...rest) => (String(url).endsWith('.wasm')
        ? Promise.reject(new TypeError('réseau coupé')) : fetch(url, ...rest));
      WebAssembly.instantiateStreaming = undefined;
    },
  });
  const { page } = player;
  await page.waitForSelector('#failure:not([hidden])');
  assert.equal(await player.text('failure-text'), 'Le jeu n\'a pas pu se charger.');
  assert.deepEqual(await axeViolations(page), []);
  await player.close();
});

// What the accessibility tree says of an element: its role, name and the
// properties a screen reader goes by.
async function axNode(page, selector) {
  const cdp = await page.createCDPSession();
  const { root } = await cdp.send('DOM.getDocument');
  const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
  await cdp.detach();
  const node = nodes[0];
  return {
    role: node.role?.value,
    name: node.name?.value,
    ...Object.fromEntries((node.properties ?? []).map((p) => [p.name, p.value.value])),
  };
}

test('the definition and the score are polite live regions; the end page has a landmark and a heading',
  { timeout: 300000 }, async () => {
    const player = await openGame(env.browser, env.url);
    const { page } = player;
    await everyScreen(player, async (screen) => {
      if (screen === 'main') {
        for (const [id, text] of [['label1', firstGameQuestions[0]], ['label2', 'Question N°1\nScore : 0/20']]) {
          const node = await axNode(page, `#${id}`);
          assert.equal(node.live, 'polite', id);
          assert.equal(node.atomic, true, id);
          assert.equal(await player.text(id), text);
        }
      }
      if (screen === 'over') {
        const tree = await page.accessibility.snapshot();
        const main = tree.children.find((c) => c.role === 'main');
        assert.ok(main, `no main landmark in ${JSON.stringify(tree)}`);
        assert.deepEqual(main.children.map((c) => [c.role, c.name, c.level]),
          [['heading', 'La partie est terminée.', 1], ['button', 'Rejouer', undefined],
            ['link', "Pour l'enseignant : créer une série", undefined]]);
      }
    });
    await player.close();
  });
