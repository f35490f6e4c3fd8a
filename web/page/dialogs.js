// The game's dialogs and boxes: <dialog> elements shown with showModal(), each
// answered through a promise. Their keys are the desktop's: Enter presses the
// default button, Tab and Shift+Tab go round the dialog's controls, and Escape
// does nothing except in a message box, which it dismisses.

// The room a box leaves around itself at the screen's edges, in CSS pixels.
const edge = 8;

export class Dialogs {
  #open = 0;
  #zoom = 1; // the page's, as the game says
  #speedChoice = 0; // the index chosen when "OK" was last pressed
  #speedFocus = null; // where the player left the focus in the speed dialog
  #welcome;
  #speed;
  #message;
  #question;

  constructor(doc) {
    this.#welcome = doc.getElementById('welcome');
    this.#speed = doc.getElementById('speed');
    this.#message = doc.getElementById('message');
    this.#question = doc.getElementById('question');
  }

  // Whether a box or dialog is open.
  get open() {
    return this.#open > 0;
  }

  // The page is magnified this many times: so are the boxes, as far as the
  // screen has room for them. The one open fits again.
  setZoom(zoom) {
    this.#zoom = zoom;
    for (const dialog of [this.#welcome, this.#speed, this.#message, this.#question])
      if (dialog.open) fit(dialog, zoom);
  }

  // How to launch is said for the screen the player has: the key where there
  // is a keyboard (taken to come with a mouse or a touchpad), the finger where
  // there is a touch screen; the screen reader reads the same.
  showWelcome() {
    const ok = this.#welcome.querySelector('#welcome-ok');
    const touch = matchMedia('(any-pointer: coarse)').matches;
    const keyboard = !touch || matchMedia('(any-pointer: fine)').matches;
    const shown = (id, show) => (this.#welcome.querySelector(`#${id}`).hidden = !show);
    shown('welcome-label8', keyboard);
    shown('welcome-label9', keyboard);
    shown('welcome-finger', !keyboard);
    shown('welcome-finger-too', keyboard && touch);
    const described = ['welcome-label5', ...(keyboard ? ['welcome-label8', 'welcome-label9'] : []),
      ...(touch ? [keyboard ? 'welcome-finger-too' : 'welcome-finger'] : [])];
    this.#welcome.setAttribute('aria-describedby', described.join(' '));
    return this.#show(this.#welcome, {
      buttons: [[ok, undefined]],
      defaultButton: ok,
      closedOtherwise: () => undefined,
    });
  }

  // Resolves with the index of the speed chosen when "OK" was last pressed.
  // Every showing starts with `selected` selected; the first one puts the
  // focus there, later ones leave it where it was.
  showSpeed(selected) {
    const radios = Array.from(this.#speed.querySelectorAll('input[name="speed"]'));
    const ok = this.#speed.querySelector('#speed-ok');
    radios[selected].checked = true;
    return this.#show(this.#speed, {
      buttons: [[ok, () => (this.#speedChoice = radios.findIndex((r) => r.checked))]],
      defaultButton: ok,
      focus: () => (this.#speedFocus ?? radios[selected]).focus(),
      onKey: (event) => {
        const step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 }[event.key];
        const at = radios.indexOf(event.target);
        if (step === undefined || at < 0) return;
        // The next choice gets the focus and is selected, whichever had the
        // focus before (checked or not).
        event.preventDefault();
        const next = radios[(at + step + radios.length) % radios.length];
        next.checked = true;
        next.focus();
      },
      beforeClose: () => {
        if (this.#speed.contains(document.activeElement)) this.#speedFocus = document.activeElement;
      },
      closedOtherwise: () => this.#speedChoice,
    }).then(() => this.#speedChoice);
  }

  // A line feed in the text starts a new line.
  showMessage(text) {
    const ok = this.#message.querySelector('#message-ok');
    this.#message.querySelector('#message-text').textContent = text;
    return this.#show(this.#message, {
      buttons: [[ok, undefined]],
      defaultButton: ok,
      escape: () => undefined,
      closedOtherwise: () => undefined,
    });
  }

  // Resolves with whether the player chose "Abandon" (any other way of
  // closing the box is not). The focus starts on "Abandon"; each button's
  // underlined letter (A, R) chooses it at once; the arrows move between the
  // buttons.
  askEndOfGame(text) {
    const abandon = this.#question.querySelector('#question-abandon');
    const retenter = this.#question.querySelector('#question-retenter');
    this.#question.querySelector('#question-text').textContent = text;
    return this.#show(this.#question, {
      buttons: [[abandon, () => true], [retenter, () => false]],
      defaultButton: abandon,
      focus: () => abandon.focus(),
      onKey: (event, finish) => {
        if (event.ctrlKey || event.metaKey) return;
        const letter = event.key.length === 1 ? event.key.toUpperCase() : '';
        const chosen = [abandon, retenter].find((b) => b.getAttribute('aria-keyshortcuts') === letter);
        if (chosen) {
          event.preventDefault();
          finish(chosen === abandon);
        } else if (event.key.startsWith('Arrow')) {
          event.preventDefault();
          (document.activeElement === abandon ? retenter : abandon).focus();
        }
      },
      closedOtherwise: () => false,
    });
  }

  // Shows a dialog modally until one of its buttons (or a key) answers.
  // buttons: [element, value()] pairs; escape: the answer Escape gives, if it
  // answers at all; closedOtherwise: the answer when something else closed it.
  #show(dialog, { buttons, defaultButton, focus, onKey, escape, beforeClose, closedOtherwise }) {
    return new Promise((resolve) => {
      const showing = new AbortController();
      const signal = showing.signal;
      let answered = false;
      const finish = (value) => {
        if (answered) return;
        answered = true;
        beforeClose?.();
        showing.abort();
        this.#open -= 1;
        if (dialog.open) dialog.close();
        resolve(value);
      };
      answerOnlyPressesMadeHere(dialog, signal);
      for (const [button, value] of buttons)
        button.addEventListener('click', () => finish(value?.()), { signal });
      dialog.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
          // Kept from the browser, which would close the dialog.
          event.preventDefault();
          if (escape) finish(escape());
          return;
        }
        if (event.key === 'Tab') {
          goRound(dialog, event);
          return;
        }
        onKey?.(event, finish);
        if (!event.defaultPrevented && event.key === 'Enter' &&
            !(event.target instanceof HTMLButtonElement)) {
          event.preventDefault();
          defaultButton.click();
        }
      }, { signal });
      dialog.addEventListener('cancel', (event) => {
        event.preventDefault();
        if (escape) finish(escape());
      }, { signal });
      // The close event of a previous showing arrives late, when the same
      // box may be open again already: only a closed dialog counts.
      dialog.addEventListener('close', () => dialog.open || finish(closedOtherwise()), { signal });
      this.#open += 1;
      dialog.showModal();
      fit(dialog, this.#zoom);
      focus?.();
    });
  }
}

