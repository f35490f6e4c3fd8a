// The windows' places, sizes, fonts and colours are the game's, as its module
// gives them (web/src/PageDesign.h): each control is placed by its element's
// id, and the lengths, colours and fonts that the frames, caption bars and
// boxes share become custom properties of the page, which page.css goes by.
// The page's own cuts of the design's stand-ins, by the names they carry:
// Liberation's licence keeps its name for the whole fonts (web/assemble).
const cuts = { 'Liberation Sans': 'Tambrelune Sans' };

export class Design {
  #standIns;
  #fonts = [];
  #tick;

  constructor(json) {
    const design = JSON.parse(json);
    this.#standIns = design.standIns;
    const root = document.documentElement.style;
    for (const [name, length] of Object.entries(design.lengths)) root.setProperty(name, `${length}px`);
    for (const [name, colour] of Object.entries(design.colours)) root.setProperty(name, colour);
    for (const [name, font] of Object.entries(design.fonts)) root.setProperty(name, this.#font(font));
    for (const [id, control] of Object.entries(design.controls)) this.#place(id, control);
    this.#tick = design.tick;
  }

  // The face that stands for a family of the design in the page: the first
  // of its stand-ins that the page serves itself (page.css), so that the
  // page looks the same whatever fonts the machine has.
  face(family) {
    return this.#served(family)[0] ?? 'sans-serif';
  }

  // Settles once every font of the design is loaded, for `text` too: the
  // rarer characters (a teacher's set's) are in files of their own, which a
  // canvas does not wait for before it draws the board's labels.
  loadFonts(text = ' ') {
    return Promise.all(this.#fonts.map((font) => document.fonts.load(font, text)));
  }

  // Draws the OK button's green tick into its <svg> and <polyline>.
  drawTick(svg) {
    const { side, points } = this.#tick;
    for (const [name, value] of [['width', side], ['height', side], ['viewBox', `0 0 ${side} ${side}`]])
      svg.setAttribute(name, String(value));
    const line = svg.querySelector('polyline');
    line.setAttribute('points', points.map((p) => p.join(',')).join(' '));
  }

  // A font's shorthand, kept for loadFonts.
  #font(font) {
    const shorthand = `${font.italic ? 'italic ' : ''}${font.bold ? '700 ' : ''}` +
      `${font.pixels}px ${this.#families(font.family)}`;
    this.#fonts.push(shorthand);
    return shorthand;
  }

  // A control of the game, where the page has it (the teacher's view shows
  // only the panel). Its font goes by its parts, so that the line height
  // stays page.css's.
  #place(id, { font, ...place }) {
    const style = document.getElementById(id)?.style;
    if (!style) return;
    for (const [side, length] of Object.entries(place)) style[side] = `${length}px`;
    if (!font) return;
    this.#font(font);
    Object.assign(style, {
      fontFamily: this.#families(font.family),
      fontSize: `${font.pixels}px`,
      fontWeight: font.bold ? '700' : '400',
      fontStyle: font.italic ? 'italic' : 'normal',
    });
  }

  #served(family) {
    const served = new Set(Array.from(document.fonts, (f) => f.family.replace(/^"|"$/g, '')));
    return (this.#standIns[family] ?? []).map((name) => cuts[name] ?? name)
      .filter((name) => served.has(name));
  }

  #families(family) {
    return [...this.#served(family).map((name) => `"${name}"`), 'sans-serif'].join(', ');
  }
}
