// The client's settings: reading with defaults, writing, and the one current record the screens show.
import { appClassList } from './appClasses';
import { isRecord, keyValueStore, readJson } from './backend';
import { CONFIG_KEY } from './keys';
import { DEFAULT_SERVER_URL, mentionsLocalhost, normalizeServerUrl } from './serverUrl';

export type Theme = 'system' | 'light' | 'dark';

export interface ClientConfig {
  serverUrl: string;
  // Not checked against the three themes here; an unknown value behaves as "system".
  theme: string;
  activeCollectionId: string | null;
  hideOnCopy: boolean;
  autoDetectApiKeys: boolean;
  // Mirrors whether the host's start-at-login entry is on; the host's answer wins at start.
  launchAtLogin: boolean;
  // Enter in the picker also pastes into the window the picker was called from.
  pasteAfterCopy: boolean;
  // When the app that copied closes, the host offers its clip again (and takes the clipboard
  // manager's role for apps that hand their clipboard over).
  keepClipboardOnClose: boolean;
  // Window classes (for example "KeePassXC", "XTerm") whose copies the host never captures.
  excludedAppClasses: string[];
  // The window hides when another window takes the focus (not while a sheet, the settings
  // screen or a browser sign-in waits).
  hideOnBlur: boolean;
  // Smaller rows of one text line, so that more clips fit in the list.
  compactRows: boolean;
}

export function defaultClientConfig(): ClientConfig {
  return {
    serverUrl: DEFAULT_SERVER_URL,
    theme: 'system',
    activeCollectionId: null,
    hideOnCopy: true,
    autoDetectApiKeys: true,
    launchAtLogin: false,
    pasteAfterCopy: false,
    keepClipboardOnClose: true,
    excludedAppClasses: [],
    hideOnBlur: true,
    compactRows: false,
  };
}

function storedServerUrl(value: unknown): string {
  const url = typeof value === 'string' && value !== '' ? value : DEFAULT_SERVER_URL;
  return mentionsLocalhost(url) ? DEFAULT_SERVER_URL : normalizeServerUrl(url);
}

function storedFlag(value: unknown, fallback: boolean): boolean {
  return typeof value === 'boolean' ? value : fallback;
}

// Builds the record field by field; a missing field or one of the wrong type takes its default,
// and fields not named here are dropped. Never fails.
export function loadClientConfig(): ClientConfig {
  const stored = readJson(CONFIG_KEY);
  if (!isRecord(stored)) return defaultClientConfig();
  return {
    serverUrl: storedServerUrl(stored.serverUrl),
    theme: typeof stored.theme === 'string' && stored.theme !== '' ? stored.theme : 'system',
    activeCollectionId:
      typeof stored.activeCollectionId === 'string' ? stored.activeCollectionId : null,
    hideOnCopy: storedFlag(stored.hideOnCopy, true),
    autoDetectApiKeys: storedFlag(stored.autoDetectApiKeys, true),
    launchAtLogin: stored.launchAtLogin === true,
    pasteAfterCopy: storedFlag(stored.pasteAfterCopy, false),
    keepClipboardOnClose: storedFlag(stored.keepClipboardOnClose, true),
    excludedAppClasses: appClassList(stored.excludedAppClasses),
    hideOnBlur: storedFlag(stored.hideOnBlur, true),
    compactRows: storedFlag(stored.compactRows, false),
  };
}

// Writes the whole record. Answers false when storage refused the write; the caller's record
// stays in effect for this run.
export function saveClientConfig(config: ClientConfig): boolean {
  try {
    keyValueStore().setItem(CONFIG_KEY, JSON.stringify(config));
    return true;
  } catch {
    return false;
  }
}

type ConfigListener = (config: ClientConfig) => void;

let current: ClientConfig | null = null;
const listeners = new Set<ConfigListener>();

// Reads the stored settings into the current record; run once when the page starts.
export function initClientConfig(): ClientConfig {
  current = loadClientConfig();
  return current;
}

export function currentClientConfig(): ClientConfig {
  return current ?? initClientConfig();
}

// Merges the given fields over the current record, writes it and tells every listener.
export function updateClientConfig(changes: Partial<ClientConfig>): ClientConfig {
  const merged = { ...currentClientConfig(), ...changes };
  if (changes.serverUrl !== undefined) merged.serverUrl = normalizeServerUrl(changes.serverUrl);
  if (changes.excludedAppClasses !== undefined) {
    merged.excludedAppClasses = appClassList(changes.excludedAppClasses);
  }
  saveClientConfig(merged);
  current = merged;
  for (const listener of listeners) listener(merged);
  return merged;
}

// Calls the listener after every change of the current record; returns the disposer.
export function onClientConfigChanged(listener: ConfigListener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
