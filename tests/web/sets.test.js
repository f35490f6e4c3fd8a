// A teacher's own set, as a teacher makes it and a child plays it: the
// teacher's view reads the form as it is typed and shares the set as a link,
// a QR code and a file; the link plays the set in the game's page, offline
// too once the page has been visited.
// Played in: chromium, firefox
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';
import {
  aimAt, engine, firstGameQuestions, launchBrowser, openGame, Player, reference, rulesOf, speeds,
  startServer,
} from './support/harness.js';

const plant = {
  title: "Les parties d'une plante",
  targets: [
    ['Racine', "Partie qui puise l'eau dans le sol"],
    ['Tige', 'Partie qui porte les feuilles'],
    ['Feuille', 'Partie qui capte la lumière'],
    ['Fleur', 'Partie qui devient un fruit'],
    ['Fruit', 'Partie qui protège les graines'],
    ['Graine', 'Partie qui donne une nouvelle plante'],
  ],
  questions: [0, 2, 3, 5], // the targets whose definitions they ask for
};

let server;
let launched;
let files; // the sets' files the tests write
before(async () => {
  server = await startServer();
  // Firefox reads its clipboard back for the tests without asking.
  launched = await launchBrowser({ firefoxPrefs: { 'dom.events.testing.asyncClipboard': true } });
  files = mkdtempSync(path.join(tmpdir(), 'tambrelune-sets-'));
});
after(async () => {
  await launched.close();
  await server.close();
  rmSync(files, { recursive: true, force: true });
});

// The file a download would save: its name and its text, kept in the page.
function keepDownloads() {
  const blobs = new Map();
  const make = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = make(blob);
    blobs.set(url, blob);
    return url;
  };
  HTMLAnchorElement.prototype.click = function kept() {
    window.tambreluneDownload = blobs.get(this.href).text()
      .then((text) => ({ name: this.download, text }));
  };
}

async function openTeacherView(url = `${server.url}enseignant.html`) {
  const player = await openGame(launched.browser, url, { width: 1200, height: 1600, before: keepDownloads });
  await player.page.waitForSelector('#teacher:not([hidden])');
  return player;
}

// Types into a field over what it holds, as a teacher does.
async function type(page, id, text) {
  await page.$eval(`#${id}`, (e) => {
    e.focus();
    e.select();
  });
  if (text) await page.keyboard.type(text);
  else await page.keyboard.press('Backspace');
}

async function fillIn(page, set) {
  await type(page, 'title', set.title);
  for (const [k, [name, definition]] of set.targets.entries()) {
    await type(page, `name-${k}`, name);
    await type(page, `definition-${k}`, definition);
  }
  for (const [q, k] of set.questions.entries()) await page.select(`#question-${q}`, String(k));
}

const shown = (page, selector) => page.$eval(selector, (e) => !e.hidden && e.offsetParent !== null);
const finalQuestion = (score) =>
  `question Fini !\nScore final : ${score}/20\nMaintenant que voulez-vous faire ?`;

