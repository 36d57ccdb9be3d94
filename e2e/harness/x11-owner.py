#!/usr/bin/python3
# A scripted X11 clipboard owner for the end-to-end tests: takes CLIPBOARD, answers each request
# after a chosen delay, and goes on answering what it was asked before it lost the selection
# (as a slow program does), then exits. Prints "owned" once it holds the selection.
#
#   x11-owner.py '{"targets": {"UTF8_STRING": "text"}, "delayMs": 2500}'
import json
import select
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

spec = json.loads(sys.argv[1])
delay = spec.get("delayMs", 0) / 1000.0
d = display.Display()
window = d.screen().root.create_window(
    0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask
)
clipboard = d.intern_atom("CLIPBOARD")
targets_atom = d.intern_atom("TARGETS")
offered = {d.intern_atom(name): value.encode("utf-8") for name, value in spec["targets"].items()}

# A server time for taking the selection: the PropertyNotify of an empty append.
window.change_property(d.intern_atom("FW_TIME"), Xatom.STRING, 8, b"", X.PropModeAppend)
d.flush()
while True:
    e = d.next_event()
    if e.type == X.PropertyNotify:
        now = e.time
        break
window.set_selection_owner(clipboard, now)
if d.get_selection_owner(clipboard) != window:
    sys.exit("could not take the clipboard")
print("owned", flush=True)


def answer(request):
    prop = request.property or request.target
    if request.target == targets_atom:
        request.requestor.change_property(
            prop, Xatom.ATOM, 32, [targets_atom] + list(offered.keys())
        )
    elif request.target in offered:
        request.requestor.change_property(prop, request.target, 8, offered[request.target])
    else:
        prop = X.NONE
    request.requestor.send_event(
        event.SelectionNotify(
            time=request.time,
            requestor=request.requestor,
            selection=request.selection,
            target=request.target,
            property=prop,
        )
    )
    d.flush()


pending = []
owned = True
while owned or pending:
    while d.pending_events():
        e = d.next_event()
        if e.type == X.SelectionRequest:
            pending.append((time.monotonic() + delay, e))
        elif e.type == X.SelectionClear:
            owned = False
    due = [p for p in pending if p[0] <= time.monotonic()]
    for item in due:
        pending.remove(item)
        answer(item[1])
    wait = min([p[0] for p in pending], default=time.monotonic() + 1) - time.monotonic()
    select.select([d], [], [], max(0.0, min(wait, 1.0)))
