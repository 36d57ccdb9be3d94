// The X clipboard from outside the app: copies made with xclip, test images made with
// ImageMagick, and the fingerprints the host is expected to report.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import type { XDisplay } from './display';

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

export function sha256Hex(data: Buffer | string): string {
  return createHash('sha256').update(data).digest('hex');
}

// The bytes carried by a base64 data URL.
export function dataUrlBytes(url: string): Buffer {
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
}
