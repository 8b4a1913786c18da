// The browser build played in Debian's headless Chromium (SwiftShader's WebGL 2), served on 127.0.0.1:
// the autopilot wins level 1 with the native build's line, a finger starts and steers a run (as far
// at any pixel ratio), the reached level survives a reload, and the page logs no error.
//   node web/test/browser.test.mjs <web build folder> <native ringroll> [screenshot folder]
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { appendFileSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { promisify } from 'node:util';
import { findChromium, launchChromium } from '../chromium.mjs';
import { measureLoads } from '../load-time.mjs';
import { buildFiles, seal } from '../seal.mjs';
import { serve } from '../serve.mjs';

const [pageDir, nativeGame, shotDir = pageDir + '/screenshots'] = process.argv.slice(2);
const chromiumPath = findChromium();

function stop(message) {
  console.error(`ringroll web test: ${message}`);
  process.exit(1);
}
if (!pageDir || !nativeGame) stop('usage: browser.test.mjs <web build folder> <native ringroll> [screenshot folder]');
if (!chromiumPath) stop("no chromium on PATH: install Debian's chromium (scripts/setup.sh web) or set RINGROLL_CHROMIUM");
if (!existsSync(`${pageDir}/index.html`)) stop(`no ${pageDir}/index.html: build the page (scripts/web/build.sh)`);
const { chromium } = await import('playwright-core').catch(() =>
  stop('playwright-core is missing: npm ci --prefix web (scripts/web/setup.sh does)'));

// The autopilot's drags scale with the screen, so both games play on a screen of the same size (a
// small one: SwiftShader draws every pixel on the CPU).
const autoplay = ['--autoplay', '--seed', '1', '--fixed-dt', '0.0166667', '--window', '360x640'];
const autoplayQuery = '?autoplay=1&seed=1&fixed-dt=0.0166667';
const levelKey = 'CurrentLevelIndex';

let server;
let browser;
let origin;
// Every console error and uncaught exception of every page, with the page it came from.
const errors = [];

before(async () => {
  server = await serve(pageDir);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchChromium(chromium, chromiumPath);
  mkdirSync(shotDir, { recursive: true });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page of the game in a fresh browser profile (its own IndexedDB), its console lines kept.
async function openGame(contextOptions, query = '') {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') errors.push(`${page.url()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`${page.url()}: ${error.message}`));
  await page.goto(origin + '/' + query);
  return { context, page, lines };
}

// Resolves once the game has loaded its scene and the runner stands in it.
async function runnerPose(page, timeout = 120_000) {
  await page.waitForFunction(
    () => typeof Module !== 'undefined' && Module.calledRun &&
          Module.ccall('ringroll_object_pose', 'string', ['string'], ['Runner']) !== 'null',
    null, { timeout, polling: 250 });
  return page.evaluate(() => JSON.parse(Module.ccall('ringroll_object_pose', 'string', ['string'], ['Runner'])));
}

function savedInt(page, key) {
  return page.evaluate((k) => Module.ccall('ringroll_saved_int', 'number', ['string', 'number'], [k, -1]), key);
}

async function waitForLine(lines, pattern, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const line = lines.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > end) throw new Error(`no console line matching ${pattern} in ${timeout / 1000} s`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

// Whether the main menu's screen is in the scene.
function menuShown(page) {
  return page.evaluate(() => Module.ccall('ringroll_object_pose', 'string', ['string'], ['MainMenu']) !== 'null');
}

// The roll of the runner, degrees in (-180, 180].
function roll(pose) {
  const z = pose.euler[2];
  return z > 180 ? z - 360 : z;
}

test('the autopilot wins level 1 with the native line, and the level survives a reload', async () => {
  const prefs = mkdtempSync(`${tmpdir()}/ringroll-web-test-`);
  const native = promisify(execFile)(nativeGame, ['--no-render', '--prefs-dir', prefs, ...autoplay],
                                     { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  const game = await openGame({ viewport: { width: 360, height: 640 } }, autoplayQuery);
  const webLine = await waitForLine(game.lines, /^level 1: /, 600_000);
  const nativeLine = (await native).stdout.split('\n').find((l) => l.startsWith('level 1: '));
  rmSync(prefs, { recursive: true });
  assert.equal(webLine, nativeLine);
  assert.match(webLine, /^level 1: won /);
  // The win is saved, and copied to IndexedDB, before the next page of the same profile loads.
  await game.page.waitForFunction(
    (key) => Module.ccall('ringroll_saved_int', 'number', ['string', 'number'], [key, -1]) === 2 &&
             !(Module.ringrollSync && (Module.ringrollSync.busy || Module.ringrollSync.again)),
    levelKey, { timeout: 30_000, polling: 100 });
  await game.page.goto(origin + '/');
  await runnerPose(game.page);
  assert.equal(await savedInt(game.page, levelKey), 2);
  await game.context.close();
});

// On a phone of 390x844 CSS pixels at `pixelRatio`: a tap starts a run on level 5 (its road runs 120 m
// before its first half-road, which fails a ring rolled the wrong way), and a drag of 120 CSS pixels
// rolls the runner. Returns the degrees it rolled.
async function tapAndDrag(pixelRatio) {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: pixelRatio, hasTouch: true, isMobile: true };
  const game = await openGame(phone, '?level=5');
  const start = await runnerPose(game.page);
  // The canvas fills the screen at the device's pixel ratio.
  const canvas = await game.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.clientWidth, c.clientHeight];
  });
  assert.deepEqual(canvas, [390 * pixelRatio, 844 * pixelRatio, 390, 844]);
  await game.page.waitForTimeout(1500);
  await game.page.screenshot({ path: `${shotDir}/phone-${pixelRatio}x-menu.png` });

  const touch = await game.context.newCDPSession(game.page);
  const finger = (type, x, y) => touch.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  assert.ok(await menuShown(game.page), 'the main menu is not shown');
  await finger('touchStart', 195, 600);
  await finger('touchEnd', 195, 600);
  // The menu takes presses until it has played its way out, and a page slowed to three frames a
  // second (two cores drawing 1170x2532 pixels) moves the runner 3 m a frame meanwhile: the drag
  // starts once the menu is gone, in steps that each roll far past the check.
  for (const end = Date.now() + 60_000; await menuShown(game.page);) {
    assert.ok(Date.now() < end, 'the main menu did not go in 60 s');
    await game.page.waitForTimeout(50);
  }
  const running = await runnerPose(game.page);
  assert.notDeepEqual(running.position, start.position, 'the tap did not start the run');

  await finger('touchStart', 195, 600);
  for (let x = 225; x <= 315; x += 30) {
    await finger('touchMove', x, 600);
    await game.page.waitForTimeout(50);
  }
  // A slow page takes the last moves a frame or more later: the roll is read once it holds still.
  let steered = await runnerPose(game.page);
  for (const end = Date.now() + 10_000; Date.now() < end;) {
    await game.page.waitForTimeout(500);
    const now = await runnerPose(game.page);
    if (roll(now) === roll(steered)) break;
    steered = now;
  }
  await game.page.screenshot({ path: `${shotDir}/phone-${pixelRatio}x-run.png` });
  await finger('touchEnd', 315, 600);
  await game.context.close();
  return roll(steered) - roll(running);
}

test('on a phone a tap starts a run, and a drag rolls as far at one and at three device pixels a point', async (t) => {
  const sharp = await tapAndDrag(3);
  assert.ok(Math.abs(sharp) > 5, `the drag did not roll the runner: ${sharp} degrees`);
  const plain = await tapAndDrag(1);
  t.diagnostic(`120 CSS pixels rolled ${plain} degrees at 1x and ${sharp} at 3x`);
  assert.ok(Math.abs(sharp - plain) < 1, `the same drag rolled ${plain} degrees at 1x and ${sharp} at 3x`);
});

test('on a desktop the game keeps its portrait shape, centred', async () => {
  const game = await openGame({ viewport: { width: 1280, height: 800 } });
  await runnerPose(game.page);
  const box = await game.page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left, r.width, r.height];
  });
  assert.deepEqual(box, [(1280 - 450) / 2, 450, 800]);
  await game.page.waitForTimeout(1500);
  await game.page.screenshot({ path: `${shotDir}/desktop.png` });
  await game.context.close();
});

