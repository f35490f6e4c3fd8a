"""The X server as the player's hands and eyes: keys and the pointer through
XTest, pixels through XGetImage, all with ctypes so that the suite needs
nothing beyond Python's standard library and the X libraries."""

import ctypes
import ctypes.util
import time

_xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

ZPixmap = 2
AllPlanes = ctypes.c_ulong(0xFFFFFFFF)
Mod2Mask = 1 << 4  # Num Lock on every Debian keymap
RevertToParent = 2
CurrentTime = 0


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_char)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


_ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


@_ErrorHandler
def _ignore_errors(_display, _event):
    # A window that vanished between two requests is not the suite's fault;
    # Xlib's default handler would end the whole process.
    return 0


_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XDefaultRootWindow.restype = ctypes.c_ulong
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XGetImage.restype = ctypes.POINTER(XImage)
_xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_xlib.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
_xlib.XStringToKeysym.restype = ctypes.c_ulong
_xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
_xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
_xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xlib.XFlush.argtypes = [ctypes.c_void_p]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xlib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
_xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
_xlib.XSetErrorHandler.argtypes = [_ErrorHandler]
_xlib.XSetErrorHandler.restype = ctypes.c_void_p
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
_xlib.XSetErrorHandler(_ignore_errors)


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
        ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


IsViewable = 2

_xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
_xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                       ctypes.POINTER(XWindowAttributes)]
_xlib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_int, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_ulong)]
_xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                             ctypes.POINTER(ctypes.c_char_p)]
_xlib.XInternAtom.restype = ctypes.c_ulong
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                     ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_void_p)]
_xlib.XFree.argtypes = [ctypes.c_void_p]
_xlib.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_int)]


class Image:
    """A rectangle of the screen, 4 bytes a pixel (blue, green, red, unused)."""

    def __init__(self, left, top, width, height, data):
        self.left, self.top, self.width, self.height = left, top, width, height
        self.data = data

    def pixel(self, x, y):
        """(r, g, b) at screen coordinates."""
        i = ((y - self.top) * self.width + (x - self.left)) * 4
        b, g, r = self.data[i], self.data[i + 1], self.data[i + 2]
        return r, g, b

    def row(self, y):
        i = (y - self.top) * self.width * 4
        return self.data[i:i + self.width * 4]

    def count(self, rgb):
        """How many pixels have exactly this colour."""
        return self.data.count(pattern(rgb))

    def save_png(self, path):
        import struct
        import zlib
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            row = self.data[y * self.width * 4:(y + 1) * self.width * 4]
            rgb = bytearray(self.width * 3)
            rgb[0::3] = row[2::4]
            rgb[1::3] = row[1::4]
            rgb[2::3] = row[0::4]
            raw += rgb

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            f.write(chunk(b"IEND", b""))


def pattern(rgb):
    r, g, b = rgb
    return bytes((b, g, r, 0))


