"""The game's windows as the window system shows them: titles, client
rectangles in screen pixels and stacking order, read from the X server's
window tree (and xprop) under an X11 window manager, from weston's scene
graph under weston, from a script's report under kwin, and from the
screen's pixels alone under mutter."""

import json
import os
import re
import subprocess


class Window:
    def __init__(self, wid, title, x, y, w, h, frame=None, decoration="window manager",
                 offers=None):
        self.id, self.title = wid, title
        # The client area: where the window's own content starts.
        self.x, self.y, self.w, self.h = x, y, w, h
        # (left, top, right, bottom) of the whole window with its title bar,
        # where the display server tells it.
        self.frame = frame
        # Who draws the title bar: the window manager, the toolkit, the game
        # itself ("own"), or nobody (None).
        self.decoration = decoration
        # The buttons the compositor offers in a title bar of its own.
        self.offers = offers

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
                edge = own_bar_edge(self.x, x1, y1, y2)
                if edge is not None:
                    kind = "own"
                    y1 = edge + 1
            result.append(Window(None, title, x1, y1, x2 - x1, y2 - y1, frame, kind))
        return result


# The title bar the game draws itself on Wayland (platform/wayland/TitleBar).
BAR = (239, 239, 239)
BAR_EDGE = (160, 160, 160)
BAR_HEIGHT = 26


def own_bar_edge(x, left, top, bottom):
    """The row of a game-drawn title bar's bottom edge, if there is one."""
    column = x.grab(left + 2, top, 1, min(48, bottom - top))
    if column is None or column.pixel(left + 2, top + 1) != BAR:
        return None
    for y in range(top + 10, top + column.height):
        if column.pixel(left + 2, y) == BAR_EDGE:
            return y
    return None


class KWinScreen:
    """Windows of a Wayland kwin, from the lines its window script
    (kwin_windows.qml) writes into kwin's log whenever one changes."""

    LINE = "TAMBRELUNE-WINDOWS "

    def __init__(self, log, x):
        self.log = log
        self.x = x
        self.read = 0
        self.rest = b""
        self.latest = []

    def _update(self):
        with open(self.log, "rb") as f:
            f.seek(self.read)
            chunk = f.read()
        self.read += len(chunk)
        lines = (self.rest + chunk).split(b"\n")
        self.rest = lines.pop()
        for line in lines:
            text = line.decode(errors="replace")
            if self.LINE in text:
                self.latest = json.loads(text.split(self.LINE, 1)[1])

    def ready_for_keys(self, window):
        self._update()
        return any(w["id"] == window.id and w["active"] for w in self.latest)

    def windows(self):
        """Shown windows, topmost first. Where kwin draws a window's title
        bar, its buffer is the client area; where the game draws its own, the
        client area starts below the bar's edge."""
        self._update()
        result = []
        for w in sorted(self.latest, key=lambda w: -w["stack"]):
            if w["minimized"]:
                continue
            # kwin tells windows of one caption apart by a suffix: " <2>".
            title = re.sub(r" <\d+>$", "", w["caption"])
            fx, fy, fw, fh = w["frame"]
            bx, by, bw, bh = w["buffer"]
            frame = (fx, fy, fx + fw, fy + fh)
            offers = {name for name, key in (("minimise", "minimizable"),
                                             ("maximise", "maximizable"),
                                             ("close", "closeable")) if w[key]}
            if (bx, by, bw, bh) != (fx, fy, fw, fh):
                result.append(Window(w["id"], title, bx, by, bw, bh, frame, "compositor", offers))
                continue
            edge = own_bar_edge(self.x, fx, fy, fy + fh)
            if edge is not None:
                result.append(Window(w["id"], title, fx, edge + 1, fw, fy + fh - edge - 1, frame,
                                     "own", offers))
            else:
                result.append(Window(w["id"], title, fx, fy, fw, fh, frame, None, offers))
        return result


