// The passphrase form both sheets share: the field takes the focus, and while an operation runs
// the field and the button are disabled and the button says what is happening.
import { LoaderCircle } from 'lucide-preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

export interface PassphraseFormProps {
  intro?: string;
  passphrase: string;
  busy: boolean;
  error: string | null;
  submitLabel: string;
  busyLabel: string;
  onInput(text: string): void;
  onSubmit(): void;
}

export function PassphraseForm(props: PassphraseFormProps) {
  const field = useRef<HTMLInputElement>(null);
  const blank = props.passphrase.trim() === '';
  // Back to the field when the sheet opens and after an attempt, so a retry is one keystroke away.
  useLayoutEffect(() => {
    if (!props.busy) field.current?.focus();
  }, [props.busy]);
  return (
    <form
      class="fw-sheet-form"
      onSubmit={(event) => {
        event.preventDefault();
        if (!props.busy && !blank) props.onSubmit();
      }}
    >
      {props.intro && <p class="fw-sheet-intro">{props.intro}</p>}
      <input
        ref={field}
        class="fw-sheet-input"
        type="password"
        placeholder="Enter Master Vault Passphrase..."
        autocomplete="off"
        spellcheck={false}
        value={props.passphrase}
        disabled={props.busy}
        onInput={(event) => props.onInput(event.currentTarget.value)}
      />
      {props.error && (
        <p class="fw-sheet-error" role="alert">
          {props.error}
        </p>
      )}
      <button type="submit" class="fw-sheet-btn primary" disabled={props.busy || blank}>
        {props.busy && <LoaderCircle class="fw-sheet-spinner" size={15} aria-hidden="true" />}
        {props.busy ? props.busyLabel : props.submitLabel}
      </button>
    </form>
  );
}
