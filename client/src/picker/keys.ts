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
}

export type PickerCommand =
  | { kind: 'select'; index: number }
  | { kind: 'copy'; shift: boolean }
  | { kind: 'clearQuery' }
  | { kind: 'hide' }
  | { kind: 'setFilter'; filter: PickerFilter };

// Null for a key the picker leaves alone (its default action then happens as usual).
export function pickerKeyCommand(key: PickerKey, context: KeyContext): PickerCommand | null {
  if (key.composing) return null;
  const letter = key.ctrl && !key.meta ? key.key.toLowerCase() : '';
  const last = Math.max(0, context.listLength - 1);
  if (key.key === 'ArrowDown' || letter === 'j') {
    return { kind: 'select', index: Math.min(context.selectedIndex + 1, last) };
  }
  if (key.key === 'ArrowUp' || letter === 'k') {
    // A selection left beyond a list that shrank comes back to its last row.
    return { kind: 'select', index: Math.max(Math.min(context.selectedIndex - 1, last), 0) };
  }
  if (key.key === 'Enter') {
    const selected = context.selectedIndex >= 0 && context.selectedIndex < context.listLength;
    return selected ? { kind: 'copy', shift: key.shift } : null;
  }
  if (key.key === 'Escape') {
    return context.query !== '' ? { kind: 'clearQuery' } : { kind: 'hide' };
  }
  if (key.key === 'Tab' && !key.ctrl && !key.meta) {
    return { kind: 'setFilter', filter: nextFilter(context.filter) };
  }
  return null;
}