// The page's console line "ringroll: build <version> kept ..." aside, Module.ringrollBuild says which
// build a page was loaded from and which one the service worker keeps.
function builds(page) {
  return page.evaluate(() => ({ ...Module.ringrollBuild }));
}

function keptCaches(page) {
  return page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('ringroll-')));
}

async function waitForKept(page, version, timeout = 60_000) {
  await page.waitForFunction((v) => Module.ringrollBuild && Module.ringrollBuild.kept === (v ?? Module.ringrollBuild.kept) &&
                                    Module.ringrollBuild.kept !== null, version, { timeout, polling: 100 });
  return (await builds(page)).kept;
}

// Runs `play` on a page of the game in a fresh profile, and closes the profile however it ends (a
// page left running would slow every later test).
async function withGame(contextOptions, query, play) {
  const game = await openGame(contextOptions, query);
  try {
    await play(game);
  } finally {
    await game.context.close();
  }
}

// Resolves once a tap at (x, y) CSS pixels would reach the main menu (the loading overlay gone).
async function menuTakesTap(page, x, y) {
  await page.waitForFunction(([px, py]) => {
    if (typeof Module === 'undefined' || !Module.calledRun) return false;
    const canvas = document.getElementById('canvas');
    const scale = canvas.width / canvas.clientWidth;
    const hit = Module.ccall('ringroll_ui_target', 'string', ['number', 'number'],
                             [px * scale, canvas.height - py * scale]);
    return hit.includes('/MainMenu/');
  }, [x, y], { timeout: 120_000, polling: 100 });
}

