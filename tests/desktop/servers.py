"""Display servers started for one session and stopped with it: Xvfb on a
free display number, a window manager (openbox or xfwm4), weston, or KDE's
or GNOME's compositor nested on top of it; or KDE's or GNOME's compositor
alone, headless, with its Xwayland; and the game itself. Every process is started in its own process
group and ended by its id; should the session itself be killed (a test
time-out), the kernel ends them too."""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import xdisplay


def wait_until(condition, timeout, what, interval=0.02):
    """Polls until condition() is true; returns its value or raises."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"gave up after {timeout} s waiting for {what}")
        time.sleep(interval)


_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def _ends_with_session(sig):
    """Makes a child receive sig when the session's process dies."""
    def arrange():  # runs in the child, before it starts its program
        _libc.prctl(PR_SET_PDEATHSIG, sig)
    return arrange


class Processes:
    """The processes of one session, stopped in reverse order of start."""

    def __init__(self, logs):
        self.logs = logs
        self.started = []

    def start(self, name, args, env, orphan_signal=signal.SIGTERM, **kwargs):
        log = open(os.path.join(self.logs, name + ".log"), "wb")
        proc = subprocess.Popen(args, env=env, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, start_new_session=True,
                                preexec_fn=_ends_with_session(orphan_signal), **kwargs)
        log.close()
        self.started.append((name, proc))
        return proc

    def describe(self):
        """Where each process stands, for a report: a window that never shows
        may come from a window manager that ended or a game stuck in a call."""
        parts = []
        for name, proc in self.started:
            if proc.poll() is not None:
                parts.append(f"{name} ended with status {proc.returncode}")
                continue
            try:
                with open(f"/proc/{proc.pid}/stat") as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
                with open(f"/proc/{proc.pid}/wchan") as f:
                    wchan = f.read().strip() or "-"
            except OSError:
                state, wchan = "?", "?"
            parts.append(f"{name} running ({state}, waiting in {wchan})")
        return ", ".join(parts)

    def stop_all(self):
        for name, proc in reversed(self.started):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()
        self.started.clear()


# The desktops' own compositors, run headless on a virtual screen of their
# own, with the game as an X client of the Xwayland they start.
COMPOSITORS = {"kwin-xwayland": "kwin", "mutter-xwayland": "mutter"}
# The same compositors nested in a window of Xvfb, with the game as their
# Wayland client: keys typed on Xvfb reach them through their window, and
# what they show is in Xvfb's pixels, as with weston.
NESTED = {"kwin-wayland": "kwin", "mutter-wayland": "mutter"}
# The KWin script that reports where each window is.
KWIN_WINDOWS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "kwin_windows.qml")


def _kwin_copy(runtime):
    """Debian's kwin_wayland carries a file capability that a sandbox may
    refuse to grant at exec: a plain copy of it runs anywhere. The copy keeps
    the name, which kwin checks before it loads its own platform plugin."""
    binary = os.path.join(runtime, "kwin_wayland")
    shutil.copy(shutil.which("kwin_wayland"), binary)
    return binary


