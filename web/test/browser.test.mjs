// The browser build played in Debian's headless Chromium (SwiftShader's WebGL 2), served on 127.0.0.1:
// the autopilot wins level 1 with the native build's line, a finger starts and steers a run (as far
// at any pixel ratio), the reached level survives a reload, and the page logs no error.
//   node web/test/browser.test.mjs <web build folder> <native ringroll> [screenshot folder]
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { promisify } from 'node:util';
import { serve } from '../serve.mjs';

const [pageDir, nativeGame, shotDir = pageDir + '/screenshots'] = process.argv.slice(2);
const chromiumPath = '/usr/bin/chromium';

function stop(message) {
  console.error(`ringroll web test: ${message}`);
  process.exit(1);
}
if (!pageDir || !nativeGame) stop('usage: browser.test.mjs <web build folder> <native ringroll> [screenshot folder]');
if (!existsSync(chromiumPath)) stop(`${chromiumPath} is missing: install Debian's chromium (scripts/setup.sh)`);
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
  browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: false,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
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

test('no page logged an error', () => {
  assert.deepEqual(errors, []);
});
