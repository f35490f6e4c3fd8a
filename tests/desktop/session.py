#!/usr/bin/env python3
"""Plays Tambrelune on a real display server the way a child does, with
the keyboard, and checks what shows on the screen.

    session.py --build BUILD_DIR --server SERVER --out DIR   (plays BUILD_DIR's install)
    session.py --game PROGRAM --reference REFERENCE --server SERVER --out DIR
                                                        (plays that program)

SERVER is openbox or xfwm4 (Xvfb with that window manager), weston (the game
on Wayland), xwayland (the game on weston's Xwayland), kwin-xwayland or
mutter-xwayland (the game on the Xwayland of KDE's or GNOME's compositor,
each headless on a virtual screen), kwin-wayland or mutter-wayland (the game
on Wayland, the compositor nested in Xvfb), density (Xvfb and openbox at
2560x1600, the game scaled x2 and x1.5) or sets (Xvfb and openbox, the game
given a teacher's set file, a share link and a faulty set file, its boxes'
texts and the targets' names read off the screen). One run starts the
servers, plays one scripted session and stops everything; screenshots and
logs land in DIR. The board's geometry, the arrow's flights and the
game's rules come from REFERENCE, the game's own code built natively
(tests/web/reference, in BUILD_DIR/web/tools with --build). A failed check
does not stop the session, so that one run reports every fault it can see;
the exit status is 0 when every check passed."""

import argparse
import base64
import difflib
import os
import shutil
import signal
import subprocess
import sys
import time
import zlib

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
import screen  # noqa: E402
import servers  # noqa: E402
from player import Checks, Player, Skip, far_out, near, out_of_board  # noqa: E402
from servers import wait_until  # noqa: E402

# --- decorations ---------------------------------------------------------------

MWM_FUNCTIONS, MWM_DECORATIONS = 1, 2  # which halves of _MOTIF_WM_HINTS are set
MWM_FUNC_ALL = 1
MWM_DECOR_BORDER, MWM_DECOR_RESIZEH, MWM_DECOR_TITLE = 2, 4, 8
BUTTON_FUNCS = {"minimise": 8, "maximise": 16, "close": 32}
ACTIONS = {"minimise": {"MINIMIZE"}, "maximise": {"MAXIMIZE_HORZ", "MAXIMIZE_VERT"},
           "close": {"CLOSE"}}
# What each kind of window may carry in its title bar besides the caption.
ALLOWED_BUTTONS = {"dialog": set(), "box": {"close"}, "main": {"minimise", "maximise", "close"}}
# The buttons a window manager takes away, as _NET_WM_ALLOWED_ACTIONS shows,
# when a window asks it to. openbox keeps minimise and close on any window
# with a title bar and drops maximise only from windows that cannot be
# resized; xfwm4 hides the close box but still lists the close action.
# mutter, as xfwm4, takes both away. kwin offers minimise to any dialog or
# box that takes the keyboard, and maximise to any window that can be
# resized, whatever its hints ask; the dialog it minimises comes back.
WM_CAN_REMOVE = {"openbox": {"maximise"}, "xfwm4": {"minimise", "maximise"},
                 "mutter-xwayland": {"minimise", "maximise"}, "kwin-xwayland": set()}


def motif_buttons(hints):
    """The title bar buttons a window asks for in _MOTIF_WM_HINTS."""
    if hints is None or not hints[0] & MWM_FUNCTIONS or hints[1] & MWM_FUNC_ALL:
        return set(BUTTON_FUNCS)
    return {name for name, bit in BUTTON_FUNCS.items() if hints[1] & bit}


def check_x11_decorations(p, window, kind, what):
    scr, checks = p.screen, p.checks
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
        # A title bar, and the resizable frame the design gives the dialogs.
        decorations = hints[2] if hints and hints[0] & MWM_DECORATIONS else None
        checks.check(f"{what} asks for a title and a resizable border only",
                     decorations == MWM_DECOR_BORDER | MWM_DECOR_RESIZEH | MWM_DECOR_TITLE,
                     f"decorations={decorations}")
    if p.s.kind not in WM_CAN_REMOVE:
        return  # weston's window manager for Xwayland lists no allowed actions
    actions = scr.allowed_actions(window.id)
    granted = {name for name, atoms in ACTIONS.items() if atoms & actions}
    if kind == "main":
        checks.check(f"{what} keeps minimise and close", {"minimise", "close"} <= granted,
                     f"_NET_WM_ALLOWED_ACTIONS={sorted(actions)}")
    else:
        removable = WM_CAN_REMOVE[p.s.kind]
        if kind == "dialog" and p.s.kind == "openbox":
            # openbox takes maximise only from windows that cannot be
            # resized, and the dialogs keep their resizable frame.
            removable = set()
        checks.check(f"{what}: the window manager offers no {sorted(removable - allowed)}",
                     not (granted - allowed) & removable,
                     f"_NET_WM_ALLOWED_ACTIONS={sorted(actions)}")


