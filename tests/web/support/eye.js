// A player's eye on the board, run inside the page: at every animation frame it
// looks at the canvas where the arrow swings, finds the arrow head's grey
// pixels and tells the angle whose head (as the desktop draws it) lies there.
// While the arrow flies or is not drawn, it sees no aiming arrow. It keeps the
// whole frame of the angles asked for, and when each angle was first seen.
//
// Self-contained: puppeteer sends its source to the page.
export function installEye({ width, height, scale, heads, angleLimit }) {
  const previous = window.tambreluneEye;
  if (previous) previous.stop();

  const darkGrey = 0x808080;
  const lightGrey = 0xc0c0c0;
  const canvas = document.getElementById('board');
  const arrows = document.getElementById('arrows');
  const reader = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
  const camera = document.createElement('canvas').getContext('2d', { willReadFrequently: true });

  // Where the aiming heads may be, in device pixels, with a margin.
  const xs = heads.map((h) => h[0]);
  const ys = heads.map((h) => h[1]);
  const left = Math.max(0, Math.floor((Math.min(...xs) - 40) * scale));
  const top = Math.max(0, Math.floor((Math.min(...ys) - 40) * scale));
  const right = Math.min(width, Math.ceil((Math.max(...xs) + 40) * scale));
  const bottom = Math.min(height, Math.ceil((Math.max(...ys) + 40) * scale));
  reader.canvas.width = right - left;
  reader.canvas.height = bottom - top;
  camera.canvas.width = width;
  camera.canvas.height = height;

  const state = {
    frames: 0, // animation frames looked at
    angle: null, // the aiming arrow's angle, or null
    aiming: false,
    direction: 0, // +1 or -1: the way the last change went
    changes: 0, // times the picture showed another angle or none
    history: [], // [time, angle] at each change, the latest few
  };
  const wanted = new Set();
  const shots = new Map();
  let frame = 0;

  // Draws into `context` the board's rectangle (left, top, w, h) of device
  // pixels as it shows: the board's canvas, and the arrows' canvas where it
  // lies over it.
  function drawBoard(context, left, top, w, h) {
    context.drawImage(canvas, left, top, w, h, 0, 0, w, h);
    if (arrows.hidden) return;
    const board = canvas.getBoundingClientRect();
    const over = arrows.getBoundingClientRect();
    const x = Math.round((over.left - board.left) * devicePixelRatio);
    const y = Math.round((over.top - board.top) * devicePixelRatio);
    context.drawImage(arrows, x - left, y - top);
  }

  // Whether the eye looks before or after the game's tick in a frame, it sees
  // every picture: each stays at least until the next frame.
  const nextFrame = () => {
    frame = requestAnimationFrame(look);
  };

  function look(now) {
    nextFrame();
    state.frames++;
    if (canvas.width !== width || canvas.height !== height) return see(null, now);
    reader.clearRect(0, 0, right - left, bottom - top);
    drawBoard(reader, left, top, right - left, bottom - top);
    const data = reader.getImageData(0, 0, right - left, bottom - top).data;
    let sx = 0;
    let sy = 0;
    let count = 0;
    for (let i = 0, y = 0; y < bottom - top; y++) {
      for (let x = 0; x < right - left; x++, i += 4) {
        const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        if (rgb === darkGrey || rgb === lightGrey) {
          sx += x + 0.5;
          sy += y + 0.5;
          count++;
        }
      }
    }
    if (count === 0) return see(null, now);
    const cx = (sx / count + left) / scale;
    const cy = (sy / count + top) / scale;
    let best = 0;
    for (let k = 1; k < heads.length; k++)
      if (Math.hypot(heads[k][0] - cx, heads[k][1] - cy) < Math.hypot(heads[best][0] - cx, heads[best][1] - cy))
        best = k;
    const near = Math.hypot(heads[best][0] - cx, heads[best][1] - cy) < 1;
    see(near ? best - angleLimit : null, now);
  }

  function see(angle, now) {
    if (angle !== state.angle) {
      if (angle !== null && state.angle !== null) state.direction = Math.sign(angle - state.angle);
      state.changes++;
      state.history.push([now, angle]);
      if (state.history.length > 600) state.history.splice(0, 300);
    }
    state.angle = angle;
    state.aiming = angle !== null;
    if (angle !== null && wanted.has(angle) && !shots.has(angle)) {
      drawBoard(camera, 0, 0, width, height);
      shots.set(angle, camera.getImageData(0, 0, width, height).data);
    }
  }

  function base64(data) {
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(binary);
  }

  nextFrame();
  window.tambreluneEye = {
    state: () => ({ ...state, history: state.history.slice(-50) }),
    history: () => state.history.slice(),
    want: (angles) => angles.forEach((a) => wanted.add(a)),
    caught: (angle) => shots.has(angle),
    shot: (angle) => (shots.has(angle) ? base64(shots.get(angle)) : null),
    // The whole canvas as it is now.
    now: () => {
      drawBoard(camera, 0, 0, width, height);
      return base64(camera.getImageData(0, 0, width, height).data);
    },
    stop: () => cancelAnimationFrame(frame),
  };
}
