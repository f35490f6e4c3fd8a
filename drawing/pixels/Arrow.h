#pragma once

// The arrow picture and its drawing, turned by the aiming angle.

#include "Pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace drawing {

// The arrow picture, 47 x 288, pointing up; pure white is transparent.
class ArrowPicture {
public:
    static constexpr int Width = 47;
    static constexpr int Height = 288;

    // Reads the picture from a 24-bit bottom-up BMP file's bytes; empty when
    // they are not a 47 x 288 24-bit picture.
    static ArrowPicture FromBmp(std::span<const std::uint8_t> bytes);
    // From rows of 0xAARRGGBB pixels, top down; empty when the count is wrong.
    static ArrowPicture FromPixels(std::span<const std::uint32_t> pixels);

    bool Empty() const { return pixels_.empty(); }
    // 0 where the picture is transparent, otherwise an opaque 32-bit pixel.
    std::uint32_t At(int column, int row) const { return pixels_[row * Width + column]; }

private:
    std::vector<std::uint32_t> pixels_;
};

// The device pixels the arrow centred on (x, y) and turned by angle may touch:
// the turned picture's bounding box, truncated towards zero, clipped to the view.
PixelRect ArrowBounds(const PixelView& view, int x, int y, int angle, double scale);

// Where the picture, once turned, can leave its mark: for each device row
// near its centre, the run of pixels that may sample an opaque picture pixel.
// Sampling the arrow and wiping it off visit these runs only, not the whole
// turned box: a diagonal arrow fills a fifth of its box, and at x 2 the box
// is four times as many pixels. The runs of an angle are worked out the first
// time it is drawn, from every opaque picture pixel's square, a quarter of a
// device pixel wider all round: so they hold every pixel the sampling rule
// can reach, wherever the centre falls between device pixels, and a little
// more.
class ArrowSpans {
public:
    // Forgets every angle: the runs now follow this picture at this scale.
    void Reset(const ArrowPicture& picture, double scale);
    bool Follows(const ArrowPicture& picture, double scale) const {
        return picture_ == &picture && scale_ == scale;
    }

    // Calls run(v, left, right) for each device row v the arrow centred on
    // the logical point (x, y) and turned by angle may cover within `clip`,
    // with the pixels [left, right) of that row.
    template <class Run> void Visit(int x, int y, int angle, const PixelRect& clip, Run&& run);

private:
    struct Span {
        int left; // relative to the centre, both included; left > right when empty
        int right;
    };
    struct Pixel {
        std::int16_t column;
        std::int16_t row;
    };
    struct Angle {
        bool worked = false;
        int first = 0; // the rows it covers, relative to the first slot's
        int last = -1;
    };
    static constexpr int Angles = 256;

    // The runs of one angle, worked out on first use.
    const Angle& Of(int angle);
    Span* Rows(int slot) { return rows_.get() + static_cast<std::ptrdiff_t>(slot) * rowsPerAngle_; }

    const ArrowPicture* picture_ = nullptr;
    double scale_ = 1.0;
    // The pixels on the rim of the picture's rows (each row from its first
    // opaque pixel to its last): a pixel inside, with its four neighbours,
    // adds nothing to the runs that those neighbours do not already reach.
    std::vector<Pixel> rim_;
    // Rows relative to the centre's row that any angle may reach: from
    // lowestRow_, rowsPerAngle_ of them.
    int lowestRow_ = 0;
    int rowsPerAngle_ = 0;
    std::array<Angle, Angles> angles_{};
    // Left uninitialised until an angle is worked out, so that angles never
    // drawn take no memory.
    std::unique_ptr<Span[]> rows_;
};

