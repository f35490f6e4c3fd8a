// The board's canvases and the labels' text; the game draws every pixel.
// Over the tick form, the board's canvas (a bitmap handed over whole) keeps
// the form and the arrows' own canvas over it takes their box. One canvas
// taking each frame's bands instead costs the page's thread 1.3x its time
// per tick at the design size and 3.4x at 1920 x 1080 x2. The browser
// measures and rasterises the labels; the game lays their coverage over its
// pixels.
export class BoardCanvas {
  #canvas;
  #context;
  #scratch = null; // where a board is drawn before it is handed over
  #arrows;
  #arrowsContext;
  #arrowsPlaced = ''; // where the arrows' canvas lies, and at what scale
  #arrowsDrawn = false; // whether anything is drawn on it
  #surface = null; // the game's surface as an image
  #measure;
  #glyphs;
  #face = '';
  #pixels = 0;

  constructor(canvas, arrows) {
    this.#canvas = canvas;
    this.#context = canvas.getContext('bitmaprenderer');
    this.#arrows = arrows;
    // Desynchronized: shown without the page's next commit, which copies
    // the whole canvas; without it a tick costs the page's thread 1.4x to 1.7x.
    this.#arrowsContext = arrows.getContext('2d', { desynchronized: true });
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

  // Shows a board of width x height RGBA pixels (`rgba`, row after row).
  showBoard(rgba, width, height) {
    if (this.#scratch?.canvas.width !== width || this.#scratch.canvas.height !== height)
      this.#scratch = new OffscreenCanvas(width, height).getContext('2d', { alpha: false });
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4);
    this.#scratch.putImageData(new ImageData(pixels, width, height), 0, 0);
    this.#canvas.width = width;
    this.#canvas.height = height;
    this.#context.transferFromImageBitmap(this.#scratch.canvas.transferToImageBitmap());
  }

  // The game's surface (`rgba`, width x height pixels, row after row) as
  // the canvas takes it: made again only when the surface moves in the
  // game's memory or that memory grows.
  #surfaceImage(rgba, width, height) {
    const image = this.#surface;
    if (image?.width !== width || image.height !== height
        || image.data.buffer !== rgba.buffer || image.data.byteOffset !== rgba.byteOffset)
      this.#surface = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset,
        width * height * 4), width, height);
    return this.#surface;
  }

  // Shows the rectangle `box` ([left, top, width, height] in device pixels)
  // of the surface (`rgba`, width x height pixels) over the board, at its
  // place, on the arrows' canvas, which lies over the board's rectangle
  // `place` and is transparent beyond the box. An empty box hides it.
  // `scale`: device pixels per CSS pixel of the board.
  showArrows(rgba, width, height, box, place, scale) {
    const canvas = this.#arrows;
    const [left, top, boxWidth, boxHeight] = box;
    if (boxWidth <= 0 || boxHeight <= 0) {
      canvas.hidden = true;
      return;
    }
    const [placeLeft, placeTop, placeWidth, placeHeight] = place;
    const context = this.#arrowsContext;
    if (canvas.width !== placeWidth || canvas.height !== placeHeight) {
      canvas.width = placeWidth; // and cleared
      canvas.height = placeHeight;
      this.#arrowsDrawn = false;
    }
    // Moved only when the arrow leaves it: not while the arrow swings.
    const placed = `${place} ${scale}`;
    if (placed !== this.#arrowsPlaced) {
      canvas.style.width = `${placeWidth / scale}px`;
      canvas.style.height = `${placeHeight / scale}px`;
      canvas.style.transform = `translate(${placeLeft / scale}px, ${placeTop / scale}px)`;
      this.#arrowsPlaced = placed;
    }
    // Bands of board put since may lie anywhere on it.
    if (this.#arrowsDrawn) context.clearRect(0, 0, canvas.width, canvas.height);
    this.#arrowsDrawn = true;
    context.putImageData(this.#surfaceImage(rgba, width, height), -placeLeft, -placeTop, left, top,
      boxWidth, boxHeight);
    canvas.hidden = false;
  }

  // Puts rectangles of the surface (`rgba`, width x height pixels) on the
  // arrows' canvas as it lies, over the board's rectangle whose top left is
  // (placeLeft, placeTop): `rects` holds left, top, width and height of each,
  // in device pixels. What the arrows' canvas shows elsewhere is board or
  // arrows already, so only what changed is put.
  showArrowBands(rgba, width, height, rects, placeLeft, placeTop) {
    const image = this.#surfaceImage(rgba, width, height);
    for (let i = 0; i < rects.length; i += 4) {
      this.#arrowsContext.putImageData(image, -placeLeft, -placeTop, rects[i], rects[i + 1],
        rects[i + 2], rects[i + 3]);
    }
  }
}
