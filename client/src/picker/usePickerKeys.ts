// Registers the picker's keyboard map on the window while the screen is shown: each key goes
// through the pure map, and a key the map handles has its default action suppressed.
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Clip } from '../records';
import type { PickerArea } from './area';
import { pickerKeyCommand, type PickerCommand } from './keys';
import { canPreview } from './previewView';
import type { RowOperations } from './RowActions';

export interface PickerKeysInput {
  picker: PickerArea;
  // While a vault sheet is open the keys belong to the sheet.
  suspended(): boolean;
  // The list as last drawn.
  filtered: readonly Clip[];
  // Pin and trash, the same the row's buttons run; without them those keys do nothing.
  operations: Pick<RowOperations, 'togglePin' | 'trashClip'>;
}

// Whether the search field (or whatever text field has the focus) has nothing after its caret,
// so that Delete and the right arrow would do nothing there.
function caretAtEnd(): boolean {
  const field = document.activeElement;
  if (!(field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement)) return true;
  const { selectionStart, selectionEnd, value } = field;
  return selectionStart === selectionEnd && (selectionEnd ?? value.length) === value.length;
}

function run(command: PickerCommand, input: PickerKeysInput): void {
  const { picker, filtered, operations } = input;
  const selected = filtered[picker.state.get().selectedIndex];
  switch (command.kind) {
    case 'select':
      picker.select(command.index);
      return;
    case 'copy':
      if (selected) void picker.copyClip(selected, { shift: command.shift, enter: true });
      return;
    case 'togglePin':
      if (selected) operations.togglePin?.(selected);
      return;
    case 'trash':
      if (!selected || !operations.trashClip) return;
      operations.trashClip(selected);
      picker.select(command.selectAfter);
      return;
    case 'openPreview':
      picker.openPreview();
      return;
    case 'closePreview':
      picker.closePreview();
      return;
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
      const { selectedIndex, query, filter, previewOpen } = current.picker.state.get();
      const selected = current.filtered[selectedIndex];
      const command = pickerKeyCommand(
        {
          key: event.key,
          ctrl: event.ctrlKey,
          meta: event.metaKey,
          shift: event.shiftKey,
          composing: event.isComposing,
        },
        {
          selectedIndex,
          listLength: current.filtered.length,
          query,
          filter,
          previewable: selected !== undefined && canPreview(selected),
          previewOpen,
          caretAtEnd: caretAtEnd(),
        },
      );
      if (!command) return;
      event.preventDefault();
      run(command, current);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}
