// The X clipboard from outside the app: copies made with xclip, test images made with
// ImageMagick, and the fingerprints the host is expected to report.
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import { createHash } from 'node:crypto';
import type { XDisplay } from './display';
import { delay } from './processes';

// Puts `data` on the CLIPBOARD selection as `target`, the way another program's copy does;
// xclip keeps serving it in the background until something else takes the selection.
export function xclipCopy(
  display: XDisplay,
  data: Buffer | string,
  target = 'UTF8_STRING',
): Promise<void> {
  return new Promise((resolve, reject) => {
    const child = spawn('xclip', ['-selection', 'clipboard', '-t', target, '-i'], {
      env: display.env,
      stdio: ['pipe', 'ignore', 'ignore'],
    });
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0 ? resolve() : reject(new Error(`xclip exited ${code}`)),
    );
    child.stdin.end(data);
  });
}

// Copies the texts one after another with `copy`, copy i starting `spacingMs` × i after the first
// (or as soon as the copy before it holds the clipboard, when the tool is slower than that).
// Answers the moment each copy started, in ms since the epoch.
export async function copyBurst(
  copy: (text: string) => Promise<void>,
  texts: string[],
  spacingMs: number,
): Promise<number[]> {
  const first = Date.now();
  const started: number[] = [];
  for (const [i, text] of texts.entries()) {
    const wait = first + i * spacingMs - Date.now();
    if (wait > 0) await delay(wait);
    started.push(Date.now());
    await copy(text);
  }
  return started;
}

// copyBurst with xclip on `display`.
export function xclipBurst(
  display: XDisplay,
  texts: string[],
  spacingMs: number,
): Promise<number[]> {
  return copyBurst((text) => xclipCopy(display, text), texts, spacingMs);
}

// An image from ImageMagick's built-in generators, encoded as `format` ("png", "jpeg"), after
// the given ImageMagick operations (for example ["-resize", "1600x1600"]).
export function makeImage(
  spec: string,
  width: number,
  height: number,
  format: string,
  operations: string[] = [],
): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    const args = ['-size', `${width}x${height}`, spec, ...operations, `${format}:-`];
    const child = spawn('convert', args, {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    const chunks: Buffer[] = [];
    child.stdout.on('data', (chunk: Buffer) => chunks.push(chunk));
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0 ? resolve(Buffer.concat(chunks)) : reject(new Error(`convert exited ${code}`)),
    );
  });
}

// The PNG the clipboard's owner hands out for image/png, as a program pasting it gets it.
export async function xclipPastePng(display: XDisplay): Promise<Buffer> {
  const { stdout } = await promisify(execFile)(
    'xclip',
    ['-selection', 'clipboard', '-o', '-t', 'image/png'],
    { env: display.env, encoding: 'buffer', maxBuffer: 1 << 28, timeout: 30_000 },
  );
  return stdout;
}

// A screenshot-like picture: flat panels and bars of a window layout around a photo, placed by
// `seed` so that each seed gives a different image.
export function makeScreenshot(width: number, height: number, seed: number): Promise<Buffer> {
  const draw: string[] = ['-fill', '#1e293b', '-draw', `rectangle 0,0 ${width},56`];
  draw.push(
    '-fill',
    '#e2e8f0',
    '-draw',
    `rectangle 24,80 ${Math.round(width * 0.24)},${height - 24}`,
  );
  for (let row = 0; row < 14; row += 1) {
    const y = 96 + row * 52;
    if (y + 30 > height) break;
    const length = 200 + ((seed * 37 + row * 101) % Math.round(width * 0.5));
    const shade = ['#2563eb', '#0f766e', '#7c3aed', '#b45309'][(seed + row) % 4]!;
    draw.push(
      '-fill',
      shade,
      '-draw',
      `rectangle ${Math.round(width * 0.28)},${y} ${Math.round(width * 0.28) + length},${y + 18}`,
    );
    draw.push(
      '-fill',
      '#94a3b8',
      '-draw',
      `rectangle ${Math.round(width * 0.28)},${y + 24} ${Math.round(width * 0.28) + length / 2},${y + 30}`,
    );
  }
  const photo = [
    '(',
    '-size',
    `${Math.round(width * 0.3)}x${Math.round(height * 0.35)}`,
    'plasma:',
    ')',
  ];
  const at = `+${Math.round(width * 0.62)}+${96 + (seed % 5) * 20}`;
  return makeImage('xc:#f8fafc', width, height, 'png', [
    ...draw,
    ...photo,
    '-geometry',
    at,
    '-composite',
  ]);
}

export function sha256Hex(data: Buffer | string): string {
  return createHash('sha256').update(data).digest('hex');
}

// Width and height from a PNG's header.
export function pngSize(bytes: Buffer): [number, number] {
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// A fingerprint of an image's pixels (8-bit RGBA), whatever its encoding: equal for two files
// that show the same picture.
export function pixelDigest(image: Buffer): Promise<string> {
  return new Promise((resolve, reject) => {
    const child = spawn('convert', ['-', '-depth', '8', 'rgba:-'], {
      stdio: ['pipe', 'pipe', 'ignore'],
    });
    const chunks: Buffer[] = [];
    child.stdout.on('data', (chunk: Buffer) => chunks.push(chunk));
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0
        ? resolve(sha256Hex(Buffer.concat(chunks)))
        : reject(new Error(`convert exited ${code}`)),
    );
    child.stdin.end(image);
  });
}

// The bytes carried by a base64 data URL.
export function dataUrlBytes(url: string): Buffer {
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
}
