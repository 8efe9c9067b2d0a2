# SPDX-License-Identifier: GPL-2.0-or-later
"""Prints the items of the next menu of an application whose item takes the
focus, as a screen reader hears them: one line per item, "role<TAB>name".
A pop-up menu is no child of the application's tree (Qt leaves pop-ups out
of it), so it is found through the focus event of its item. Prints
"listening" once the listener is registered and ends after the first such
menu, or after TIMEOUT seconds. Needs python3-gi and gir1.2-atspi-2.0.

Usage: atspi_menu.py APPLICATION_NAME TIMEOUT
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def main():
    application, timeout = sys.argv[1], float(sys.argv[2])
    found = []

    def on_focus(event):
        source = event.source
        try:
            if not event.detail1 or source.get_role() != Atspi.Role.MENU_ITEM:
                return
            if source.get_application().get_name() != application:
                return
            menu = source.get_parent()
            for i in range(menu.get_child_count()):
                item = menu.get_child_at_index(i)
                print(f"{item.get_role_name()}\t{item.get_name()}", flush=True)
            found.append(True)
            Atspi.event_quit()
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    GLib.timeout_add(int(timeout * 1000), lambda: Atspi.event_quit() or False)
    print("listening", flush=True)
    Atspi.event_main()
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
