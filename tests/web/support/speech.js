// The browser's speech for the page's tests: a stand-in for speechSynthesis
// that records what the page asks it to say, in order, and a private
// speech-dispatcher whose only voice writes what it would say into a file.

// Runs in the page before its scripts (openGame's `before`): every speak()
// and cancel() is recorded (window.tambreluneSpeech.said()), nothing is said.
// `voices` are the voices it lists, a moment after the page first asks, as
// Chromium does.
export function recordSpeech(voices) {
  const said = [];
  const listeners = new Set();
  let listed = false;
  const speech = {
    getVoices() {
      if (!listed) setTimeout(() => {
        listed = true;
        for (const listener of listeners) listener(new Event('voiceschanged'));
      }, 50);
      return listed ? voices : [];
    },
    speak: (u) => said.push({ speak: u.text, lang: u.lang, voice: u.voice?.name, rate: u.rate }),
    cancel: () => said.push({ cancel: true }),
    addEventListener: (type, listener) => type === 'voiceschanged' && listeners.add(listener),
    removeEventListener: (type, listener) => listeners.delete(listener),
  };
  Object.defineProperty(window, 'speechSynthesis', { value: speech, configurable: true });
  window.SpeechSynthesisUtterance = class {
    constructor(text) {
      this.text = text;
    }
  };
  window.tambreluneSpeech = { said: () => said.slice() };
}
