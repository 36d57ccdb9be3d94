// The meta line of a row: badges in their order, the source label and, at the right end, the age.
import { Terminal } from 'lucide-preact';
import type { RowBadge, RowView } from './rowView';

function Badge({ badge }: { badge: RowBadge }) {
  switch (badge.kind) {
    case 'language': {
      const { language } = badge;
      return (
        <span
          class="badge fw-lang-badge"
          style={{
            '--fw-lang-bg-light': language.bgLight,
            '--fw-lang-bg-dark': language.bgDark,
            '--fw-lang-border-light': language.borderLight,
            '--fw-lang-border-dark': language.borderDark,
            '--fw-lang-text-light': language.textLight,
            '--fw-lang-text-dark': language.textDark,
          }}
        >
          <span class="fw-badge-dot fw-lang-dot" style={{ backgroundColor: language.color }} />
          {language.label}
        </span>
      );
    }
    case 'collection':
      return (
        <span class="badge fw-collection-badge">
          <span class="fw-badge-dot" style={{ backgroundColor: badge.color }} />
          {badge.name}
        </span>
      );
    case 'plain':
      return <span class="badge">{badge.text}</span>;
    default:
      return <span class={`badge ${badge.kind}`}>{badge.text}</span>;
  }
}

export function RowMeta({ view, age }: { view: RowView; age: string }) {
  return (
    <div class="clip-meta">
      {view.badges.map((badge, at) => (
        <Badge key={at} badge={badge} />
      ))}
      {view.source && (
        <span class="fw-source" title={view.source.text}>
          {view.source.app && <Terminal size={11} aria-hidden="true" />}
          <span class="fw-source-text">{view.source.text}</span>
        </span>
      )}
      <span class="fw-age">{age}</span>
    </div>
  );
}