class Display:
    """One connection to an X server."""

    def __init__(self, name):
        self.name = name
        self._dpy = _xlib.XOpenDisplay(name.encode())
        if not self._dpy:
            raise RuntimeError(f"cannot open X display {name}")
        self.root = _xlib.XDefaultRootWindow(self._dpy)

    def close(self):
        if self._dpy:
            _xlib.XCloseDisplay(self._dpy)
            self._dpy = None

    def grab(self, left, top, width, height):
        """The screen's pixels in a rectangle, or None if it is off screen."""
        data = self.grab_window(self.root, left, top, width, height)
        return Image(left, top, width, height, data) if data is not None else None

    def grab_window(self, window, left, top, width, height):
        """Pixels of one window (or the root), in its own coordinates, as
        32-bit rows, or None."""
        image = _xlib.XGetImage(self._dpy, window, left, top, width, height, AllPlanes, ZPixmap)
        if not image:
            return None
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise RuntimeError("the suite expects a 24-bit screen stored in 32-bit pixels")
            data = bytearray(ctypes.string_at(im.data, im.bytes_per_line * im.height))
            # The unused byte is not always zero; make colour matching exact.
            data[3::4] = bytes(len(data) // 4)
            if im.bytes_per_line != width * 4:
                data = b"".join(data[y * im.bytes_per_line:y * im.bytes_per_line + width * 4]
                                for y in range(height))
            return bytes(data)
        finally:
            _xlib.XDestroyImage(image)

    def keycode(self, keysym_name):
        code = _xlib.XKeysymToKeycode(self._dpy, _xlib.XStringToKeysym(keysym_name.encode()))
        if not code:
            raise RuntimeError(f"no key for {keysym_name}")
        return code

    def key_down(self, name):
        _xtst.XTestFakeKeyEvent(self._dpy, self.keycode(name), 1, CurrentTime)
        _xlib.XFlush(self._dpy)

    def key_up(self, name):
        _xtst.XTestFakeKeyEvent(self._dpy, self.keycode(name), 0, CurrentTime)
        _xlib.XFlush(self._dpy)

    def tap(self, name, hold=0.1):
        """Presses and releases a key the way a finger does."""
        self.key_down(name)
        time.sleep(hold)
        self.key_up(name)
        time.sleep(0.02)

    def modifier_state(self):
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        rx, ry, wx, wy = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        mask = ctypes.c_uint()
        _xlib.XQueryPointer(self._dpy, self.root, ctypes.byref(root), ctypes.byref(child),
                            ctypes.byref(rx), ctypes.byref(ry), ctypes.byref(wx),
                            ctypes.byref(wy), ctypes.byref(mask))
        return mask.value

    def num_lock(self):
        return bool(self.modifier_state() & Mod2Mask)

    def set_num_lock(self, on):
        if self.num_lock() != on:
            self.tap("Num_Lock")
        deadline = time.monotonic() + 2
        while self.num_lock() != on:
            if time.monotonic() > deadline:
                raise RuntimeError("Num Lock does not change")
            time.sleep(0.01)

    def move_pointer(self, x, y):
        _xtst.XTestFakeMotionEvent(self._dpy, -1, x, y, CurrentTime)
        _xlib.XFlush(self._dpy)

    def click(self, x, y):
        self.move_pointer(x, y)
        time.sleep(0.05)
        _xtst.XTestFakeButtonEvent(self._dpy, 1, 1, CurrentTime)
        _xlib.XFlush(self._dpy)
        time.sleep(0.05)
        _xtst.XTestFakeButtonEvent(self._dpy, 1, 0, CurrentTime)
        _xlib.XFlush(self._dpy)

    def focus(self, window):
        _xlib.XSetInputFocus(self._dpy, window, RevertToParent, CurrentTime)
        _xlib.XSync(self._dpy, 0)

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not _xlib.XQueryTree(self._dpy, window, ctypes.byref(root), ctypes.byref(parent),
                                ctypes.byref(children), ctypes.byref(count)):
            return []
        result = [children[i] for i in range(count.value)]
        if children:
            _xlib.XFree(children)
        return result

    def _has_property(self, window, atom):
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        n, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        _xlib.XGetWindowProperty(self._dpy, window, atom, 0, 0, 0, 0, ctypes.byref(kind),
                                 ctypes.byref(fmt), ctypes.byref(n), ctypes.byref(after),
                                 ctypes.byref(data))
        if data:
            _xlib.XFree(data)
        return kind.value != 0

    def _client(self, window, wm_state, depth=0):
        """The application window inside a window manager's frame."""
        if self._has_property(window, wm_state):
            return window
        if depth > 3:
            return None
        for child in self._children(window):
            found = self._client(child, wm_state, depth + 1)
            if found:
                return found
        return None

    def client_windows(self):
        """Mapped application windows, topmost first, as
        (id, name, x, y, width, height) of their client area on screen."""
        wm_state = _xlib.XInternAtom(self._dpy, b"WM_STATE", 0)
        result = []
        for top in reversed(self._children(self.root)):
            attrs = XWindowAttributes()
            if not _xlib.XGetWindowAttributes(self._dpy, top, ctypes.byref(attrs)):
                continue
            if attrs.map_state != IsViewable:
                continue
            client = self._client(top, wm_state)
            if not client:
                continue
            if not _xlib.XGetWindowAttributes(self._dpy, client, ctypes.byref(attrs)):
                continue
            if attrs.map_state != IsViewable:
                continue
            x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
            _xlib.XTranslateCoordinates(self._dpy, client, self.root, 0, 0, ctypes.byref(x),
                                        ctypes.byref(y), ctypes.byref(child))
            result.append((client, self._title(client), x.value, y.value, attrs.width,
                           attrs.height))
        return result

    def _title(self, window):
        """The window's caption: _NET_WM_NAME in UTF-8, where WM_NAME cannot
        hold a caption beyond Latin-1 (a set's title with an en dash before
        it), or else WM_NAME."""
        net_wm_name = _xlib.XInternAtom(self._dpy, b"_NET_WM_NAME", 0)
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        n, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        _xlib.XGetWindowProperty(self._dpy, window, net_wm_name, 0, 1024, 0, 0,
                                 ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(n),
                                 ctypes.byref(after), ctypes.byref(data))
        if data:
            utf8 = ctypes.string_at(data, n.value) if fmt.value == 8 else b""
            _xlib.XFree(data)
            if utf8:
                return utf8.decode("utf-8", "replace")
        name = ctypes.c_char_p()
        title = ""
        if _xlib.XFetchName(self._dpy, window, ctypes.byref(name)) and name.value:
            title = name.value.decode("utf-8", "replace")
            _xlib.XFree(name)
        return title

    def has_focus(self, window):
        """Whether the keyboard focus is on the window or inside it."""
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        _xlib.XGetInputFocus(self._dpy, ctypes.byref(focus), ctypes.byref(revert))
        todo = [window]
        for _ in range(64):
            if not todo:
                break
            w = todo.pop()
            if w == focus.value:
                return True
            todo.extend(self._children(w))
        return False


class RootlessDisplay(Display):
    """An Xwayland server that has no root window picture of its own: the
    compositor shows each window's pixels, so a picture of the screen is
    put together from the windows, bottom to top, on black."""

    # The windows' places are read again after this many seconds: reading
    # them takes a round trip a window, and the board is read a hundred times
    # a second while the arrow swings, when a busy machine would read it too
    # seldom to see the swing.
    STACK_SECONDS = 0.05
    _stack = (float("-inf"), [])

    def grab(self, left, top, width, height):
        read, stack = self._stack
        if time.monotonic() - read > self.STACK_SECONDS:
            stack = list(reversed(self.client_windows()))
            self._stack = (time.monotonic(), stack)
        data = bytearray(width * height * 4)
        for wid, _title, x, y, w, h in stack:
            x1, y1 = max(left, x), max(top, y)
            x2, y2 = min(left + width, x + w), min(top + height, y + h)
            if x1 >= x2 or y1 >= y2:
                continue
            part = self.grab_window(wid, x1 - x, y1 - y, x2 - x1, y2 - y1)
            if part is None:
                continue
            span = (x2 - x1) * 4
            for row in range(y2 - y1):
                at = ((y1 - top + row) * width + (x1 - left)) * 4
                data[at:at + span] = part[row * span:(row + 1) * span]
        return Image(left, top, width, height, bytes(data))
