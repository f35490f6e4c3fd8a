// The browser's speech for the page's tests: a stand-in for speechSynthesis
// that records what the page asks it to say, in order, and a private
// speech-dispatcher whose only voice writes what it would say into a file.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { game } from './harness.js';

// What the voice says for a text the game shows, by the game's own rules.
const sayings = new Map(game.spoken.map(({ shown, said }) => [shown, said]));
export function said(shown) {
  assert.ok(sayings.has(shown), `the rules do not say how "${shown}" is said`);
  return sayings.get(shown);
}

// Runs in the page before its scripts (openGame's `before`, as
// `(${recordSpeech})(voices)`): every speak() and cancel() is recorded, in
// order, and nothing is said. `voices` are the voices it lists, a moment after
// the page first asks, as Chromium does.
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
    cancel: () => said.push('cancel'),
    addEventListener: (type, listener) => type === 'voiceschanged' && listeners.add(listener),
    removeEventListener: (type, listener) => listeners.delete(listener),
  };
  Object.defineProperty(window, 'speechSynthesis', { value: speech, configurable: true });
  window.SpeechSynthesisUtterance = class {
    constructor(text) {
      this.text = text;
    }
  };
  // What was asked since the last time the test looked.
  let seen = 0;
  window.tambreluneSpeech = () => said.slice(seen, (seen = said.length));
}

// A speech-dispatcher of the test's own, on a socket in a folder of its own,
// with one output module whose French voice writes each sentence into a file
// on a line of its own, after the time it started saying it (ms since the
// epoch); it plays no sound (libao's null driver). Give a browser `address`
// as SPEECHD_ADDRESS.
export async function startDispatcher() {
  if (!existsSync('/usr/bin/speech-dispatcher'))
    throw new Error('speech-dispatcher is missing (tools/setup test installs it)');
  const dir = mkdtempSync(path.join(tmpdir(), 'tambrelune-speechd-'));
  const conf = path.join(dir, 'conf');
  const home = path.join(dir, 'home');
  const file = path.join(dir, 'said.txt');
  const socket = path.join(dir, 'socket');
  mkdirSync(path.join(conf, 'modules'), { recursive: true });
  mkdirSync(home);
  writeFileSync(file, '');
  writeFileSync(path.join(home, '.libao'), 'default_driver=null\n');
  writeFileSync(path.join(conf, 'speechd.conf'), [
    'AddModule "recorder" "sd_generic" "recorder.conf"', 'DefaultModule recorder',
    'LanguageDefaultModule "fr" "recorder"', 'AudioOutputMethod "libao"', '',
  ].join('\n'));
  // The module escapes the text for single quotes. Firefox names the voice
  // but leaves the language at the dispatcher's default (en-US), for which
  // the module would take the text to be Latin-1.
  writeFileSync(path.join(conf, 'modules', 'recorder.conf'), [
    `GenericExecuteSynth "echo $(date +%s%3N) '$DATA' >> ${file}"`,
    'AddVoice "fr" "female1" "fr"', 'GenericLanguage "fr" "fr" "utf-8"',
    'GenericLanguage "en-US" "en" "utf-8"', '',
  ].join('\n'));
  const server = spawn('speech-dispatcher', ['-s', '-t', '0', '-C', conf, '-c', 'unix_socket', '-S', socket],
    { env: { ...process.env, HOME: home }, stdio: 'ignore' });
  const stop = () => server.kill();
  process.once('exit', stop);
  const ended = new Promise((resolve) => server.once('exit', resolve));
  for (let waited = 0; !existsSync(socket); waited += 20) {
    if (server.exitCode !== null || waited > 10000)
      throw new Error(`speech-dispatcher did not start (${server.exitCode})`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  let read = 0; // the lines already handed out
  return {
    address: `unix_socket:${socket}`,
    // The next sentence said, once it is in the file: { time, text }.
    async next(timeout = 10000) {
      for (let waited = 0; ; waited += 5) {
        const lines = readFileSync(file, 'utf8').split('\n').slice(0, -1);
        if (lines.length > read) {
          const [, time, text] = /^(\d+) (.*)$/.exec(lines[read++]);
          return { time: Number(time), text };
        }
        assert.ok(waited < timeout, 'speech-dispatcher was given nothing to say');
        await new Promise((resolve) => setTimeout(resolve, 5));
      }
    },
    async close() {
      process.off('exit', stop);
      stop();
      // One busy with a module may not end on SIGTERM.
      const late = setTimeout(() => server.kill('SIGKILL'), 3000);
      await ended;
      clearTimeout(late);
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
