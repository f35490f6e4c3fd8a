"""The game's windows as the window system shows them: titles, client
rectangles in screen pixels and stacking order, read with the X tools on an
X11 window manager and with weston's scene graph under weston."""

import re
import subprocess


class Window:
    def __init__(self, wid, title, x, y, w, h, frame=None):
        self.id, self.title = wid, title
        self.x, self.y, self.w, self.h = x, y, w, h
        # (left, top, right, bottom) of the whole window with its title bar,
        # where the display server tells it.
        self.frame = frame

    @property
    def size(self):
        return self.w, self.h

    def __repr__(self):
        return f"<{self.title!r} {self.w}x{self.h}+{self.x}+{self.y}>"


def run(args, env=None):
    return subprocess.run(args, capture_output=True, text=True, env=env).stdout


class X11Screen:
    """Windows of an X server managed by a window manager (EWMH)."""

    def __init__(self, x):
        self.x = x
        self.display = x.name

    def prop(self, wid, name):
        return run(["xprop", "-display", self.display, "-id", str(wid), name])

    def windows(self):
        """Visible managed windows, topmost first."""
        return [Window(*w) for w in self.x.client_windows()]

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

    def active_window(self):
        out = run(["xprop", "-display", self.display, "-root", "_NET_ACTIVE_WINDOW"])
        m = re.search(r"0x[0-9a-f]+", out)
        return int(m.group(0), 16) if m else None

    def minimise(self, wid):
        run(["xdotool", "windowminimize", str(wid)], env=self._env())

    def activate(self, wid):
        run(["xdotool", "windowactivate", str(wid)], env=self._env())

    def _env(self):
        import os
        return dict(os.environ, DISPLAY=self.display)


class WestonScreen:
    """Windows of weston, read from its scene graph (weston --debug)."""

    VIEW = re.compile(
        r"View \d+ \(role (?P<role>[^,]+), .*?(?:top-level window '(?P<title>.*?)' of .*?|"
        r"window '(?P<xtitle>.*?)'.*?)?, 0x[0-9a-f]+\):\n"
        r"\s+position: \((?P<x1>-?\d+), (?P<y1>-?\d+)\) -> \((?P<x2>-?\d+), (?P<y2>-?\d+)\)\n"
        r"(?:\s+\[opaque: \((?P<ox1>-?\d+), (?P<oy1>-?\d+)\) -> \((?P<ox2>-?\d+), (?P<oy2>-?\d+)\)\])?")

    def __init__(self, env, decoration=(3, 30, 3, 3)):
        self.env = env
        self.margins = decoration

    def scene(self):
        return run(["weston-debug", "scene-graph"], env=self.env)

    def windows(self):
        """Mapped toplevel windows, topmost first. The client rectangle is
        the window less Qt's title bar and border."""
        result = []
        for m in self.VIEW.finditer(self.scene()):
            if m.group("role") not in ("xdg_toplevel", "xwayland"):
                continue
            title = m.group("title") or m.group("xtitle") or ""
            x1, y1, x2, y2 = (int(m.group(k)) for k in ("x1", "y1", "x2", "y2"))
            left, top, right, bottom = self.margins
            if m.group("role") == "xwayland":
                left = top = right = bottom = 0
            result.append(Window(None, title, x1 + left, y1 + top, x2 - x1 - left - right,
                                 y2 - y1 - top - bottom, frame=(x1, y1, x2, y2)))
        return result
