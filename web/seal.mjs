// Seals a built page folder for hosting: writes the service worker (sw.js) that keeps this build for
// offline play, with each file's SHA-256 and the build's version (a hash of those), and beside each
// file its gzip and brotli copies, which web/serve.mjs (or any static host that serves precompressed
// files) sends to browsers that take them. The build runs it after linking; run it again after
// changing a file by hand.
//   node web/seal.mjs <page folder>
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

/// The files of a build, as its page loads them.
export const buildFiles = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest',
                           'icon-192.png', 'icon-512.png'];
/// The files the server may send compressed (PNG pictures are compressed already).
const compressedFiles = buildFiles.filter((name) => !name.endsWith('.png'));

function sha256(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

/// Writes `folder`'s sw.js and compressed copies; returns the build's version.
export function seal(folder) {
  const files = {};
  for (const name of buildFiles) files[name] = sha256(readFileSync(join(folder, name)));
  const version = sha256(Object.entries(files).map(([name, hash]) => `${hash}  ${name}\n`).join('')).slice(0, 16);
  const template = readFileSync(new URL('service-worker.js', import.meta.url), 'utf8');
  const marker = /\/\* BUILD \*\/ \{[^\n]*\};/;
  if (!marker.test(template)) throw new Error('web/service-worker.js has lost its build line');
  writeFileSync(join(folder, 'sw.js'),
                template.replace(marker, `/* BUILD */ ${JSON.stringify({ version, files })};`));
  for (const name of [...compressedFiles, 'sw.js']) {
    const bytes = readFileSync(join(folder, name));
    writeFileSync(join(folder, name + '.gz'), gzipSync(bytes, { level: 9 }));
    writeFileSync(join(folder, name + '.br'), brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
  }
  return version;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node web/seal.mjs <page folder>');
    process.exit(2);
  }
  try {
    console.log(`ringroll web: build ${seal(folder)} sealed in ${folder}`);
  } catch (error) {
    console.error(`ringroll web: sealing ${folder} failed: ${error.message}`);
    process.exit(1);
  }
}
