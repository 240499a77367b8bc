// Serves the browser build on the loopback address: node web/serve.mjs SITE_DIR [--port N]
// [--threads]. Prints "Rambash is served at http://127.0.0.1:N/" once it listens. With --threads the
// page is cross-origin isolated (COOP/COEP), which a build with threads needs for shared memory.
// The browser tests import serveSite from here.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Resolves with the listening server once it listens on 127.0.0.1:port (0 picks a free port).
export function serveSite(siteDir, { port = 8080, isolated = false } = {}) {
  const root = resolve(siteDir);
  const server = createServer(async (req, res) => {
    const headers = { 'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff' };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      // Only files under the site folder: a path that climbs out is not found.
      const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error('outside');
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      res.writeHead(200, { ...headers, 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { ...headers, 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  return new Promise((resolveListen, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolveListen(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args[portAt + 1]) : 8080;
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve: --port takes a number from 0 to 65535, got '${args[portAt + 1]}'`);
    process.exit(2);
  }
  const site = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port') ?? '.';
  try {
    const server = await serveSite(site, { port, isolated: args.includes('--threads') });
    console.log(`Rambash is served at http://127.0.0.1:${server.address().port}/`);
  } catch (e) {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  }
}
