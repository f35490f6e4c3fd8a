// Tambrelune's page: the main window of the game. The game itself (its rules
// and its drawing) is the compiled module; this module shows what the game
// asks for, runs its frame timer and reads the launch input.
import createTambrelune from './tambrelune.js';
import { BoardCanvas } from './board-canvas.js';
import { Design } from './design.js';
import { Dialogs } from './dialogs.js';
import { FrameTimer } from './frame-timer.js';
import { LaunchInput } from './launch-input.js';

const $ = (id) => document.getElementById(id);

class MainWindow {
  #game = null; // the compiled module
  #window = 0; // the game's window in it
  #design = null;
  #busy = false; // a call into the game waits for the player
  #dialogs = new Dialogs(document);
  #board = new BoardCanvas($('board'), $('arrows'));
  #timer = new FrameTimer((time) => this.#call('tb_frame', time),
    (inFront) => this.#window && this.#game._tb_set_foreground(this.#window, inFront));
  #input = new LaunchInput(() => this.#dialogs.open, $('board'));
  #listening = new AbortController();
  #voice = new Voice(this.#listening.signal);
  #focusBeforeTurn = null; // where the focus was when the game asked to turn the screen

  async start() {
    let game;
    try {
      game = await createTambrelune({ page: this.#operations() });
      // Every font of the design is loaded before anything shows, so that the
      // first dialog and the first board are drawn in their own fonts.
      this.#design = new Design(game.ccall('tb_design', 'string', [], []));
      await this.#design.loadFonts();
    } catch {
      return fail("Le jeu n'a pas pu se charger.");
    }
    this.#game = game;
    this.#design.drawTick(document.querySelector('#welcome-ok .tick'));
    showTexts(game);
    const { width, height, scale } = clientSize();
    this.#window = game._tb_create(width, height, scale);
    if (!this.#window) return fail("L'image de la flèche manque au jeu.");
    if (location.hash) await this.#useLinkedSet(game);
    // A link pasted into the address bar over the page plays its own set.
    window.addEventListener('hashchange', () => location.reload());
    game._tb_set_foreground(this.#window, this.#timer.inFront);

    const signal = this.#listening.signal;
    window.addEventListener('resize', () => this.#resized(), { signal });
    this.#watchDensity();
    $('button1').addEventListener('click', () => this.#call('tb_change_speed'), { signal });
    this.#offerFullScreen(signal);
    this.#offerVoice(signal);
    // A press on the board or the panel takes the focus from no control: it
    // stays on "Changer la vitesse", as on the desktop, whose board and
    // labels take no focus.
    $('main-window').addEventListener('mousedown', (event) => {
      if (!event.target.closest('button')) event.preventDefault();
    }, { signal });
    this.#call('tb_start');
  }

  // A teacher's set in the page's address (share-link.js), read by the
  // game's parser in the set reader's module (tambrelune-sets.js), plays
  // instead of the book's words, its title above the board. A link that
  // cannot be read says so in one line and offers the book's own game.
  async #useLinkedSet(game) {
    let fields = '';
    let unread = 'Cette série ne peut pas être lue.';
    try {
      const { readLink } = await import('./share-link.js');
      const text = await readLink(location.hash, game._tb_max_set_bytes());
      if (!text) return;
      // Both are kept by the service worker once a link has been opened.
      unread = "Cette série ne peut pas s'ouvrir sans réseau.";
      const reader = await (await import('./tambrelune-sets.js')).default();
      unread = 'Cette série ne peut pas être lue.';
      fields = reader.ccall('tb_read_link_set', 'string', ['number', 'array', 'number'],
        [reader._tb_reader_create(), text, text.length]);
    } catch {
      fields = '';
    }
    if (!fields) {
      $('unreadable-text').textContent = unread;
      $('unreadable-set').hidden = false;
      $('book-game').focus();
      await new Promise((resolve) => $('book-game').addEventListener('click', resolve, { once: true }));
      $('unreadable-set').hidden = true;
      history.replaceState(null, '', location.pathname + location.search);
      return;
    }
    game.ccall('tb_use_set', null, ['number', 'string'], [this.#window, fields]);
    // The board's canvas draws the set's words at once: their rarer
    // characters' fonts must be here first.
    await this.#design.loadFonts(fields).catch(() => {});
    keepReaderWhenOffline();
    const title = game.ccall('tb_set_title', 'string', ['number'], [this.#window]);
    $('set-title-text').textContent = title;
    $('edit-set').href = `enseignant.html${location.hash}`;
    $('set-title').hidden = false;
    this.#resized();
  }

  // What the game asks of its window.
  #operations() {
    return {
      showMessage: (text) => this.#dialogs.showMessage(text),
      askEndOfGame: (text) => this.#dialogs.askEndOfGame(text),
      showWelcome: () => this.#dialogs.showWelcome(),
      showSpeed: (selected) => this.#dialogs.showSpeed(selected),
      setDefinition: (text) => ($('label1').textContent = text),
      describeBoard: (text) => ($('board-description').textContent = text),
      setScore: (text) => ($('label2').textContent = text),
      placeScore: (left) => ($('label2').style.left = `${left}px`),
      placeButton: (left) => {
        $('button1').style.left = `${left}px`;
        $('speaker').style.left = `${left + $('button1').offsetWidth + 2}px`;
        // The definition wraps before the button rather than run under it.
        $('label1').style.maxWidth = `${left - 2 * $('label1').offsetLeft}px`;
      },
      setZoom: (zoom) => {
        document.documentElement.style.setProperty('--zoom', String(zoom));
        this.#dialogs.setZoom(zoom);
      },
      askToTurn: (asked) => this.#askToTurn(asked),
      showMainWindow: (panelHeight) => {
        $('main-window').style.setProperty('--panel-height', `${panelHeight}px`);
        $('main-window').hidden = false;
        $('button1').focus();
      },
      wantFrames: (wanted) => this.#timer.setWanted(wanted),
      launchHeld: () => this.#input.held(),
      fingerOnBoard: () => this.#input.fingerDown(),
      stickVertical: () => this.#input.stickVertical(),
      labelFont: (family, pixels) => this.#board.labelFont(this.#design.face(family), pixels),
      labelWidth: (text) => this.#board.labelWidth(text),
      labelCoverage: (...args) => this.#board.labelCoverage(...args),
      showBoard: (...args) => this.#board.showBoard(...args),
      showArrows: (...args) => this.#board.showArrows(...args),
      showArrowBands: (...args) => this.#board.showArrowBands(...args),
      speak: (sentence) => this.#voice.say(sentence),
      stopSpeaking: () => this.#voice.hush(),
      end: () => this.#end(),
    };
  }

  // Calls into the game. A call that opens a box or a dialog returns at once
  // and settles when the game has carried on; until then no other call that
  // may wait for the player starts (the game keeps its timer off meanwhile
  // anyway, and the boxes keep the button from being pressed).
  #call(name, ...args) {
    if (this.#busy) return;
    this.#busy = true;
    let settled;
    try {
      const types = ['number', ...args.map(() => 'number')];
      settled = this.#game.ccall(name, null, types, [this.#window, ...args], { async: true });
    } catch (error) {
      settled = Promise.reject(error);
    }
    settled.then(() => (this.#busy = false), (error) => this.#crashed(error));
  }

  // The module stopped on an error of its own: say so once, and stop.
  #crashed(error) {
    this.#timer.stop();
    this.#input.stop();
    this.#listening.abort();
    $('main-window').hidden = true;
    fail("Le jeu s'est arrêté sur une erreur.");
    throw error;
  }

  // A whiteboard's teacher puts the game on the whole screen, and back. The
  // focus goes back to "Changer la vitesse", where the game keeps it.
  #offerFullScreen(signal) {
    const button = $('full-screen');
    if (!document.fullscreenEnabled) return;
    button.hidden = false;
    button.addEventListener('click', () => {
      const done = document.fullscreenElement ? document.exitFullscreen()
        : document.documentElement.requestFullscreen({ navigationUI: 'hide' });
      done.catch(() => {});
      $('button1').focus();
    }, { signal });
    document.addEventListener('fullscreenchange', () =>
      button.setAttribute('aria-pressed', String(document.fullscreenElement !== null)), { signal });
  }

  // L, or a click or a tap on the definition, says it and turns the voice on;
  // the speaker control turns it off and on. Not while a box is open.
  #offerVoice(signal) {
    const readAloud = () => {
      if (this.#dialogs.open) return;
      this.#game._tb_read_aloud(this.#window);
      this.#voice.show(true);
    };
    window.addEventListener('keydown', (e) => {
      if (e.code === 'KeyL' && !e.repeat && !(e.ctrlKey || e.altKey || e.metaKey)) readAloud();
    }, { signal });
    $('label1').addEventListener('click', readAloud, { signal });
    $('speaker').addEventListener('click', () => {
      const on = !this.#voice.on;
      if (this.#voice.ready && !this.#dialogs.open) {
        this.#game._tb_set_voice(this.#window, on);
        this.#voice.show(on);
      }
      $('button1').focus();
    }, { signal });
  }

  // The game, hidden under the request to turn the screen, loses the focus: it
  // comes back where it was, or to the box that opened meanwhile.
  #askToTurn(asked) {
    const turn = $('turn');
    if (turn.hidden !== asked) return;
    if (asked) this.#focusBeforeTurn = document.activeElement;
    turn.hidden = !asked;
    if (asked) return;
    const open = document.querySelector('dialog[open]');
    const back = open && !open.contains(this.#focusBeforeTurn)
      ? open.querySelector('[autofocus], input:checked, button') : this.#focusBeforeTurn;
    back?.focus();
  }

  // A resize waits for nothing: it may come while a box is open.
  #resized() {
    const { width, height, scale } = clientSize();
    this.#game._tb_resize(this.#window, width, height, scale);
  }

  // The pixel density changes with the zoom and from one screen to another.
  #watchDensity() {
    const query = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      this.#resized();
      this.#watchDensity();
    }, { once: true, signal: this.#listening.signal });
  }

  // "Abandon": the game is over for good. Nothing of it runs or shows again.
  #end() {
    this.#timer.stop();
    this.#input.stop();
    this.#listening.abort();
    $('main-window').remove();
    const over = $('game-over');
    over.hidden = false;
    $('new-run').addEventListener('click', () => location.reload(), { once: true });
    $('new-run').focus();
  }
}

// The voice: the browser's own speech, in French at a young child's pace. The
// game says what to say and when; a new sentence cuts the last one short.
class Voice {
  #speech = globalThis.speechSynthesis;
  #voice = null; // French, the device's own first
  on = false; // the game's voice, as the page last turned it or heard it speak

  constructor(signal) {
    // Chromium lists its voices a moment after they are first asked for.
    this.#speech?.addEventListener('voiceschanged', () => this.show(this.on), { signal });
    this.show(false);
  }

  get ready() {
    return this.#voice !== null;
  }

  say(sentence) {
    this.show(true);
    if (!this.ready) return;
    this.#speech.cancel();
    const utterance = new SpeechSynthesisUtterance(sentence);
    this.#speech.speak(Object.assign(utterance, { lang: 'fr-FR', voice: this.#voice, rate: 0.9 }));
  }

  hush() {
    this.#speech?.cancel();
  }

  // The speaker control: whether the game speaks, or that it cannot.
  show(on) {
    const rank = (v) => (v.localService ? 0 : 2) + (/^fr.fr$/i.test(v.lang) ? 0 : 1);
    const french = (this.#speech?.getVoices() ?? []).filter((v) => /^fr\b/i.test(v.lang));
    this.#voice = french.sort((a, b) => rank(a) - rank(b))[0] ?? null;
    this.on = on;
    const label = this.ready ? 'Lire à voix haute' : 'Pas de voix française sur cet appareil';
    const speaker = $('speaker');
    speaker.title = label;
    speaker.setAttribute('aria-label', label);
    speaker.setAttribute('aria-disabled', !this.ready);
    speaker.setAttribute('aria-pressed', on && this.ready);
  }
}

// The page's size in CSS pixels and its density: the game decides how large
// it shows itself in it (see setZoom).
// The page's size in CSS pixels, less a set's title above the game, and its
// density: the game decides how large it shows itself in it (see setZoom).
function clientSize() {
  const root = document.documentElement;
  return {
    width: root.clientWidth,
    height: root.clientHeight - $('set-title').offsetHeight,
    scale: devicePixelRatio,
  };
}

// The texts that the desktop's windows show too are the game's: each element
// that names one (data-text) shows it, and one that names its accessible name
// (data-label) takes it. A '&' in a text marks the letter that chooses the
// button from the keyboard: it shows underlined and is the button's shortcut.
function showTexts(game) {
  const text = (name) => game.ccall('tb_text', 'string', ['string'], [name]);
  for (const element of document.querySelectorAll('[data-label]'))
    element.setAttribute('aria-label', text(element.dataset.label));
  for (const element of document.querySelectorAll('[data-text]')) {
    const shown = text(element.dataset.text);
    const marked = shown.indexOf('&');
    if (marked < 0 || marked + 1 >= shown.length) {
      element.textContent = shown;
      continue;
    }
    const key = shown[marked + 1];
    const underlined = document.createElement('u');
    underlined.textContent = key;
    element.replaceChildren(shown.slice(0, marked), underlined, shown.slice(marked + 2));
    element.setAttribute('aria-keyshortcuts', key.toUpperCase());
  }
}

// A first visit may load the link's reader before its service worker is in
// charge, and the worker may take charge before or after the reader has
// come: the reader is fetched again through the worker, which keeps it for
// opening links offline (from the browser's cache, not the network).
function keepReaderWhenOffline() {
  const workers = navigator.serviceWorker;
  if (!workers) return;
  const keep = () => {
    for (const file of ['share-link.js', 'tambrelune-sets.js', 'tambrelune-sets.wasm'])
      fetch(file).catch(() => {});
  };
  if (workers.controller) keep();
  else workers.addEventListener('controllerchange', keep, { once: true });
}

function fail(text) {
  $('failure-title').textContent = document.title;
  $('failure-text').textContent = text;
  $('failure').hidden = false;
}

new MainWindow().start();

// Once loaded, the page plays without the network.
if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
