// The settings, session and clip-list store over an in-memory localStorage and real Web Crypto.
import { beforeEach, describe, expect, it } from 'vitest';
import { freshKeySource, memoryStorage, type MemoryStorage } from '../test-support';
import type { Clip } from '../records';
import {
  CONFIG_KEY,
  DEFAULT_SERVER_URL,
  LOCAL_CLIPS_KEY,
  SESSION_KEY,
  currentClientConfig,
  initClientConfig,
  loadClientConfig,
  loadLocalClips,
  loadStoredSession,
  normalizeServerUrl,
  onClientConfigChanged,
  resolveSessionProtection,
  sessionProtectionNote,
  saveLocalClips,
  saveStoredSession,
  sessionStorageState,
  serverUrlCandidates,
  updateClientConfig,
  replaceKeyValueStore,
  replaceSessionKeySource,
  type StoredSession,
} from '.';

const DEFAULTS = {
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

function clip(index: number, metadata: Clip['metadata'] = null): Clip {
  return { id: `local_${index}`, content: `clip ${index}`, metadata } as Clip;
}

function imageClips(count: number): Clip[] {
  return Array.from({ length: count }, (_, i) =>
    clip(i, {
      imageBase64: `data:image/png;base64,${'A'.repeat(400)}`,
      thumbnailBase64: 'thumb',
      width: 4,
    }),
  );
}

function session(serverUrl: string): StoredSession {
  return {
    serverUrl,
    accessToken: 'access-secret-1',
    refreshToken: 'refresh-secret-1',
    expiresAt: 2000000000,
    user: { id: 'u1', email: 'a@example.test', plan_tier: 'free', max_history_items: 200 },
  };
}

let storage: MemoryStorage;

beforeEach(() => {
  storage = memoryStorage();
  replaceKeyValueStore(storage);
  replaceSessionKeySource(freshKeySource());
});

interface StoreCase {
  name: string;
  stored: Record<string, string>;
  run: () => unknown;
  expected: unknown;
  // What the storage holds afterwards, for the keys named here (null: absent).
  after?: Record<string, string | null>;
}

const configText = JSON.stringify({ serverUrl: 'http://localhost:8080', theme: 'dark' });

const cases: StoreCase[] = [
  {
    name: 'no configuration reads as all defaults',
    stored: {},
    run: loadClientConfig,
    expected: DEFAULTS,
  },
  {
    name: 'stored switches keep their values, launchAtLogin only when true; a wrong type reads as the default',
    stored: {
      [CONFIG_KEY]:
        '{"hideOnCopy":false,"autoDetectApiKeys":false,"launchAtLogin":true,"pasteAfterCopy":true,' +
        '"hideOnBlur":false,"compactRows":true}',
    },
    run: () => {
      const stored = loadClientConfig();
      storage.setItem(
        CONFIG_KEY,
        '{"hideOnCopy":0,"launchAtLogin":1,"pasteAfterCopy":"true","hideOnBlur":null,"compactRows":1}',
      );
      return [stored, loadClientConfig()];
    },
    expected: [
      {
        ...DEFAULTS,
        hideOnCopy: false,
        autoDetectApiKeys: false,
        launchAtLogin: true,
        pasteAfterCopy: true,
        hideOnBlur: false,
        compactRows: true,
      },
      DEFAULTS,
    ],
  },
  {
    name: 'excluded apps keep valid window classes once each; keeping the clipboard is on unless false',
    stored: {
      [CONFIG_KEY]: JSON.stringify({
        keepClipboardOnClose: false,
        excludedAppClasses: [
          ' KeePassXC ',
          'keepassxc',
          '',
          'two words',
          7,
          'x'.repeat(129),
          'XTerm',
        ],
      }),
    },
    run: () => {
      const stored = loadClientConfig();
      storage.setItem(CONFIG_KEY, '{"keepClipboardOnClose":"no","excludedAppClasses":"XTerm"}');
      const malformed = loadClientConfig();
      const many = Array.from({ length: 60 }, (_, i) => `App${i}`);
      const changed = updateClientConfig({ excludedAppClasses: ['a\u0007b', ...many] });
      return [stored, malformed, changed.excludedAppClasses.length];
    },
    expected: [
      { ...DEFAULTS, keepClipboardOnClose: false, excludedAppClasses: ['KeePassXC', 'XTerm'] },
      DEFAULTS,
      50,
    ],
  },
  {
    name: 'empty theme and empty serverUrl read as defaults, unknown fields are dropped',
    stored: { [CONFIG_KEY]: '{"theme":"","serverUrl":"","extra":1,"activeCollectionId":"c1"}' },
    run: loadClientConfig,
    expected: { ...DEFAULTS, activeCollectionId: 'c1' },
  },
  {
    name: 'a bare host with two trailing slashes gains https and loses the slashes',
    stored: { [CONFIG_KEY]: '{"serverUrl":"  sync.example.test//  "}' },
    run: () => loadClientConfig().serverUrl,
    expected: 'https://sync.example.test',
  },
  {
    name: 'a scheme written in capitals is kept as written',
    stored: { [CONFIG_KEY]: '{"serverUrl":"HTTPS://Sync.Example.Test/"}' },
    run: () => loadClientConfig().serverUrl,
    expected: 'HTTPS://Sync.Example.Test',
  },
  {
    name: 'a localhost serverUrl reads as the default and the stored text stays',
    stored: { [CONFIG_KEY]: configText },
    run: loadClientConfig,
    expected: { ...DEFAULTS, theme: 'dark' },
    after: { [CONFIG_KEY]: configText },
  },
  {
    name: 'invalid JSON, an array and a JSON null configuration read as defaults',
    stored: {},
    run: () =>
      ['{not json', '[1,2]', 'null'].map((text) => {
        storage.setItem(CONFIG_KEY, text);
        return loadClientConfig();
      }),
    expected: [DEFAULTS, DEFAULTS, DEFAULTS],
  },
  {
    name: 'candidates without a preferred URL are the default alone',
    stored: {},
    run: () => serverUrlCandidates(),
    expected: [DEFAULT_SERVER_URL],
  },
  {
    name: 'a preferred URL equal to the default after normalisation gives one candidate',
    stored: {},
    run: () => serverUrlCandidates(`  ${DEFAULT_SERVER_URL}/// `),
    expected: [DEFAULT_SERVER_URL],
  },
  {
    name: 'a preferred localhost URL is left out; another comes first, normalised',
    stored: {},
    run: () => [serverUrlCandidates('http://localhost:3000'), serverUrlCandidates('other.test/')],
    expected: [[DEFAULT_SERVER_URL], ['https://other.test', DEFAULT_SERVER_URL]],
  },
  {
    name: 'normalising blank text gives the default',
    stored: {},
    run: () => [normalizeServerUrl('  /// '), normalizeServerUrl('http://a.test')],
    expected: [DEFAULT_SERVER_URL, 'http://a.test'],
  },
  {
    name: 'a stored clip list that is an object or invalid JSON reads as empty',
    stored: {},
    run: () =>
      ['{"0":{"id":"x"}}', '[oops', '"text"'].map((text) => {
        storage.setItem(LOCAL_CLIPS_KEY, text);
        return loadLocalClips();
      }),
    expected: [[], [], []],
  },
  {
    name: 'no session key and a JSON null session both read as signed out',
    stored: {},
    run: async () => [
      await loadStoredSession(),
      (storage.setItem(SESSION_KEY, 'null'), await loadStoredSession()),
    ],
    expected: [null, null],
  },
  {
    name: 'a session that is not JSON reads as signed out and its text stays',
    stored: { [SESSION_KEY]: '{"serverUrl":' },
    run: loadStoredSession,
    expected: null,
    after: { [SESSION_KEY]: '{"serverUrl":' },
  },
  {
    name: 'a readable session of an earlier version is read as it is',
    stored: { [SESSION_KEY]: JSON.stringify(session('https://sync.example.test')) },
    run: loadStoredSession,
    expected: session('https://sync.example.test'),
  },
];

describe('store edge cases', () => {
  it.each(cases)('$name', async ({ stored, run, expected, after }) => {
    for (const [key, text] of Object.entries(stored)) storage.setItem(key, text);
    expect(await run()).toEqual(expected);
    for (const [key, text] of Object.entries(after ?? {})) expect(storage.getItem(key)).toBe(text);
  });
});

describe('session at rest', () => {
  it('never holds either token in clear and reads back whole', async () => {
    const original = session('https://sync.example.test');
    expect(await saveStoredSession(original)).toBe(true);
    const text = storage.getItem(SESSION_KEY) ?? '';
    expect(text).not.toContain('access-secret-1');
    expect(text).not.toContain('refresh-secret-1');
    expect(JSON.parse(text)).toMatchObject({ serverUrl: original.serverUrl, user: original.user });
    expect(await loadStoredSession()).toEqual(original);
  });

  it('rewrites a readable record of an earlier version protected on the next write', async () => {
    storage.setItem(SESSION_KEY, JSON.stringify(session('https://sync.example.test')));
    const read = await loadStoredSession();
    expect(storage.getItem(SESSION_KEY)).toContain('access-secret-1');
    await saveStoredSession(read);
    expect(storage.getItem(SESSION_KEY)).not.toContain('access-secret-1');
    expect(await loadStoredSession()).toEqual(read);
  });

  it('rewrites a localhost session with the default at once, still sealed', async () => {
    await saveStoredSession(session('http://localhost:3000'));
    const read = await loadStoredSession();
    expect(read?.serverUrl).toBe(DEFAULT_SERVER_URL);
    const text = storage.getItem(SESSION_KEY) ?? '';
    expect(JSON.parse(text).serverUrl).toBe(DEFAULT_SERVER_URL);
    expect(text).not.toContain('refresh-secret-1');
  });

  it('reads as signed out under another key, and a swapped token does not open', async () => {
    await saveStoredSession(session('https://sync.example.test'));
    const sealed = storage.getItem(SESSION_KEY) ?? '';
    replaceSessionKeySource(freshKeySource());
    expect(await loadStoredSession()).toBeNull();

    const record = JSON.parse(sealed);
    [record.accessToken, record.refreshToken] = [record.refreshToken, record.accessToken];
    storage.setItem(SESSION_KEY, JSON.stringify(record));
    expect(await loadStoredSession()).toBeNull();
  });

  it('keeps nothing in storage when no key can be had, and removal clears the key', async () => {
    await saveStoredSession(session('https://sync.example.test'));
    replaceSessionKeySource(() => Promise.reject(new Error('no credential store')));
    expect(await saveStoredSession(session('https://other.test'))).toBe(false);
    expect(storage.getItem(SESSION_KEY)).toBeNull();

    replaceSessionKeySource(freshKeySource());
    await saveStoredSession(session('https://sync.example.test'));
    await saveStoredSession(null);
    expect(storage.getItem(SESSION_KEY)).toBeNull();
  });
});

describe('a credential store that is slow or gone', () => {
  it.each([
    {
      name: 'never answering: the session is answered at once and stays "sealing"',
      source: () => new Promise<never>(() => {}),
      state: 'sealing',
    },
    {
      name: 'refusing: the session is kept in memory for this run, nothing in storage',
      source: () => Promise.reject(new Error('locked')),
      state: 'memory-only',
    },
  ] as const)('$name', async ({ source, state }) => {
    replaceSessionKeySource(source);
    const signedIn = session('https://sync.example.test');
    const saved = saveStoredSession(signedIn);
    expect(sessionStorageState()).toBe('sealing');
    expect(await loadStoredSession()).toEqual(signedIn);
    if (state === 'memory-only') expect(await saved).toBe(false);
    expect(sessionStorageState()).toBe(state);
    expect(await loadStoredSession()).toEqual(signedIn);
    expect(storage.getItem(SESSION_KEY)).toBeNull();
  });

  it('a later write that goes through makes storage the authority again', async () => {
    replaceSessionKeySource(() => Promise.reject(new Error('locked')));
    await saveStoredSession(session('https://sync.example.test'));
    replaceSessionKeySource(freshKeySource());
    expect(await saveStoredSession(session('https://other.test'))).toBe(true);
    expect(sessionStorageState()).toBe('stored');
    storage.removeItem(SESSION_KEY);
    expect(await loadStoredSession()).toBeNull();
  });
});

describe('session protection note', () => {
  it('names the key file once it is the protection in use, and nothing for a keychain', async () => {
    replaceSessionKeySource(freshKeySource('key-file'));
    const fileNote = sessionProtectionNote(await resolveSessionProtection());
    replaceSessionKeySource(freshKeySource('keychain'));
    const keychainNote = sessionProtectionNote(await resolveSessionProtection());
    replaceSessionKeySource(() => Promise.reject(new Error('no key')));
    expect([fileNote, keychainNote, await resolveSessionProtection()]).toEqual([
      'Session key: user-only file (no credential store)',
      null,
      null,
    ]);
  });
});

describe('clip list writes', () => {
  it('stores the first 250 of 300 clips, a picture only where the host has none yet', () => {
    const clips = [
      clip(0, { imageFingerprint: 'f'.repeat(64), imageBase64: 'data:image/png;base64,AA' }),
      ...imageClips(1),
      ...Array.from({ length: 298 }, (_, i) => clip(i + 2)),
    ];
    expect(saveLocalClips(clips)).toBe('written');
    const stored = loadLocalClips();
    expect(stored).toHaveLength(250);
    expect(stored[249]?.id).toBe('local_249');
    expect(stored[0]?.metadata).toEqual({ imageFingerprint: 'f'.repeat(64) });
    expect(stored[1]?.metadata).toEqual(clips[1]?.metadata);
    expect(clips).toHaveLength(300);
    expect(clips[0]?.metadata?.imageBase64).toBeDefined();
  });

  it('when the quota refuses, keeps every clip and drops only the pictures waiting for the host', () => {
    const clips = [...imageClips(100), ...Array.from({ length: 200 }, (_, i) => clip(i + 100))];
    storage = memoryStorage(JSON.stringify(clips.slice(0, 250)).length - 1);
    replaceKeyValueStore(storage);
    expect(saveLocalClips(clips)).toBe('withoutPictures');
    const stored = loadLocalClips();
    expect(stored.map((one) => one.id)).toEqual(clips.slice(0, 250).map((one) => one.id));
    expect(stored[0]?.metadata).toEqual({ width: 4 });
    expect(clips[0]?.metadata?.imageBase64).toBeDefined();
  });

  it('writes nothing when even the list without pictures does not fit, keeping the previous list', () => {
    saveLocalClips([clip(1)]);
    const before = storage.getItem(LOCAL_CLIPS_KEY);
    storage = memoryStorage(before?.length ?? 0);
    storage.setItem(LOCAL_CLIPS_KEY, before ?? '');
    replaceKeyValueStore(storage);
    expect(saveLocalClips(imageClips(5))).toBe('failed');
    expect(storage.getItem(LOCAL_CLIPS_KEY)).toBe(before);
  });
});

describe('current configuration', () => {
  it('merges changes, writes the whole record and tells listeners until disposed', () => {
    storage.setItem(CONFIG_KEY, JSON.stringify({ theme: 'dark', hideOnCopy: false }));
    initClientConfig();
    const seen: string[] = [];
    const dispose = onClientConfigChanged((config) => seen.push(config.theme));
    updateClientConfig({ theme: 'light' });
    dispose();
    updateClientConfig({ serverUrl: 'sync.example.test/' });
    expect(seen).toEqual(['light']);
    expect(currentClientConfig()).toEqual({
      ...DEFAULTS,
      serverUrl: 'https://sync.example.test',
      theme: 'light',
      hideOnCopy: false,
    });
    expect(loadClientConfig()).toEqual(currentClientConfig());
  });
});