test('a set made in the teacher\'s view plays from its link to 20/20, and again with Retenter',
  { timeout: 300000 }, async () => {
    const teacher = await openTeacherView();
    const { page } = teacher;
    await fillIn(page, plant);
    await page.waitForSelector('#share-ready:not([hidden])');

    await page.click('#download');
    const file = await page.evaluate(() => window.tambreluneDownload);
    assert.equal(file.name, `${plant.title}.tambrelune`);
    const setFile = path.join(files, file.name);
    writeFileSync(setFile, file.text);
    const rules = rulesOf(setFile);
    assert.deepEqual(rules.game.targets.map((t) => [t.name, t.definition]), plant.targets);
    // The preview's box is the first box the game shows.
    assert.equal(await teacher.text('preview-message'), rules.aimAt(rules.firstGameQuestions[0]));

    if (engine === 'chromium')
      await teacher.context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write']);
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('copied').textContent !== '');
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, await page.$eval('#link', (e) => e.value));
    assert.match(link, new RegExp(`^${server.url}#serie=[\\w-]+$`));

    const shot = path.join(files, 'qr-code.png');
    await (await page.$('#qr-code')).screenshot({ path: shot });
    assert.equal(execFileSync('zbarimg', ['-q', '--raw', shot], { encoding: 'utf8' }).trim(), link);
    assert.deepEqual(teacher.logged, []);
    await teacher.close();

    const child = await openGame(launched.browser, link);
    child.rules = rules;
    const childPage = child.page;
    // The title's bar takes its height from the page: the game's client area
    // stays the design's, where the reference aims.
    await childPage.waitForSelector('#set-title:not([hidden])');
    assert.equal(await child.text('set-title-text'), plant.title);
    const bar = await childPage.$eval('#set-title', (e) => e.offsetHeight);
    await childPage.setViewport({ width: 688, height: 450 + bar });
    const facts = reference(688, 450, 1);
    const names = plant.targets.map(([name]) => name).sort();
    for (const round of [1, 2]) {
      await child.newGame(speeds.moyenne);
      if (round === 1) await child.watch(facts);
      for (let q = 0; q < 4; q++) {
        const definition = await child.dialog().then(() => child.text('label1'));
        if (round === 1) assert.equal(definition, rules.firstGameQuestions[q]);
        await child.answer(`message ${rules.aimAt(definition)}`);
        assert.deepEqual((await child.targets()).sort(), names);
        await child.shoot('right', facts);
        await child.answer(`message ${rules.game.right}`);
      }
      assert.equal(await child.dialog(), finalQuestion(20));
      await childPage.keyboard.press(round === 1 ? 'r' : 'a');
    }
    await childPage.waitForSelector('#game-over:not([hidden])');
    assert.deepEqual(child.logged, []);
    const edit = await childPage.$eval('#edit-set', (e) => e.href);
    await Promise.all([childPage.waitForNavigation(), childPage.click('#game-over a')]);
    await childPage.waitForSelector('#teacher:not([hidden])');
    await child.close();

    // The title's bar opens the set in the teacher's view, to change it.
    const again = await openTeacherView(edit);
    assert.equal(await again.page.$eval('#title', (e) => e.value), plant.title);
    await again.page.waitForSelector('#share-ready:not([hidden])');
    assert.equal(await again.page.$eval('#link', (e) => e.value), link);
    await again.close();
  });

test('a link that cannot be read says so in one line and offers the book\'s own game',
  { timeout: 120000 }, async () => {
    const packed = (bytes) => deflateRawSync(bytes).toString('base64url');
    const set = `Titre : ${plant.title}\n${plant.targets.map((t) => t.join(' = ')).join('\n')}\n`;
    const links = {
      'cut short': packed(`${set}? Partie qui devient un fruit\n`.repeat(1)).slice(0, -12),
      'not base64url': '%%%',
      'a text that is no set': packed('Bonjour'),
      // 10 MB of spaces in a link of 14 KB: refused past the game's 4 KB.
      'a compressed bomb': packed(Buffer.alloc(10 << 20, ' ')),
      'a set with three questions': packed(`${set}? Partie qui devient un fruit\n`.repeat(3)),
    };
    for (const [what, fragment] of Object.entries(links)) {
      const child = await openGame(launched.browser, `${server.url}#serie=${fragment}`);
      const { page } = child;
      await page.waitForSelector('#unreadable-set:not([hidden])', { timeout: 20000 });
      assert.deepEqual(await page.$$eval('#unreadable-set > *', (e) => e.map((x) => x.textContent)),
        ['Cette série ne peut pas être lue.', 'Jouer avec les mots du livre'], what);
      assert.equal(await page.$('dialog[open]'), null, what);
      if (what === 'a set with three questions') {
        await page.click('#book-game');
        await child.newGame();
        assert.equal(await child.dialog(), `message ${aimAt(firstGameQuestions[0])}`);
        assert.equal(await page.evaluate(() => location.hash), '');
        assert.equal(await shown(page, '#set-title'), false);
      }
      assert.deepEqual(child.logged, [], what);
      await child.close();
    }
  });