def title_bar_buttons(p, window):
    """Under Wayland the window draws its own title bar, through Qt or by
    the game itself: the buttons it shows, read from its pixels, and whether
    it has a caption (None when the window has no title bar at all)."""
    x1, y1, x2, _ = window.frame
    bar_height = window.y - y1
    if window.decoration is None or bar_height < 10:
        return None, False
    image = p.x.grab(x1, y1, x2 - x1, bar_height)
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
        # A bar of the game's own: a close box at its right end at most.
        if marks(x2 - bar_height, x2 - 2) >= 4:
            found.add("close")
        if marks(x2 - 80, x2 - bar_height) >= 4:
            found |= {"minimise", "maximise"}
    return found, caption


# The servers where the game is a Wayland client and draws its title bars.
WAYLAND = {"weston", "kwin-wayland", "mutter-wayland"}


def check_decorations(p, window, kind, what):
    """Dialogs: a caption and no buttons; boxes: a close box at most; the
    main window: minimise, maximise and close."""
    if p.s.kind not in WAYLAND:
        check_x11_decorations(p, window, kind, what)
        return
    allowed = ALLOWED_BUTTONS[kind]
    if window.decoration == "compositor":
        # kwin's own title bar, with the buttons kwin says it offers.
        ok = window.offers == allowed if kind == "main" else window.offers <= allowed
        p.checks.check(f"{what}: the compositor's title bar offers {sorted(allowed)}"
                       + ("" if kind == "main" else " at most"), ok,
                       f"offers {sorted(window.offers)}")
        return
    if window.offers is not None:
        # No button of kwin's shows on a bar the game draws, but its window
        # menu and shortcuts offer what it lists.
        print(f"[{p.s.kind}] {what}: the compositor offers {sorted(window.offers)} "
              "beyond the title bar", flush=True)
    shown, caption = title_bar_buttons(p, window)
    if shown is None:
        p.checks.check(f"{what} has a title bar", False, "the window shows none")
    elif kind == "main":
        p.checks.check(f"{what} shows minimise, maximise and close", shown == allowed,
                       f"title bar shows {sorted(shown)}")
    else:
        p.checks.check(f"{what} shows its caption and no title bar button beyond "
                       f"{sorted(allowed) or 'none'}", caption and shown <= allowed,
                       f"caption {'seen' if caption else 'missing'}, buttons {sorted(shown)}")


# --- the game, step by step --------------------------------------------------------

class Round:
    """What the script knows of the game: the question and its failed tries.
    A box of one line (as high as the first question's box) is "Juste !"."""

    def __init__(self, one_line_height, tries):
        self.one_line = one_line_height
        self.tries = tries
        self.question = 1
        self.failed = 0

    def outcome(self, box):
        """After a launch's box: "chain" when the next question's box (or the
        end-of-game question) follows it, "plain" when the game aims again."""
        if box.h <= self.one_line:
            self.question, self.failed = self.question + 1, 0
            return "chain"
        self.failed += 1
        if self.failed == self.tries:
            self.question, self.failed = self.question + 1, 0
            return "chain"
        return "plain"


def next_plain_box(p, rnd):
    """The box that ends a launch; when another box follows it, that one."""
    box = p.wait_box()
    if box.title != p.board.confirmation and rnd.outcome(box) == "chain":
        p.dismiss(box)
        box = p.wait_box()
    print(f"[{p.s.kind}] after the launch: question {rnd.question}, {rnd.failed} failed tries; "
          f"box {box!r}", flush=True)
    return box


def start_of_game(p):
    """Welcome, then the speed dialog, where Up twice goes from Moyenne to
    Très lente; then the first question's box."""
    checks = p.checks
    welcome = p.wait_top(p.board.dialog_caption, p.board.welcome_size, what="the welcome dialog")
    p.shot("welcome")
    check_decorations(p, welcome, "dialog", "welcome dialog")
    check_alone_dialog_comes_back(p, welcome)
    p.tap("Return")

    speed = p.wait_top(p.board.dialog_caption, p.board.speed_size, what="the speed dialog")
    p.shot("speed-dialog")
    check_decorations(p, speed, "dialog", "speed dialog")
    checks.check("the speed dialog opens on Moyenne", p.wait_selected("Moyenne"),
                 f"selected: {p.selected_speed()}")
    p.tap("Up")
    p.tap("Up")
    checks.check("Up twice selects Très lente", p.wait_selected("Très lente"),
                 f"selected: {p.selected_speed()}")
    p.tap("Return")

    box = p.wait_top(p.board.box, what="the first question's box")
    p.shot("first-question")
    checks.check("the first question's box holds one line", box.h < 100, f"{box.w}x{box.h}")
    check_decorations(p, box, "box", "message box")
    check_decorations(p, p.main_window(), "main", "main window")
    check_over_main(p, box, "the first question's box")
    return box