// A box grows with the page where the page is magnified, and shrinks where
// the screen has no room for it whole: it is always all on screen, uncut. Its
// text wraps at half the screen's width, as the desktop's boxes do.
function fit(dialog, pageZoom) {
  const zoom = Math.max(1, pageZoom);
  dialog.style.zoom = String(zoom);
  dialog.style.setProperty('--half-screen', `${innerWidth / 2 / zoom}px`);
  const { width, height } = dialog.getBoundingClientRect();
  const room = Math.min(1, (innerWidth - 2 * edge) / width, (innerHeight - 2 * edge) / height);
  if (room < 1) dialog.style.zoom = String(zoom * room);
}

// A pointer's click on a control counts only where its press started on that
// control while the dialog showed: a finger that launched the arrow and is
// lifted over the box it opened presses nothing there. The keyboard's clicks
// (and the page's own) have no press, and count.
function answerOnlyPressesMadeHere(dialog, signal) {
  const control = (element) => element.closest('button, label');
  let pressed = null;
  dialog.addEventListener('pointerdown', (event) => (pressed = control(event.target)),
    { capture: true, signal });
  dialog.addEventListener('click', (event) => {
    if (event.detail === 0 || (pressed !== null && pressed === control(event.target))) return;
    event.preventDefault();
    event.stopImmediatePropagation();
  }, { capture: true, signal });
}

// Tab past the last control comes back to the first, Shift+Tab the other way.
function goRound(dialog, event) {
  const controls = Array.from(dialog.querySelectorAll('button, input')).filter(
    (c) => !c.disabled && (c.type !== 'radio' || c.checked || c === document.activeElement));
  if (controls.length === 0) return;
  const first = controls[0];
  const last = controls[controls.length - 1];
  if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  } else if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  }
}
