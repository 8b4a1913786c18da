// Measures the browser build's frame time in Debian's headless Chromium on SwiftShader: the autopilot
// plays level 1 at a window's size while the page counts animation frames (one game frame each).
//   node web/frame-time.mjs [web build folder] [width]x[height]      (build/web, 720x1280)
import { chromium } from 'playwright-core';
import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';

const [folder = new URL('../build/web', import.meta.url).pathname, size = '720x1280'] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const server = await serve(folder);
const browser = await launchChromium(chromium);
try {
  const page = await browser.newPage({ viewport: { width, height } });
  await page.goto(`http://127.0.0.1:${server.address().port}/?autoplay=1&seed=1`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 120_000 });
  // Past the loading and into the run before counting.
  await page.waitForTimeout(8000);
  const ms = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (times.length < 301) requestAnimationFrame(tick);
      else done((times[300] - times[0]) / 300);
    };
    requestAnimationFrame(tick);
  }));
  console.log(`browser frame time at ${width}x${height} on SwiftShader: ${ms.toFixed(1)} ms (${(1000 / ms).toFixed(0)} fps)`);
} finally {
  await browser.close();
  server.close();
}
