// A touch screen for the page's tests, and one finger on it, put down and
// lifted as the screen would (puppeteer's touchscreen: the DevTools protocol's
// touch events in Chromium, a WebDriver BiDi pointer of type "touch" in
// Firefox). The page then has a coarse pointer and no fine one, as a tablet.
import assert from 'node:assert/strict';
import { engine, launchBrowser } from './harness.js';

// What Firefox takes its pointers to be, read once at launch: a coarse pointer
// that cannot hover, and no other (1 is coarse; 2 would be fine, 4 hover).
// Firefox ESR has no way to give a single page a touch screen over WebDriver
// BiDi (it does not know emulation.setTouchOverride), so these make every page
// of a Firefox a tablet's.
const tabletPrefs = { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 };

// A browser where touchScreen can put pages on a touch screen: Chromium's own
// `browser`, whose pages are given one page by page; for Firefox another
// Firefox, launched as a tablet.
export async function tabletBrowser(browser) {
  if (engine === 'chromium') return { browser, close: async () => {} };
  return launchBrowser({ firefoxPrefs: tabletPrefs });
}

// Puts a page of a tabletBrowser on a touch screen (Chromium's touch
// emulation; the screen it has already in Firefox) and gives the finger on it.
// Chromium's page is on it once loaded again.
export async function touchScreen(page) {
  if (engine === 'chromium') {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  } else {
    assert.ok(await page.evaluate(() => matchMedia('(pointer: coarse)').matches),
      'this Firefox has no touch screen: open the page in a tabletBrowser');
  }
  const screen = page.touchscreen;
  return {
    // The finger goes down at (x, y), in CSS pixels of the viewport.
    down: async (x, y) => {
      await screen.touchStart(x, y);
    },
    up: () => screen.touchEnd(),
    // A tap: down and up at once.
    tap: (x, y) => screen.tap(x, y),
  };
}

// The centre of an element, in CSS pixels of the viewport.
export async function centreOf(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
}
