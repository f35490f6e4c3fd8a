// The game's frame timer on the display's animation frames. A tick runs on the
// first frame at least one interval after the previous tick began; a late tick
// is never followed by catch-up ticks. Enabling starts a fresh time base, and
// nothing runs while the page is hidden or has lost the focus: coming back
// starts a fresh time base too. Between ticks the page asks for no frames it
// does not need.
//
// The frames' times are the display's, coarsened to a tenth of a millisecond:
// three 60-Hz frames may measure 49.9 ms. Half a millisecond of slack keeps a
// 50-ms interval on every third frame instead of now the third, now the fourth.
const slack = 0.5;
export class FrameTimer {
  #onTick;
  #enabled = false;
  #interval = 0;
  #base = 0;
  #frame = 0;
  #stopped = false;
  #listening = new AbortController();

  constructor(onTick) {
    this.#onTick = onTick;
    const signal = this.#listening.signal;
    const comeBack = () => {
      this.#base = performance.now();
      this.#arm();
    };
    document.addEventListener('visibilitychange', comeBack, { signal });
    window.addEventListener('focus', comeBack, { signal });
    window.addEventListener('blur', comeBack, { signal });
  }

  get enabled() {
    return this.#enabled;
  }

  setEnabled(enabled) {
    if (enabled === this.#enabled) return;
    this.#enabled = enabled;
    this.#base = performance.now();
    this.#arm();
  }

  // Takes effect at the next frame, measured from the previous tick.
  setInterval(milliseconds) {
    this.#interval = milliseconds;
  }

  // For good: no tick will ever run again.
  stop() {
    this.#stopped = true;
    this.#listening.abort();
    this.#arm();
  }

  #running() {
    return this.#enabled && !this.#stopped && document.visibilityState === 'visible' &&
      document.hasFocus();
  }

  #arm() {
    if (this.#running()) {
      if (!this.#frame) this.#frame = requestAnimationFrame((now) => this.#onFrame(now));
    } else if (this.#frame) {
      cancelAnimationFrame(this.#frame);
      this.#frame = 0;
    }
  }

  #onFrame(now) {
    this.#frame = 0;
    if (!this.#running()) return;
    if (now - this.#base >= this.#interval - slack) {
      this.#base = now;
      this.#onTick();
    }
    this.#arm();
  }
}