template <class Run>
void ArrowSpans::Visit(int x, int y, int angle, const PixelRect& clip, Run&& run) {
    const Angle& a = Of(angle);
    const Span* rows = Rows(angle & (Angles - 1));
    const double cx = x * scale_;
    const double cy = y * scale_;
    // Entry i of the table holds the pixels whose distance below the centre
    // lies in [lowestRow_ + i, lowestRow_ + i + 1): exactly one device row,
    // base + i.
    const int base = static_cast<int>(std::ceil(cy + lowestRow_));
    const int floorX = static_cast<int>(std::floor(cx));
    const int ceilX = static_cast<int>(std::ceil(cx));
    const int from = std::max(a.first, clip.top - base);
    const int to = std::min(a.last, clip.bottom - 1 - base);
    for (int i = from; i <= to; ++i) {
        const int left = std::max(clip.left, floorX + rows[i].left);
        const int right = std::min(clip.right, ceilX + rows[i].right + 1);
        if (left < right)
            run(base + i, left, right);
    }
}

// The arrow as it is drawn, kept for each angle as runs of one colour, row
// by row: drawing it again is filling those runs, with no sampling. The
// aiming arrow turns about a point that stays where it is, through the same
// angles over and over, and a flying one keeps its angle. The runs of an
// angle are those of the first arrow drawn at it; an arrow whose centre lies
// elsewhere within its device pixel samples the picture differently, so it is
// drawn by sampling, as is an angle whose runs find no more room.
class ArrowRuns {
public:
    // Forgets every angle: the runs now follow this picture at this scale.
    void Reset(const ArrowPicture& picture, double scale);
    bool Follows(const ArrowPicture& picture, double scale) const {
        return picture_ == &picture && scale_ == scale;
    }

    // Draws the arrow as DrawArrow does, through `spans` (which follow the
    // same picture and scale), and calls changed(v, left, right) for the
    // pixels [left, right) of each row v it may have changed. Returns the
    // box it visited.
    template <class Changed>
    PixelRect Draw(const PixelView& view, int x, int y, int angle, ArrowSpans& spans,
                   Changed&& changed);

    // An arrow as it was drawn: its centre, its angle and the box it visited.
    struct Placed {
        int x, y, angle;
        PixelRect box;
    };
    // The picture under the arrows: a view of the same size as the surface,
    // and for each of its rows the one colour the whole row has, 0 where it
    // has more than one. Most rows under the aiming arrow are plain board:
    // giving them back is then a fill, not a read of a buffer the size of
    // the screen, row after row, that nothing else keeps in the cache.
    struct Under {
        PixelView board;
        const std::uint32_t* rowColours;
    };
    // One step of the swing: turns the arrow `was`, drawn over `under`, one
    // angle further about the same centre, into the arrow (x, y, angle), as
    // wiping `was` off and drawing the new one would. It writes only the
    // pixels that differ between the two, a quarter of what wiping and
    // drawing write: the step's runs, worked out on its first use, hold
    // them. Calls changed(v, left, right) for the pixels [left, right) of
    // each row v it wrote. Returns the new arrow's box; nothing, with
    // nothing written, where this is no such step, a side or the top of the
    // surface cuts either arrow, or the runs hold either not.
    template <class Changed>
    std::optional<PixelRect> Step(const PixelView& view, const Under& under, const Placed& was,
                                  int x, int y, int angle, ArrowSpans& spans, Changed&& changed);

    // Works out the runs of the arrow (x, y, angle) now, as its first drawing
    // would, and those of the steps between it and the arrow one angle
    // before where that one has runs: drawing it then only fills runs.
    void Prepare(int x, int y, int angle, ArrowSpans& spans);
    // Whether runs worked out before hold the arrow (x, y, angle).
    bool Holds(int x, int y, int angle) const;

private:
    struct Run {
        std::int16_t left; // from the centre's device pixel
        std::uint16_t length;
        std::uint32_t colour;
    };
    struct Angle {
        bool worked = false;
        double phaseX = 0; // where the centre lay within its pixel
        double phaseY = 0;
        int firstRow = 0; // device rows from the centre's
        int rows = 0;
        std::size_t starts = 0; // rows + 1 run offsets, in angleRuns_
    };
    static constexpr int Angles = 256;
    // The runs of one step from an angle to the next one up or down: in each
    // row, what changes, left to right; a run of colour 0 (no picture
    // colour: they are opaque) gives the board back.
    struct StepRuns {
        bool worked = false;
        int firstRow = 0; // device rows from the centre's
        int rows = 0;
        std::size_t starts = 0; // rows + 1 run offsets, in stepRuns_
    };
    static constexpr std::uint32_t BoardBack = 0;

