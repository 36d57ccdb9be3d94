#!/usr/bin/python3
# A GTK 3 program that copies a text and closes when told to, as a user's editor does: on its way
# out GTK hands the clipboard to the clipboard manager (SAVE_TARGETS) when one runs. Prints
# "persistence True" when a clipboard manager holds CLIPBOARD_MANAGER, then "copied"; a line on
# standard input ends it.
import sys
import threading

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

Gtk.init([])
clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
clipboard.set_text(sys.argv[1], -1)
print("persistence", Gdk.Display.get_default().supports_clipboard_persistence(), flush=True)
print("copied", flush=True)
threading.Thread(target=lambda: (sys.stdin.readline(), GLib.idle_add(Gtk.main_quit)), daemon=True).start()
Gtk.main()
