// The keyboard map as one table: key and picker state in, command out.
import { expect, test } from 'vitest';
import { pickerKeyCommand, type KeyContext, type PickerCommand, type PickerKey } from './keys';

const key = (name: string, mods: Partial<PickerKey> = {}): PickerKey => ({
  key: name,
  ctrl: false,
  meta: false,
  shift: false,
  composing: false,
  ...mods,
});
const at = (selectedIndex: number, listLength = 5, more: Partial<KeyContext> = {}): KeyContext => ({
  selectedIndex,
  listLength,
  query: '',
  filter: 'all',
  ...more,
});

test.each<[string, PickerKey, KeyContext, PickerCommand | null]>([
  ['Down moves on', key('ArrowDown'), at(1), { kind: 'select', index: 2 }],
  ['Down stops at the last row', key('ArrowDown'), at(4), { kind: 'select', index: 4 }],
  ['Down on an empty list stays at 0', key('ArrowDown'), at(0, 0), { kind: 'select', index: 0 }],
  ['Up moves back', key('ArrowUp'), at(2), { kind: 'select', index: 1 }],
  ['Up stops at 0', key('ArrowUp'), at(0), { kind: 'select', index: 0 }],
  ['Up from beyond a shrunk list', key('ArrowUp'), at(9, 3), { kind: 'select', index: 2 }],
  ['Ctrl+J', key('j', { ctrl: true }), at(0), { kind: 'select', index: 1 }],
  ['Ctrl+Shift+J', key('J', { ctrl: true, shift: true }), at(0), { kind: 'select', index: 1 }],
  ['Ctrl+k', key('k', { ctrl: true }), at(3), { kind: 'select', index: 2 }],
  ['Ctrl+K', key('K', { ctrl: true }), at(3), { kind: 'select', index: 2 }],
  ['Meta+J is not the map', key('j', { meta: true }), at(0), null],
  ['Ctrl+Meta+J is not the map', key('j', { ctrl: true, meta: true }), at(0), null],
  ['a plain j is typing', key('j'), at(0), null],
  ['Enter copies', key('Enter'), at(0), { kind: 'copy', shift: false }],
  [
    'Shift+Enter copies and keeps the window',
    key('Enter', { shift: true }),
    at(2),
    { kind: 'copy', shift: true },
  ],
  ['Enter on an empty list does nothing', key('Enter'), at(0, 0), null],
  ['Enter beyond the list does nothing', key('Enter'), at(5, 5), null],
  ['Escape clears a query', key('Escape'), at(0, 5, { query: 'ab' }), { kind: 'clearQuery' }],
  [
    'Escape clears a query of spaces',
    key('Escape'),
    at(0, 5, { query: ' ' }),
    { kind: 'clearQuery' },
  ],
  ['Escape with no query hides', key('Escape'), at(0), { kind: 'hide' }],
  [
    'Tab goes to the next tab',
    key('Tab'),
    at(0, 5, { filter: 'all' }),
    { kind: 'setFilter', filter: 'pinned' },
  ],
  [
    'Tab after the vault goes to all',
    key('Tab'),
    at(0, 5, { filter: 'secret' }),
    { kind: 'setFilter', filter: 'all' },
  ],
  [
    'Shift+Tab also goes forward',
    key('Tab', { shift: true }),
    at(0, 5, { filter: 'code' }),
    { kind: 'setFilter', filter: 'image' },
  ],
  ['Ctrl+Tab is left alone', key('Tab', { ctrl: true }), at(0), null],
  ['Meta+Tab is left alone', key('Tab', { meta: true }), at(0), null],
  ['keys of an input method composition', key('Enter', { composing: true }), at(0), null],
  ['other keys', key('a'), at(0), null],
])('%s', (_name, pressed, context, expected) => {
  expect(pickerKeyCommand(pressed, context)).toEqual(expected);
});
