// The settings row "Don't capture from these apps": the window classes whose copies the host
// skips, each removable, and a field to add one.
import { X } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { useStore } from '../state';
import { MAX_EXCLUDED_APPS, appClassOf, type ConfigStore } from '../storage';

export function ExcludedAppsRow({ config }: { config: ConfigStore }) {
  const { excludedAppClasses: classes } = useStore(config);
  const [draft, setDraft] = useState('');
  const candidate = appClassOf(draft);
  const known =
    candidate !== null && classes.some((c) => c.toLowerCase() === candidate.toLowerCase());
  const full = classes.length >= MAX_EXCLUDED_APPS;
  const add = (event: Event) => {
    event.preventDefault();
    if (candidate === null || known || full) return;
    config.change({ excludedAppClasses: [...classes, candidate] });
    setDraft('');
  };
  return (
    <div class="fw-setting-row fw-excluded-apps">
      <div class="fw-setting-text">
        <span class="fw-setting-label">Don't capture from these apps</span>
        <span class="fw-setting-detail">
          By window class, for example KeePassXC or XTerm (xprop WM_CLASS shows it)
        </span>
      </div>
      {classes.length > 0 && (
        <ul class="fw-excluded-list" aria-label="Apps not captured">
          {classes.map((name) => (
            <li class="fw-excluded-app" key={name}>
              <span>{name}</span>
              <button
                type="button"
                class="fw-excluded-remove"
                aria-label={`Capture from ${name} again`}
                onClick={() =>
                  config.change({ excludedAppClasses: classes.filter((c) => c !== name) })
                }
              >
                <X size={12} aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
      )}
      <form class="fw-excluded-form" onSubmit={add}>
        <input
          class="fw-text-field"
          type="text"
          aria-label="Window class of an app not to capture from"
          placeholder="Window class"
          maxLength={128}
          spellcheck={false}
          value={draft}
          onInput={(event) => setDraft(event.currentTarget.value)}
        />
        <button type="submit" class="fw-btn" disabled={candidate === null || known || full}>
          Add
        </button>
      </form>
    </div>
  );
}
