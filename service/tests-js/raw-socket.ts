// A bare WebSocket client on a plain TCP socket, for tests that must control reading: it sends
// masked text frames, and reads and decodes the server's frames only when asked to.
import { randomBytes } from 'node:crypto';
import { once } from 'node:events';
import { connect, type Socket } from 'node:net';

export interface ServerFrame {
  opcode: number;
  payload: Buffer;
}

export interface RawWebSocket {
  socket: Socket;
  sendText: (text: string) => void;
  // Reads until `count` frames have arrived, then stops reading again.
  read: (count: number) => Promise<ServerFrame[]>;
  // Reads until `done` holds for the frames that have arrived, then stops reading again.
  readUntil: (done: (frames: ServerFrame[]) => boolean) => Promise<ServerFrame[]>;
  // Reads until the server sends its close frame or closes the connection; every frame sent.
  drain: () => Promise<ServerFrame[]>;
}

function maskedFrame(text: string): Buffer {
  const payload = Buffer.from(text);
  const mask = randomBytes(4);
  const length = payload.length;
  let header: Buffer;
  if (length < 126) {
    header = Buffer.from([0x81, 0x80 | length]);
  } else if (length < 0x10000) {
    header = Buffer.from([0x81, 0x80 | 126, length >> 8, length & 0xff]);
  } else {
    header = Buffer.alloc(10);
    header[0] = 0x81;
    header[1] = 0x80 | 127;
    header.writeBigUInt64BE(BigInt(length), 2);
  }
  const body = Buffer.alloc(length);
  for (let i = 0; i < length; i += 1) body[i] = payload[i]! ^ mask[i % 4]!;
  return Buffer.concat([header, mask, body]);
}

export function decodeFrames(bytes: Buffer): ServerFrame[] {
  const frames: ServerFrame[] = [];
  let at = 0;
  while (at + 2 <= bytes.length) {
    const opcode = bytes[at]! & 0x0f;
    let length = bytes[at + 1]! & 0x7f;
    let start = at + 2;
    if (length === 126) {
      length = bytes.readUInt16BE(start);
      start += 2;
    } else if (length === 127) {
      length = Number(bytes.readBigUInt64BE(start));
      start += 8;
    }
    if (start + length > bytes.length) break;
    frames.push({ opcode, payload: bytes.subarray(start, start + length) });
    at = start + length;
  }
  return frames;
}

// The close code of a close frame among `frames`, or undefined when there is none.
export function closeCode(frames: ServerFrame[]): number | undefined {
  const close = frames.find((frame) => frame.opcode === 0x8);
  return close && close.payload.length >= 2 ? close.payload.readUInt16BE(0) : undefined;
}

// Opens the realtime socket and reads the handshake answer, then stops reading.
export async function openRawWebSocket(baseUrl: string, anonKey: string): Promise<RawWebSocket> {
  const { hostname, port } = new URL(baseUrl);
  const socket = connect(Number(port), hostname);
  await once(socket, 'connect');
  socket.write(
    `GET /realtime/v1/websocket?apikey=${anonKey}&vsn=1.0.0 HTTP/1.1\r\nHost: ${hostname}\r\n` +
      'Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n' +
      `Sec-WebSocket-Key: ${randomBytes(16).toString('base64')}\r\n\r\n`,
  );
  let handshake = Buffer.alloc(0);
  while (!handshake.includes('\r\n\r\n')) {
    const [chunk] = (await once(socket, 'data')) as [Buffer];
    handshake = Buffer.concat([handshake, chunk]);
  }
  if (!handshake.toString().startsWith('HTTP/1.1 101')) {
    throw new Error(`upgrade refused: ${handshake.toString()}`);
  }
  socket.pause();
  let pending = handshake.subarray(handshake.indexOf('\r\n\r\n') + 4);
  // Decodes whole frames from what has arrived, keeping a partial one for later.
  const take = (): ServerFrame[] => {
    const frames = decodeFrames(pending);
    const used = frames.reduce((sum, frame) => sum + frameLength(frame.payload.length), 0);
    pending = pending.subarray(used);
    return frames;
  };
  const readUntil = (done: (frames: ServerFrame[]) => boolean): Promise<ServerFrame[]> =>
    new Promise((resolve) => {
      const frames = take();
      const finish = () => {
        socket.off('data', onData);
        socket.off('close', finish);
        socket.pause();
        resolve(frames);
      };
      const onData = (chunk: Buffer) => {
        pending = Buffer.concat([pending, chunk]);
        frames.push(...take());
        if (done(frames)) finish();
      };
      if (done(frames)) return finish();
      socket.on('data', onData);
      socket.on('close', finish);
      socket.resume();
    });
  return {
    socket,
    sendText: (text) => socket.write(maskedFrame(text)),
    read: (count) => readUntil((frames) => frames.length >= count),
    readUntil,
    drain: () => readUntil((frames) => closeCode(frames) !== undefined),
  };
}

function frameLength(payloadLength: number): number {
  if (payloadLength < 126) return 2 + payloadLength;
  return (payloadLength < 0x10000 ? 4 : 10) + payloadLength;
}
