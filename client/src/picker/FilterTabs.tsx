// The strip of filter tabs with their counts over the whole clip list.
import { LayoutTemplate, Lock } from 'lucide-preact';
import { FILTER_TABS, type PickerFilter, type TabCounts } from './filter';

export interface FilterTabsProps {
  filter: PickerFilter;
  counts: TabCounts;
  onFilter(filter: PickerFilter): void;
}

export function FilterTabs({ filter, counts, onFilter }: FilterTabsProps) {
  return (
    <div class="fw-pill-strip" role="tablist">
      {FILTER_TABS.map((tab) => {
        const count = tab.counted ? (counts[tab.id] ?? 0) : 0;
        const classes = ['tab-btn'];
        if (tab.id === filter) classes.push('active');
        if (tab.id === 'secret') classes.push('vault-tab');
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={tab.id === filter}
            class={classes.join(' ')}
            onClick={() => onFilter(tab.id)}
          >
            {tab.id === 'secret' && <Lock size={12} aria-hidden="true" />}
            {tab.id === 'component' && <LayoutTemplate size={12} aria-hidden="true" />}
            {tab.label}
            {count > 0 && <span class="tab-count">{count}</span>}
          </button>
        );
      })}
    </div>
  );
}
