# Types keys through mutter's own input, as a real keyboard would, so that
# they reach whichever window the compositor gives the keyboard (XTest goes
# round it). Reads one command a line from standard input:
#   key NAME[+NAME...]   presses the keys in order and releases them backwards
#   down NAME / up NAME  presses or releases one key
# with X keysym names (Left, Control_L, F1, Return, alt+F4), and answers each
# with a line "done ..." once mutter has taken it. The remote desktop session
# lives as long as this process's connection to the session bus.
import ctypes
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = SERVICE + ".Session"

xkb = ctypes.CDLL("libxkbcommon.so.0")
xkb.xkb_keysym_from_name.argtypes = [ctypes.c_char_p, ctypes.c_int]
xkb.xkb_keysym_from_name.restype = ctypes.c_uint32
CASE_INSENSITIVE = 1
MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "super": "Super_L"}

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(path, interface, method, args=None, reply=None):
    return bus.call_sync(SERVICE, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def keysym(name):
    name = MODIFIERS.get(name.lower(), name)
    value = xkb.xkb_keysym_from_name(name.encode(), 0) or xkb.xkb_keysym_from_name(name.encode(), CASE_INSENSITIVE)
    if not value:
        raise ValueError("no such key: " + name)
    return value


def press(session, name, down):
    call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym(name), down)))


session = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession", None, "(o)")[0]
call(session, SESSION, "Start")
# Mutter drops the first key of a new virtual keyboard; a lone Shift is that
# key, and nothing takes it for input.
press(session, "Shift_L", True)
press(session, "Shift_L", False)
print("ready", flush=True)

for line in sys.stdin:
    words = line.split()
    if len(words) != 2 or words[0] not in ("key", "down", "up"):
        print("bad command: " + line.strip(), flush=True)
        continue
    command, keys = words
    try:
        names = keys.split("+")
        if command in ("key", "down"):
            for name in names:
                press(session, name, True)
        if command in ("key", "up"):
            for name in reversed(names):
                press(session, name, False)
        print("done " + line.strip(), flush=True)
    except (ValueError, GLib.Error) as error:
        print("failed " + line.strip() + ": " + str(error), flush=True)