test('the page installs as an app: its manifest is valid and its icons load', () =>
  withGame({ viewport: { width: 360, height: 640 } }, '', async ({ context, page }) => {
    await runnerPose(page);
    const cdp = await context.newCDPSession(page);
    const { url, errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
    assert.equal(url, `${origin}/manifest.webmanifest`);
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Ringroll');
    assert.ok(manifest.short_name);
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
    assert.equal(manifest.orientation, 'portrait');
    // The splash screen and the bars are the colour of the page's loading screen.
    const loadingColour = await page.evaluate(() => {
      const probe = document.createElement('div');
      probe.style.color = getComputedStyle(document.documentElement).getPropertyValue('--loading-sky');
      document.body.append(probe);
      const colour = getComputedStyle(probe).color;
      probe.remove();
      return colour;
    });
    const rgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
    assert.equal(rgb(manifest.background_color), loadingColour);
    assert.equal(rgb(manifest.theme_color), loadingColour);
    const icons = await page.evaluate((list) => Promise.all(list.map(async (icon) => {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      return { declared: icon.sizes, loaded: `${image.naturalWidth}x${image.naturalHeight}`, type: icon.type };
    })), manifest.icons);
    assert.deepEqual(icons.map((icon) => icon.declared).sort(), ['192x192', '512x512']);
    for (const icon of icons) assert.deepEqual([icon.loaded, icon.type], [icon.declared, 'image/png']);
  }));

test('the service worker keeps the build: with the network gone a reload plays, and the autopilot wins level 1', () =>
  withGame({ viewport: { width: 360, height: 640 } }, '', async ({ context, page, lines }) => {
    await runnerPose(page);
    const version = await waitForKept(page);
    assert.match(version, /^[0-9a-f]{16}$/);
    assert.deepEqual(await keptCaches(page), [`ringroll-${version}`]);
    await context.setOffline(true);
    lines.length = 0;
    await page.goto(origin + '/' + autoplayQuery);
    assert.match(await waitForLine(lines, /^level 1: /, 600_000), /^level 1: won /);
    assert.equal((await builds(page)).loaded, version);
  }));

// A copy of the page's build with one file changed, sealed again: the next build as a server has it.
function changedBuild() {
  const folder = mkdtempSync(`${tmpdir()}/ringroll-next-build-`);
  for (const name of buildFiles) copyFileSync(`${pageDir}/${name}`, `${folder}/${name}`);
  appendFileSync(`${folder}/index.html`, '<!-- the next build -->\n');
  return { folder, version: seal(folder) };
}

test('a changed build served next replaces the kept one, and the page reports it', () =>
  withGame({ viewport: { width: 360, height: 640 } }, '', async ({ page }) => {
    await runnerPose(page);
    const first = await waitForKept(page);
    const next = changedBuild();
    assert.notEqual(next.version, first);
    const served = server.root;
    try {
      server.root = next.folder;
      // The visit that finds the new build still plays the kept one; the new one takes over once
      // the page has loaded, and the old cache goes.
      await page.reload();
      await runnerPose(page);
      assert.equal((await builds(page)).loaded, first);
      await waitForKept(page, next.version);
      assert.deepEqual(await keptCaches(page), [`ringroll-${next.version}`]);
      await page.reload();
      await runnerPose(page);
      assert.deepEqual(await builds(page), { loaded: next.version, kept: next.version });
      assert.match(await page.evaluate(() => fetch('index.html').then((r) => r.text())), /<!-- the next build -->/);
    } finally {
      server.root = served;
      rmSync(next.folder, { recursive: true });
    }
  }));

test('with a second page of the game open a changed build waits, and takes over once the page is alone', () =>
  withGame({ viewport: { width: 360, height: 640 } }, '', async ({ context, page }) => {
    await runnerPose(page);
    const first = await waitForKept(page);
    const other = await context.newPage();
    await other.goto(origin + '/');
    await runnerPose(other);
    const next = changedBuild();
    const served = server.root;
    try {
      server.root = next.folder;
      await page.reload();
      await runnerPose(page);
      // The new build is installed and waits: the other page may still be loading the kept one.
      await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null),
                                 null, { timeout: 60_000, polling: 200 });
      assert.deepEqual(await builds(page), { loaded: first, kept: first });
      assert.deepEqual((await keptCaches(page)).sort(), [`ringroll-${first}`, `ringroll-${next.version}`].sort());
      await other.close();
      await page.reload();
      await runnerPose(page);
      await waitForKept(page, next.version);
      assert.deepEqual(await keptCaches(page), [`ringroll-${next.version}`]);
    } finally {
      server.root = served;
      rmSync(next.folder, { recursive: true });
    }
  }));

