// The board's canvas and the labels' text. The game draws every pixel of the
// board into its own surface; the canvas only receives what changed. Text is
// the browser's: it measures the labels and rasterises their glyphs, whose
// coverage the game lays over its pixels. The game says which font.
export class BoardCanvas {
  #canvas;
  #context;
  #measure;
  #glyphs;
  #face = '';
  #pixels = 0;

  constructor(canvas) {
    this.#canvas = canvas;
    this.#context = canvas.getContext('2d', { alpha: false });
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

  // Puts a rectangle of RGBA pixels on a canvas of deviceWidth x deviceHeight
  // device pixels; a new size starts a new, black canvas.
  putPixels(rgba, deviceWidth, deviceHeight, left, top, width, height) {
    if (this.#canvas.width !== deviceWidth || this.#canvas.height !== deviceHeight) {
      this.#canvas.width = deviceWidth;
      this.#canvas.height = deviceHeight;
    }
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4);
    this.#context.putImageData(new ImageData(pixels, width, height), left, top);
  }
}