class PixelScreen:
    """Windows of a compositor that tells nothing of them (mutter), found in
    the screen's pixels: the title bars the game draws on its dialogs and
    boxes, and the main window's yellow client area under the toolkit's
    title bar. Windows do not overlap there (mutter puts each box beside the
    main window); the window with the keyboard, whose caption is drawn in
    black, comes first. mutter puts every box of one size at the same
    place, so a window is told from the next one of its place and size by
    continuity: it keeps its number as long as each look sees it."""

    YELLOW = bytes((0, 255, 255, 0))
    EDGE_RUN = bytes((160, 160, 160, 0)) * 60
    # Qt's bradient decoration around the main window: (left, top, right, bottom).
    TOOLKIT_MARGINS = (3, 30, 3, 3)

    def __init__(self, x, width, height, main_size, dialogs, titles):
        self.x = x
        self.width, self.height = width, height
        self.main_size = main_size
        self.dialogs = dialogs  # {client width: title} of the dialogs
        # The boxes' two titles, told apart by the caption's width: (the
        # limit in bold, the limit in the inactive caption's regular weight,
        # the narrower title, the wider one).
        self.titles = titles
        self.seen = {}  # (title, frame) of each window of the last look: its number
        self.numbered = 0

    def ready_for_keys(self, window):
        return window.active

    def windows(self):
        image = self.x.grab(0, 0, self.width, self.height)
        if image is None:
            return []
        data, stride = image.data, self.width * 4
        found = self._own_bars(image, data, stride)
        main = self._main(image, data, stride)
        if main is not None:
            found.append(main)
        seen = {}
        for window in found:
            key = (window.title, window.frame)
            if key not in self.seen:
                self.numbered += 1
            window.id = seen[key] = self.seen.get(key, self.numbered)
        self.seen = seen
        return sorted(found, key=lambda w: not w.active)

    def _caption(self, image, left, top, right, bottom):
        """(width of the caption's ink, whether it is drawn in black) in a
        title bar's rows top..bottom between left and right: the game and
        the toolkit draw an active window's caption in black, another's in
        grey."""
        inked, darkest = [], 255
        rows = range(max(0, top), min(self.height, bottom))
        for x in range(max(0, left), min(self.width, right)):
            column = min(max(image.pixel(x, y)) for y in rows)
            darkest = min(darkest, column)
            if column < 140:
                inked.append(x)
        return (inked[-1] - inked[0] + 1 if inked else 0), darkest < 60

    def _own_bars(self, image, data, stride):
        result = []
        at = 0
        while True:
            at = data.find(self.EDGE_RUN, at)
            if at < 0:
                return result
            if at % 4:
                at += 1
                continue
            y, x1 = at // stride, (at % stride) // 4
            x2 = x1
            while x2 < self.width and image.pixel(x2, y) == BAR_EDGE:
                x2 += 1
            at = y * stride + x2 * 4
            top = y - (BAR_HEIGHT - 1)
            if top < 0 or image.pixel(x1 + 2, top + 1) != BAR:
                continue
            background = image.pixel(x1 + 1, y + 2)
            bottom = y + 1
            while bottom < self.height and image.pixel(x1 + 1, bottom) == background:
                bottom += 1
            w, h = x2 - x1, bottom - y - 1
            ink, active = self._caption(image, x1 + BAR_HEIGHT, top + 2, x2 - BAR_HEIGHT, y - 2)
            if w in self.dialogs:
                title = self.dialogs[w]
            else:
                bold, regular, narrow, wide = self.titles
                title = wide if ink > (bold if active else regular) else narrow
            window = Window(None, title, x1, y + 1, w, h, (x1, top, x2, bottom), "own")
            window.active, window.ink = active, ink
            result.append(window)

    def _main(self, image, data, stride):
        w, h = self.main_size
        run = self.YELLOW * w
        at = 0
        while True:
            at = data.find(run, at)
            if at < 0:
                return None
            if at % 4:
                at += 1
                continue
            y, x = at // stride, (at % stride) // 4
            if x > 0 and image.pixel(x - 1, y) == (255, 255, 0) or \
                    x + w < self.width and image.pixel(x + w, y) == (255, 255, 0):
                at = (y + 1) * stride
                continue
            top = y
            while top > 0 and image.pixel(x, top - 1) == (255, 255, 0):
                top -= 1
            left, bar, right, below = self.TOOLKIT_MARGINS
            frame = (x - left, top - bar, x + w + right, top + h + below)
            window = Window(None, "Tambrelune", x, top, w, h, frame, "toolkit")
            window.active = self._caption(image, x + w // 2 - 60, top - bar + 4, x + w // 2 + 60,
                                          top - 4)[1]
            return window
