"""A player at the keyboard in front of one running game: finds its windows,
reads the board, presses keys at the right moment, and keeps the score of
the checks."""

import os
import signal
import subprocess
import time

import board
import screen
from servers import wait_until


class Checks:
    """Records and prints each check; the session goes on after a failure."""

    def __init__(self, server):
        self.server = server
        self.failures = []

    def check(self, name, ok, detail=""):
        status = "PASS" if ok else "FAIL"
        print(f"[{self.server}] {status}: {name}" + (f" ({detail})" if detail else ""), flush=True)
        if not ok:
            self.failures.append(name)
        return ok


class Skip(Exception):
    """The session cannot go on: the game is not where the script expects."""


class Player:
    def __init__(self, session, binary, checks, game_board, extra_env=None, name="game", args=()):
        self.s = session
        self.board = game_board  # the board and the rules, as the game gives them
        self.x = session.x  # the screen the player looks at and types on
        self.checks = checks
        self.shots = 0
        self.lags = []  # aiming steps from the angle seen to each launch
        self.flight_angle = None  # the angle the last launch flew at
        self.pauses = []  # seconds the arrow stood still while its speed was read
        self.name = name  # its output is in the session's NAME.log
        self.proc = session.start_game(binary, extra_env, name, args)
        if session.kind in ("openbox", "xfwm4", "kwin-xwayland", "mutter-xwayland"):
            self.screen = screen.X11Screen(session.x)
        elif session.kind == "xwayland":
            # The game's windows live on Xwayland, whose screen is weston's
            # output: their places there are their places in the picture.
            self.screen = screen.X11Screen(session.xwayland())
        elif session.kind == "kwin-wayland":
            self.screen = screen.KWinScreen(os.path.join(session.out, "kwin.log"), session.x)
        elif session.kind == "mutter-wayland":
            # The boxes' captions, told apart by width: "Vortamise" is 68
            # pixels wide in the active bar's bold, 57 in the inactive one's
            # regular weight; "Confirmation" 86 and 71.
            b = game_board
            self.screen = screen.PixelScreen(session.x, *session.output_size, b.main_size,
                                             {b.welcome_size[0]: b.dialog_caption,
                                              b.speed_size[0]: b.dialog_caption},
                                             (77, 64, b.box, b.confirmation))
        else:
            self.screen = screen.WestonScreen(session.wayland_env, session.x)

    # --- windows ---------------------------------------------------------
    def windows(self):
        return self.screen.windows()

    def wait_top(self, title, size=None, timeout=20, what=None, after=None):
        """Waits until the topmost window has this title (or one of these
        titles) and client size, has the keyboard and stays as it is (the
        window system may place a window first and the game move it, and a
        window is read right only once it has drawn itself). With `after`, a
        window that the server names, the top one must be another."""
        titles = (title,) if isinstance(title, str) else tuple(title)
        previous = [None]

        def ready():
            if self.proc.poll() is not None:
                raise Skip(f"the game ended with status {self.proc.returncode}")
            wins = self.windows()
            top = wins[0] if wins else None
            if top is None or top.title not in titles or (size is not None and top.size != size) \
                    or (after is not None and top.id == after.id) \
                    or not self.screen.ready_for_keys(top):
                previous[0] = None
                return None
            place = (top.id, top.x, top.y, top.size)
            if previous[0] != place:
                previous[0] = place
                time.sleep(0.1)
                return None
            return top
        try:
            return wait_until(ready, timeout, what or f"window {titles}")
        except TimeoutError as e:
            self.shot("timeout")
            raise Skip(f"{e}; windows: {self.windows()}; {self.s.procs.describe()}")

    def main_window(self):
        for w in self.windows():
            if w.title == self.board.caption and w.size == self.board.main_size:
                return w
        raise Skip(f"no main window among {self.windows()}")

    def box_up(self):
        wins = self.windows()
        return wins[0] if wins and wins[0].title in self.box_captions() else None

    def wait_box(self, timeout=10):
        """The box on top, once it has the keyboard and has drawn itself."""
        return self.wait_top(self.box_captions(), timeout=timeout, what="a message box")

    def box_captions(self):
        return (self.board.box, self.board.confirmation)

    def same_box(self, box):
        """The box is still on top: the same window where the display server
        names its windows (a window manager may move a box), the same place
        and size where it does not (weston)."""
        top = self.box_up()
        if top is None:
            return False
        if box.id is not None:
            return top.id == box.id
        return (top.x, top.y, top.size) == (box.x, box.y, box.size)

    def dismiss(self, box=None):
        """Presses Enter on the box on top, waits until it is gone and
        returns when that was."""
        box = box or self.wait_box()
        print(f"[{self.s.kind}] Enter on {box!r} (window {box.id})", flush=True)
        self.tap("Return")
        wait_until(lambda: not self.same_box(box), 10, f"box {box} to close")
        return time.monotonic()

    def shot(self, name):
        """A screenshot in the session's folder, to see what the player saw."""
        self.shots += 1
        image = self.x.grab(0, 0, self.s.width, self.s.height)
        path = os.path.join(self.s.out, f"{self.shots:02d}-{name}.png")
        image.save_png(path)
        return path

    def read(self, left, top, width, height, name, line=False):
        """The text in a part of the screen, read as a person reads it: the
        grab, with a margin of the colour at its corner, three times as large
        and in grey, through tesseract's French (a single line with `line`).
        Lines that read "OK" (a box's button) are left out, and each curly
        apostrophe is read as straight."""
        path = os.path.join(self.s.out, f"read-{name}.png")
        image = self.x.grab(left, top, width, height)
        image.save_png(path)
        margin = "#%02x%02x%02x" % image.pixel(left, top)
        subprocess.run(["convert", path, "-bordercolor", margin, "-border", "10", "-resize",
                        "300%", "-colorspace", "Gray", path], check=True)
        read = subprocess.run(["tesseract", path, "-", "-l", "fra", "--psm", "7" if line else "6"],
                              check=True, capture_output=True, text=True).stdout
        lines = [" ".join(text.split()) for text in read.replace("\u2019", "'").splitlines()]
        return "\n".join(text for text in lines if text and text.upper() != "OK")

    def read_box(self, box, name):
        """The text of a message box (its client area)."""
        return self.read(box.x, box.y, box.w, box.h, name)

    def read_names(self, origin, name):
        """The targets' labels, left to right, each read alone in its cell
        (as wide as the distance between two targets)."""
        top, bottom = self.board.label_rows
        return [self.read(int(origin[0] + centre - self.board.pitch // 2), origin[1] + top,
                          self.board.pitch, bottom - top, f"{name}-{k}", line=True)
                for k, centre in enumerate(self.board.centres, 1)]

    def quit(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()

    # --- the speed dialog ------------------------------------------------
    def speed_indicators(self):
        """A grab of the speed dialog's radio indicators where the dialog is
        now (in its group of choices, the indicators on the left), and the
        dialog."""
        dialog = self.windows()[0]
        left, top, _, height = self.board.speed_choices
        return self.x.grab(dialog.x + left, dialog.y + top, 24, height), dialog

    def selected_speed(self):
        index = board.selected_choice(self.speed_indicators()[0])
        return self.board.speeds[index] if index is not None else None

    def wait_selected(self, speed, timeout=2):
        try:
            return wait_until(lambda: self.selected_speed() == speed, timeout, speed)
        except TimeoutError:
            return False

    # --- the board -------------------------------------------------------
    def origin(self):
        w = self.main_window()
        return w.x, w.y

    def pose(self, origin):
        top, bottom = self.board.arrow_rows
        image = self.x.grab(origin[0], origin[1] + top, self.board.width, bottom - top)
        return self.board.arrow_pose(image, origin)

    def aiming_pose(self, origin, timeout=5):
        def aiming():
            p = self.pose(origin)
            return p if p and p.aiming() else None
        return wait_until(aiming, timeout, "the arrow to aim")

    def swing(self, origin, timeout=10):
        """Waits until the arrow swings: its last three angles go one way in
        small steps (a single jump is the arrow coming back to aim). Yields
        (angle, direction) at each new angle from then on."""
        seen = []  # the angles read, each kept once while it lasts
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            p = self.pose(origin)
            if p and p.aiming() and (not seen or round(p.angle) != seen[-1]):
                seen.append(round(p.angle))
                steps = [q - r for r, q in zip(seen[-3:], seen[-2:])]
                direction = 1 if steps[0] > 0 else -1
                if len(steps) == 2 and all(0 < s * direction <= 4 for s in steps):
                    yield seen[-1], direction
            time.sleep(0.003)

    def tick_rate(self, origin, duration=2.0):
        """Aiming steps per second, from the arrow's angle over a while,
        once it swings."""
        next(self.swing(origin))
        samples = []
        end = time.monotonic() + duration
        while time.monotonic() < end:
            t = time.monotonic()
            p = self.pose(origin)
            if p and p.aiming():
                samples.append((t, p.angle))
            time.sleep(0.01)
        if len(samples) < 10:
            self.shot("no-arrow")
            return 0.0
        samples = self.longest_unbroken(samples)
        # The swing turns back at +-64: keep the longer side of the turn.
        turn = max(range(len(samples)), key=lambda i: abs(samples[i][1]))
        if abs(samples[turn][1]) > 56:
            before, after = samples[:turn + 1], samples[turn:]
            samples = before if before[-1][0] - before[0][0] > after[-1][0] - after[0][0] else after
        n = len(samples)
        mt = sum(t for t, _ in samples) / n
        ma = sum(a for _, a in samples) / n
        var = sum((t - mt) ** 2 for t, _ in samples)
        if n < 5 or var == 0:
            return 0.0
        return abs(sum((t - mt) * (a - ma) for t, a in samples) / var)

    def longest_unbroken(self, samples):
        """The longest stretch of (time, angle) samples in which the arrow
        never stood still for more than four of its own steps. The speed is
        how fast the arrow swings; a pause is another matter (the window
        system may take the game's focus away for a moment), and is noted in
        self.pauses."""
        changes = [samples[i][0] for i in range(1, len(samples))
                   if round(samples[i][1]) != round(samples[i - 1][1])]
        gaps = sorted(b - a for a, b in zip(changes, changes[1:]))
        if len(gaps) < 3:
            return samples
        limit = 4 * gaps[len(gaps) // 2]
        # A stretch ends with the last change before a pause; the samples of
        # the pause itself belong to none.
        stretches, current, moved = [], [samples[0]], 1
        for previous, sample in zip(samples, samples[1:]):
            if round(sample[1]) != round(previous[1]):
                if sample[0] - current[moved - 1][0] > limit:
                    self.pauses.append(round(sample[0] - current[moved - 1][0], 2))
                    stretches.append(current[:moved])
                    current = []
                current.append(sample)
                moved = len(current)
            else:
                current.append(sample)
        stretches.append(current)
        return max(stretches, key=lambda st: st[-1][0] - st[0][0])

    def labels(self, origin):
        """The position (1..6) of "Bibliographie" among the targets."""
        top, bottom = self.board.label_rows
        image = self.x.grab(origin[0], origin[1] + top, self.board.width, bottom - top)
        widths = self.board.label_extents(image, origin)
        return board.bibliographie_position(widths), widths

    # --- keys ------------------------------------------------------------
    def tap(self, key, hold=0.1):
        """A key pressed the way a child presses it, held a tenth of a second:
        kwin passed on keys held 8 to 20 ms only now and then."""
        self.x.tap(key, hold)

    def set_keypad(self, key):
        """Keypad 8 is typed with Num Lock on, its Up with Num Lock off."""
        if key in ("KP_8", "KP_Up"):
            self.x.set_num_lock(key == "KP_8")

    def hold_until_launched(self, origin, key, seen=None):
        """Holds a launch key down until the arrow is seen to fly (or its
        flight has already ended in a box), as a child holds it until the
        arrow goes: the game reads the key once a tick, so a tap shorter than
        a tick that the machine stretched would never be seen. Gives up once
        the arrow has swung MISSED_STEPS more steps with the key down, or
        after HANG_SECONDS of a board that does not move.

        Returns (launched, lag): lag is how many aiming steps after `seen`
        (angle, direction) the arrow left, read from its flight, or None
        where it cannot be told."""
        self.set_keypad(key)
        self.x.key_down(key)
        try:
            angles = set()
            last_change = time.monotonic()
            while True:
                p = self.pose(origin)
                if p and p.flown():
                    # A box that has begun to show over the board where the
                    # arrow stuck spoils the angle read off it.
                    if self.box_up():
                        return True, None
                    self.flight_angle = round(p.angle)
                    return True, self.lag(seen, p.angle)
                if p is None and self.box_up():
                    return True, None
                if p and p.aiming() and round(p.angle) not in angles:
                    angles.add(round(p.angle))
                    last_change = time.monotonic()
                if len(angles) > MISSED_STEPS or time.monotonic() > last_change + HANG_SECONDS:
                    return False, None
                time.sleep(0.003)
        finally:
            self.x.key_up(key)

    def lag(self, seen, flight_angle):
        """Aiming steps from the angle seen to the angle the arrow flies at,
        where the swing cannot have turned back at the angle limit in between."""
        if seen is None or abs(seen[0]) > self.board.angle_limit - LAG_LIMIT:
            return None
        angle, direction = seen
        return (round(flight_angle) - angle) * direction

    def lead(self):
        """The aiming steps after the angle seen at which a launch may leave:
        one either side of the typical lag of the last launches, or 1 to 3
        before any. One launch that a busy machine made late does not widen
        the aim: the targets leave room for it."""
        typical = self.typical_lag(aimable=True)
        if typical is None:
            return range(1, 4)
        return range(max(0, typical - 1), typical + 2)

    def typical_lag(self, aimable=False):
        """The median of the last five lags; of those within LAG_LIMIT only,
        when aimable."""
        recent = sorted(lag for lag in self.lags[-5:] if not aimable or -1 <= lag <= LAG_LIMIT)
        return recent[len(recent) // 2] if recent else None

    def launch_when(self, origin, good, key="Up", timeout=15, tries=3):
        """Presses the key when good(angle, direction) holds for the aiming
        steps at which the launch may leave (direction +1 or -1, the way the
        arrow swings), and holds it until the arrow flies. Returns True when
        the arrow flies (or its flight already ended in a box), False when the
        presses (tries of them) did not launch it.

        The launch leaves a few steps after the angle seen: the next tick
        reads the key, and the screen shows the game a tick or more late.
        Each launch measures that lag from the arrow's flight, and the next
        ones aim by the typical lag of the last few. A screen that typically
        shows the game more than LAG_LIMIT steps late lags too far behind it
        to aim by, whatever the game does: that is a fault of the test's
        set-up, and is reported as one."""
        presses = 0
        while presses < tries:
            lead = self.lead()
            self.wait_keyboard()
            for a, d in self.swing(origin, timeout):
                if all(good(a + d * k, d) for k in lead):
                    break
            else:
                if presses:
                    return False
                raise Skip("the arrow never swung to the angle wanted")
            presses += 1
            launched, lag = self.hold_until_launched(origin, key, (a, d))
            if lag is not None:
                self.lags.append(lag)
                typical = self.typical_lag()
                # The angles are read off the pixels, each to within a step.
                # One late launch that still flew where it was aimed at says
                # nothing yet: a busy machine holds back a key or a frame now
                # and then. A late one that flew elsewhere, or late launches
                # as a rule, leave the session unable to aim.
                late = len(self.lags) >= TYPICAL_AFTER and not -1 <= typical <= LAG_LIMIT
                astray = not -1 <= lag <= LAG_LIMIT and not good(self.flight_angle, d)
                if late or astray:
                    self.checks.check(
                        "set-up: the screen shows the game in time to aim", False,
                        f"launches leave {typical} steps after the angle seen, at most "
                        f"{LAG_LIMIT} can be aimed by; lags so far {self.lags}"
                        + (f"; the last flew astray at {self.flight_angle}" if astray else ""))
                    raise Skip("the display server shows the game too late to aim")
            if launched:
                return True
        return False

    def launch(self, origin, good, key="Up"):
        """launch_when, for a launch the session cannot go on without."""
        if not self.launch_when(origin, good, key):
            raise Skip(f"three presses of {key} did not launch the arrow")

    def wait_keyboard(self):
        """Waits until the main window has the keyboard: under weston's
        Xwayland no window has it for about a second after a box closes, and
        a key pressed then reaches no program."""
        main = self.main_window()
        try:
            wait_until(lambda: self.screen.ready_for_keys(main), 5, "the keyboard")
        except TimeoutError:
            raise Skip("the main window never got the keyboard back") from None


# The most aiming steps a launch may typically leave after the angle seen.
# Later than that (100 ms at Très rapide) the display server lags far behind
# the game: weston drawing with software GL showed 5 to 6, pixman 1 to 3.
LAG_LIMIT = 6
# Launches measured before their typical lag is judged against LAG_LIMIT.
TYPICAL_AFTER = 3
# Steps the arrow may swing on with a launch key held before the key counts
# as not taken: a tick or two to read it, and the screen's lag.
MISSED_STEPS = 8
# A board that does not move for this long with the key down has stopped.
HANG_SECONDS = 2.0


def out_of_board(angle, _direction=0):
    """Far to the side the arrow leaves the board whatever the targets."""
    return abs(angle) >= 44


def far_out(angle, direction):
    """Far to the side and swinging outwards: the swing turns back at 64,
    so 0.2 s (12 steps at Très rapide, 18 on a slow machine) later the arrow
    still points out of the board."""
    return abs(angle) >= 56 and angle * direction > 0


def near(want, slack):
    return lambda angle, _direction: abs(angle - want) <= slack
