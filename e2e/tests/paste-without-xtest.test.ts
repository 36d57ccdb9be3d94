// An X server without the XTest extension: the paste command says so and types nothing.
import { expect, test } from 'vitest';
import { activeWindow, desktopSession, invoke, startOtherWindow, waitFor } from '../harness';

const ctx = desktopSession({ display: { xvfbArgs: ['-extension', 'XTEST'] } });

test('the paste fails and says why', async () => {
  // No XTest means no xdotool key presses either: the window is shown by command, which
  // remembers the focused window as the hotkey does.
  const other = await startOtherWindow(ctx.display);
  try {
    await waitFor(
      'the other window focused',
      async () => (await activeWindow(ctx.display)) === other.id,
    );
    expect(await invoke(ctx.page, 'show_window')).toEqual({ ok: true, value: null });
    expect(await invoke(ctx.page, 'paste_into_previous_window')).toEqual({
      ok: false,
      error: 'Failed to paste: the X server has no XTest extension',
    });
  } finally {
    other.stop();
  }
});
