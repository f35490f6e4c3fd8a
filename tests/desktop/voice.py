#!/usr/bin/env python3
"""The game's voice, heard through a real speech-dispatcher: the installed
game on Xvfb and openbox talks to a dispatcher that this script starts itself,
whose output module writes each sentence it would say into a file.

    voice.py --build BUILD_DIR --cmake CMAKE --reference REFERENCE --out DIR

One game plays a whole first game, every launch out of the board: nothing
is said until L, then L says the definition and each box is said as it
opens, as the game's own rules say it (REFERENCE --rules: each text shown
and how it is said). The seconds from the key to the dispatcher's first word
are printed. Then the game meets a dispatcher that is not there, and one
without a French voice: it plays on, and says why in one line on stderr.
The exit status is 0 when every check passed."""

import argparse
import os
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
import servers  # noqa: E402
from player import Checks, Player, Skip, out_of_board  # noqa: E402
from servers import wait_until  # noqa: E402
from session import install  # noqa: E402


class Dispatcher:
    """A speech-dispatcher of the session's own, its sound sent nowhere, with
    one output module that appends each sentence to a file, as a line; its
    voices are in `language` only."""

    def __init__(self, session, name, language="fr"):
        self.dir = os.path.join(session.runtime, name)
        self.said = os.path.join(self.dir, "said.txt")
        self.socket = os.path.join(self.dir, "socket")
        home = os.path.join(self.dir, "home")
        os.makedirs(os.path.join(self.dir, "conf", "modules"))
        os.makedirs(home)
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        with open(os.path.join(self.dir, "conf", "speechd.conf"), "w") as f:
            f.write('AddModule "recorder" "sd_generic" "recorder.conf"\n'
                    "DefaultModule recorder\n"
                    f'LanguageDefaultModule "{language}" "recorder"\n'
                    'AudioOutputMethod "libao"\n')
        with open(os.path.join(self.dir, "conf", "modules", "recorder.conf"), "w") as f:
            # The module puts the sentence in single quotes' shell escapes, and
            # would cut it at each ". ": a delimiter no sentence holds keeps it whole.
            f.write(f'GenericExecuteSynth "echo \'$DATA\' >> {self.said}"\n'
                    'GenericDelimiters "~"\n'
                    'GenericMaxChunkLength 10000\n'
                    f'AddVoice "{language}" "female1" "{language}"\n'
                    f'GenericLanguage "{language}" "{language}" "utf-8"\n')
        # Its own home and runtime folder: a dispatcher refuses to start
        # where another one keeps its pid file.
        env = dict(session.base_env, HOME=home, XDG_RUNTIME_DIR=self.dir)
        session.procs.start(f"dispatcher-{name}",
                            ["speech-dispatcher", "-s", "-t", "0", "-C",
                             os.path.join(self.dir, "conf"), "-c", "unix_socket", "-S",
                             self.socket], env)
        wait_until(lambda: os.path.exists(self.socket), 10, f"speech-dispatcher {name}")
        self.address = "unix_socket:" + self.socket

    def lines(self):
        try:
            with open(self.said, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def wait_lines(self, count, timeout=5):
        """The sentences said so far, once there are `count` of them."""
        try:
            return wait_until(lambda: len(self.lines()) >= count and self.lines(), timeout,
                              f"{count} sentences said", interval=0.002)
        except TimeoutError:
            return self.lines()


def through_dialogs(p, speed_keys=()):
    """Enter through the welcome dialog and the speed dialog (after
    speed_keys); returns the first question's box."""
    p.wait_top(p.board.caption, p.board.welcome_size, what="the welcome dialog")
    p.tap("Return")
    p.wait_top(p.board.caption, p.board.speed_size, what="the speed dialog")
    for key in speed_keys:
        p.tap(key)
    p.tap("Return")
    return p.wait_box()


def press_l(p, dispatcher, count):
    """L, held as a child holds a key; the seconds from the press until the
    dispatcher has said one more sentence (None when it said none)."""
    start = time.monotonic()
    p.x.key_down("l")
    said = None
    while time.monotonic() < start + 5:
        if len(dispatcher.lines()) > count:
            said = time.monotonic() - start
            break
        time.sleep(0.002)
        if time.monotonic() > start + 0.1:
            p.x.key_up("l")
    p.x.key_up("l")
    return said


def play_heard(session, binary, checks, game_board):
    """A whole first game, every launch out of the board, heard through the
    recording dispatcher."""
    rules = game_board.rules
    said = {entry["shown"]: entry["said"] for entry in rules["spoken"]}
    dispatcher = Dispatcher(session, "heard")
    p = Player(session, binary, checks, game_board, {"SPEECHD_ADDRESS": dispatcher.address})
    try:
        # Très rapide (Down twice from Moyenne): the arrow leaves the board soonest.
        box = through_dialogs(p, ("Down", "Down"))
        checks.check("nothing is said before the player asks", not dispatcher.lines(),
                     f"said {dispatcher.lines()}")
        p.dismiss(box)
        origin = p.origin()
        p.aiming_pose(origin)
        checks.check("the first box was not said: the voice waits to be asked",
                     not dispatcher.lines(), f"said {dispatcher.lines()}")

        definition = said[rules["firstGame"][0]["definition"]]
        took = []
        for _ in range(L_PRESSES):
            count = len(dispatcher.lines())
            took.append(press_l(p, dispatcher, count))
            lines = dispatcher.wait_lines(count + 1)
            checks.check("L says the definition", lines[count:] == [definition],
                         f"said {lines[count:]}")
            # A release and a press at once would read as the key's own repeat.
            time.sleep(0.2)
        print(f"[voice] seconds from L to the dispatcher's sentence: {took}", flush=True)
        checks.check("L is heard at all (the figures above are the measure)",
                     None not in took, f"{took}")

        # Each box is said as it opens, in the game's order; the box after a
        # question's last try is the next question's, with no launch between.
        boxes = rules["outGame"]
        heard = len(dispatcher.lines())
        for previous, shown in zip(boxes, boxes[1:]):
            if previous != rules["afterOut"][-1]:
                p.launch(origin, out_of_board)
            box = p.wait_box()
            lines = dispatcher.wait_lines(heard + 1)
            checks.check(f"the box is said as it opens: {said[shown]!r}",
                         lines[heard:heard + 1] == [said[shown]], f"said {lines[heard:]}")
            heard += 1
            if shown != boxes[-1]:
                p.dismiss(box)
        checks.check("nothing more is said than the boxes", len(dispatcher.lines()) == heard,
                     f"said {dispatcher.lines()[heard:]}")
        p.tap("Return")  # "&Abandon"
        try:
            status = p.proc.wait(10)
        except subprocess.TimeoutExpired:
            status = None
        checks.check("\"&Abandon\" ends the program with status 0", status == 0,
                     f"status {status}")
    finally:
        p.quit()
    log = read_log(session, "game")
    checks.check("the game prints nothing on stderr when it speaks", not log, log[:300])


def play_silent(session, binary, checks, game_board, name, address):
    """Without a dispatcher to talk to (or without a French voice in it), L
    leaves the game playing on: the next launch ends in its box as ever, and
    stderr holds one line that says why."""
    p = Player(session, binary, checks, game_board, {"SPEECHD_ADDRESS": address}, name=name)
    try:
        p.dismiss(through_dialogs(p, ("Down", "Down")))
        origin = p.origin()
        p.aiming_pose(origin)
        for _ in range(2):
            p.tap("l")
        p.launch(origin, out_of_board)
        box = p.wait_box()
        checks.check(f"{name}: the game plays on after L", box.title == game_board.box,
                     f"{box!r}")
        p.dismiss(box)
        p.aiming_pose(origin)
    finally:
        p.quit()
    lines = read_log(session, name).splitlines()
    checks.check(f"{name}: one line on stderr says why the game is silent",
                 len(lines) == 1 and lines[0].startswith("tambrelune: "), f"{lines}")


def read_log(session, name):
    with open(os.path.join(session.out, name + ".log"), errors="replace") as f:
        return f.read()


# How often L is pressed, to measure how soon the dispatcher hears it.
L_PRESSES = 5


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="a build directory: its install is played")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--reference", help="the game's reference program (tests/web/reference)")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    reference = args.reference or os.path.join(args.build, "web/tools/reference")
    # A time-out's SIGTERM unwinds the session, which stops its servers.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    checks = Checks("voice")
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    game_board = board.Board(reference, os.path.join(root, "assets", "fleche.bmp"),
                             os.path.join(args.out, "reference"))
    binary = install(args.cmake, args.build, os.path.join(args.out, "stage"))
    with servers.Session("openbox", args.out) as session:
        try:
            play_heard(session, binary, checks, game_board)
            play_silent(session, binary, checks, game_board, "no-dispatcher",
                        "unix_socket:" + os.path.join(session.runtime, "nobody"))
            english = Dispatcher(session, "english", language="en")
            play_silent(session, binary, checks, game_board, "no-french-voice", english.address)
            checks.check("no-french-voice: nothing is said in another language",
                         not english.lines(), f"said {english.lines()}")
        except (Skip, TimeoutError) as e:
            checks.check("the session played through", False, str(e))
    for name in checks.failures:
        print(f"[voice] failed: {name}")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
