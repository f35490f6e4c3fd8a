// The teacher's view: a form for a set of the teacher's own words, read as
// the teacher types by the game's own parser (the view's own module,
// tambrelune-teacher.js), with the board a child will see, drawn by the
// game's own drawing, and the set shared as a link, a QR code or a file.
import createTeacherView from './tambrelune-teacher.js';
import qrcode from './qrcode-generator.js';
import { BoardCanvas } from './board-canvas.js';
import { Design } from './design.js';
import { makeLink, readLink } from './share-link.js';

const $ = (id) => document.getElementById(id);

class TeacherView {
  #module = null;
  #view = 0; // the view's side in the module
  #design = null;
  #board = new BoardCanvas($('board'), document.createElement('canvas'));
  #fields = { title: $('title'), name: [], definition: [], question: [] };
  #voice = false; // kept from a set that asks for the voice
  #text = ''; // the set's text while it has no fault
  #read = 0; // how many times the form was read: a link made for an older one is dropped
  #download = '';

  async start() {
    try {
      this.#module = await createTeacherView({ page: this.#operations() });
      this.#design = new Design(this.#call('tb_design', 'string'));
      await this.#design.loadFonts();
    } catch {
      $('failure').textContent = "La page de l'enseignant n'a pas pu se charger.";
      $('failure').hidden = false;
      return;
    }
    for (const element of document.querySelectorAll('[data-text]'))
      element.textContent = this.#call('tb_text', 'string', ['string'], [element.dataset.text]);
    this.#view = this.#module._tb_teacher_create(devicePixelRatio);
    const book = JSON.parse(this.#call('tb_book_form', 'string', ['number'], [this.#view]));
    this.#makeRows(book);
    this.#fill(book);
    if (location.hash) await this.#openLink();
    $('teacher').hidden = false;

    $('set-form').addEventListener('input', () => this.#update());
    $('set-form').addEventListener('submit', (event) => event.preventDefault());
    $('copy-link').addEventListener('click', () => this.#copyLink());
    $('download').addEventListener('click', () => this.#downloadFile());
    $('upload').addEventListener('change', () => this.#uploadFile());
  }

  // What the module asks of the page: the board's canvas and its labels.
  #operations() {
    return {
      labelFont: (family, pixels) => this.#board.labelFont(this.#design.face(family), pixels),
      labelWidth: (text) => this.#board.labelWidth(text),
      labelCoverage: (...args) => this.#board.labelCoverage(...args),
      showBoard: (...args) => this.#board.showBoard(...args),
    };
  }

  #call(name, returns, types = [], args = []) {
    return this.#module.ccall(name, returns, types, args);
  }

  // A row for each target and each question, as many as the game has.
  #makeRows(book) {
    book.names.forEach((_, k) => {
      const row = $('target-row').content.cloneNode(true);
      row.querySelector('.number').textContent = `${k + 1}`;
      for (const kind of ['name', 'definition']) {
        const input = row.querySelector(`input.${kind}`);
        this.#labelField(row.querySelector(`.field:has(input.${kind})`), `${kind}-${k}`);
        this.#fields[kind].push(input);
      }
      $('targets').append(row);
    });
    book.questions.forEach((_, q) => {
      const row = $('question-row').content.cloneNode(true);
      row.querySelector('label').textContent = `Question ${q + 1}`;
      this.#labelField(row.querySelector('.field'), `question-${q}`);
      this.#fields.question.push(row.querySelector('select'));
      $('questions').append(row);
    });
  }

  // Gives a field's control its id, its label and its fault's line.
  #labelField(field, id) {
    const control = field.querySelector('input, select');
    control.id = id;
    field.querySelector('label').htmlFor = id;
    field.querySelector('.fault').id = `fault-${id}`;
    control.setAttribute('aria-describedby', `fault-${id}`);
  }

  // Shows a set in the form (the module's FormJson).
  #fill(form) {
    this.#fields.title.value = form.title;
    form.names.forEach((name, k) => {
      this.#fields.name[k].value = name;
      this.#fields.definition[k].value = form.definitions[k];
    });
    this.#voice = form.voice;
    this.#updateChoices();
    form.questions.forEach((k, q) => (this.#fields.question[q].value = String(k)));
    this.#update();
  }

  // The questions are picked among the targets' definitions.
  #updateChoices() {
    for (const select of this.#fields.question) {
      const picked = select.value;
      const options = [new Option('(choisir une définition)', '-1')];
      this.#fields.definition.forEach((input, k) => {
        const name = this.#fields.name[k].value.trim() || `cible ${k + 1}`;
        options.push(new Option(`${name} : ${input.value.trim()}`, String(k)));
      });
      select.replaceChildren(...options);
      select.value = picked || '-1';
    }
  }

  // Reads the form again: its faults next to their fields, the preview, and
  // the link, the QR code and the file once there is no fault left.
  async #update() {
    if (document.activeElement?.tagName !== 'SELECT') this.#updateChoices();
    const fields = [this.#fields.title, ...this.#fields.name, ...this.#fields.definition,
      ...this.#fields.question].map((f) => f.value.replace(/[\r\n]/g, ' '));
    fields.push(this.#voice ? '1' : '0');
    const reading = JSON.parse(this.#call('tb_read_form', 'string', ['number', 'string'],
      [this.#view, fields.join('\n')]));
    this.#showFaults(reading.faults);
    this.#showPreview(reading.preview);

    const read = ++this.#read;
    const ready = reading.faults.length === 0;
    this.#text = ready ? reading.text : '';
    $('download').disabled = !ready;
    $('share-blocked').hidden = ready;
    if (!ready) {
      $('share-ready').hidden = true;
      return;
    }
    const link = await makeLink(new URL('./', location.href).href, reading.text);
    if (read !== this.#read) return;
    $('link').value = link;
    $('play-link').href = link;
    $('copied').textContent = '';
    const version = this.#drawQrCode(link);
    $('link-facts').textContent = `${link.length} caractères ; code QR de version ${version}.`;
    $('share-ready').hidden = false;
  }

  #showFaults(faults) {
    for (const line of document.querySelectorAll('#set-form .fault')) line.textContent = '';
    for (const control of document.querySelectorAll('#set-form [aria-invalid]'))
      control.removeAttribute('aria-invalid');
    for (const { field, index, message } of faults) {
      const id = index >= 0 ? `${field}-${index}` : field;
      const line = $(`fault-${id}`) ?? $('fault-set');
      line.textContent = line.textContent ? `${line.textContent} ${message}` : message;
      $(id)?.setAttribute('aria-invalid', 'true');
    }
  }

  // The panel and the first box, placed as the game places them.
  #showPreview(preview) {
    const shown = $('preview-window');
    shown.style.width = `${preview.client[0]}px`;
    shown.style.height = `${preview.client[1]}px`;
    shown.style.setProperty('--panel-height', `${preview.panelHeight}px`);
    $('label1').textContent = preview.definition;
    $('label2').textContent = preview.score;
    $('label2').style.left = `${preview.scoreLeft}px`;
    $('button1').style.left = `${preview.buttonLeft}px`;
    $('label1').style.maxWidth = `${preview.buttonLeft - 2 * $('label1').offsetLeft}px`;
    $('preview-message').textContent = preview.message;
  }

  // The QR code for the whiteboard, with its quiet zone; returns its version.
  #drawQrCode(link) {
    const code = qrcode(0, 'M');
    code.addData(link);
    code.make();
    const quiet = 4;
    const cell = 8;
    const count = code.getModuleCount();
    const canvas = $('qr-code');
    canvas.width = canvas.height = (count + 2 * quiet) * cell;
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#000';
    for (let row = 0; row < count; row++) {
      for (let column = 0; column < count; column++) {
        if (code.isDark(row, column))
          context.fillRect((column + quiet) * cell, (row + quiet) * cell, cell, cell);
      }
    }
    // A QR code of version v is 17 + 4v modules a side.
    return (count - 17) / 4;
  }

  // Where the page is not a secure context (a school's file server over
  // plain http), the clipboard's API is missing: the link is copied as a
  // selection is.
  async #copyLink() {
    const link = $('link').value;
    try {
      await navigator.clipboard.writeText(link);
    } catch {
      $('link').select();
      document.execCommand('copy');
    }
    $('copied').textContent = 'Lien copié.';
  }

  #downloadFile() {
    if (this.#download) URL.revokeObjectURL(this.#download);
    this.#download = URL.createObjectURL(new Blob([this.#text], { type: 'text/plain;charset=utf-8' }));
    // The title names the file, less what a file system cannot take in a name.
    const name = this.#fields.title.value.replace(/[\\/:*?"<>|]+/g, ' ').trim() || 'serie';
    const anchor = document.createElement('a');
    anchor.href = this.#download;
    anchor.download = `${name}.tambrelune`;
    anchor.click();
  }

  async #uploadFile() {
    const file = $('upload').files[0];
    if (!file) return;
    // A file too large is refused by the parser from its first bytes past the limit.
    const limit = this.#module._tb_max_set_bytes();
    const bytes = new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
    $('upload').value = '';
    this.#openSet(bytes, `${file.name} :`);
  }

  // A set's link opens the view with the set in the form, to change it.
  async #openLink() {
    try {
      const bytes = await readLink(location.hash, this.#module._tb_max_set_bytes());
      if (bytes) this.#openSet(bytes, 'Le lien :');
    } catch {
      $('fault-upload').textContent = 'Le lien ne peut pas être lu.';
    }
  }

  #openSet(bytes, source) {
    const reading = JSON.parse(this.#call('tb_read_set', 'string', ['number', 'array', 'number'],
      [this.#view, bytes, bytes.length]));
    $('fault-upload').textContent = reading.form ? '' : [source, ...reading.faults].join(' ');
    if (reading.form) this.#fill(reading.form);
  }
}

new TeacherView().start();

// Once loaded, the view opens without the network too, and so does the game.
if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