# Where the display server places a box itself, wherever the game asks:
# weston puts each new window at a place of its own choosing, on Wayland and
# on its Xwayland alike.
# mutter, with the game on Wayland, puts each box beside the main window.
PLACES_BOXES_ITSELF = {"weston", "xwayland", "mutter-wayland"}


def check_over_main(p, box, what):
    """A box lies over the main window, where the child is looking."""
    if p.s.kind in PLACES_BOXES_ITSELF:
        print(f"[{p.s.kind}] the display server places the boxes: {what} not checked", flush=True)
        return
    main = p.main_window()
    inside = main.x <= box.x and box.x + box.w <= main.x + main.w \
        and main.y <= box.y and box.y + box.h <= main.y + main.h
    p.checks.check(f"{what} lies over the main window", inside, f"box {box}, main window {main}")


def first_steps_after(p, origin, closed, steps=3, timeout=5):
    """Seconds from a box's closing until the arrow has swung `steps` steps
    on the screen, or None if it has not within the timeout."""
    last, seen = None, 0
    while time.monotonic() < closed + timeout:
        pose = p.pose(origin)
        if pose and pose.aiming() and round(pose.angle) != last:
            seen += last is not None
            last = round(pose.angle)
            if seen == steps:
                return time.monotonic() - closed
        time.sleep(0.005)
    return None


def check_swings_on(p, took, rate):
    """After a box closes the arrow swings on at once, whenever the window
    system gets round to confirming that the main window is active: its
    first three steps come within twelve steps of its own pace, as measured
    on the same screen right after (1.2 s at Très lente on a quiet machine,
    where they take 0.35 s; a busy machine repaints the board that the box
    uncovers a few frames late; a game that waited for the window system
    would stand still for seconds)."""
    limit = 12 / rate if rate else 0
    p.checks.check("the arrow swings on at once after a box closes",
                   took is not None and took <= limit,
                   f"three steps {'in %.2f s' % took if took is not None else 'never seen'}, "
                   f"twelve steps of its pace take {limit:.2f} s")


def check_speed(p, origin, speed):
    """Returns the rate seen, in aiming steps a second."""
    rate = p.tick_rate(origin)
    want = p.board.step_rate(speed)
    # The speeds are twice apart: a rate nearer this one than its neighbours,
    # as ratios go, is it (a busy machine slows the ticks a little).
    p.checks.check(f"the arrow swings at {speed}", want / 2 ** 0.5 <= rate <= want * 2 ** 0.5,
                   f"{rate:.1f} steps/s, {speed} is {want:g}")
    return rate


def check_speed_dialog_again(p, origin):
    """"Changer la vitesse" has the keyboard focus: Enter opens the speed
    dialog again. It shows Moyenne selected; the focus stayed on Très lente,
    where the player left it, so Down selects Lente."""
    checks = p.checks
    p.tap("Return")
    p.wait_top(p.board.dialog_caption, p.board.speed_size, what="the speed dialog from its button")
    p.shot("speed-dialog-again")
    checks.check("the speed dialog shows Moyenne selected again", p.wait_selected("Moyenne"),
                 f"selected: {p.selected_speed()}")
    p.tap("Down")
    checks.check("Down from the focused Très lente selects Lente", p.wait_selected("Lente"),
                 f"selected: {p.selected_speed()}")
    p.tap("Return")
    wait_until(lambda: p.windows()[0].size == p.board.main_size, 10, "the speed dialog to close")
    check_speed(p, origin, "Lente")


def set_speed(p, speed):
    """Opens the speed dialog with its button and chooses a speed: a click
    on it, or the arrow keys if the click does not select it."""
    p.tap("Return")
    p.wait_top(p.board.dialog_caption, p.board.speed_size, what="the speed dialog")

    def choices():
        image, dialog = p.speed_indicators()
        rows = board.radio_indicators(image)
        return (rows, dialog) if len(rows) == len(speeds) else None
    speeds = p.board.speeds
    rows, dialog = wait_until(choices, 5, "the speed dialog's choices to show")
    p.s.click(dialog.x + 60, int(rows[speeds.index(speed)][0]))
    for _ in speeds:
        if p.wait_selected(speed, timeout=1):
            break
        selected = p.selected_speed()
        p.tap("Down" if selected and speeds.index(selected) < speeds.index(speed) else "Up")
    else:
        raise Skip(f"cannot choose {speed}")
    p.tap("Return")
    wait_until(lambda: p.windows()[0].size == p.board.main_size, 10, "the speed dialog to close")


