#!/usr/bin/python3
"""A stand-in for the desktop portal's GlobalShortcuts on a private session bus, for the tests.

Owns org.freedesktop.portal.Desktop on the bus named in argv[1], answers CreateSession and
BindShortcuts (binding every shortcut asked for), and reports each call as one JSON line on
stdout. A line "activate ID" on stdin emits Activated for ID in the last session.
"""
import json
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"


def report(event, **details):
    print(json.dumps({"event": event, **details}), flush=True)


def request_path(sender, token):
    return f"{PATH}/request/{sender.lstrip(':').replace('.', '_')}/{token}"


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.session = None

    def answer(self, sender, token, results):
        path = request_path(sender, token)
        request = Request(self.bus, path)
        # The Response goes out after the method's reply, as a real portal's does.
        GLib.idle_add(lambda: (request.Response(0, results), request.remove_from_connection()) and False)
        return dbus.ObjectPath(path)

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        self.session = f"{PATH}/session/{sender.lstrip(':').replace('.', '_')}/{options['session_handle_token']}"
        report("CreateSession", session=self.session)
        return self.answer(sender, options["handle_token"], {"session_handle": self.session})

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent, options, sender=None):
        asked = [{"id": str(i), **{str(k): str(v) for k, v in o.items()}} for i, o in shortcuts]
        report("BindShortcuts", session=str(session), shortcuts=asked)
        bound = dbus.Array([dbus.Struct((i, o), signature="sa{sv}") for i, o in shortcuts],
                           signature="(sa{sv})")
        return self.answer(sender, options["handle_token"], {"shortcuts": bound})

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    portal = Portal(bus)
    bus.request_name("org.freedesktop.portal.Desktop")

    def on_input(stream, _condition):
        line = stream.readline()
        if not line:
            loop.quit()
            return False
        command, _, argument = line.strip().partition(" ")
        if command == "activate" and portal.session:
            portal.Activated(dbus.ObjectPath(portal.session), argument,
                             dbus.UInt64(int(time.time() * 1000)), dbus.Dictionary({}, signature="sv"))
            report("Activated", id=argument)
        return True

    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    report("ready")
    loop.run()


if __name__ == "__main__":
    main()
