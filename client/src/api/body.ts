// Reading the service's JSON answers: tolerant readers and the answer's own error text.
import { isRecord } from '../storage';

export type JsonObject = Record<string, unknown>;

// An unreadable or non-object body counts as an empty object.
export async function readObjectOrEmpty(response: Response): Promise<JsonObject> {
  try {
    const body: unknown = await response.json();
    return isRecord(body) ? body : {};
  } catch {
    return {};
  }
}

// Rejects when the body is not JSON; a JSON value that is not an object reads as an empty object.
export async function readObject(response: Response): Promise<JsonObject> {
  const body: unknown = await response.json();
  return isRecord(body) ? body : {};
}

// The answer's `error` text when it carries one, else the fallback.
export function errorText(body: JsonObject, fallback: string): string {
  return typeof body.error === 'string' && body.error !== '' ? body.error : fallback;
}

export function jsonHeaders(): Headers {
  return new Headers({ 'Content-Type': 'application/json' });
}
