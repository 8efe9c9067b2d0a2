# SPDX-License-Identifier: GPL-2.0-or-later
"""Prints what a screen reader sees of an application through AT-SPI: one
line per accessible object of its tree, "role<TAB>name<TAB>states", with
the object's text after a fourth tab when it offers the text interface and
is not editable (the page of readings, static texts). States listed:
checked, focused, focusable. Needs python3-gi and gir1.2-atspi-2.0 (the
system's python3).

Usage: atspi_dump.py APPLICATION_NAME [WINDOW_NAME]
  WINDOW_NAME: only that top-level window's tree.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

STATES = [("checked", Atspi.StateType.CHECKED), ("focused", Atspi.StateType.FOCUSED),
          ("focusable", Atspi.StateType.FOCUSABLE)]


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def describe(node):
    states = node.get_state_set()
    shown = ",".join(name for name, state in STATES if states.contains(state))
    line = f"{node.get_role_name()}\t{node.get_name()}\t{shown}"
    if "Text" in node.get_interfaces() and not states.contains(Atspi.StateType.EDITABLE):
        words = Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
        line += "\t" + words.replace("\n", " | ")
    return line


def main():
    application, window = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name() != application:
            continue
        for j in range(app.get_child_count()):
            top = app.get_child_at_index(j)
            if window is None or top.get_name() == window:
                for node in walk(top):
                    print(describe(node))
        return 0
    print(f"no application {application}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
