// A row's buttons: copy (or unlock a secret), move into the vault, pin and trash; each appears only
// when the area that does it is there.
import { Check, Copy, Image, Lock, LockOpen, Pin, PinOff, Trash } from 'lucide-preact';
import type { Clip } from '../records';
import { SNIPPET_BUTTONS, type SnippetFormat } from './copySnippet';
import { IconButton } from './Tip';

export interface RowOperations {
  copy(clip: Clip, shift: boolean): void;
  copySnippet(clip: Clip, format: SnippetFormat): void;
  hover(index: number): void;
  opensSecrets: boolean;
  togglePin?: (clip: Clip) => void;
  trashClip?: (clip: Clip) => void;
  encryptClipToVault?: (clip: Clip) => void;
}

export interface RowActionsProps {
  clip: Clip;
  copied: boolean;
  encryptable: boolean;
  operations: RowOperations;
}

export function RowActions({ clip, copied, encryptable, operations }: RowActionsProps) {
  const { togglePin, trashClip, encryptClipToVault } = operations;
  const canCopy = !clip.is_secret || operations.opensSecrets;
  return (
    <div class="row-actions">
      {canCopy && (
        <IconButton
          tip={clip.is_secret ? 'Unlock & decrypt secret' : 'Copy clip'}
          onPress={(event) => operations.copy(clip, event.shiftKey)}
        >
          {copied ? (
            <Check size={15} />
          ) : clip.is_secret ? (
            <LockOpen size={15} />
          ) : (
            <Copy size={15} />
          )}
        </IconButton>
      )}
      {encryptable && encryptClipToVault && (
        <IconButton tip="Encrypt to Secret Vault (E2EE)" onPress={() => encryptClipToVault(clip)}>
          <Lock size={15} />
        </IconButton>
      )}
      {togglePin && (
        <IconButton
          tip={clip.is_pinned ? 'Unpin clip' : 'Pin clip'}
          class={clip.is_pinned ? 'active' : undefined}
          onPress={() => togglePin(clip)}
        >
          {clip.is_pinned ? <PinOff size={15} /> : <Pin size={15} />}
        </IconButton>
      )}
      {trashClip && (
        <IconButton tip="Move to Trash" class="danger" onPress={() => trashClip(clip)}>
          <Trash size={15} />
        </IconButton>
      )}
    </div>
  );
}

// The component row's copy buttons, the picture first.
export function SnipActions({ clip, operations }: { clip: Clip; operations: RowOperations }) {
  return (
    <div class="snip-actions">
      {SNIPPET_BUTTONS.map(({ format, label }) => (
        <button
          key={format}
          type="button"
          class={format === 'png' ? 'snip-pill primary' : 'snip-pill'}
          onClick={(event) => {
            event.stopPropagation();
            operations.copySnippet(clip, format);
          }}
        >
          {format === 'png' && <Image size={12} aria-hidden="true" />}
          {label}
        </button>
      ))}
    </div>
  );
}
