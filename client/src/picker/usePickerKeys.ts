// Registers the picker's keyboard map on the window while the screen is shown: each key goes
// through the pure map, and a key the map handles has its default action suppressed.
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Clip } from '../records';
import type { PickerArea } from './area';
import { pickerKeyCommand, type PickerCommand } from './keys';

export interface PickerKeysInput {
  picker: PickerArea;
  // While a vault sheet is open the keys belong to the sheet.
  suspended(): boolean;
  // The list as last drawn.
  filtered: readonly Clip[];
}

function run(command: PickerCommand, input: PickerKeysInput): void {
  const { picker, filtered } = input;
  switch (command.kind) {
    case 'select':
      picker.select(command.index);
      return;
    case 'copy': {
      const clip = filtered[picker.state.get().selectedIndex];
      if (clip) void picker.copyClip(clip, { shift: command.shift, enter: true });
      return;
    }
    case 'clearQuery':
      picker.setQuery('');
      return;
    case 'hide':
      picker.hide();
      return;
    case 'setFilter':
      picker.setFilter(command.filter);
      return;
  }
}

export function usePickerKeys(input: PickerKeysInput): void {
  const latest = useRef(input);
  latest.current = input;
  useLayoutEffect(() => {
    // Bubbling phase: the frame's collection menu takes its own Escape first and stops it.
    const onKey = (event: KeyboardEvent) => {
      const current = latest.current;
      if (current.suspended()) return;
      const { selectedIndex, query, filter } = current.picker.state.get();
      const command = pickerKeyCommand(
        {
          key: event.key,
          ctrl: event.ctrlKey,
          meta: event.metaKey,
          shift: event.shiftKey,
          composing: event.isComposing,
        },
        { selectedIndex, listLength: current.filtered.length, query, filter },
      );
      if (!command) return;
      event.preventDefault();
      run(command, current);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}
