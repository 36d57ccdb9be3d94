// The settings screen's lines about what this device keeps: the host's image store, and a note
// while the clip list could not be written whole.
import type { ClipsWrite } from '../storage';
import { useStore, type Store } from '../state';
import type { ImageStoreStats } from './keeper';

const MIB = 1024 * 1024;

// "41 · 38 MiB"; one decimal below 10 MiB, so a few screenshots do not read as 0.
export function imageStoreLine(stats: ImageStoreStats): string {
  const mib = stats.bytes / MIB;
  const size = mib < 10 ? (Math.round(mib * 10) / 10).toString() : Math.round(mib).toString();
  return `Images: ${stats.count} · ${size} MiB`;
}

const WRITE_NOTES: Record<Exclude<ClipsWrite, 'written'>, string> = {
  withoutPictures: 'Storage is full: pictures still waiting for the image store were not saved',
  failed: 'Storage is full: the clip list could not be saved, and changes last until you quit',
};

export function StorageLines({
  stats,
  clipsWrite,
}: {
  stats: Store<ImageStoreStats | null>;
  clipsWrite: Store<ClipsWrite>;
}) {
  const images = useStore(stats);
  const write = useStore(clipsWrite);
  if (!images && write === 'written') return null;
  return (
    <div class="fw-platform-line fw-storage-line">
      {images && imageStoreLine(images)}
      {write !== 'written' && <div class="fw-platform-note">{WRITE_NOTES[write]}</div>}
    </div>
  );
}
