// A touch screen for the page's tests: Chromium's touch emulation (the page
// then has a coarse pointer and no fine one, as a tablet) and one finger on it,
// put down and lifted through the DevTools protocol as the screen would.
export async function touchScreen(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return {
    // The finger goes down at (x, y), in CSS pixels of the viewport.
    down: (x, y) => cdp.send('Input.dispatchTouchEvent', {
      type: 'touchStart', touchPoints: [{ x, y, id: 1, radiusX: 6, radiusY: 6 }],
    }),
    up: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    // A tap: down and up at once.
    tap: async (x, y) => {
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchStart', touchPoints: [{ x, y, id: 1, radiusX: 6, radiusY: 6 }],
      });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    },
  };
}

// The centre of an element, in CSS pixels of the viewport.
export async function centreOf(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
}
