// The settings as a store for the screens: read fresh from storage when made, every change written at once.
import type { Store } from '../state';
import {
  currentClientConfig,
  initClientConfig,
  onClientConfigChanged,
  updateClientConfig,
  type ClientConfig,
} from './config';

export interface ConfigStore extends Store<ClientConfig> {
  // Merges the fields into the settings and saves them (the settings screen's only write).
  change(fields: Partial<ClientConfig>): void;
}

export function createConfigStore(): ConfigStore {
  initClientConfig();
  return {
    get: currentClientConfig,
    update: (change) => {
      updateClientConfig(change(currentClientConfig()));
    },
    change: (fields) => {
      updateClientConfig(fields);
    },
    subscribe: onClientConfigChanged,
  };
}
