// The page lays out its windows by the game's design table: every custom
// property that page.css goes by is set once the main window shows, every one
// the game sets is used, and every font of the design is a face that the
// page serves itself, in each browser.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, setUp } from './support/harness.js';

let env;
before(async () => (env = await setUp()));
after(async () => env.close());

test('page.css and the design table name the same properties, in served faces', { timeout: 120000 },
  async () => {
    const player = await openGame(env.browser, env.url);
    await player.newGame();
    assert.match(await player.dialog(), /^message Vise la/);
    const found = await player.page.evaluate(async () => {
      const sheet = await (await fetch('page.css')).text();
      const used = new Set(Array.from(sheet.matchAll(/var\((--[\w-]+)/g), (m) => m[1]));
      const required = new Set(Array.from(sheet.matchAll(/var\((--[\w-]+)\)/g), (m) => m[1]));
      const served = new Set(Array.from(sheet.matchAll(/@font-face\s*{[^}]*font-family:\s*"([^"]+)"/g),
        (m) => m[1]));
      const root = document.documentElement.style;
      const set = Array.from(root).filter((name) => name.startsWith('--'));
      const shown = getComputedStyle(document.getElementById('main-window'));
      return {
        unset: [...required].filter((name) => shown.getPropertyValue(name).trim() === ''),
        unused: set.filter((name) => !used.has(name)),
        fonts: set.filter((name) => name.endsWith('-font'))
          .map((name) => [name, root.getPropertyValue(name)]),
        served: [...served],
      };
    });
    assert.deepEqual(found.unset, [], 'page.css goes by properties that nothing sets');
    assert.deepEqual(found.unused, [], 'the game sets properties that page.css does not use');
    assert.ok(found.fonts.length > 0);
    for (const [name, font] of found.fonts) {
      const first = /\d+px "([^"]+)"/.exec(font)?.[1];
      assert.ok(found.served.includes(first), `${name} (${font}) is not in a face the page serves`);
    }
    assert.deepEqual(player.logged.filter((line) => line.startsWith('error')), []);
    await player.close();
  });
