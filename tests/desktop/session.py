#!/usr/bin/env python3
"""Plays Tambrelune on a real display server the way a child does, with
the keyboard, and checks what shows on the screen.

    session.py --game BINARY --server openbox|xfwm4|weston|xwayland|density --out DIR

One run starts the server, plays one scripted session and stops everything.
Screenshots and logs land in DIR. The exit status is 0 when every check
passed; a failed check does not stop the session, so that one run reports
every fault it can see."""

import argparse
import os
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
import screen  # noqa: E402
import servers  # noqa: E402
from servers import wait_until  # noqa: E402

WELCOME_SIZE = (572, 369)
SPEED_SIZE = (336, 218)
MAIN_SIZE = (688, 450)
BOX = "Vortamise"
CONFIRMATION = "Confirmation"
# Aiming ticks per second at each speed, Très lente to Très rapide.
TICK_RATES = {"Très lente": 10, "Lente": 20, "Moyenne": 40}


class Checks:
    def __init__(self, server):
        self.server = server
        self.failures = []
        self.count = 0

    def check(self, name, ok, detail=""):
        self.count += 1
        status = "PASS" if ok else "FAIL"
        print(f"[{self.server}] {status}: {name}" + (f" ({detail})" if detail else ""), flush=True)
        if not ok:
            self.failures.append(name)
        return ok


class Skip(Exception):
    """The session cannot go on (the game is not where the script expects)."""


