# SPDX-License-Identifier: GPL-2.0-or-later
"""Stacking order of windows on an X server, for end-to-end tests.

`python3 -m stacking WINDOW...` prints, for each window, the place of its
top-level window (the window manager's frame around it, or the window
itself on a bare server) among the root's children, counted from the
bottom: a window above another has the higher number.
"""
import ctypes
import sys

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XFree.argtypes = [ctypes.c_void_p]


def query_tree(display, window):
    """(parent, children bottom to top) of a window."""
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                        ctypes.byref(count)):
        raise SystemExit("no window %#x" % window)
    listed = [children[i] for i in range(count.value)]
    if children:
        x.XFree(children)
    return parent.value, listed


def positions(windows):
    display = x.XOpenDisplay(None)
    if not display:
        raise SystemExit("no display")
    root = x.XDefaultRootWindow(display)
    stack = query_tree(display, root)[1]
    found = []
    for window in windows:
        while True:
            parent = query_tree(display, window)[0]
            if parent in (root, 0):
                break
            window = parent
        found.append(stack.index(window))
    return found


if __name__ == "__main__":
    print(" ".join(str(p) for p in positions([int(w, 0) for w in sys.argv[1:]])))