test('each kind of faulty field is named next to it as the teacher types, and a file opens',
  { timeout: 120000 }, async () => {
    const teacher = await openTeacherView();
    const { page } = teacher;
    const good = path.join(files, 'plante.tambrelune');
    writeFileSync(good, `\uFEFFTitre : ${plant.title}\r\n${plant.targets.map((t) => t.join(' = ')).join('\r\n')}\r\n` +
      `${plant.questions.map((k) => `? ${plant.targets[k][1]}`).join('\r\n')}\r\n`);
    await (await page.$('#upload')).uploadFile(good);
    await page.waitForFunction((title) => document.getElementById('title').value === title, {},
      plant.title);
    assert.equal(await page.$eval('#question-1', (e) => e.value), '2');
    await page.waitForSelector('#share-ready:not([hidden])');

    const faults = [
      ['title', 'x'.repeat(61), 'title', 'Le titre dépasse 60 caractères.'],
      ['name-1', '', 'name-1', 'Il manque le nom de la cible 2.'],
      ['name-0', 'Racine pivotante et ramifiée', 'name-0',
        'Le nom « Racine pivotante et ramifiée » est trop long pour tenir sous sa cible.'],
      ['definition-2', 'Partie qui capte la lumière \u2600', 'definition-2',
        'Le caractère « \u2600 » ne peut pas s\'afficher dans le jeu.'],
      ['definition-0', 'Partie de la plante qui puise dans le sol l\'eau et les sels minéraux',
        'question-0', 'La question 1 est trop longue pour tenir sous le tableau.'],
    ];
    for (const [id, value, field, message] of faults) {
      const before = await page.$eval(`#${id}`, (e) => e.value);
      await type(page, id, value);
      assert.equal(await teacher.text(`fault-${field}`), message, id);
      assert.equal(await page.$eval(`#${field}`, (e) => e.getAttribute('aria-invalid')), 'true', id);
      assert.equal(await shown(page, '#share-ready'), false, id);
      assert.equal(await page.$eval('#download', (e) => e.disabled), true, id);
      await type(page, id, before);
      assert.equal(await teacher.text(`fault-${field}`), '', id);
    }
    await page.select('#question-3', '-1');
    assert.equal(await teacher.text('fault-question-3'), 'La question 4 est vide.');

    const faulty = path.join(files, 'faute.tambrelune');
    writeFileSync(faulty, `Titre : ${plant.title}\nRacine : Partie qui puise\n`);
    await (await page.$('#upload')).uploadFile(faulty);
    await page.waitForFunction(() => document.getElementById('fault-upload').textContent !== '');
    assert.match(await teacher.text('fault-upload'), /^faute\.tambrelune : Ligne 2 : /);
    assert.equal(await page.$eval('#title', (e) => e.value), plant.title, 'the form was changed');
    assert.deepEqual(teacher.logged, []);
    await teacher.close();
  });

test('once a link has been opened, links play and the teacher\'s view opens with the network cut',
  { timeout: 120000 }, async () => {
    const own = await startServer();
    const linkTo = (set) => `${own.url}#serie=${deflateRawSync(`Titre : ${set.title}\n` +
      `${set.targets.map((t) => t.join(' = ')).join('\n')}\n` +
      `${set.questions.map((k) => `? ${set.targets[k][1]}`).join('\n')}\n`).toString('base64url')}`;
    const child = await openGame(launched.browser, linkTo(plant));
    await child.answer('welcome');
    // The worker keeps the link's reader once it is in charge.
    await child.page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
      (await caches.match('tambrelune-sets.wasm')) !== undefined, { timeout: 30000, polling: 200 });
    const view = await child.context.newPage();
    await view.goto(`${own.url}enseignant.html`);
    await view.waitForSelector('#teacher:not([hidden])'); // its modules all loaded

    await own.close();
    await view.reload();
    await view.waitForSelector('#teacher:not([hidden])');
    const linked = new Player(await child.context.newPage(), null);
    await linked.page.goto(linkTo({ ...plant, title: 'Les plantes' }));
    await linked.answer('welcome');
    assert.equal(await linked.text('set-title-text'), 'Les plantes');
    assert.deepEqual([...child.logged, ...linked.logged], []);
    await child.close();
  });
