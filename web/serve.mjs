// Serves the browser build (build/web unless a folder is given) on 127.0.0.1 only, as a static host
// should: each file with its MIME type, compressed where the browser takes it (the brotli or gzip
// copy web/seal.mjs wrote beside it, else gzip made on the fly for text), revalidated by ETag.
//   node web/serve.mjs [folder] [port]      (port 8080 unless given; 0 picks a free one)
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};
const compressible = new Set(['.html', '.js', '.mjs', '.json', '.webmanifest', '.wasm', '.data', '.txt']);

// The encodings the request accepts (not with q=0), of those a copy can be kept in, best first.
function encodings(request) {
  const accepted = new Set();
  for (const part of String(request.headers['accept-encoding'] ?? '').toLowerCase().split(',')) {
    const [name, ...params] = part.split(';').map((s) => s.trim());
    if (!params.some((p) => /^q=0(\.0*)?$/.test(p))) accepted.add(name);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => accepted.has(name));
}

function etagOf(bytes) {
  return '"' + createHash('sha1').update(bytes).digest('base64url') + '"';
}

async function readIfFile(path) {
  try {
    return (await stat(path)).isFile() ? await readFile(path) : null;
  } catch {
    return null;
  }
}

// The body to send for `file`: a precompressed copy, gzip made now, or the file itself.
async function body(file, request) {
  const original = await readIfFile(file);
  if (!original || !compressible.has(extname(file))) return { bytes: original };
  for (const [encoding, suffix] of encodings(request)) {
    const copy = await readIfFile(file + suffix);
    if (copy) return { bytes: copy, encoding };
  }
  if (encodings(request).some(([name]) => name === 'gzip')) return { bytes: gzipSync(original), encoding: 'gzip' };
  return { bytes: original };
}

/// Starts serving `folder`; resolves to the server once it listens (server.address().port). Setting
/// server.root serves another folder from then on.
export function serve(folder, port = 0) {
  const server = createServer(async (request, response) => {
    const root = server.root;
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    const { bytes, encoding } = await body(file, request);
    if (!bytes) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'ETag': etagOf(bytes), 'Vary': 'Accept-Encoding' };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (request.headers['if-none-match'] === headers.ETag) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = bytes.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : bytes);
  });
  server.root = resolve(folder);
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const folder = process.argv[2] ?? join(here, '..', 'build', 'web');
  const server = await serve(folder, Number(process.argv[3] ?? 8080));
  console.log(`Ringroll at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
