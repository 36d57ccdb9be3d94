// The search field with its clear button and the hotkey's key cap; it takes the focus when asked.
import { Search, X } from 'lucide-preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

export const SEARCH_PLACEHOLDER = 'Search clips, UI snips, Secret Vault, #tags, /shortcuts...';
export const DEFAULT_HOTKEY_LABEL = 'Ctrl+Shift+V';

export interface SearchBarProps {
  query: string;
  hotkeyLabel: string | null;
  // Each change puts the focus in the field.
  focusRequests: number;
  onQuery(query: string): void;
}

export function SearchBar({ query, hotkeyLabel, focusRequests, onQuery }: SearchBarProps) {
  const input = useRef<HTMLInputElement>(null);
  useLayoutEffect(() => input.current?.focus(), [focusRequests]);
  return (
    <div class="search-section">
      <div class="search-box">
        <Search class="fw-search-icon" size={16} aria-hidden="true" />
        <input
          ref={input}
          class="search-input"
          type="text"
          value={query}
          placeholder={SEARCH_PLACEHOLDER}
          spellcheck={false}
          autocomplete="off"
          onInput={(event) => onQuery(event.currentTarget.value)}
        />
        {query !== '' && (
          <button
            type="button"
            class="fw-search-clear"
            aria-label="Clear search"
            onClick={() => {
              onQuery('');
              input.current?.focus();
            }}
          >
            <X size={14} />
          </button>
        )}
        <kbd class="kbd">{hotkeyLabel || DEFAULT_HOTKEY_LABEL}</kbd>
      </div>
    </div>
  );
}
