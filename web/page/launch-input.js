// The launch input: the up arrow, the keypad's 8 (its code is Numpad8 with Num
// Lock on or off) or K held down, the first gamepad's d-pad up and its stick,
// and a finger on the board. Each is reported as it is now, and the game reads
// them once per tick and decides what launches (a finger held counts as the
// key held: see PageWindow::LaunchActive). They count only while no box or
// dialog of the game is open and the page has the focus.
// Keys and fingers are watched everywhere, so that one held while a box closes
// counts at the next tick.
const launchKeys = new Set(['ArrowUp', 'Numpad8', 'KeyK']);
const upButton = 12; // the d-pad's up in the standard gamepad mapping
// A finger, or a pen on a whiteboard. The mouse is not read, as on the desktop.
const fingers = new Set(['touch', 'pen']);

export class LaunchInput {
  #held = new Set();
  #fingers = new Set(); // the pointers down on the board
  #blocked;
  #board;
  #listening = new AbortController();
  // Whether the browser has shown the page a gamepad: until then none is
  // asked for, as asking costs more than reading all the rest of the input.
  #padSeen = firstGamepad() !== undefined;

  // blocked() tells whether a box or dialog is open; board is the board's canvas.
  constructor(blocked, board) {
    this.#blocked = blocked;
    this.#board = board;
    const signal = this.#listening.signal;
    const watch = (down) => (event) => {
      if (!launchKeys.has(event.code)) return;
      if (down) this.#held.add(event.code);
      else this.#held.delete(event.code);
    };
    window.addEventListener('keydown', watch(true), { capture: true, signal });
    window.addEventListener('keyup', watch(false), { capture: true, signal });
    window.addEventListener('pointerdown', (event) => {
      if (fingers.has(event.pointerType) && this.#onBoard(event)) this.#fingers.add(event.pointerId);
    }, { capture: true, signal });
    const lift = (event) => this.#fingers.delete(event.pointerId);
    window.addEventListener('pointerup', lift, { capture: true, signal });
    window.addEventListener('pointercancel', lift, { capture: true, signal });
    window.addEventListener('gamepadconnected', () => (this.#padSeen = true), { signal });
    // Releases are not seen while another window has the keyboard.
    window.addEventListener('blur', () => {
      this.#held.clear();
      this.#fingers.clear();
    }, { signal });
    // A long press on the board opens no menu.
    board.addEventListener('contextmenu', (event) => event.preventDefault(), { signal });
  }

  // Whether a launch key or the d-pad's up is held, while the input counts.
  held() {
    return this.#counts() &&
      (this.#held.size > 0 || this.#pad()?.buttons[upButton]?.pressed === true);
  }

  // Whether a finger is on the board, while the input counts.
  fingerDown() {
    return this.#counts() && this.#fingers.size > 0;
  }

  // The first gamepad's vertical axis, from -1 (up) to 1; 0 without one, or
  // while the input does not count.
  stickVertical() {
    const axes = this.#counts() ? this.#pad()?.axes ?? [] : [];
    return axes.length > 1 ? axes[1] : 0;
  }

  // A finger is on the board where it lands on the board itself, or over it
  // on a box (as a key pressed while a box is open counts once it closes),
  // but not on a button.
  #onBoard(event) {
    if (this.#board.closest('[hidden]') || event.target.closest?.('button, input, label')) return false;
    const r = this.#board.getBoundingClientRect();
    return event.clientX >= r.left && event.clientX < r.right &&
      event.clientY >= r.top && event.clientY < r.bottom;
  }

  #pad() {
    return this.#padSeen ? firstGamepad() : undefined;
  }

  #counts() {
    return !this.#listening.signal.aborted && !this.#blocked() && document.hasFocus();
  }

  stop() {
    this.#listening.abort();
    this.#held.clear();
    this.#fingers.clear();
  }
}

function firstGamepad() {
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  return Array.from(pads).find((p) => p && p.connected);
}
