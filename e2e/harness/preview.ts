// The page built for a browser and served on a loopback port, so tests can run it in real
// Chromium without the desktop host (the browser preview): the host wrappers alone, or the whole
// page as the app ships it.
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser } from 'playwright-core';
import { build } from 'vite';

const clientDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../client');

export interface PreviewServer {
  // For example "http://127.0.0.1:41234/" (a secure context: loopback).
  url: string;
  stop(): Promise<void>;
}

const page = `<!doctype html>
<html><head><meta charset="utf-8"><title>preview</title></head>
<body><script type="module">
import * as host from '/host.js';
window.fwHost = host;
</script></body></html>`;

// Builds client/src/host/index.ts (target chrome102, as the app page) and serves it with a page
// that exposes the module as window.fwHost.
export async function servePreview(): Promise<PreviewServer> {
  const outDir = mkdtempSync(path.join(tmpdir(), 'fw-e2e-preview-'));
  await build({
    configFile: false,
    logLevel: 'silent',
    root: clientDir,
    build: {
      lib: {
        entry: path.join(clientDir, 'src/host/index.ts'),
        formats: ['es'],
        fileName: () => 'host.js',
      },
      outDir,
      emptyOutDir: true,
      target: 'chrome102',
      minify: false,
    },
  });
  writeFileSync(path.join(outDir, 'index.html'), page);
  return serveFolder(outDir);
}

const contentTypes: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// Serves the files of `outDir` (removed on stop); every path that is not a file answers index.html.
async function serveFolder(outDir: string): Promise<PreviewServer> {
  const server: Server = createServer((request, response) => {
    const wanted = path.normalize(decodeURIComponent((request.url ?? '/').split('?')[0]!));
    const file = path.join(outDir, wanted);
    const found =
      file.startsWith(outDir + path.sep) && existsSync(file) && statSync(file).isFile()
        ? file
        : path.join(outDir, 'index.html');
    const type = contentTypes[path.extname(found)] ?? 'application/octet-stream';
    response.setHeader('Content-Type', type);
    response.end(readFileSync(found));
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : 0;
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: async () => {
      await new Promise<void>((resolve) => server.close(() => resolve()));
      rmSync(outDir, { recursive: true, force: true });
    },
  };
}

// Builds the whole page (client/index.html with its script and style sheet, the client's own
// Vite configuration) and serves the build.
export async function servePage(): Promise<PreviewServer> {
  const outDir = mkdtempSync(path.join(tmpdir(), 'fw-e2e-page-'));
  await build({
    configFile: path.join(clientDir, 'vite.config.ts'),
    logLevel: 'silent',
    root: clientDir,
    build: { outDir, emptyOutDir: true },
  });
  return serveFolder(outDir);
}

// Debian's Chromium (CHROMIUM_BIN overrides), for pages served by servePreview and servePage.
export function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: process.env.CHROMIUM_BIN ?? '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
}
