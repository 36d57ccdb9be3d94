// The settings card "History": export and import (inside the host, which owns the files) and
// "Clear history" with its confirmation, and a line that says how the work goes.
import { Download, Trash2, Upload } from 'lucide-preact';
import { useState } from 'preact/hooks';
import type { ClipListStore } from '../capture';
import { useStore, type Store } from '../state';
import type { StoredSession } from '../storage';
import { clearTargets } from './clear';
import { ClearSheet } from './ClearSheet';
import type { HistoryArea } from './createHistory';
import { countOf } from './messages';
import './history.css';

export interface HistoryCardProps {
  history: HistoryArea;
  clips: ClipListStore;
  session: Store<StoredSession | null>;
  // Export and import need the host's file dialogs.
  withFiles: boolean;
}

export function HistoryCard({ history, clips, session, withFiles }: HistoryCardProps) {
  const { busy, line, failed } = useStore(history.state);
  const list = useStore(clips);
  const signedIn = useStore(session) !== null;
  const [confirming, setConfirming] = useState(false);
  const clearable = clearTargets(list, true).length;
  return (
    <div class="fw-card-group fw-history">
      <h3 class="fw-card-title">History</h3>
      {withFiles && (
        <div class="fw-setting-row">
          <div class="fw-setting-text">
            <span class="fw-setting-label">Export or import the history</span>
            <span class="fw-setting-detail">
              A JSON file with every clip and its pictures; Secret Vault items stay in the vault
            </span>
          </div>
          <div class="fw-history-buttons">
            <button
              type="button"
              class="fw-btn"
              disabled={busy !== null}
              onClick={() => void history.exportHistory()}
            >
              <Download size={14} aria-hidden="true" />
              Export…
            </button>
            <button
              type="button"
              class="fw-btn"
              disabled={busy !== null}
              onClick={() => void history.importHistory()}
            >
              <Upload size={14} aria-hidden="true" />
              Import…
            </button>
          </div>
        </div>
      )}
      <div class="fw-setting-row">
        <div class="fw-setting-text">
          <span class="fw-setting-label">Clear history</span>
          <span class="fw-setting-detail">
            {clearable > 0 ? `${countOf(clearable)} on this device` : 'No clips to clear'}
          </span>
        </div>
        <button
          type="button"
          class="fw-btn fw-btn-danger"
          disabled={busy !== null || clearable === 0}
          onClick={() => setConfirming(true)}
        >
          <Trash2 size={14} aria-hidden="true" />
          Clear history…
        </button>
      </div>
      {line && (
        <div class={failed ? 'fw-history-line failed' : 'fw-history-line'} role="status">
          {line}
        </div>
      )}
      {confirming && (
        <ClearSheet
          clips={list}
          signedIn={signedIn}
          close={() => setConfirming(false)}
          confirm={(options) => {
            setConfirming(false);
            void history.clearHistory(options);
          }}
        />
      )}
    </div>
  );
}