    // The runs of the arrow (x, y, angle), worked out if that angle has none
    // yet; null where they do not hold it.
    const Angle* Of(int x, int y, int angle, ArrowSpans& spans);
    // The runs held for the arrow (x, y, angle), worked out before; null
    // where there are none, or they do not hold it.
    const Angle* Held(int x, int y, int angle) const;
    // One arrow's runs in a device row, clipped to its box.
    class RowRuns;
    // The runs of the arrow whose runs are `a`, centred on the device pixel
    // (centreU, centreV) and clipped to `box`, in device row v.
    RowRuns InRow(const Angle& a, int centreU, int centreV, const PixelRect& box, int v) const;
    // The runs of the step from the arrow (x, y, from) to (x, y, to), one
    // angle apart, both held and wholly within `boxFrom` and `boxTo`, worked
    // out if that step has none yet; null where no room is left for them.
    const StepRuns* StepOf(int x, int y, int from, int to, const PixelRect& boxFrom,
                           const PixelRect& boxTo);
    PixelRect DrawSampled(const PixelView& view, int x, int y, int angle, ArrowSpans& spans);

    const ArrowPicture* picture_ = nullptr;
    double scale_ = 1.0;
    std::array<Angle, Angles> angles_{};
    // Runs row by row, with room for them taken in turn as they are first
    // worked out and never given back until Reset: no tick allocates. Left
    // uninitialised, so that room never used takes no memory.
    struct RunTable {
        std::unique_ptr<Run[]> runs;
        std::size_t runsRoom = 0;
        std::size_t runsUsed = 0;
        std::unique_ptr<std::uint32_t[]> starts; // where each row's runs start
        std::size_t startsRoom = 0;
        std::size_t startsUsed = 0;

        // Takes room for that many runs and row starts; none where the
        // memory cannot be had.
        void Take(std::size_t runCount, std::size_t startCount);
        // Adds a run, or a row's start (where the next run will go); false
        // where there is no room left.
        bool Add(const Run& run) {
            if (runsUsed == runsRoom)
                return false;
            runs[runsUsed++] = run;
            return true;
        }
        bool StartRow() {
            if (startsUsed == startsRoom)
                return false;
            starts[startsUsed++] = static_cast<std::uint32_t>(runsUsed);
            return true;
        }
        // Uses up what room is left: nothing more is worked out until Reset.
        void Fill() {
            runsUsed = runsRoom;
            startsUsed = startsRoom;
        }
    };
    // The runs of each angle, and those of the steps from each angle, one up
    // and one down.
    RunTable angleRuns_;
    std::array<std::array<StepRuns, 2>, Angles> steps_{};
    RunTable stepRuns_;
};

// Draws the picture centred on the logical point (x, y), turned by angle
// (1/256 of a turn, clockwise): each device pixel of its box samples the
// picture at column floor(23.5 + dx cos + dy sin) and row
// floor(144 - dx sin + dy cos), dx and dy its logical distance from the
// centre (nearest pixel, white transparent). Steps along each row in 16.16
// fixed point. Returns the box it visited.
PixelRect DrawArrow(const PixelView& view, int x, int y, int angle, const ArrowPicture& picture,
                    double scale = 1.0);
// The same, visiting only the runs of `spans` (which follow the picture at
// the scale): the same pixels, drawn the same.
PixelRect DrawArrow(const PixelView& view, int x, int y, int angle, const ArrowPicture& picture,
                    ArrowSpans& spans, double scale);

// The logical coordinate a device pixel samples the picture at: its top-left
// corner, as a logical pixel's. At scale 1 that is the pixel's own coordinate.
double SampleLogical(int device, double scale);

