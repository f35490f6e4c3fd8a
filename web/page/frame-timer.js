// The display's animation frames for the game's frame timer. The game decides
// when a tick is due, and whether frames are wanted at all (its timer runs and
// the page is in front): this class asks for frames while they are wanted,
// hands the game each frame's time, and tells it when the page comes to the
// front (shown and focused) or leaves it.
export class FrameTimer {
  #onFrame;
  #wanted = false;
  #frame = 0;
  #stopped = false;
  #listening = new AbortController();

  // onFrame(time): an animation frame, at the display's time for it.
  // onForeground(inFront): the page came to the front or left it.
  constructor(onFrame, onForeground) {
    this.#onFrame = onFrame;
    const signal = this.#listening.signal;
    const tell = () => onForeground(this.inFront);
    document.addEventListener('visibilitychange', tell, { signal });
    window.addEventListener('focus', tell, { signal });
    window.addEventListener('blur', tell, { signal });
  }

  // Whether the page is in front: shown and focused.
  get inFront() {
    return document.visibilityState === 'visible' && document.hasFocus();
  }

  setWanted(wanted) {
    this.#wanted = wanted;
    this.#arm();
  }

  // For good: no frame will ever be asked for again.
  stop() {
    this.#stopped = true;
    this.#listening.abort();
    this.#arm();
  }

  #arm() {
    if (this.#wanted && !this.#stopped) {
      if (!this.#frame) this.#frame = requestAnimationFrame((time) => this.#onAnimationFrame(time));
    } else if (this.#frame) {
      cancelAnimationFrame(this.#frame);
      this.#frame = 0;
    }
  }

  #onAnimationFrame(time) {
    this.#frame = 0;
    if (!this.#wanted || this.#stopped) return;
    this.#onFrame(time);
    this.#arm();
  }
}
