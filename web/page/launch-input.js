// The launch input: the up arrow, the keypad's 8 (its code is Numpad8 with Num
// Lock on or off) or K held down, or the first gamepad's d-pad up; its stick
// counts as the game says. It is a level read once per tick, and it counts
// only while no box or dialog of the game is open and the page has the focus.
// Keys are watched everywhere, so that a key held while a box closes counts at
// the next tick.
const launchKeys = new Set(['ArrowUp', 'Numpad8', 'KeyK']);
const upButton = 12; // the d-pad's up in the standard gamepad mapping

export class LaunchInput {
  #held = new Set();
  #blocked;
  #listening = new AbortController();

  // blocked() tells whether a box or dialog is open.
  constructor(blocked) {
    this.#blocked = blocked;
    const signal = this.#listening.signal;
    const watch = (down) => (event) => {
      if (!launchKeys.has(event.code)) return;
      if (down) this.#held.add(event.code);
      else this.#held.delete(event.code);
    };
    window.addEventListener('keydown', watch(true), { capture: true, signal });
    window.addEventListener('keyup', watch(false), { capture: true, signal });
    // Releases are not seen while another window has the keyboard.
    window.addEventListener('blur', () => this.#held.clear(), { signal });
  }

  // Whether a launch key or the d-pad's up is held, while the input counts.
  held() {
    const padUp = firstGamepad()?.buttons[upButton]?.pressed === true;
    return this.#counts() && (this.#held.size > 0 || padUp);
  }

  // The first gamepad's vertical axis, from -1 (up) to 1; 0 without one, or
  // while the input does not count.
  stickVertical() {
    const axes = this.#counts() ? firstGamepad()?.axes ?? [] : [];
    return axes.length > 1 ? axes[1] : 0;
  }

  #counts() {
    return !this.#listening.signal.aborted && !this.#blocked() && document.hasFocus();
  }

  stop() {
    this.#listening.abort();
    this.#held.clear();
  }
}

function firstGamepad() {
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  return Array.from(pads).find((p) => p && p.connected);
}
