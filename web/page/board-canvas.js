// The board's canvases and the labels' text. The game draws every pixel of
// the board into its own surface; the canvases only receive what changed.
// Text is the browser's: it measures the labels and rasterises their glyphs,
// whose coverage the game lays over its pixels. The game says which font.
//
// The board is a grid of small canvases, laid row by row, each tileSide CSS
// pixels square (smaller at the right and bottom edges), so that a frame
// costs about what the game changed in it. A browser hands a changed
// canvas to its compositor whole: one canvas as big as the board would cost
// a copy of the whole board at every tick (at 1920 x 1080 x2, most of the
// tick's time). The tiles are desynchronized: Chromium then hands over each
// tile on its own, when it changed, where otherwise it hands over every
// canvas of the page as soon as one of them changed.
// Times the usual device pixel ratios (1.25, 1.5, 1.75, 2, ...), 320 is a
// whole number of device pixels: every tile then starts on a device pixel and
// shows its pixels as they are, where a tile placed between two device
// pixels would be resampled.
const tileSide = 320;

export class BoardCanvas {
  #board;
  #tiles = []; // { context, left, top, width, height }, row by row
  #width = 0;
  #height = 0;
  #measure;
  #glyphs;
  #face = '';
  #pixels = 0;

  // board: the element the tiles fill.
  constructor(board) {
    this.#board = board;
    this.#measure = document.createElement('canvas').getContext('2d');
    this.#glyphs = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
  }

  // The labels are written in this face, `pixels` CSS pixels high. Returns
  // the font's ascent in CSS pixels.
  labelFont(face, pixels) {
    this.#face = face;
    this.#pixels = pixels;
    this.#measure.font = `${pixels}px "${face}"`;
    return this.#measure.measureText('').fontBoundingBoxAscent;
  }

  // The width of a label's text in CSS pixels, rounded to whole pixels.
  labelWidth(text) {
    return Math.round(this.#measure.measureText(text).width);
  }

  // Writes into `out` (width x height bytes) the coverage of the label's
  // glyphs drawn at `scale` device pixels per CSS pixel, with the text's left
  // edge at `left` and its baseline at `baseline`, in device pixels.
  labelCoverage(text, scale, left, baseline, width, height, out) {
    const context = this.#glyphs;
    const canvas = context.canvas;
    if (canvas.width < width || canvas.height < height) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, height);
    }
    context.clearRect(0, 0, width, height);
    context.font = `${this.#pixels * scale}px "${this.#face}"`;
    context.fillStyle = '#000';
    context.textBaseline = 'alphabetic';
    context.fillText(text, left, baseline);
    const rgba = context.getImageData(0, 0, width, height).data;
    for (let i = 0; i < out.length; i++) out[i] = rgba[i * 4 + 3];
  }

  // Puts a rectangle of RGBA pixels on a board of deviceWidth x deviceHeight
  // device pixels; a new size starts a new, black board.
  putPixels(rgba, deviceWidth, deviceHeight, left, top, width, height) {
    if (this.#width !== deviceWidth || this.#height !== deviceHeight)
      this.#layTiles(deviceWidth, deviceHeight);
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4);
    const image = new ImageData(pixels, width, height);
    const right = left + width;
    const bottom = top + height;
    for (const tile of this.#tiles) {
      const x0 = Math.max(left, tile.left);
      const y0 = Math.max(top, tile.top);
      const x1 = Math.min(right, tile.left + tile.width);
      const y1 = Math.min(bottom, tile.top + tile.height);
      if (x0 >= x1 || y0 >= y1) continue;
      tile.context.putImageData(image, left - tile.left, top - tile.top,
        x0 - left, y0 - top, x1 - x0, y1 - y0);
    }
  }

  // New tiles, opaque black, each placed and sized in device pixels, so that
  // the browser shows each tile's pixels as they are, not resampled (the
  // board's CSS size times the device pixel ratio may fall between two device
  // pixels; the last row and column then overhang it by less than one).
  #layTiles(width, height) {
    this.#width = width;
    this.#height = height;
    this.#tiles = [];
    const canvases = [];
    const css = (devicePixels) => `${devicePixels / devicePixelRatio}px`;
    const side = Math.max(1, Math.round(tileSide * devicePixelRatio));
    for (let top = 0; top < height; top += side) {
      for (let left = 0; left < width; left += side) {
        const canvas = document.createElement('canvas');
        canvas.width = Math.min(side, width - left);
        canvas.height = Math.min(side, height - top);
        Object.assign(canvas.style, {
          left: css(left), top: css(top), width: css(canvas.width), height: css(canvas.height),
        });
        const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
        this.#tiles.push({ context, left, top, width: canvas.width, height: canvas.height });
        canvases.push(canvas);
      }
    }
    this.#board.replaceChildren(...canvases);
  }
}