test('a server caught between two builds leaves the kept build as it was', () =>
  withGame({ viewport: { width: 360, height: 640 } }, '', async ({ page }) => {
    await runnerPose(page);
    const first = await waitForKept(page);
    // The next build's service worker is up, its index.html not yet.
    const next = changedBuild();
    copyFileSync(`${pageDir}/index.html`, `${next.folder}/index.html`);
    for (const suffix of ['.br', '.gz']) rmSync(`${next.folder}/index.html${suffix}`);
    const served = server.root;
    try {
      server.root = next.folder;
      const outcome = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        const worker = registration.installing;
        if (worker && worker.state === 'installing')
          await new Promise((done) => worker.addEventListener('statechange', done, { once: true }));
        return { waiting: registration.waiting !== null, caches: await caches.keys() };
      });
      assert.deepEqual(outcome, { waiting: false, caches: [`ringroll-${first}`] });
      await page.reload();
      await runnerPose(page);
      assert.deepEqual(await builds(page), { loaded: first, kept: first });
    } finally {
      server.root = served;
      rmSync(next.folder, { recursive: true });
    }
  }));

// The saved coins and level, as the page's game holds them.
function savedProgress(page) {
  return page.evaluate((keys) => keys.map((key) => Module.ccall('ringroll_saved_int', 'number',
                                                                ['string', 'number'], [key, -1])),
                       ['MONEY', levelKey]);
}

test('a page hidden mid-level pauses, silences and has saved: a new page on the same storage shows its coins and level', () =>
  // In real time, not fixed frames: a page the test only tells it is hidden still gets frames, and at
  // fixed frames the autopilot would finish level 2, and the game, before the return is looked at.
  withGame({ viewport: { width: 360, height: 640 } }, '?autoplay=1&seed=1&levels=2', async ({ context, page, lines }) => {
    await waitForLine(lines, /^level 1: won /, 600_000);
    // Into level 2's run: the win's coins and level are saved, and the runner is on its way.
    await page.waitForFunction(
      (key) => Module.ccall('ringroll_saved_int', 'number', ['string', 'number'], [key, -1]) === 2 &&
               JSON.parse(Module.ccall('ringroll_object_pose', 'string', ['string'], ['Runner'])).position[2] > 5,
      levelKey, { timeout: 120_000, polling: 50 });
    // Headless Chromium never hides a page of its own, so the page is told it is hidden as a browser
    // tells it when the player switches away.
    const setVisibility = (state) => page.evaluate((s) => {
      Object.defineProperty(document, 'visibilityState', { value: s, configurable: true });
      Object.defineProperty(document, 'hidden', { value: s === 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    // The sound plays once the page is touched (a key press is a touch to the browser).
    const sound = () => page.evaluate(() => Module.SDL2.audioContext.state);
    await page.keyboard.press('Shift');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10_000 });
    const soundStates = [await sound()];
    lines.length = 0;
    await setVisibility('hidden');
    const atHide = await savedProgress(page);
    await waitForLine(lines, /app: paused/, 10_000);
    await page.waitForFunction(() => Module.SDL2.audioContext.state !== 'running', null, { timeout: 10_000 });
    soundStates.push(await sound());
    await page.waitForFunction(() => !(Module.ringrollSync && (Module.ringrollSync.busy || Module.ringrollSync.again)),
                               null, { timeout: 30_000, polling: 50 });
    await setVisibility('visible');
    await waitForLine(lines, /app: resumed/, 10_000);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10_000 });
    soundStates.push(await sound());
    assert.deepEqual(soundStates, ['running', 'suspended', 'running']);
    const resumedAt = (await runnerPose(page)).position[2];
    await page.waitForTimeout(500);
    assert.ok((await runnerPose(page)).position[2] > resumedAt, 'the run did not go on after the return');
    await page.close();

    const again = await context.newPage();
    await again.goto(origin + '/');
    await runnerPose(again);
    assert.deepEqual(await savedProgress(again), atHide);
    assert.equal(atHide[1], 2);
  }));

