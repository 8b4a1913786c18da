// The headless Chromium that the browser test and the page's measurements drive through playwright-core:
// the one named by RINGROLL_CHROMIUM, else the first `chromium` on PATH. Playwright itself turns off
// Chromium's sandbox; WebGL 2 comes from SwiftShader, as there is no GPU.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

export function findChromium() {
  if (process.env.RINGROLL_CHROMIUM) return process.env.RINGROLL_CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(folder, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // Not in this folder.
    }
  }
  return null;
}

export function launchChromium(chromium, executablePath = findChromium()) {
  return chromium.launch({
    executablePath,
    headless: false,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
}
