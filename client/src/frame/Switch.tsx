// One settings row with a switch: a button with role "switch" whose aria-checked says its state.

export interface SwitchProps {
  label: string;
  detail?: string;
  on: boolean;
  flip(): void;
}

export function Switch({ label, detail, on, flip }: SwitchProps) {
  return (
    <div class="fw-setting-row">
      <div class="fw-setting-text">
        <span class="fw-setting-label">{label}</span>
        {detail && <span class="fw-setting-detail">{detail}</span>}
      </div>
      <button
        type="button"
        role="switch"
        aria-checked={on}
        aria-label={label}
        class={on ? 'fw-switch on' : 'fw-switch'}
        onClick={flip}
      >
        <span class="fw-switch-thumb" />
      </button>
    </div>
  );
}
