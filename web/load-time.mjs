// Measures how soon the page can be played: from navigation to the first animation frame in which a
// tap on the middle of the screen reaches the main menu's play area (the loading overlay gone), and
// the bytes of the files it loaded for that, as sent (compressed). Each load is a first visit:
// a fresh browser profile, nothing cached, no service worker yet.
//   node web/load-time.mjs [web build folder] [loads]      (build/web, 5)
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

// Records in the page, from its first script on, the time of the first frame whose tap would start
// a run.
function watchForMenu() {
  const check = () => {
    const game = window.Module;
    if (game && game.calledRun) {
      const canvas = document.getElementById('canvas');
      const hit = game.ccall('ringroll_ui_target', 'string', ['number', 'number'],
                             [canvas.width / 2, canvas.height / 2]);
      if (hit.includes('/MainMenu/')) {
        window.ringrollMenuInteractive = performance.now();
        return;
      }
    }
    requestAnimationFrame(check);
  };
  requestAnimationFrame(check);
}

/// One first visit of `origin` in a new context of `browser`: { ms, bytes, decodedBytes } (the last
/// what those bytes were uncompressed).
export async function measureLoad(browser, origin, contextOptions = { viewport: { width: 360, height: 640 } }) {
  const context = await browser.newContext(contextOptions);
  try {
    const page = await context.newPage();
    await page.addInitScript(watchForMenu);
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.ringrollMenuInteractive !== undefined, null,
                               { timeout: 120_000, polling: 50 });
    return page.evaluate(() => {
      const fetched = performance.getEntries().filter(
          (e) => e.transferSize !== undefined && e.startTime <= window.ringrollMenuInteractive);
      const sum = (key) => fetched.reduce((total, e) => total + e[key], 0);
      // The bodies as sent (compressed): what a first visit transfers, even where the browser found
      // one in a cache that another profile of the same browser filled.
      return { ms: window.ringrollMenuInteractive, bytes: sum('encodedBodySize'), decodedBytes: sum('decodedBodySize') };
    });
  } finally {
    await context.close();
  }
}

/// `loads` first visits; the median time and bytes, and each load's figures.
export async function measureLoads(browser, origin, loads = 5) {
  const runs = [];
  for (let i = 0; i < loads; ++i) runs.push(await measureLoad(browser, origin));
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  return { ms: median(runs.map((r) => r.ms)), bytes: median(runs.map((r) => r.bytes)), runs };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const { chromium } = await import('playwright-core');
  const { serve } = await import('./serve.mjs');
  const { launchChromium } = await import('./chromium.mjs');
  const folder = process.argv[2] ?? fileURLToPath(new URL('../build/web', import.meta.url));
  const server = await serve(folder);
  const browser = await launchChromium(chromium);
  try {
    const result = await measureLoads(browser, `http://127.0.0.1:${server.address().port}`,
                                      Number(process.argv[3] ?? 5));
    const each = result.runs.map((r) => r.ms.toFixed(0)).join(', ');
    console.log(`page menu interactive ${result.ms.toFixed(0)} ms after navigation (median of ${result.runs.length}: ` +
                `${each} ms), ${(result.bytes / 1e6).toFixed(2)} MB transferred`);
  } finally {
    await browser.close();
    server.close();
  }
}