def _children_named(pid, name):
    """The command lines of the processes named `name` whose parent is pid."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                args = f.read().decode(errors="replace").split("\0")
        except OSError:
            continue
        comm, rest = stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2:]
        if comm == name and int(rest.split()[1]) == pid:
            found.append(args)
    return found


class Session:
    """Xvfb plus what runs on it; `env` is the environment the game gets."""

    def __init__(self, kind, out, width=1280, height=1024):
        self.kind = kind
        self.out = out
        os.makedirs(out, exist_ok=True)
        for name in os.listdir(out):  # what an earlier run left
            if name.endswith((".png", ".log")):
                os.remove(os.path.join(out, name))
        self.procs = Processes(out)
        # The servers' sockets live here: in the session's folder when its
        # path leaves room for a socket name (108 bytes at most), so that
        # even a killed session leaves nothing behind in /tmp.
        self.runtime = os.path.join(os.path.abspath(out), "run")
        if len(self.runtime) > 80:
            self.runtime = tempfile.mkdtemp(prefix="tambrelune-desktop-")
        else:
            subprocess.run(["rm", "-rf", self.runtime], check=False)
            os.mkdir(self.runtime)
        os.chmod(self.runtime, 0o700)
        self.width, self.height = width, height
        self.base_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.runtime,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.runtime, "config"),
            "LANG": "C.UTF-8",
        }
        self.display = None
        self.x = None
        self.env = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        for display in (getattr(self, "xw", None), self.x):
            if display:
                display.close()
        self.x = self.xw = None
        self.procs.stop_all()
        subprocess.run(["rm", "-rf", self.runtime], check=False)

    def _start(self):
        if self.kind in COMPOSITORS:
            self._start_compositor(COMPOSITORS[self.kind])
            return
        self._start_xvfb()
        env = dict(self.base_env, DISPLAY=self.display)
        if self.kind in ("openbox", "xfwm4"):
            if self.kind == "openbox":
                self.procs.start("openbox", ["openbox", "--sm-disable"], env)
            else:
                self._start_dbus(env)
                self.procs.start("xfwm4", ["xfwm4", "--compositor=off", "--sm-client-disable"],
                                 env)
            wait_until(self._window_manager_running, 20, f"{self.kind} to manage the screen")
            self.env = dict(env, QT_QPA_PLATFORM="xcb")
        elif self.kind in ("weston", "xwayland"):
            self._start_weston(env, xwayland=self.kind == "xwayland")
        elif self.kind in NESTED:
            self._start_nested(NESTED[self.kind], env)
        else:
            raise ValueError(self.kind)

    def _start_compositor(self, compositor):
        env = dict(self.base_env)
        self._start_dbus(env)
        socket = "wayland-tambrelune"
        if compositor == "kwin":
            binary = _kwin_copy(self.runtime)
            # QPainter compositing: without a GPU, GL would be software GL.
            cenv = dict(env, KWIN_COMPOSE="Q")
            args = [binary, "--virtual", "--width", str(self.width), "--height", str(self.height),
                    "--socket", socket, "--xwayland", "--no-lockscreen", "--no-global-shortcuts"]
        else:
            cenv = env
            args = ["mutter", "--headless", "--wayland", "--virtual-monitor",
                    f"{self.width}x{self.height}", "--wayland-display", socket]
        proc = self.procs.start(compositor, args, cenv)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime, socket)), 20,
                   f"{compositor}'s socket")
        # Each picks a free display number for its Xwayland, and mutter an
        # authority file: both are read off Xwayland's command line.
        args = wait_until(lambda: _children_named(proc.pid, "Xwayland"), 20, "Xwayland to start")[0]
        self.display = next(a for a in args if a.startswith(":"))
        xenv = {}
        if "-auth" in args:
            xenv["XAUTHORITY"] = args[args.index("-auth") + 1]
        wait_until(lambda: os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}"), 20, "Xwayland")
        os.environ.update(xenv)  # for this process's own connections, through Xlib
        self.x = wait_until(lambda: self._open_rootless(), 20, "Xwayland to answer")
        self.env = dict(env, WAYLAND_DISPLAY=socket, DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                        **xenv)

    def _start_nested(self, compositor, env):
        self._start_dbus(env)
        socket = "wayland-tambrelune"
        width, height = self.output_size = (self.width - 80, self.height - 64)
        if compositor == "kwin":
            # QPainter compositing: without a GPU, GL would be software GL.
            # The window script's lines are warnings, which Debian's Qt logs.
            cenv = dict(env, KWIN_COMPOSE="Q")
            args = [_kwin_copy(self.runtime), "--x11-display", self.display, "--width", str(width),
                    "--height", str(height), "--socket", socket, "--no-lockscreen",
                    "--no-global-shortcuts"]
            title = r"KDE Wayland Compositor"
        else:
            cenv = dict(env, MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{width}x{height}")
            args = ["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display", socket]
            title = r"mutter"
        self.procs.start(compositor, args, cenv)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime, socket)), 20,
                   f"{compositor}'s socket")
        self.output_window = wait_until(lambda: self._output_window(title), 20,
                                        f"{compositor}'s output window")
        self.x.focus(self.output_window)
        self.park_pointer()
        if compositor == "kwin":
            wait_until(lambda: self._kwin_script(env), 20, "kwin to run the window script")
        wenv = dict(env, WAYLAND_DISPLAY=socket)
        wenv.pop("DISPLAY")
        self.wayland_env = wenv
        self.env = dict(wenv, QT_QPA_PLATFORM="wayland")

    def _output_window(self, title):
        out = subprocess.run(["xwininfo", "-display", self.display, "-root", "-children"],
                             capture_output=True, text=True).stdout
        m = re.search(r"(0x[0-9a-f]+) \"" + title, out)
        return int(m.group(1), 16) if m else None

    def _kwin_script(self, env):
        def call(method, *args):
            return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin",
                                   "/Scripting", "org.kde.kwin.Scripting." + method, *args],
                                  env=env, capture_output=True, text=True).returncode == 0
        return call("loadDeclarativeScript", "string:" + KWIN_WINDOWS, "string:tambrelune") \
            and call("start")

    def _open_rootless(self):
        try:
            return xdisplay.RootlessDisplay(self.display)
        except RuntimeError:
            return None

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        self.procs.start("xvfb", ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                  f"{self.width}x{self.height}x24", "-nolisten", "tcp",
                                  "-noreset"],
                         self.base_env, pass_fds=(write_fd,))
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            deadline = time.monotonic() + 20
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.display)

    def _start_dbus(self, env):
        # xfwm4 reads its settings through xfconf on the session bus; without a
        # bus it still runs but logs errors. A private bus keeps the run quiet
        # and the machine's own bus out of the picture.
        read_fd, write_fd = os.pipe()
        self.procs.start("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                  f"--print-address={write_fd}"], env, pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as pipe:
            address = pipe.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _window_manager_running(self):
        out = subprocess.run(["xprop", "-display", self.display, "-root",
                              "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
        return "window id" in out.stdout

    def _start_weston(self, env, xwayland):
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as f:
            # No panel and a plain background: the screen holds only the game.
            f.write("[core]\nidle-time=0\n"
                    + ("modules=xwayland.so\n" if xwayland else "")
                    + "[shell]\npanel-position=none\nbackground-color=0xff204060\nlocking=false\n"
                    "close-animation=none\nstartup-animation=none\nanimation=none\n"
                    + "[keyboard]\nnumlock-on=false\n")
        socket = "wayland-tambrelune"
        own_log = os.path.join(self.out, "weston-own.log")
        if os.path.exists(own_log):
            os.remove(own_log)  # weston appends; an old run's lines would mislead
        # pixman, not GL: without a GPU weston's GL renderer is software GL,
        # which on two cores draws a repaint in some 36 ms and shows the game
        # four ticks late; pixman repaints in about a millisecond.
        args = ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={self.width - 80}",
                f"--height={self.height - 64}", f"--socket={socket}", f"--config={config}",
                "--debug", "--idle-time=0", f"--log={own_log}"]
        # weston spins rather than quits when its X server goes first.
        self.procs.start("weston", args, env, orphan_signal=signal.SIGKILL)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime, socket)), 20,
                   "weston's socket")
        self.weston_window = wait_until(self._weston_window, 20, "weston's output window")
        wenv = dict(env, WAYLAND_DISPLAY=socket)
        self.wayland_env = wenv
        # Keys typed on the X server reach weston only through its window.
        self.x.focus(self.weston_window)
        self.park_pointer()
        if xwayland:
            xdisplay_name = wait_until(self._xwayland_display, 20, "Xwayland to start")
            self.env = dict(wenv, DISPLAY=xdisplay_name, QT_QPA_PLATFORM="xcb")
        else:
            self.env = dict(wenv, QT_QPA_PLATFORM="wayland")
            self.env.pop("DISPLAY")

    def park_pointer(self):
        """Puts the pointer where it covers no window: weston draws it in its
        output, so it goes to the output's far corner.

        weston moves a pointer of its own by the X pointer's relative motion,
        clamped at its output's edges, so the two drift apart whenever a move
        goes past an edge. A move to the top left corner and then to the
        bottom right one clamps weston's pointer against both edges, which
        lines the two up again wherever it was."""
        if self.kind in COMPOSITORS or self.kind in NESTED:
            # Nested, the corner lies outside the compositor's window.
            self.x.move_pointer(self.width - 1, self.height - 1)
        elif self.kind in ("weston", "xwayland"):
            self.x.move_pointer(0, 0)
            time.sleep(0.05)
            self.x.move_pointer(self.width - 81, self.height - 65)
            time.sleep(0.05)
        else:
            self.x.move_pointer(self.width - 1, self.height - 1)

    def click(self, x, y):
        """A click at a place of the screen, the pointer parked before and
        after it: lined up first, so that weston's pointer clicks where the
        X pointer does, and out of the way after, so that it never covers
        the board."""
        self.park_pointer()
        self.x.click(x, y)
        self.park_pointer()

    def _weston_window(self):
        out = subprocess.run(["xwininfo", "-display", self.display, "-root", "-children"],
                             capture_output=True, text=True).stdout
        m = re.search(r"(0x[0-9a-f]+) \"Weston Compositor", out)
        return int(m.group(1), 16) if m else None

    def _xwayland_display(self):
        try:
            with open(os.path.join(self.out, "weston-own.log"), errors="replace") as f:
                found = re.findall(r"xserver listening on display (:\d+)", f.read())
        except FileNotFoundError:
            return None
        return found[-1] if found else None

    def xwayland(self):
        """A connection to the Xwayland server weston started for the game."""
        name = self.env["DISPLAY"]
        wait_until(lambda: os.path.exists(f"/tmp/.X11-unix/X{name[1:]}"), 20, "Xwayland")
        self.xw = xdisplay.Display(name)
        return self.xw

    def start_game(self, binary, extra_env=None, name="game", args=()):
        env = dict(self.env, **(extra_env or {}))
        return self.procs.start(name, [binary, *args], env)
