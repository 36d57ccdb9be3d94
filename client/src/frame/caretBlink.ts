// The caret of the focused text field blinks for a few seconds after each keystroke, click or
// focus, then stays on, as editors do. The host's web view draws the caret steady and the page
// blinks it here, so a field nobody types in costs no repaints: a caret blinking for as long as
// the search field has the focus would redraw the software-rendered page twice a second.
import type { Dispose, PageVisibility, Timers } from '../state';

export const CARET_BLINK_MS = 500;
export const CARET_BLINK_FOR_MS = 5000;

export interface CaretBlink {
  // Input, a click or a focus: the caret shows at once and blinks again from now.
  wake(): void;
  // The caret shows, steady, and no timer is left running.
  rest(): void;
}

// `show` is told each change of the caret's visibility.
export function caretBlink(timers: Timers, show: (visible: boolean) => void): CaretBlink {
  let visible = true;
  let stopTimers: Dispose[] = [];
  const set = (next: boolean) => {
    if (next === visible) return;
    visible = next;
    show(next);
  };
  const rest = () => {
    for (const stop of stopTimers) stop();
    stopTimers = [];
    set(true);
  };
  return {
    wake() {
      rest();
      stopTimers = [
        timers.every(CARET_BLINK_MS, () => set(!visible)),
        timers.after(CARET_BLINK_FOR_MS, rest),
      ];
    },
    rest,
  };
}

const TEXT_INPUT_TYPES = new Set(['text', 'search', 'email', 'password', 'url', 'tel', 'number']);

function textField(element: Element | null): HTMLElement | null {
  if (element instanceof HTMLInputElement) {
    return TEXT_INPUT_TYPES.has(element.type) ? element : null;
  }
  if (element instanceof HTMLTextAreaElement) return element;
  return element instanceof HTMLElement && element.isContentEditable ? element : null;
}

// Blinks the caret of whichever text field has the focus while the page is shown; the disposer
// ends the watch and leaves the caret as the web view draws it. Without a document, nothing.
export function startCaretBlink(timers: Timers, visibility: PageVisibility): Dispose {
  if (typeof document === 'undefined') return () => {};
  let field: HTMLElement | null = null;
  const blink = caretBlink(timers, (visible) => {
    if (field) field.style.caretColor = visible ? '' : 'transparent';
  });
  // Runs after the event's own handling, so the focus has moved where it is going.
  const follow = () => {
    const next = textField(document.activeElement);
    if (next !== field) {
      blink.rest();
      field = next;
    }
    if (field && visibility.shown()) blink.wake();
    else blink.rest();
  };
  const later = () => void Promise.resolve().then(follow);
  const events = ['focusin', 'focusout', 'keydown', 'input', 'pointerdown'] as const;
  for (const name of events) document.addEventListener(name, later, true);
  const unwatch = visibility.watch(later);
  later();
  return () => {
    for (const name of events) document.removeEventListener(name, later, true);
    unwatch();
    blink.rest();
    field = null;
  };
}
