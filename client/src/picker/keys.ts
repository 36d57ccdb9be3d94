// The picker's keyboard map: a key and the picker's state in, the command to run out.
import { nextFilter, type PickerFilter } from './filter';

export interface PickerKey {
  // KeyboardEvent.key
  key: string;
  ctrl: boolean;
  meta: boolean;
  shift: boolean;
  // A key pressed while an input method composes text belongs to the composition.
  composing: boolean;
}

export interface KeyContext {
  selectedIndex: number;
  listLength: number;
  query: string;
  filter: PickerFilter;
  // Whether the selected clip can be shown in full (every clip but a secret).
  previewable: boolean;
  previewOpen: boolean;
  // The search field's caret stands at its end with nothing selected, or the focus is elsewhere:
  // Delete and the right arrow then have nothing to do in the field.
  caretAtEnd: boolean;
}

export type PickerCommand =
  | { kind: 'select'; index: number }
  | { kind: 'copy'; shift: boolean }
  | { kind: 'clearQuery' }
  | { kind: 'hide' }
  | { kind: 'setFilter'; filter: PickerFilter }
  | { kind: 'togglePin' }
  // `selectAfter`: the row selected once the clip has gone (the one above when it was the last).
  | { kind: 'trash'; selectAfter: number }
  | { kind: 'openPreview' }
  | { kind: 'closePreview' };

function plain(key: PickerKey): boolean {
  return !key.ctrl && !key.meta && !key.shift;
}

// Null for a key the picker leaves alone (its default action then happens as usual).
export function pickerKeyCommand(key: PickerKey, context: KeyContext): PickerCommand | null {
  if (key.composing) return null;
  const letter = key.ctrl && !key.meta ? key.key.toLowerCase() : '';
  const last = Math.max(0, context.listLength - 1);
  const selected = context.selectedIndex >= 0 && context.selectedIndex < context.listLength;
  if (key.key === 'ArrowDown' || letter === 'j') {
    return { kind: 'select', index: Math.min(context.selectedIndex + 1, last) };
  }
  if (key.key === 'ArrowUp' || letter === 'k') {
    // A selection left beyond a list that shrank comes back to its last row.
    return { kind: 'select', index: Math.max(Math.min(context.selectedIndex - 1, last), 0) };
  }
  if (key.key === 'Enter') {
    return selected ? { kind: 'copy', shift: key.shift } : null;
  }
  if (key.key === 'Escape') {
    if (context.previewOpen) return { kind: 'closePreview' };
    return context.query !== '' ? { kind: 'clearQuery' } : { kind: 'hide' };
  }
  if (key.key === 'Tab' && !key.ctrl && !key.meta) {
    return { kind: 'setFilter', filter: nextFilter(context.filter, key.shift ? -1 : 1) };
  }
  if (letter === 'p') {
    return selected ? { kind: 'togglePin' } : null;
  }
  if (key.key === 'Delete' && plain(key)) {
    if (!selected || !(context.caretAtEnd || context.previewOpen)) return null;
    const isLast = context.selectedIndex === last;
    return { kind: 'trash', selectAfter: isLast ? Math.max(0, last - 1) : context.selectedIndex };
  }
  // Space previews only while nothing is typed: in a query it is the space between two words.
  if (key.key === ' ' && plain(key)) {
    if (context.previewOpen) return { kind: 'closePreview' };
    return selected && context.previewable && context.query === '' ? { kind: 'openPreview' } : null;
  }
  if (key.key === 'ArrowRight' && plain(key) && !context.previewOpen) {
    return selected && context.previewable && context.caretAtEnd ? { kind: 'openPreview' } : null;
  }
  if (key.key === 'ArrowLeft' && plain(key) && context.previewOpen) {
    return { kind: 'closePreview' };
  }
  return null;
}