template <class Changed>
PixelRect ArrowRuns::Draw(const PixelView& view, int x, int y, int angle, ArrowSpans& spans,
                          Changed&& changed) {
    const Angle* a = Of(x, y, angle, spans);
    if (!a) {
        const PixelRect box = DrawSampled(view, x, y, angle, spans);
        spans.Visit(x, y, angle, box, changed);
        return box;
    }
    const PixelRect box = ArrowBounds(view, x, y, angle, scale_);
    const int centreU = static_cast<int>(std::floor(x * scale_));
    const int centreV = static_cast<int>(std::floor(y * scale_));
    const int from = std::max(a->firstRow, box.top - centreV);
    const int to = std::min(a->firstRow + a->rows, box.bottom - centreV);
    const std::uint32_t* starts = angleRuns_.starts.get() + a->starts;
    for (int r = from; r < to; ++r) {
        const int v = centreV + r;
        std::uint32_t* const out = view.Row(v);
        const Run* run = angleRuns_.runs.get() + starts[r - a->firstRow];
        const Run* const end = angleRuns_.runs.get() + starts[r - a->firstRow + 1];
        if (run == end)
            continue;
        // A row's runs go left to right. Most rows lie wholly within the box:
        // their runs are then filled with nothing to clip.
        const int rowLeft = centreU + run->left;
        const int rowRight = centreU + (end - 1)->left + (end - 1)->length;
        if (rowLeft >= box.left && rowRight <= box.right) {
            for (; run != end; ++run)
                FillRun(out + centreU + run->left, run->length, run->colour); // at least one pixel
            changed(v, rowLeft, rowRight);
            continue;
        }
        int left = box.right;
        int right = box.left;
        for (; run != end; ++run) {
            const int l = std::max(box.left, centreU + run->left);
            const int e = std::min(box.right, centreU + run->left + run->length);
            if (l >= e)
                continue;
            std::fill(out + l, out + e, run->colour);
            left = std::min(left, l);
            right = std::max(right, e);
        }
        if (left < right)
            changed(v, left, right);
    }
    return box;
}

template <class Changed>
std::optional<PixelRect> ArrowRuns::Step(const PixelView& view, const Under& under,
                                         const Placed& was, int x, int y, int angle,
                                         ArrowSpans& spans, Changed&& changed) {
    if (was.x != x || was.y != y || (angle != was.angle + 1 && angle != was.angle - 1))
        return std::nullopt;
    // The arrows' boxes as if the surface went on for ever. The step holds
    // them whole: the bottom edge, which cuts the aiming arrow, only drops
    // rows, but the other edges would clip runs, so the step is not taken
    // there.
    constexpr int Far = 1 << 28;
    const PixelView anywhere{nullptr, Far, Far, 0};
    const PixelRect from = ArrowBounds(anywhere, x, y, was.angle, scale_);
    const PixelRect to = ArrowBounds(anywhere, x, y, angle, scale_);
    const auto clear = [&view](const PixelRect& b) {
        return b.left > 0 && b.top > 0 && b.right < view.width;
    };
    if (!clear(from) || !clear(to) || !Held(x, y, was.angle) || !Of(x, y, angle, spans))
        return std::nullopt;
    const StepRuns* const step = StepOf(x, y, was.angle, angle, from, to);
    if (!step)
        return std::nullopt;
    const int centreU = static_cast<int>(std::floor(x * scale_));
    const int centreV = static_cast<int>(std::floor(y * scale_));
    const std::uint32_t* starts = stepRuns_.starts.get() + step->starts;
    const int rows = std::min(step->rows, view.height - centreV - step->firstRow);
    for (int r = 0; r < rows; ++r) {
        const Run* run = stepRuns_.runs.get() + starts[r];
        const Run* const end = stepRuns_.runs.get() + starts[r + 1];
        if (run == end)
            continue;
        const int v = centreV + step->firstRow + r;
        std::uint32_t* const out = view.Row(v) + centreU;
        const std::uint32_t back = under.rowColours[v];
        changed(v, centreU + run->left, centreU + (end - 1)->left + (end - 1)->length);
        for (; run != end; ++run) {
            const std::uint32_t colour = run->colour != BoardBack ? run->colour : back;
            if (colour != 0)
                FillRun(out + run->left, run->length, colour);
            else
                std::copy_n(under.board.Row(v) + centreU + run->left, run->length, out + run->left);
        }
    }
    return to.Intersected(view.Bounds()); // clear of the other edges: ArrowBounds in the view
}

} // namespace drawing
