// The monospace line that names the host's platform, and the host's notes on what this desktop
// session lacks.
import type { PlatformInfo } from '../host';

export function platformLine(info: PlatformInfo): string {
  const clipboard = typeof info.clipboard === 'string' ? ` · Clipboard: ${info.clipboard}` : '';
  return `OS: ${info.os}/${info.arch} · Session: ${info.sessionType}${clipboard} · Hotkey: ${info.hotkeyLabel}`;
}

// The lines the host adds under the OS line (`notes`, sent only when there are any), for example
// how to bind the picker shortcut where no program may grab a key.
export function platformNotes(info: PlatformInfo): string[] {
  const notes: unknown = (info as { notes?: unknown }).notes;
  if (!Array.isArray(notes)) return [];
  return notes.filter((note): note is string => typeof note === 'string');
}
