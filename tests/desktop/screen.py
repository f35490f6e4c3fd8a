"""The game's windows as the window system shows them: titles, client
rectangles in screen pixels and stacking order, read from the X server's
window tree (and xprop) under an X11 window manager, and from weston's scene
graph under weston."""

import os
import re
import subprocess


class Window:
    def __init__(self, wid, title, x, y, w, h, frame=None, decoration="window manager"):
        self.id, self.title = wid, title
        # The client area: where the window's own content starts.
        self.x, self.y, self.w, self.h = x, y, w, h
        # (left, top, right, bottom) of the whole window with its title bar,
        # where the display server tells it.
        self.frame = frame
        # Who draws the title bar: the window manager, the toolkit, the game
        # itself ("own"), or nobody (None).
        self.decoration = decoration

    @property
    def size(self):
        return self.w, self.h

    def __repr__(self):
        return f"<{self.title!r} {self.w}x{self.h}+{self.x}+{self.y}>"


def run(args, env=None):
    return subprocess.run(args, capture_output=True, text=True, env=env).stdout


class X11Screen:
    """Windows of an X server and what its window manager made of them."""

    def __init__(self, x):
        self.x = x
        self.display = x.name

    def prop(self, wid, name):
        return run(["xprop", "-display", self.display, "-id", str(wid), name])

    def windows(self):
        """Visible managed windows, topmost first."""
        return [Window(*w) for w in self.x.client_windows()]

    def ready_for_keys(self, window):
        """The window has the keyboard focus: keys typed now reach it."""
        return self.x.has_focus(window.id)

    def motif_hints(self, wid):
        """(flags, functions, decorations) of _MOTIF_WM_HINTS, or None."""
        out = self.prop(wid, "_MOTIF_WM_HINTS")
        values = re.findall(r"0x[0-9a-f]+|\b\d+\b", out.split("=", 1)[1]) if "=" in out else []
        if len(values) < 3:
            return None
        return tuple(int(v, 0) for v in values[:3])

    def allowed_actions(self, wid):
        out = self.prop(wid, "_NET_WM_ALLOWED_ACTIONS")
        return set(re.findall(r"_NET_WM_ACTION_(\w+)", out))

    def wm_state(self, wid):
        out = self.prop(wid, "WM_STATE")
        m = re.search(r"window state: (\w+)", out)
        return m.group(1) if m else None

    def minimise(self, wid):
        run(["xdotool", "windowminimize", str(wid)], env=self._env())

    def activate(self, wid):
        run(["xdotool", "windowactivate", str(wid)], env=self._env())

    def _env(self):
        return dict(os.environ, DISPLAY=self.display)


class WestonScreen:
    """Windows of weston, read from its scene graph (weston --debug)."""

    VIEW = re.compile(
        r"View \d+ \(role (?P<role>[^,]+), .*?(?:top-level window '(?P<title>.*?)' of .*?|"
        r"window '(?P<xtitle>.*?)'.*?)?, 0x[0-9a-f]+\):\n"
        r"\s+position: \((?P<x1>-?\d+), (?P<y1>-?\d+)\) -> \((?P<x2>-?\d+), (?P<y2>-?\d+)\)\n"
        r"(?:\s+\[opaque: \((?P<ox1>-?\d+), (?P<oy1>-?\d+)\) -> \((?P<ox2>-?\d+), (?P<oy2>-?\d+)\)\])?")

    BAR = (239, 239, 239)  # the colour of a title bar drawn inside the window
    BAR_EDGE = (160, 160, 160)

    def __init__(self, env, x):
        self.env = env
        self.x = x

    def scene(self):
        return run(["weston-debug", "scene-graph"], env=self.env)

    def ready_for_keys(self, window):
        # weston gives a new window the keyboard as it maps it.
        return True

    def windows(self):
        """Mapped toplevel windows, topmost first. Where Qt decorates a
        window, its opaque part is the client area; a frameless window that
        draws its own title bar has its client area below the bar's edge."""
        result = []
        for m in self.VIEW.finditer(self.scene()):
            if m.group("role") not in ("xdg_toplevel", "xwayland"):
                continue
            title = m.group("title") or m.group("xtitle") or ""
            frame = tuple(int(m.group(k)) for k in ("x1", "y1", "x2", "y2"))
            x1, y1, x2, y2 = frame
            kind = None
            if m.group("ox1") is not None:
                opaque = tuple(int(m.group(k)) for k in ("ox1", "oy1", "ox2", "oy2"))
                if opaque != frame:
                    kind = "toolkit"
                    x1, y1, x2, y2 = opaque
            if kind is None:
                edge = self._own_bar_edge(x1, y1, y2)
                if edge is not None:
                    kind = "own"
                    y1 = edge + 1
            result.append(Window(None, title, x1, y1, x2 - x1, y2 - y1, frame, kind))
        return result

    def _own_bar_edge(self, left, top, bottom):
        """The row of a game-drawn title bar's bottom edge, if there is one."""
        column = self.x.grab(left + 2, top, 1, min(48, bottom - top))
        if column is None or column.pixel(left + 2, top + 1) != self.BAR:
            return None
        for y in range(top + 10, top + column.height):
            if column.pixel(left + 2, y) == self.BAR_EDGE:
                return y
        return None
