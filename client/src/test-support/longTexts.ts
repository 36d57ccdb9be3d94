// An in-memory stand-in for the IndexedDB store of long texts, which Node does not have.
import type { LongTextStore } from '../storage';

export interface MemoryLongTexts extends LongTextStore {
  texts: Map<string, string>;
}

export function memoryLongTexts(): MemoryLongTexts {
  const texts = new Map<string, string>();
  return {
    texts,
    put: async (hash, text) => void texts.set(hash, text),
    get: async (hashes) =>
      new Map(hashes.filter((hash) => texts.has(hash)).map((hash) => [hash, texts.get(hash)!])),
    keepOnly: async (hashes) => {
      for (const hash of [...texts.keys()]) if (!hashes.has(hash)) texts.delete(hash);
    },
  };
}
