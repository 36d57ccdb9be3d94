// Serves a bundle of one client module to real Chromium (Debian's /usr/bin/chromium) on a
// loopback origin, which counts as a secure context, so Web Crypto and IndexedDB are the
// browser's own.
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { build } from 'esbuild';
import { chromium, type Browser } from 'playwright-core';

export interface BrowserPage {
  url: string;
  browser: Browser;
  close(): Promise<void>;
}

interface Bundle {
  script: string;
  // The style sheets the module imports, joined; empty when it imports none.
  styles: string;
}

async function bundle(entry: string): Promise<Bundle> {
  const result = await build({
    entryPoints: { entry },
    bundle: true,
    write: false,
    outdir: '/bundle',
    format: 'esm',
    target: 'chrome102',
    jsx: 'automatic',
    jsxImportSource: 'preact',
    define: { __FERROWYN_SERVER_URL__: JSON.stringify('http://127.0.0.1:3000') },
  });
  const script = result.outputFiles.find((file) => file.path.endsWith('.js'));
  if (!script) throw new Error(`nothing bundled from ${entry}`);
  const styles = result.outputFiles.filter((file) => file.path.endsWith('.css'));
  return { script: script.text, styles: styles.map((file) => file.text).join('\n') };
}

// Serves "/" as a page that loads the bundled `entry` as a module, with the style sheets it imports.
export async function startBrowserPage(entry: string): Promise<BrowserPage> {
  const { script, styles } = await bundle(entry);
  const server: Server = createServer((req, res) => {
    if (req.url === '/entry.js' || req.url === '/entry.css') {
      const css = req.url === '/entry.css';
      res.writeHead(200, { 'Content-Type': css ? 'text/css' : 'text/javascript' });
      res.end(css ? styles : script);
      return;
    }
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end(
      '<!doctype html><link rel="stylesheet" href="/entry.css">' +
        '<div id="root"></div><script type="module" src="/entry.js"></script>',
    );
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_BIN ?? '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    browser,
    close: async () => {
      await browser.close();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}
