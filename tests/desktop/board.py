"""What a player reads off the screen: the arrow's pose, the targets'
labels, the speed dialog's selected choice; and where the board's things
stand and where each launch goes, from the game's own code (Board). All in
board coordinates (the main window's client area, logical pixels at scale
1)."""

import json
import math
import os
import re
import subprocess

from xdisplay import pattern

YELLOW = (255, 255, 0)
BOX_GREY = (239, 239, 239)  # the window colour of Qt's Fusion style
# The arrow picture's colours (white is its transparent colour).
ARROW_COLOURS = [(128, 0, 0), (128, 64, 0), (0, 0, 0), (192, 192, 192), (128, 128, 128)]
SHAFT_AND_FEATHERS = [(128, 0, 0), (128, 64, 0)]


class Board:
    """The board at the design size and the game's rules, as the game's own
    code gives them: asked once of the reference program (tests/web/reference,
    the game compiled natively), so that no rule is written again here."""

    def __init__(self, reference, arrow_picture, out, set_file=None):
        """With set_file, the rules of a game of that teacher's set."""
        os.makedirs(out, exist_ok=True)
        asked = [reference, "--rules"] + ([set_file] if set_file else [])
        self.rules = json.loads(subprocess.run(asked, check=True, capture_output=True,
                                               text=True).stdout)
        width, height = self.rules["client"]
        self.main_size = (width, height)
        self.welcome_size = tuple(self.rules["dialogs"]["welcome"])
        self.speed_size = tuple(self.rules["dialogs"]["speed"])
        self.speed_choices = tuple(self.rules["dialogs"]["speedChoices"])
        captions = self.rules["captions"]
        self.caption, self.dialog_caption, self.box, self.confirmation = (
            captions[k] for k in ("main", "dialogs", "message", "question"))
        self.speeds = [s["name"] for s in self.rules["speeds"]]
        # The arrow aims at angles from -angle_limit to angle_limit.
        self.angle_limit = self.rules["angleLimit"]
        self.angles = range(-self.angle_limit, self.angle_limit + 1)
        subprocess.run([reference, str(width), str(height), "1", arrow_picture, out], check=True)
        with open(os.path.join(out, "facts.json"), encoding="utf-8") as f:
            facts = json.load(f)
        self.width, self.height = facts["width"], facts["height"]
        self.pivot = tuple(facts["aim"])
        self.centres = [x for x, _ in facts["targetCentres"]]
        self.pitch = facts["targetPitch"]
        centre_y, radius = facts["targetCentres"][0][1], facts["targetRadius"]
        self.disc_rows = (centre_y - radius, centre_y + radius)
        # The target (1..6, 0 for out) an arrow launched at each angle reaches.
        self.targets = dict(zip(self.angles, facts["targets"]))
        # The labels' cells, and two rows above and three below for a font
        # that overhangs them; under them nothing but the arrow is ever drawn.
        top, bottom = facts["labelRows"]
        self.label_rows = (top - 2, bottom + 3)
        self.arrow_rows = (self.label_rows[1] + 6, self.height)

    def step_rate(self, speed):
        """Aiming steps per second at a speed (one a tick)."""
        interval = next(s["interval"] for s in self.rules["speeds"] if s["name"] == speed)
        return 1000 / interval

    def answers(self, question):
        """The targets' names that answer a question of the first game (0..3)."""
        definition = self.rules["firstGame"][question]["definition"]
        return {t["name"] for t in self.rules["targets"] if t["definition"] == definition}

    def aim_for(self, target):
        """The angle in the middle of the widest run of angles that reach
        target, and the run's width."""
        runs, run = [], []
        for angle in self.angles:
            if self.targets[angle] == target:
                run.append(angle)
            elif run:
                runs.append(run)
                run = []
        if run:
            runs.append(run)
        best = max(runs, key=len)
        return best[len(best) // 2], len(best)

    def arrow_pose(self, image, origin):
        """Reads the arrow off a grab of the board rows arrow_rows; None when
        nothing is there or a window covers the board."""
        return arrow_pose(image, origin, self.pivot)

    def tail_probe(self, angle):
        """Board points on the feathers of an arrow aiming at about this angle
        (give or take 5 steps): 105 to 140 pixels behind the pivot, up to 14 to
        either side of its axis. An arrow that has flown from there and stuck
        in a target (at least 52 pixels on) lies within 95 pixels of the
        pivot."""
        back_x, back_y = -sin_angle(angle), cos_angle(angle)
        side_x, side_y = back_y, -back_x
        points = set()
        for r in range(105, 141, 2):
            for s in range(-14, 15, 2):
                x = round(self.pivot[0] + r * back_x + s * side_x)
                y = round(self.pivot[1] + r * back_y + s * side_y)
                if self.arrow_rows[0] <= y < self.height and 0 <= x < self.width:
                    points.add((x, y))
        return sorted(points)

    def label_extents(self, image, origin):
        """The width of dark pixels of each target's label (positions 1..6),
        looked for within half the distance between two targets of its
        target's centre."""
        ox, _ = origin
        widths = []
        for centre in self.centres:
            left, right = int(ox + centre - self.pitch // 2), int(ox + centre + self.pitch // 2)
            xs = [x for x in range(left, right) for y in range(image.top, image.top + image.height)
                  if max(image.pixel(x, y)) < 96]
            widths.append(max(xs) - min(xs) + 1 if xs else 0)
        return widths


def cos_angle(k):
    """The cosine of an angle in 1/256 of a turn, to read a pose off the screen."""
    return math.cos(2 * math.pi * k / 256)


def sin_angle(k):
    return cos_angle(k + 192)


class Pose:
    """The arrow as seen on the board: its pixel count, centroid and angle
    (1/256 of a turn, 0 pointing up, positive to the right)."""

    def __init__(self, count, cx, cy, angle, pivot):
        self.count, self.cx, self.cy, self.angle = count, cx, cy, angle
        self.pivot = pivot

    def along(self):
        """How far the centroid lies from the pivot along the arrow, towards
        its tip. The feathers weigh most: an aiming arrow reads -30 (upright,
        its feathers cut by the board's edge) to -52 (lying)."""
        ux, uy = sin_angle(self.angle), -cos_angle(self.angle)
        return (self.cx - self.pivot[0]) * ux + (self.cy - self.pivot[1]) * uy

    def aiming(self):
        """The arrow rests on its pivot (the aiming position)."""
        return -62 < self.along() < -20

    def flown(self):
        """The arrow has left the pivot upwards, by a few steps at least."""
        return self.along() > -8

    def __repr__(self):
        return f"Pose(n={self.count}, c=({self.cx:.0f},{self.cy:.0f}), angle={self.angle:.1f})"


def _moments(plane, width, pattern_):
    """Count and sums (x, y, xx, yy, xy) of the pixels matching a byte
    pattern in one colour plane, summed run by run."""
    n = sx = sy = sxx = syy = sxy = 0.0
    for m in re.finditer(pattern_, plane):
        start, end = m.span()
        # A run may wrap across rows; split it at row ends.
        while start < end:
            y, x0 = divmod(start, width)
            stop = min(end, (y + 1) * width)
            x1 = x0 + stop - start - 1
            k = float(stop - start)
            s = (x0 + x1) * k / 2
            n += k
            sx += s
            sy += y * k
            sxx += (x1 * (x1 + 1) * (2 * x1 + 1) - (x0 - 1) * x0 * (2 * x0 - 1)) / 6
            syy += y * y * k
            sxy += y * s
            start = stop
    return n, sx, sy, sxx, syy, sxy


def arrow_pose(image, origin, pivot):
    """The arrow's pose in a grab of the board under its labels; None when
    nothing is there or a window covers the board."""
    ox, oy = origin
    if image.count(BOX_GREY) > 200:
        return None
    # Green tells the arrow from the yellow board: 0 or 64 in the shaft and
    # the feathers, 128 or 192 in the head only.
    green = image.data[1::4]
    n, sx, sy, sxx, syy, sxy = _moments(green, image.width, rb"[^\xff]+")
    hn, hx, hy, _, _, _ = _moments(green, image.width, rb"[\x80\xc0]+")
    if n < 50 or hn < 5:
        return None
    mx, my = sx / n, sy / n
    cxx = sxx / n - mx * mx
    cyy = syy / n - my * my
    cxy = sxy / n - mx * my
    # The principal axis, turned towards the head.
    theta = 0.5 * math.atan2(2 * cxy, cxx - cyy)
    dx, dy = math.cos(theta), math.sin(theta)
    if dx * (hx / hn - mx) + dy * (hy / hn - my) < 0:
        dx, dy = -dx, -dy
    angle = math.atan2(dx, -dy) * 256 / (2 * math.pi)
    return Pose(int(n), image.left - ox + mx, image.top - oy + my, angle, pivot)


def tail_seen(image, origin, points):
    """How many of the points show the arrow's shaft or feathers."""
    ox, oy = origin
    return sum(1 for x, y in points if image.pixel(ox + x, oy + y) in SHAFT_AND_FEATHERS)


def bibliographie_position(widths):
    """"Table des matières" is the widest name and "Bibliographie" the
    second: whatever the font, no other name comes close to either."""
    order = sorted(range(6), key=lambda i: widths[i], reverse=True)
    return order[1] + 1


def radio_indicators(image):
    """The speed dialog's five round indicators, top to bottom, as
    (y centre, dark pixel count); found as white discs in a grab of the
    dialog's left column."""
    white = pattern((255, 255, 255))
    rows = []
    for y in range(image.top, image.top + image.height):
        if image.row(y).count(white) >= 2:
            rows.append(y)
    groups = []
    for y in rows:
        if groups and y - groups[-1][-1] <= 2:
            groups[-1].append(y)
        else:
            groups.append([y])
    groups = [g for g in groups if len(g) >= 6]
    indicators = []
    for g in groups:
        dark = 0
        for y in g:
            row = image.row(y)
            for i in range(0, len(row), 4):
                if max(row[i], row[i + 1], row[i + 2]) < 110:
                    dark += 1
        indicators.append(((g[0] + g[-1]) / 2, dark))
    return indicators


def selected_choice(image):
    """Index (0..4) of the checked radio button, None if not exactly one
    indicator is filled, or the five indicators are not all found."""
    indicators = radio_indicators(image)
    if len(indicators) != 5:
        return None
    darks = [d for _, d in indicators]
    top = max(darks)
    filled = [i for i, d in enumerate(darks) if d >= max(4, top * 0.6)]
    return filled[0] if len(filled) == 1 else None


def blocky_and_mixed(image, origin, scale=2):
    """Over the targets' rows of a board drawn at a device scale: the number
    of scale x scale blocks (aligned on the window's client area) that hold
    more than one colour, and the colours that are none of the board's own.
    A board drawn at logical pixels and blown up shows whole blocks of one
    colour only; one drawn at device pixels steps by single pixels."""
    ox, oy = origin
    own = {pattern(c) for c in (YELLOW, (255, 0, 0), (0, 0, 0))}
    split, foreign = 0, set()
    width = image.width
    rows = [image.row(y) for y in range(image.top, image.top + image.height)]
    for by in range((image.top - oy) % scale, image.height - scale + 1, scale):
        block_rows = rows[by:by + scale]
        for bx in range((image.left - ox) % scale, width - scale + 1, scale):
            pixels = {r[(bx + i) * 4:(bx + i) * 4 + 4] for r in block_rows for i in range(scale)}
            foreign |= pixels - own
            if len(pixels) > 1:
                split += 1
    return split, foreign