def check_bibliographie_first(p, origin, rnd, bib):
    """The first game asks its questions in a fixed order: the first
    question's answer is Bibliographie. An arrow in it says "Juste !", and
    the second question follows."""
    want, width = p.board.aim_for(bib)
    for _ in range(3):
        p.launch(origin, near(want, max(1, width // 2 - 2)))
        box = p.wait_box()
        if rnd.outcome(box) == "chain":
            break
        p.shot("aim-missed")
        p.dismiss(box)
    else:
        p.checks.check("an arrow in Bibliographie answers the first question", False,
                       "three launches at it gave no one-line box")
        return
    p.shot("bibliographie")
    p.dismiss(box)
    following = p.wait_box(timeout=5)
    p.checks.check("an arrow in Bibliographie answers the first question",
                   following.title == p.board.box and following.h <= rnd.one_line,
                   f"then {following}")
    p.dismiss(following)


def check_held_key_while_dismissing(p, origin, rnd, bib):
    """Bibliographie is wrong for the second question. Its "Faux !" at Très
    rapide is dismissed with the launch key held: the arrow flies on from
    where it stuck, the same tick, and is never seen back at its pivot
    before it settles again."""
    want, width = p.board.aim_for(bib)
    for _ in range(4):
        p.launch(origin, near(want, max(1, width // 2 - 2)))
        box = p.wait_box()
        top_rows = p.x.grab(origin[0], origin[1], p.board.width, 10)
        out = sum(top_rows.count(c) for c in board.ARROW_COLOURS) > 0
        if box.h > rnd.one_line and not out and rnd.failed < rnd.tries - 1:
            break
        p.shot("aim-missed")  # "Sorti !" or a last try: on to the next try
        if rnd.outcome(box) == "chain":
            p.dismiss(box)
            box = p.wait_box()
        p.dismiss(box)
    else:
        raise Skip("four launches missed the wrong target aimed at")
    p.shot("wrong-target")
    rnd.outcome(box)
    # Where the feathers of an arrow put back to aim at this angle would be.
    probe = p.board.tail_probe(want)
    left = min(x for x, _ in probe)
    top = min(y for _, y in probe)
    width = max(x for x, _ in probe) - left + 1
    height = max(y for _, y in probe) - top + 1
    p.x.key_down("Up")
    time.sleep(0.1)
    p.x.key_down("Return")  # the box closes on the press
    released = False
    seen, looks, settled = 0, 0, None
    # The first 0.15 s, when an arrow put back to aim would show, is watched
    # without pause; only then does the script also look for the next box.
    next_box_look = time.monotonic() + 0.15
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        image = p.x.grab(origin[0] + left, origin[1] + top, width, height)
        looks += 1
        seen = max(seen, board.tail_seen(image, origin, probe))
        if not released and looks >= 10:
            p.x.key_up("Return")
            released = True
        if time.monotonic() >= next_box_look:
            settled = p.box_up()
            if settled and not p.same_box(box):
                break
            settled = None
            next_box_look = time.monotonic() + 0.02
    if not released:
        p.x.key_up("Return")
    if settled is not None:
        # Up goes up once the new box has the keyboard: under weston's
        # Xwayland a key released while none of its windows has it never
        # reaches the X server, which goes on reporting the key down, and the
        # game would launch again as the box closes.
        try:
            wait_until(lambda: p.screen.ready_for_keys(settled), 5, "the box to take the keyboard")
        except TimeoutError:
            pass  # the checks below and the next box say what went wrong
    p.x.key_up("Up")
    p.checks.check("with the launch key held through \"Faux !\", the arrow is never back "
                   "at its pivot", seen == 0 and looks >= 10,
                   f"feathers seen at {seen} of {len(probe)} places, over {looks} looks")
    if not p.checks.check("the relaunched arrow settles again", settled is not None):
        raise Skip("no box after the relaunch")


def check_minimised_box_returns(p, box):
    """A box the player minimised comes back, in front, when the main window
    is activated (where the window manager lets a box be minimised)."""
    scr = p.screen
    if not isinstance(scr, screen.X11Screen):
        return
    if p.s.kind == "xwayland":
        # weston's window manager for Xwayland does not minimise a box; asked
        # to, it takes the box down and maps it again elsewhere a moment
        # later, and an Enter pressed meanwhile reaches nothing.
        print(f"[{p.s.kind}] the window manager does not minimise a box: not checked", flush=True)
        return
    main = p.main_window()
    scr.minimise(box.id)
    try:
        wait_until(lambda: scr.wm_state(box.id) == "Iconic", 3, "the box to be minimised")
    except TimeoutError:
        print(f"[{p.s.kind}] the window manager does not minimise a box: not checked", flush=True)
        return
    scr.activate(main.id)

    def back_in_front():
        wins = p.windows()
        return scr.wm_state(box.id) == "Normal" and wins and wins[0].id == box.id
    try:
        back = wait_until(back_in_front, 3, "the box to come back")
    except TimeoutError:
        back = False
    p.shot("minimised-box-activated")
    p.checks.check("a minimised box comes back in front when the main window is activated",
                   back, f"box state {scr.wm_state(box.id)}, windows {p.windows()}")
    if not back:
        scr.activate(box.id)
        wait_until(back_in_front, 5, "the box to be restored by hand")


def check_alone_dialog_comes_back(p, dialog):
    """The welcome dialog shows before the main window: where the window
    manager lets the player minimise it, it comes straight back, in front and
    with the keyboard, or the child would have no window left to click. The
    game may restore it before a look can see it minimised: the window
    manager's offer of minimise says that the request was carried out, and
    a dialog that stays minimised fails."""
    scr = p.screen
    if not isinstance(scr, screen.X11Screen) or p.s.kind == "xwayland":
        return
    if "MINIMIZE" not in scr.allowed_actions(dialog.id):
        print(f"[{p.s.kind}] the window manager offers no minimise on a dialog: not checked",
              flush=True)
        return
    scr.minimise(dialog.id)
    states = set()
    time.sleep(0.3)  # the window manager's turn, and the game's

    def back():
        states.add(scr.wm_state(dialog.id))
        wins = p.windows()
        return scr.wm_state(dialog.id) == "Normal" and wins and wins[0].id == dialog.id \
            and scr.ready_for_keys(dialog)
    try:
        ok = wait_until(back, 5, "the dialog to come back")
    except TimeoutError:
        ok = False
    p.shot("minimised-dialog")
    p.checks.check("a dialog minimised before the main window shows comes straight back", ok,
                   f"states seen {sorted(s or '-' for s in states)}, windows {p.windows()}")
    if not ok:
        raise Skip("the welcome dialog is out of reach")


def check_launch_keys(p, origin, rnd):
    """Up pressed 0.2 s after a box closes launches the arrow; keypad 8 with
    Num Lock on and off, and K, launch it too. Every launch here leaves the
    board, so that no "Juste !" moves on to the next question unseen."""
    checks = p.checks
    box = next_plain_box(p, rnd)
    check_minimised_box_returns(p, box)
    # A window manager that would not minimise the box may still have moved
    # it: it is read again where it is now, once it has the keyboard.
    box = p.wait_box()
    # First far to the side, swinging outwards: 0.2 s after the next box
    # the arrow still points out of the board.
    p.dismiss(box)
    p.launch(origin, far_out)
    closed = p.dismiss(next_plain_box(p, rnd))
    if p.s.kind == "xwayland":
        # weston's Xwayland gives the keyboard to no X window for about a
        # second after a box closes, and puts back any focus a program sets
        # itself: a key pressed meanwhile reaches no program at all.
        print(f"[{p.s.kind}] the X server hands the keyboard back a second after a box: "
              "Up 0.2 s after it not checked", flush=True)
        p.launch(origin, out_of_board)
    else:
        time.sleep(max(0.0, closed + 0.2 - time.monotonic()))
        launched, _ = p.hold_until_launched(origin, "Up")
        if not checks.check("Up pressed 0.2 s after a box closes launches the arrow", launched):
            p.launch(origin, out_of_board)
    for key, name in [("KP_8", "keypad 8 with Num Lock on"),
                      ("KP_Up", "keypad 8 with Num Lock off"), ("k", "K")]:
        box = next_plain_box(p, rnd)
        if box.title == p.board.confirmation:
            raise Skip("the game ended before every key was tried")
        if key.startswith("KP_"):
            # Num Lock set well before, as a child's fingers would.
            p.x.set_num_lock(key == "KP_8")
            time.sleep(0.3)
        p.dismiss(box)
        # These keys are tried once the window system has handed the
        # keyboard back to the main window: how soon it does is Up's check.
        main = p.main_window()
        try:
            wait_until(lambda: p.screen.ready_for_keys(main), 5, "the main window's keyboard")
        except TimeoutError:
            pass
        if not checks.check(f"{name} launches the arrow",
                            p.launch_when(origin, out_of_board, key=key, tries=1)):
            p.launch(origin, out_of_board)
    p.x.set_num_lock(False)
    return next_plain_box(p, rnd)


def to_the_end(p, origin, rnd, box):
    """Plays on, every launch out of the board, to the end-of-game question;
    "&Abandon" (its default button) ends the program with status 0."""
    for _ in range(20):
        if box.title == p.board.confirmation:
            break
        p.dismiss(box)
        p.launch(origin, out_of_board)
        box = next_plain_box(p, rnd)
    else:
        raise Skip("no end-of-game question after 20 launches")
    p.shot("confirmation")
    check_decorations(p, box, "box", "end-of-game question")
    check_over_main(p, box, "the end-of-game question")
    p.tap("Return")
    try:
        status = p.proc.wait(10)
    except subprocess.TimeoutExpired:
        status = None
    p.checks.check("\"&Abandon\" ends the program with status 0", status == 0,
                   f"status {status}")


def play(p):
    # The screen tells Bibliographie from the other targets by its label's
    # width; the script aims at it where the first game's deck makes it right
    # for the first question and wrong for the second.
    if "Bibliographie" not in p.board.answers(0) or "Bibliographie" in p.board.answers(1):
        raise Skip("Bibliographie does not answer the first game's first question alone")
    box = start_of_game(p)
    # Every failed try of a question has its message, the last one's included.
    rnd = Round(box.h, len(p.board.rules["afterOut"]))
    origin = p.origin()
    took = first_steps_after(p, origin, p.dismiss(box))
    p.aiming_pose(origin)
    check_swings_on(p, took, check_speed(p, origin, "Très lente"))
    check_speed_dialog_again(p, origin)
    set_speed(p, "Très rapide")
    p.aiming_pose(origin)
    bib, widths = p.labels(origin)
    print(f"[{p.s.kind}] label widths {widths}: Bibliographie is target {bib}", flush=True)
    check_bibliographie_first(p, origin, rnd, bib)
    check_held_key_while_dismissing(p, origin, rnd, bib)
    box = check_launch_keys(p, origin, rnd)
    to_the_end(p, origin, rnd, box)


# --- a high-density screen ---------------------------------------------------------

def to_the_board(p):
    """Enter through the welcome dialog, the speed dialog and the first
    question's box: the board is on the screen."""
    # Both dialogs have the game's caption, and their sizes change with the
    # scale: the speed dialog is the next window on top.
    welcome = p.wait_top(p.board.dialog_caption, what="the welcome dialog")
    p.tap("Return")
    p.wait_top(p.board.dialog_caption, what="the speed dialog", after=welcome)
    p.tap("Return")
    p.dismiss(p.wait_top(p.board.box, what="the first question's box"))
    return p.wait_top(p.board.caption, what="the main window")


def play_density(session, binary, checks, game_board):
    """On a high-density screen the board is drawn at device pixels: at x2
    the rings' outlines step by single pixels, not by 2x2 blocks; at x1.5
    the main window's client area is the design's times 1.5, in device
    pixels."""
    def client(scale):
        return tuple(round(scale * v) for v in game_board.rules["client"])
    p = Player(session, binary, checks, game_board, {"QT_SCALE_FACTOR": "2"})
    try:
        main = to_the_board(p)
        time.sleep(0.5)
        p.shot("scale-2")
        # The targets' rows, and four logical pixels above and below.
        top, bottom = game_board.disc_rows
        rings = p.x.grab(main.x, main.y + 2 * (top - 4), main.w, 2 * (bottom - top + 8))
        split, foreign = board.blocky_and_mixed(rings, (main.x, main.y))
        checks.check("at x2 the main window's client area is %dx%d device pixels" % client(2),
                     main.size == client(2), f"{main.w}x{main.h}")
        checks.check("at x2 the rings step by single device pixels", split >= 100,
                     f"{split} 2x2 blocks of more than one colour")
        checks.check("at x2 the rings show only the board's colours (no blur)", not foreign,
                     f"{len(foreign)} other colours")
    finally:
        p.quit()
    p = Player(session, binary, checks, game_board, {"QT_SCALE_FACTOR": "1.5"})
    try:
        main = to_the_board(p)
        p.shot("scale-1.5")
        checks.check("at x1.5 the main window's client area is %dx%d device pixels" % client(1.5),
                     main.size == client(1.5), f"{main.w}x{main.h}")
    finally:
        p.quit()


# --- a teacher's sets --------------------------------------------------------------

PLANT = """Titre : Les parties d'une plante
Racine = Partie qui puise l'eau dans le sol
Tige = Partie qui porte les feuilles
Feuille = Partie qui capte la lumière
Fleur = Partie qui devient un fruit
Fruit = Partie qui protège les graines
Graine = Partie qui donne une nouvelle plante
? Partie qui puise l'eau dans le sol
? Partie qui capte la lumière
? Partie qui devient un fruit
? Partie qui donne une nouvelle plante
"""


def share_link(text, address):
    """The link the page makes of a set: raw DEFLATE in base64url, without
    padding, in the fragment of the page's own address."""
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = deflate.compress(text.encode()) + deflate.flush()
    return address + "#serie=" + base64.urlsafe_b64encode(packed).decode().rstrip("=")


def reads_as(read, want, letters=0.9):
    """What was read off the screen says `want`: its numbers exactly, and
    its letters nearly (small fonts read back a letter wrong at times)."""
    def digits(text):
        return [c for c in text if c.isdigit()]
    return digits(read) == digits(want) and \
        difflib.SequenceMatcher(None, read, want).ratio() >= letters


def names_shown(read, names):
    """The labels read show these names, one each in some order: each
    reads most like one of them, and every name is read."""
    def likest(label):
        return max(names, key=lambda n: difflib.SequenceMatcher(None, label, n).ratio())
    return sorted(map(likest, read)) == sorted(names) and \
        all(reads_as(label, likest(label), 0.8) for label in read)


def set_fault(reference, path):
    """The fault the game's own parser names first in a set file, as the
    reference program says it on stderr."""
    done = subprocess.run([reference, "--rules", path], capture_output=True, text=True)
    assert done.returncode == 1, f"the reference reads {path} without a fault"
    return done.stderr.strip().split(": ", 2)[2]


def to_the_first_question(p, what):
    """Enter through the welcome dialog and the speed dialog: the first
    question's box, once the main window is there under it."""
    b = p.board
    p.wait_top(b.dialog_caption, b.welcome_size, what=f"{what}: the welcome dialog")
    p.tap("Return")
    p.wait_top(b.dialog_caption, b.speed_size, what=f"{what}: the speed dialog")
    p.tap("Return")
    return p.wait_top(b.box, what=f"{what}: the first question's box")


def check_plays(p, what, names):
    """The first question's box asks what the rules say, the main window
    has the caption they say, and the board shows the names given."""
    checks, b = p.checks, p.board
    box = to_the_first_question(p, what)
    p.shot(f"{p.name}-first-question")
    want = b.rules["firstGame"][0]["message"]
    said = p.read_box(box, f"{p.name}-first-question")
    checks.check(f"{what}: the first box reads {want!r}", reads_as(said, want), f"read {said!r}")
    captions = [w.title for w in p.windows()]
    checks.check(f"{what}: the main window's caption is {b.caption!r}",
                 any(w.title == b.caption and w.size == b.main_size for w in p.windows()),
                 f"windows {captions}")
    p.dismiss(box)
    origin = p.origin()
    p.aiming_pose(origin)
    p.shot(f"{p.name}-board")
    read = p.read_names(origin, f"{p.name}-names")
    checks.check(f"{what}: the board shows {sorted(names)}", names_shown(read, names),
                 f"read {read}")
    return origin, box


def play_sets(session, binary, checks, book_board, reference, arrow, out):
    """The plant set from a file and from a share link plays its names and
    its first question, with its title in the main window's caption; a set
    file with a faulty line names it in a box and on stderr before the
    welcome dialog, then the book's own game plays."""
    plant = os.path.join(out, "plante.tambrelune")
    faulty = os.path.join(out, "fautive.tambrelune")
    with open(plant, "w", encoding="utf-8") as f:
        f.write(PLANT)
    with open(faulty, "w", encoding="utf-8") as f:
        f.write(PLANT.replace("Tige =", "="))
    plant_board = board.Board(reference, arrow, os.path.join(out, "reference-plant"), plant)
    plant_names = [t["name"] for t in plant_board.rules["targets"]]
    link = share_link(PLANT, "https://ecole.example/tambrelune/index.html?classe=CM1")
    for what, argument, name in [("a set file", plant, "game-file"),
                                 ("a share link", link, "game-link")]:
        p = Player(session, binary, checks, plant_board, args=[argument], name=name)
        try:
            check_plays(p, what, plant_names)
        except (Skip, TimeoutError) as e:
            p.shot(f"{name}-gave-up")
            checks.check(f"{what} played through", False, f"{e}; windows {p.windows()}")
        finally:
            p.quit()

    fault = set_fault(reference, faulty)
    p = Player(session, binary, checks, book_board, args=[faulty], name="game-faulty")
    try:
        box = p.wait_top(book_board.box, what="the faulty set's box")
        p.shot("faulty-set")
        said = p.read_box(box, "faulty-set")
        checks.check(f"a faulty set file's box reads {fault!r}", reads_as(said, fault),
                     f"read {said!r}")
        checks.check("the faulty set's box comes before the main window",
                     not any(w.size == book_board.main_size for w in p.windows()),
                     f"windows {p.windows()}")
        p.tap("Return")
        book_names = [t["name"] for t in book_board.rules["targets"]]
        origin, box = check_plays(p, "after a faulty set", book_names)
        # One arrow in Bibliographie, right for the book's first question.
        rnd = Round(box.h, len(book_board.rules["afterOut"]))
        bib, widths = p.labels(origin)
        print(f"[sets] label widths {widths}: Bibliographie is target {bib}", flush=True)
        check_bibliographie_first(p, origin, rnd, bib)
    except (Skip, TimeoutError) as e:
        p.shot("faulty-gave-up")
        checks.check("the game after a faulty set played through", False,
                     f"{e}; windows {p.windows()}")
    finally:
        p.quit()
    with open(os.path.join(out, "game-faulty.log"), errors="replace") as f:
        first = f.readline()
    checks.check("the faulty set is named in one line on stderr",
                 first == f"tambrelune: {fault}\n", f"stderr begins {first!r}")
    for name in ("game-file", "game-link"):
        with open(os.path.join(out, name + ".log"), errors="replace") as f:
            said = f.read()
        checks.check(f"{name}: the game prints nothing on stderr", not said, said[:300])


# --- the run ---------------------------------------------------------------------

def install(cmake, build, stage):
    """Installs the build into a staging folder: the game is played as the
    package lays it out."""
    subprocess.run(["rm", "-rf", stage], check=True)
    subprocess.run([cmake, "--install", build, "--prefix", stage], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(stage, "games", "tambrelune")


TOOLS = {
    "openbox": ["Xvfb", "openbox", "xprop", "xdotool"],
    "xfwm4": ["Xvfb", "xfwm4", "dbus-daemon", "xprop", "xdotool"],
    "weston": ["Xvfb", "weston", "weston-debug", "xwininfo"],
    "xwayland": ["Xvfb", "weston", "weston-debug", "xwininfo", "Xwayland", "xprop"],
    "density": ["Xvfb", "openbox", "xprop"],
    "sets": ["Xvfb", "openbox", "xprop", "xdotool", "convert", "tesseract"],
    "kwin-xwayland": ["kwin_wayland", "dbus-daemon", "Xwayland", "xprop", "xdotool"],
    "mutter-xwayland": ["mutter", "dbus-daemon", "Xwayland", "xprop", "xdotool"],
    "kwin-wayland": ["Xvfb", "kwin_wayland", "dbus-daemon", "dbus-send", "xwininfo"],
    "mutter-wayland": ["Xvfb", "mutter", "dbus-daemon", "xwininfo"],
}


def main():
    parser = argparse.ArgumentParser()
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--game", help="the tambrelune program to play")
    where.add_argument("--build", help="a build directory: its install is played")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--server", required=True,
                        choices=sorted(TOOLS))
    parser.add_argument("--out", required=True)
    parser.add_argument("--reference", help="the game's reference program (tests/web/reference)")
    args = parser.parse_args()
    reference = args.reference or (args.build and os.path.join(args.build, "web/tools/reference"))
    if not reference:
        parser.error("--game needs --reference")
    # A time-out's SIGTERM unwinds the session, which stops its servers.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    missing = [tool for tool in TOOLS[args.server] if not shutil.which(tool)]
    if missing:
        print(f"[{args.server}] missing {' '.join(missing)} (tools/setup test installs them)")
        return 1
    checks = Checks(args.server)
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    game_board = board.Board(reference, os.path.join(root, "assets", "fleche.bmp"),
                             os.path.join(args.out, "reference"))
    binary = args.game or install(args.cmake, args.build, os.path.join(args.out, "stage"))
    kind = "openbox" if args.server in ("density", "sets") else args.server
    size = (2560, 1600) if args.server == "density" else (1280, 1024)
    with servers.Session(kind, args.out, *size) as session:
        if args.server == "sets":
            play_sets(session, binary, checks, game_board, reference,
                      os.path.join(root, "assets", "fleche.bmp"), args.out)
        elif args.server == "density":
            try:
                play_density(session, binary, checks, game_board)
            except (Skip, TimeoutError) as e:
                checks.check("the session played through", False, str(e))
        else:
            p = Player(session, binary, checks, game_board)
            try:
                play(p)
            except (Skip, TimeoutError) as e:
                p.shot("gave-up")
                checks.check("the session played through", False, f"{e}; windows {p.windows()}")
            finally:
                print(f"[{args.server}] aiming steps from the angle seen to each launch: "
                      f"{p.lags}; pauses while the speed was read: {p.pauses} s", flush=True)
                p.quit()
        if args.server != "sets":  # which checks each of its games' logs
            with open(os.path.join(args.out, "game.log"), errors="replace") as f:
                said = f.read()
            checks.check("the game prints nothing on stderr", not said, said[:300])
    for name in checks.failures:
        print(f"[{args.server}] failed: {name}")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