class Game:
    def __init__(self, session, binary, checks, extra_env=None):
        self.s = session
        self.x = session.x
        self.checks = checks
        self.binary = binary
        self.out = session.out
        self.shots = 0
        self.proc = session.start_game(binary, extra_env)
        if session.kind in ("openbox", "xfwm4"):
            self.screen = screen.X11Screen(session.x)
        elif session.kind == "xwayland":
            # The game's windows live on Xwayland, whose screen is weston's
            # output: their places there are their places in the picture.
            self.screen = screen.X11Screen(session.xwayland())
        else:
            self.screen = screen.WestonScreen(session.wayland_env, session.x)

    # --- windows ---------------------------------------------------------
    def windows(self):
        return self.screen.windows()

    def wait_top(self, title, size=None, timeout=20, what=None):
        """Waits until the topmost window has this title (and client size),
        has the keyboard and stays where it is (a window may be placed by
        the window system first, then moved by the game)."""
        previous = [None]

        def ready():
            if self.proc.poll() is not None:
                raise Skip(f"the game ended with status {self.proc.returncode}")
            wins = self.windows()
            top = wins[0] if wins else None
            if top is None or top.title != title or (size is not None and top.size != size) \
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
            return wait_until(ready, timeout, what or f"window {title!r}")
        except TimeoutError as e:
            self.shot("timeout")
            raise Skip(f"{e}; windows: {self.windows()}")

    def main_window(self):
        for w in self.windows():
            if w.title == "Tambrelune" and w.size == MAIN_SIZE:
                return w
        raise Skip(f"no main window among {self.windows()}")

    def box_up(self):
        wins = self.windows()
        return wins[0] if wins and wins[0].title in (BOX, CONFIRMATION) else None

    def shot(self, name):
        self.shots += 1
        image = self.x.grab(0, 0, self.s.width, self.s.height)
        path = os.path.join(self.out, f"{self.shots:02d}-{name}.png")
        image.save_png(path)
        return path

    # --- the board -------------------------------------------------------
    def origin(self):
        w = self.main_window()
        return w.x, w.y

    def pose(self, origin):
        top, bottom = board.ARROW_ROWS
        image = self.x.grab(origin[0], origin[1] + top, board.CLIENT_WIDTH, bottom - top)
        return board.arrow_pose(image, origin)

    def aiming_pose(self, origin, timeout=5):
        def aiming():
            p = self.pose(origin)
            return p if p and p.aiming() else None
        return wait_until(aiming, timeout, "the arrow to aim")

    def tick_rate(self, origin, duration=1.5):
        """Aiming steps per second, from the arrow's angle over a while."""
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

    # --- keys ------------------------------------------------------------
    def tap(self, key, hold=0.05):
        self.x.tap(key, hold)

    def dismiss(self, box=None):
        """Presses Enter on the box on top and waits until it is gone."""
        box = box or self.wait_top_box()
        self.tap("Return")
        wait_until(lambda: not self._same_box(box), 10, f"box {box} to close")
        return time.monotonic()

    def _same_box(self, box):
        top = self.box_up()
        return top is not None and (top.id, top.x, top.y, top.size) == (box.id, box.x, box.y,
                                                                        box.size)

    def wait_top_box(self, timeout=10):
        def ready():
            box = self.box_up()
            return box if box and self.screen.ready_for_keys(box) else None
        return wait_until(ready, timeout, "a message box")

    def quit(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()


# --- decorations -------------------------------------------------------------

MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 1, 8, 16, 32
MWM_DECOR_ALL, MWM_DECOR_BORDER, MWM_DECOR_TITLE = 1, 2, 8
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 32, 64
BUTTON_FUNCS = {"minimise": MWM_FUNC_MINIMIZE, "maximise": MWM_FUNC_MAXIMIZE,
                "close": MWM_FUNC_CLOSE}
ACTIONS = {"minimise": {"MINIMIZE"}, "maximise": {"MAXIMIZE_HORZ", "MAXIMIZE_VERT"},
           "close": {"CLOSE"}}
# What each kind of window may carry in its title bar besides the caption.
ALLOWED_BUTTONS = {"dialog": set(), "box": {"close"}, "main": {"minimise", "maximise", "close"}}
# What a window manager can take away when a window asks it to; openbox
# leaves minimise and close on every window with a title bar, and drops
# maximise only from windows that cannot be resized.
WM_CAN_REMOVE = {"openbox": {"maximise"}, "xfwm4": {"minimise", "maximise"}}


def motif_buttons(hints):
    """The title bar buttons a window asks for in _MOTIF_WM_HINTS."""
    if hints is None or not hints[0] & 1 or hints[1] & MWM_FUNC_ALL:
        return {"minimise", "maximise", "close"}
    return {name for name, bit in BUTTON_FUNCS.items() if hints[1] & bit}


def check_x11_decorations(game, window, kind, what):
    scr, checks = game.screen, game.checks
    hints = scr.motif_hints(window.id)
    asked = motif_buttons(hints)
    allowed = ALLOWED_BUTTONS[kind]
    if kind == "main":
        checks.check(f"{what} asks for minimise, maximise and close", asked == allowed,
                     f"_MOTIF_WM_HINTS={hints}")
    else:
        checks.check(f"{what} asks for no title bar button beyond {sorted(allowed) or 'none'}",
                     asked <= allowed, f"_MOTIF_WM_HINTS={hints}, asks for {sorted(asked)}")
    if kind == "dialog":
        decorations = hints[2] if hints and hints[0] & 2 else None
        checks.check(f"{what} asks for a title and a border only",
                     decorations == MWM_DECOR_BORDER | MWM_DECOR_TITLE,
                     f"decorations={decorations}")
    if game.s.kind not in WM_CAN_REMOVE:
        return  # weston's own window manager keeps no allowed actions
    actions = scr.allowed_actions(window.id)
    granted = {name for name, atoms in ACTIONS.items() if atoms & actions}
    if kind == "main":
        checks.check(f"{what} keeps minimise and close", {"minimise", "close"} <= granted,
                     f"_NET_WM_ALLOWED_ACTIONS={sorted(actions)}")
    else:
        removable = WM_CAN_REMOVE[game.s.kind]
        extra = (granted - allowed) & removable
        checks.check(f"{what}: the window manager offers no {sorted(removable - allowed)}",
                     not extra, f"_NET_WM_ALLOWED_ACTIONS={sorted(actions)}")


def title_bar_buttons(game, window):
    """Under Wayland the title bar is drawn by the client, by Qt or by the
    game itself: which buttons it shows, read from its pixels, and whether
    it has a caption (None when the window has no title bar at all)."""
    x1, y1, x2, _ = window.frame
    bar_height = window.y - y1
    if window.decoration is None or bar_height < 10:
        return None, False
    image = game.x.grab(x1, y1, x2 - x1, bar_height)
    background = image.pixel(x1 + 4, y1 + 4)

    def marks(left, right):
        return sum(1 for x in range(left, right) for y in range(y1 + 3, y1 + bar_height - 3)
                   if image.pixel(x, y) != background)
    centre = (x1 + x2) // 2
    caption = marks(centre - 20, centre + 20) >= 10
    found = set()
    if window.decoration == "toolkit":
        # Qt's bradient decoration: 18-pixel buttons 5 apart, 8 from the right.
        for i, name in enumerate(("close", "maximise", "minimise")):
            left = x2 - 8 - 18 * (i + 1) - 5 * i
            if marks(left + 3, left + 15) >= 4:
                found.add(name)
    else:
        # The game's own bar: a close box at the right end, nothing else.
        if marks(x2 - bar_height, x2 - 2) >= 4:
            found.add("close")
        if marks(x2 - 80, x2 - bar_height) >= 4:
            found |= {"minimise", "maximise"}
    return found, caption


def check_decorations(game, window, kind, what):
    if game.s.kind in ("openbox", "xfwm4", "xwayland"):
        check_x11_decorations(game, window, kind, what)
    elif game.s.kind == "weston":
        shown, caption = title_bar_buttons(game, window)
        allowed = ALLOWED_BUTTONS[kind]
        if shown is None:
            game.checks.check(f"{what} has a title bar", False, "the window shows none")
        elif kind == "main":
            game.checks.check(f"{what} shows minimise, maximise and close", shown == allowed,
                              f"title bar shows {sorted(shown)}")
        else:
            game.checks.check(f"{what} shows its caption and no title bar button beyond "
                              f"{sorted(allowed) or 'none'}", caption and shown <= allowed,
                              f"caption {'seen' if caption else 'missing'}, "
                              f"buttons {sorted(shown)}")


# --- the speed dialog ----------------------------------------------------------

SPEEDS = ["Très lente", "Lente", "Moyenne", "Rapide", "Très rapide"]


def speed_choices(game):
    """A grab of the speed dialog's radio indicators, where the dialog is now:
    the radio group sits at (16, 16) in it, the indicators on its left."""
    dialog = game.windows()[0]
    return game.x.grab(dialog.x + 16, dialog.y + 16, 24, 145), dialog


def selected_speed(game, _dialog=None):
    index = board.selected_choice(speed_choices(game)[0])
    return SPEEDS[index] if index is not None else None


def wait_selected(game, dialog, speed, timeout=2):
    try:
        return wait_until(lambda: selected_speed(game, dialog) == speed, timeout, speed)
    except TimeoutError:
        return False


# --- the session -----------------------------------------------------------------

def start_of_game(game):
    """Welcome, then the speed dialog: Up twice from "Moyenne" chooses
    "Très lente"; then the first question's box."""
    checks = game.checks
    welcome = game.wait_top("Tambrelune", WELCOME_SIZE, what="the welcome dialog")
    game.shot("welcome")
    check_decorations(game, welcome, "dialog", "welcome dialog")
    game.tap("Return")

    speed = game.wait_top("Tambrelune", SPEED_SIZE, what="the speed dialog")
    game.shot("speed-dialog")
    check_decorations(game, speed, "dialog", "speed dialog")
    checks.check("speed dialog opens on Moyenne", wait_selected(game, speed, "Moyenne"),
                 f"selected: {selected_speed(game, speed)}")
    game.tap("Up")
    game.tap("Up")
    checks.check("Up twice selects Très lente", wait_selected(game, speed, "Très lente"),
                 f"selected: {selected_speed(game, speed)}")
    game.tap("Return")

    box = game.wait_top(BOX, what="the first question's box")
    game.shot("first-question")
    main = game.main_window()
    checks.check("the first question's box names the leftmost target's definition in one line",
                 box.w > 300 and box.h < 100,
                 f"box {box.w}x{box.h}: 'Vise la liste des écrits publiés sur le même sujet !'")
    check_decorations(game, box, "box", "message box")
    check_decorations(game, main, "main", "main window")
    return box


def measure_speed(game, origin, expected, what):
    rate = game.tick_rate(origin)
    want = TICK_RATES[expected]
    # The speeds are twice apart: anything nearer one than its neighbours is it.
    return game.checks.check(what, want * 0.75 <= rate <= want * 1.35,
                             f"{rate:.1f} steps/s, {expected} is {want}")


def speed_dialog_again(game, origin):
    """"Changer la vitesse" has the keyboard focus: Enter opens the speed
    dialog again. It shows "Moyenne" selected; the focus stayed on "Très
    lente", so Down selects "Lente"."""
    checks = game.checks
    game.tap("Return")
    speed = game.wait_top("Tambrelune", SPEED_SIZE, what="the speed dialog from the button")
    game.shot("speed-dialog-again")
    checks.check("the speed dialog shows Moyenne selected again",
                 wait_selected(game, speed, "Moyenne"), f"selected: {selected_speed(game, speed)}")
    game.tap("Down")
    checks.check("Down from the focused Très lente selects Lente",
                 wait_selected(game, speed, "Lente"), f"selected: {selected_speed(game, speed)}")
    game.tap("Return")
    wait_until(lambda: game.windows()[0].size == MAIN_SIZE, 10, "the speed dialog to close")
    measure_speed(game, origin, "Lente", "the arrow swings at Lente")


class Round:
    """What the script knows of the game: the question and its failed tries.
    The script's launches aim out of the board or at a wrong target; a box
    of one line (the height of the first question's box) is "Juste !"."""

    def __init__(self, one_line_height):
        self.one_line = one_line_height
        self.question = 1
        self.failed = 0

    def outcome(self, box):
        """"plain" when nothing follows the box, "chain" when the next
        question's box (or the end-of-game question) comes after it."""
        if box.h <= self.one_line:
            self.question, self.failed = self.question + 1, 0
            return "chain"
        self.failed += 1
        if self.failed == 4:
            self.question, self.failed = self.question + 1, 0
            return "chain"
        return "plain"


def press(game, key, hold):
    """A launch key held for a while: it must be down when a tick samples it."""
    if key in ("KP_8", "KP_Up"):
        game.x.set_num_lock(key == "KP_8")
    game.tap(key, hold)


def launch_when(game, origin, good, key="Up", hold=0.06, timeout=15, tries=3):
    """Presses the key when good(angle, direction) holds for the next aiming
    steps (direction +1 or -1, the way the arrow swings); returns the
    angle the arrow then flies at, read from the screen, or None when the
    presses (tries of them) did not launch it."""
    history = []
    presses = 0
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and presses < tries:
        p = game.pose(origin)
        if p and p.aiming():
            a = round(p.angle)
            history.append(a)
            older = [h for h in history[-6:-1] if abs(h - a) >= 2]
            if older:
                d = 1 if a > older[-1] else -1
                # The launch comes with the next aiming step or the one after.
                if all(good(a + d * k, d) for k in (1, 2, 3)):
                    press(game, key, hold)
                    presses += 1
                    angle = flight_angle(game, origin, timeout=1.5)
                    if angle is not None or game.box_up():
                        return angle
                    history.clear()
        time.sleep(0.003)
    if presses:
        return None
    raise Skip("the arrow never swung to the angle wanted")


def flight_angle(game, origin, timeout=3):
    """The angle of the arrow once it has left the pivot, or None when no
    flight shows (a box came first, or nothing happened)."""
    deadline = time.monotonic() + timeout
    game.seen = []
    while time.monotonic() < deadline:
        p = game.pose(origin)
        game.seen.append(p)
        if p and p.flown():
            return round(p.angle)
        if p is None and game.box_up():
            return None
        time.sleep(0.003)
    return None


def out_of_board(angle, _direction=0):
    """Far to the side the arrow leaves the board whatever the targets."""
    return abs(angle) >= 44


def far_out(angle, direction):
    """Far to the side and swinging outwards: the swing turns back at 64,
    so 0.2 s (12 steps at Très rapide, 18 on a slow machine) later the arrow
    still points out of the board."""
    return abs(angle) >= 56 and angle * direction > 0


def next_plain_box(game, rnd):
    """Waits for the box that ends a launch; after a box that another
    follows, dismisses it and returns the one that follows."""
    box = game.wait_top_box()
    if box.title != CONFIRMATION and rnd.outcome(box) == "chain":
        game.dismiss(box)
        box = game.wait_top_box()
    return box


def check_held_key_while_dismissing(game, origin, rnd, bib):
    """A wrong target at Très rapide, then the launch key held while the
    "Faux !" box is dismissed: the arrow flies on from where it stuck and is
    never seen back at the bottom of the board before it settles again."""
    checks = game.checks
    for _ in range(4):
        wrong = next(k for k in (4, 3, 5, 2) if k != bib)
        want, width = board.aim_for(wrong)
        launch_when(game, origin, lambda a, _d: abs(a - want) <= width // 2 - 3)
        box = game.wait_top_box()
        top_rows = game.x.grab(origin[0], origin[1], board.CLIENT_WIDTH, 10)
        out = sum(top_rows.count(c) for c in board.ARROW_COLOURS) > 0
        if box.h > rnd.one_line and not out and rnd.failed < 3:
            break
        # Not the "Faux !" wanted: on to the next try.
        game.shot("aim-missed")
        if rnd.outcome(box) == "chain":
            game.dismiss(box)
            box = game.wait_top_box()
        game.dismiss(box)
        game.aiming_pose(origin)
    else:
        raise Skip("four launches missed the wrong target aimed at")
    game.shot("wrong-target")
    rnd.outcome(box)
    top, bottom = board.TAIL_ROWS
    game.x.key_down("Up")
    time.sleep(0.1)
    # The box closes on the press of Enter: look at the board from then on.
    game.x.key_down("Return")
    released = False
    seen, looks, settled = 0, 0, None
    # The first 0.15 s, when an arrow put back to aim would show, is watched
    # without pause; only then does the script also look for the next box.
    next_box_look = time.monotonic() + 0.15
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        strip = game.x.grab(origin[0], origin[1] + top, board.CLIENT_WIDTH, bottom - top)
        looks += 1
        seen = max(seen, board.tail_seen(strip))
        if not released and looks >= 10:
            game.x.key_up("Return")
            released = True
        if time.monotonic() >= next_box_look:
            settled = game.box_up()
            if settled and not game._same_box(box):
                break
            settled = None
            next_box_look = time.monotonic() + 0.02
    if not released:
        game.x.key_up("Return")
    game.x.key_up("Up")
    checks.check("with the launch key held, the arrow is never back at the bottom after "
                 "\"Faux !\"", seen == 0 and looks >= 10,
                 f"{seen} arrow pixels in the bottom rows over {looks} looks")
    if not checks.check("the relaunched arrow settles again", settled is not None):
        raise Skip("no box after the relaunch")


def check_minimised_box_returns(game, box):
    """A box the player minimised comes back, in front, when the main window
    is activated (where the window manager lets a box be minimised)."""
    scr, checks = game.screen, game.checks
    if not isinstance(scr, screen.X11Screen):
        return
    main = game.main_window()
    scr.minimise(box.id)
    try:
        wait_until(lambda: scr.wm_state(box.id) == "Iconic", 3, "the box to be minimised")
    except TimeoutError:
        print(f"[{game.s.kind}] the window manager does not minimise the box", flush=True)
        return
    scr.activate(main.id)

    def back_in_front():
        wins = game.windows()
        return (scr.wm_state(box.id) == "Normal" and wins and wins[0].id == box.id)
    try:
        back = wait_until(back_in_front, 3, "the box to come back")
    except TimeoutError:
        back = False
    game.shot("minimised-box-activated")
    checks.check("a minimised box comes back in front when the main window is activated",
                 back, f"box state {scr.wm_state(box.id)}, windows {game.windows()}")
    if not back:
        scr.activate(box.id)
        wait_until(back_in_front, 5, "the box to be restored by hand")


def check_launch_keys(game, origin, rnd):
    """Up pressed 0.2 s after a box closes launches the arrow; keypad 8 with
    Num Lock on and off, and K, launch it too. Every launch here leaves the
    board, so that no "Juste !" moves on to the next question unseen."""
    checks = game.checks
    box = next_plain_box(game, rnd)
    check_minimised_box_returns(game, box)
    # First far to the side, swinging outwards: 0.2 s after the next box
    # the arrow still points out of the board.
    game.dismiss(box)
    launch_when(game, origin, far_out)
    box = next_plain_box(game, rnd)
    closed = game.dismiss(box)
    time.sleep(max(0.0, closed + 0.2 - time.monotonic()))
    press(game, "Up", 0.08)
    launched = flight_angle(game, origin, timeout=2) is not None or game.box_up() is not None
    if not checks.check("Up pressed 0.2 s after a box closes launches the arrow", launched):
        launch_when(game, origin, out_of_board)
    for key, name in [("KP_8", "keypad 8 with Num Lock on"),
                      ("KP_Up", "keypad 8 with Num Lock off"), ("k", "K")]:
        box = next_plain_box(game, rnd)
        if box.title == CONFIRMATION:
            raise Skip("the game ended before every key was tried")
        game.dismiss(box)
        angle = launch_when(game, origin, out_of_board, key=key, hold=0.08, tries=1)
        launched = angle is not None or game.box_up() is not None
        if not checks.check(f"{name} launches the arrow", launched):
            launch_when(game, origin, out_of_board)
    game.x.set_num_lock(False)
    return next_plain_box(game, rnd)


def check_swings_on(game, origin, closed):
    """After a box closes the arrow swings on at once, whenever the window
    system gets round to confirming that the main window is active."""
    angles = set()
    while time.monotonic() < closed + 0.6:
        p = game.pose(origin)
        if p and p.aiming():
            angles.add(round(p.angle))
        time.sleep(0.005)
    # Très lente: six steps in 0.6 s.
    game.checks.check("the arrow swings on at once after a box closes",
                      len(angles) >= 3, f"{len(angles)} angles seen in the first 0.6 s")


def to_the_end(game, origin, rnd, box):
    """Plays on, every launch out of the board, to the end-of-game question;
    "&Abandon" ends the program with status 0."""
    checks = game.checks
    for _ in range(30):
        if box.title == CONFIRMATION:
            break
        game.dismiss(box)
        launch_when(game, origin, out_of_board)
        box = next_plain_box(game, rnd)
    else:
        raise Skip("no end-of-game question after 30 launches")
    game.shot("confirmation")
    check_decorations(game, box, "box", "end-of-game question")
    game.tap("Return")
    try:
        status = game.proc.wait(10)
    except subprocess.TimeoutExpired:
        status = None
    checks.check("\"&Abandon\" ends the program with status 0", status == 0, f"status {status}")


def set_speed(game, speed_name):
    """Opens the speed dialog with its button and chooses a speed: a click
    on it, or the arrow keys if the click does not select it."""
    game.tap("Return")
    dialog = game.wait_top("Tambrelune", SPEED_SIZE, what="the speed dialog")

    def choices():
        image, where = speed_choices(game)
        rows = board.radio_indicators(image)
        return (rows, where) if len(rows) == 5 else None
    rows, dialog = wait_until(choices, 5, "the speed dialog's choices to show")
    y = int(rows[SPEEDS.index(speed_name)][0])
    game.x.click(dialog.x + 60, y)
    game.s.park_pointer()
    for _ in range(len(SPEEDS)):
        if wait_selected(game, dialog, speed_name, timeout=1):
            break
        selected = selected_speed(game, dialog)
        key = "Down" if selected and SPEEDS.index(selected) < SPEEDS.index(speed_name) else "Up"
        game.tap(key)
    else:
        raise Skip(f"cannot choose {speed_name}")
    game.tap("Return")
    wait_until(lambda: game.windows()[0].size == MAIN_SIZE, 10, "the speed dialog to close")


def play(game):
    box = start_of_game(game)
    rnd = Round(box.h)
    origin = game.origin()
    check_swings_on(game, origin, game.dismiss(box))
    game.aiming_pose(origin)
    measure_speed(game, origin, "Très lente", "the arrow swings at Très lente")
    speed_dialog_again(game, origin)
    set_speed(game, "Très rapide")
    game.aiming_pose(origin)
    labels = game.x.grab(origin[0], origin[1] + board.LABEL_ROWS[0], board.CLIENT_WIDTH,
                         board.LABEL_ROWS[1] - board.LABEL_ROWS[0])
    widths = board.label_extents(labels, origin)
    bib = board.bibliographie_position(widths)
    print(f"[{game.s.kind}] label widths {widths}: Bibliographie is target {bib}", flush=True)
    check_held_key_while_dismissing(game, origin, rnd, bib)
    box = check_launch_keys(game, origin, rnd)
    to_the_end(game, origin, rnd, box)


def to_the_board(game):
    """Enter through the welcome dialog, the speed dialog and the first
    question's box: the board is on the screen."""
    game.wait_top("Tambrelune", what="the welcome dialog")
    game.tap("Return")
    game.wait_top("Tambrelune", what="the speed dialog")
    game.tap("Return")
    game.dismiss(game.wait_top(BOX, what="the first question's box"))
    return game.wait_top("Tambrelune", what="the main window")


def play_density(session, binary, checks):
    """On a high-density screen the board is drawn at device pixels: at x2
    the rings' outlines step by single pixels, not by 2x2 blocks; at x1.5
    the main window's client area is 1032x675 device pixels."""
    game = Game(session, binary, checks, {"QT_SCALE_FACTOR": "2"})
    try:
        main = to_the_board(game)
        time.sleep(0.5)
        game.shot("scale-2")
        # The targets' rows: from 20 to a + 20 logical pixels, a = 68.
        rings = game.x.grab(main.x, main.y + 2 * 16, main.w, 2 * 76)
        split, foreign = board.blocky_and_mixed(rings, (main.x, main.y))
        checks.check("at x2 the main window's client area is 1376x900 device pixels",
                     main.size == (1376, 900), f"{main.w}x{main.h}")
        checks.check("at x2 the rings step by single device pixels", split >= 100,
                     f"{split} 2x2 blocks of more than one colour")
        checks.check("at x2 the rings show only the board's colours (no blur)", not foreign,
                     f"{len(foreign)} other colours")
    finally:
        game.quit()
    game = Game(session, binary, checks, {"QT_SCALE_FACTOR": "1.5"})
    try:
        main = to_the_board(game)
        game.shot("scale-1.5")
        checks.check("at x1.5 the main window's client area is 1032x675 device pixels",
                     main.size == (1032, 675), f"{main.w}x{main.h}")
    finally:
        game.quit()


def install(cmake, build, stage):
    """Installs the build into a staging folder: the game is played as the
    package lays it out."""
    subprocess.run(["rm", "-rf", stage], check=True)
    subprocess.run([cmake, "--install", build, "--prefix", stage], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(stage, "games", "tambrelune")


def main():
    parser = argparse.ArgumentParser()
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--game", help="the tambrelune program to play")
    where.add_argument("--build", help="a build directory: its install is played")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--server", required=True,
                        choices=["openbox", "xfwm4", "weston", "xwayland", "density"])
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    checks = Checks(args.server)
    game_binary = args.game or install(args.cmake, args.build, os.path.join(args.out, "stage"))
    kind = "openbox" if args.server == "density" else args.server
    size = (2560, 1600) if args.server == "density" else (1280, 1024)
    with servers.Session(kind, args.out, *size) as session:
        if args.server == "density":
            try:
                play_density(session, game_binary, checks)
            except (Skip, TimeoutError) as e:
                checks.check("the session played through", False, str(e))
        else:
            game = Game(session, game_binary, checks)
            try:
                play(game)
            except (Skip, TimeoutError) as e:
                game.shot("gave-up")
                checks.check("the session played through", False,
                             f"{e}; windows {game.windows()}")
            finally:
                game.quit()
    print(f"[{args.server}] {checks.count} checks, {len(checks.failures)} failed", flush=True)
    for name in checks.failures:
        print(f"[{args.server}] failed: {name}")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