test('the game\'s pulses reach navigator.vibrate once the page has been touched', () =>
  withGame({ viewport: { width: 360, height: 640 } }, '', async ({ context, page, lines }) => {
    await context.addInitScript(() => {
      window.ringrollPulses = [];
      navigator.vibrate = (pattern) => window.ringrollPulses.push({ pattern, at: performance.now() }) > 0;
    });
    // In real time: at fixed frames level 2 can be over, pickups and all, before the key press lands.
    await page.goto(origin + '/?autoplay=1&seed=1&levels=2');
    // Level 1 untouched (the autopilot plays without touching the page), level 2 after a key press.
    await waitForLine(lines, /^level 1: won /, 600_000);
    await page.keyboard.press('Shift');
    const touched = await page.evaluate(() => performance.now());
    await waitForLine(lines, /^level 2: /, 600_000);
    const pulses = await page.evaluate(() => window.ringrollPulses);
    assert.deepEqual(pulses.filter((p) => p.at < touched), [], 'pulses were asked of an untouched page');
    assert.ok(pulses.length > 0, 'level 2 gave no pulse');
    assert.deepEqual([...new Set(pulses.map((p) => p.pattern))], [40]);
  }));

test('a quick drag on a slow page rolls as far as the same drag spread over frames', () =>
  withGame({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
           // Level 5's first half-road lies 120 m ahead, and the two drags bring the roll back to 0.
           '?level=5', async ({ context, page }) => {
    const touch = await context.newCDPSession(page);
    const finger = (type, x) => touch.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: 600, id: 1 }] });
    const frames = (count) => page.evaluate((n) => new Promise((done) => {
      const next = () => (--n <= 0 ? done() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }), count);
    const currentRoll = async () => roll(await runnerPose(page));
    await menuTakesTap(page, 195, 600);
    await finger('touchStart', 195);
    await finger('touchEnd', 195);
    for (const end = Date.now() + 60_000; await menuShown(page);) {
      assert.ok(Date.now() < end, 'the main menu did not go in 60 s');
      await page.waitForTimeout(50);
    }
    await touch.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const moves = Array.from({ length: 20 }, (_, i) => 100 + 3 * (i + 1));
    await frames(2);
    const before = await currentRoll();
    // All twenty moves, and the press and release around them, without waiting for a frame.
    await Promise.all([finger('touchStart', 100), ...moves.map((x) => finger('touchMove', x)), finger('touchEnd', 160)]);
    await frames(3);
    const afterQuick = await currentRoll();
    // The same drag back, one move a frame.
    await finger('touchStart', 160);
    await frames(1);
    for (const x of [...moves.slice(0, -1).reverse(), 100]) {
      await finger('touchMove', x);
      await frames(1);
    }
    await finger('touchEnd', 100);
    await frames(3);
    const afterSpread = await currentRoll();
    const quick = afterQuick - before;
    const spread = afterSpread - afterQuick;
    assert.ok(Math.abs(quick) > 5, `the quick drag did not roll the runner: ${quick} degrees`);
    assert.ok(Math.abs(quick + spread) <= 1, `the quick drag rolled ${quick} degrees, the spread one ${-spread}`);
  }));

test('the page loads to a menu that takes a tap: time and bytes of five first visits', async () => {
  const result = await measureLoads(browser, origin, 5);
  console.log(`page: menu interactive ${result.ms.toFixed(0)} ms after navigation, median of five first visits ` +
              `(${result.runs.map((r) => r.ms.toFixed(0)).join(', ')} ms); ${(result.bytes / 1e6).toFixed(2)} MB transferred`);
  // The server sends the build compressed.
  for (const run of result.runs) assert.ok(run.bytes < 0.7 * run.decodedBytes, `${run.bytes} of ${run.decodedBytes} bytes`);
});

test('no page logged an error', () => {
  assert.deepEqual(errors, []);
});
