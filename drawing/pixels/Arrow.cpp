#include "Arrow.h"

#include "GameState.h"
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace drawing {

namespace {

constexpr double HalfWidth = ArrowPicture::Width / 2.0;
constexpr double HalfHeight = ArrowPicture::Height / 2.0;
constexpr std::uint32_t TransparentWhite = 0xFFFFFFFF;

// Division rounded towards minus and plus infinity (the divisor is not 0).
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

// Narrows [lo, hi] to the k where 0 <= start + k * step < limit, all in the
// same fixed point; false when no k is left.
bool NarrowFixedSpan(std::int64_t start, std::int64_t step, std::int64_t limit, std::int64_t& lo,
                     std::int64_t& hi) {
    if (step == 0)
        return start >= 0 && start < limit;
    std::int64_t from = 0;
    std::int64_t to = 0;
    if (step > 0) {
        from = CeilDiv(-start, step);
        to = FloorDiv(limit - 1 - start, step);
    } else {
        from = CeilDiv(limit - 1 - start, step);
        to = FloorDiv(-start, step);
    }
    lo = std::max(lo, from);
    hi = std::min(hi, to);
    return lo <= hi;
}

} // namespace

double SampleLogical(int device, double scale) {
    return device / scale;
}

ArrowPicture ArrowPicture::FromBmp(std::span<const std::uint8_t> bytes) {
    const auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    };
    constexpr std::size_t FileHeader = 14;
    constexpr std::size_t InfoHeader = 40;
    if (bytes.size() < FileHeader + InfoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const std::uint32_t offset = u32(10);
    const auto width = static_cast<std::int32_t>(u32(18));
    const auto height = static_cast<std::int32_t>(u32(22));
    if (u32(14) < InfoHeader || width != Width || (height != Height && height != -Height) ||
        u16(26) != 1 || u16(28) != 24 || u32(30) != 0)
        return {};
    constexpr std::size_t RowBytes = (std::size_t{Width} * 3 + 3) / 4 * 4;
    if (offset > bytes.size() || bytes.size() - offset < RowBytes * Height)
        return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width) * Height);
    for (int row = 0; row < Height; ++row) {
        const std::size_t stored = height > 0 ? Height - 1 - row : row; // bottom-up unless negative
        const std::uint8_t* line = bytes.data() + offset + stored * RowBytes;
        for (int column = 0; column < Width; ++column) {
            const std::uint8_t* bgr = line + static_cast<std::ptrdiff_t>(column) * 3;
            pixels[row * Width + column] = Opaque(bgr[2], bgr[1], bgr[0]);
        }
    }
    return FromPixels(pixels);
}

ArrowPicture ArrowPicture::FromPixels(std::span<const std::uint32_t> pixels) {
    ArrowPicture picture;
    if (pixels.size() != static_cast<std::size_t>(Width) * Height)
        return picture;
    picture.pixels_.reserve(pixels.size());
    for (const std::uint32_t p : pixels) {
        const std::uint32_t opaque = p | 0xFF000000u;
        picture.pixels_.push_back(opaque == TransparentWhite ? 0 : opaque);
    }
    return picture;
}

PixelRect ArrowBounds(const PixelView& view, int x, int y, int angle, double scale) {
    const double cosA = game::CosAngle(angle);
    const double sinA = game::SinAngle(angle);
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const double px : {-HalfWidth, HalfWidth})
        for (const double py : {-HalfHeight, HalfHeight}) {
            const double sx = (x + px * cosA - py * sinA) * scale;
            const double sy = (y + px * sinA + py * cosA) * scale;
            minX = first ? sx : std::min(minX, sx);
            maxX = first ? sx : std::max(maxX, sx);
            minY = first ? sy : std::min(minY, sy);
            maxY = first ? sy : std::max(maxY, sy);
            first = false;
        }
    // Truncated towards zero, the far edges included.
    const PixelRect box{static_cast<int>(std::trunc(minX)), static_cast<int>(std::trunc(minY)),
                        static_cast<int>(std::trunc(maxX)) + 1,
                        static_cast<int>(std::trunc(maxY)) + 1};
    return box.Intersected(view.Bounds());
}

namespace {

// The sampling rule of one arrow, stepped along a row in 16.16 fixed point
// from the device pixel that holds the arrow's centre, whatever part of the
// row is drawn and wherever the box is clipped. A pixel's sample thus depends
// only on its distance in device pixels from that pixel, on where the centre
// lies within it, and on the angle: an arrow drawn elsewhere with its centre
// at the same place within its pixel samples the picture the same.
class Sampler {
public:
    Sampler(const PixelView& view, int x, int y, int angle, double scale)
        : scale_(scale)
        , cos_(game::CosAngle(angle))
        , sin_(game::SinAngle(angle))
        , box_(ArrowBounds(view, x, y, angle, scale))
        , centreU_(static_cast<int>(std::floor(x * scale)))
        , centreV_(static_cast<int>(std::floor(y * scale)))
        , columnStep_(std::lround(cos_ / scale * One))
        , rowStep_(std::lround(-sin_ / scale * One))
        , dx0_(SampleLogical(centreU_, scale) - x)
        , dy0_(SampleLogical(centreV_, scale) - y) {}

    const PixelRect& Box() const { return box_; }
    // The device pixel that holds the centre, and where the centre lies
    // within it (as its logical distance from that pixel's sample).
    int CentreU() const { return centreU_; }
    int CentreV() const { return centreV_; }
    double PhaseX() const { return dx0_; }
    double PhaseY() const { return dy0_; }

    // Calls pixel(u, value) for each pixel u of [left, right) in row v whose
    // sample falls inside the picture, value 0 where the picture is white.
    template <class Pixel>
    void Each(int v, int left, int right, const ArrowPicture& picture, Pixel&& pixel) const {
        const double dy = SampleLogical(v - centreV_, scale_) + dy0_;
        // Rounded to the nearest step, so that a sample sitting exactly on a
        // pixel's edge (the table's 6e-17 aside) stays on it.
        const std::int64_t column0 = std::llround((HalfWidth + dx0_ * cos_ + dy * sin_) * One);
        const std::int64_t row0 = std::llround((HalfHeight - dx0_ * sin_ + dy * cos_) * One);
        std::int64_t lo = left - centreU_;
        std::int64_t hi = right - 1 - centreU_;
        // Only where both fall inside the picture.
        if (!NarrowFixedSpan(column0, columnStep_, std::int64_t{ArrowPicture::Width} << 16, lo,
                             hi) ||
            !NarrowFixedSpan(row0, rowStep_, std::int64_t{ArrowPicture::Height} << 16, lo, hi))
            return;
        std::int64_t column = column0 + lo * columnStep_;
        std::int64_t row = row0 + lo * rowStep_;
        for (std::int64_t k = lo; k <= hi; ++k, column += columnStep_, row += rowStep_)
            pixel(static_cast<int>(centreU_ + k),
                  picture.At(static_cast<int>(column >> 16), static_cast<int>(row >> 16)));
    }

    // Draws the pixels [left, right) of row v, within the box.
    void Row(const PixelView& view, int v, int left, int right, const ArrowPicture& picture) const {
        std::uint32_t* const out = view.Row(v);
        Each(v, left, right, picture, [out](int u, std::uint32_t value) {
            if (value)
                out[u] = value;
        });
    }

private:
    static constexpr double One = 65536.0; // 16.16 fixed point

    double scale_;
    double cos_;
    double sin_;
    PixelRect box_;
    int centreU_;
    int centreV_;
    std::int64_t columnStep_;
    std::int64_t rowStep_;
    double dx0_;
    double dy0_;
};

} // namespace

PixelRect DrawArrow(const PixelView& view, int x, int y, int angle, const ArrowPicture& picture,
                    double scale) {
    const Sampler sampler(view, x, y, angle, scale);
    const PixelRect& box = sampler.Box();
    for (int v = box.top; v < box.bottom; ++v)
        sampler.Row(view, v, box.left, box.right, picture);
    return box;
}

PixelRect DrawArrow(const PixelView& view, int x, int y, int angle, const ArrowPicture& picture,
                    ArrowSpans& spans, double scale) {
    const Sampler sampler(view, x, y, angle, scale);
    spans.Visit(x, y, angle, sampler.Box(),
                [&](int v, int left, int right) { sampler.Row(view, v, left, right, picture); });
    return sampler.Box();
}

void ArrowSpans::Reset(const ArrowPicture& picture, double scale) {
    picture_ = &picture;
    scale_ = scale;
    // No point of the picture lies farther than its half diagonal (146
    // pixels) from its centre.
    const int reach = static_cast<int>(std::ceil(146 * scale)) + 1;
    lowestRow_ = -reach;
    rowsPerAngle_ = 2 * reach + 1;
    angles_.fill({});
    // Each row of the picture counts from its first opaque pixel to its last:
    // white inside a row is visited too, one run a row.
    std::array<Span, ArrowPicture::Height> filled{};
    for (int row = 0; row < ArrowPicture::Height; ++row) {
        int from = 0;
        while (from < ArrowPicture::Width && !picture.At(from, row))
            ++from;
        int to = ArrowPicture::Width - 1;
        while (to > from && !picture.At(to, row))
            --to;
        filled[row] = from < ArrowPicture::Width ? Span{from, to} : Span{1, 0};
    }
    const auto inside = [&](int column, int row) {
        return row >= 0 && row < ArrowPicture::Height && filled[row].left <= column &&
               column <= filled[row].right;
    };
    // A pixel's square reaches no device row, nor any pixel of it, beyond
    // what the squares of its four neighbours reach together: one picture
    // step further is a quarter turn from the next, so whatever the angle,
    // for each of left and right, upwards and downwards, one neighbour lies
    // that way, and the squares are more than a step tall. The runs are thus
    // those of the rim's squares.
    rim_.clear();
    for (int row = 0; row < ArrowPicture::Height; ++row)
        for (int column = filled[row].left; column <= filled[row].right; ++column)
            if (!inside(column - 1, row) || !inside(column + 1, row) || !inside(column, row - 1) ||
                !inside(column, row + 1))
                rim_.push_back({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
    // Not make_unique, which would fill every row of every angle with zeros.
    // NOLINTNEXTLINE(modernize-make-unique)
    rows_.reset(new Span[static_cast<std::size_t>(Angles) * rowsPerAngle_]);
}

const ArrowSpans::Angle& ArrowSpans::Of(int angle) {
    const int slot = angle & (Angles - 1);
    Angle& a = angles_[slot];
    if (a.worked)
        return a;
    constexpr int None = 1 << 29; // far beyond any surface, with room to add a centre
    Span* rows = Rows(slot);
    std::fill(rows, rows + rowsPerAngle_, Span{None, -None});
    // One picture column further is (c, s) further on the device, one row
    // further (-s, c); each picture pixel's square spans these around its
    // top-left corner.
    const double c = game::CosAngle(angle) * scale_;
    const double s = game::SinAngle(angle) * scale_;
    constexpr double Margin = 0.25;
    const double squareLeft = std::min(0.0, c) + std::min(0.0, -s) - Margin;
    const double squareRight = std::max(0.0, c) + std::max(0.0, -s) + Margin;
    const double squareTop = std::min(0.0, s) + std::min(0.0, c) - Margin;
    const double squareBottom = std::max(0.0, s) + std::max(0.0, c) + Margin;
    int first = rowsPerAngle_;
    int last = -1;
    for (const Pixel p : rim_) {
        const double a0 = p.column - HalfWidth;
        const double b0 = p.row - HalfHeight;
        const double px = a0 * c - b0 * s;
        const double py = a0 * s + b0 * c;
        const int left = static_cast<int>(std::floor(px + squareLeft));
        const int right = static_cast<int>(std::ceil(px + squareRight));
        const int top = static_cast<int>(std::floor(py + squareTop)) - lowestRow_;
        const int bottom = static_cast<int>(std::floor(py + squareBottom)) - lowestRow_;
        for (int i = top; i <= bottom; ++i) {
            rows[i].left = std::min(rows[i].left, left);
            rows[i].right = std::max(rows[i].right, right);
        }
        first = std::min(first, top);
        last = std::max(last, bottom);
    }
    a = {true, first, last};
    return a;
}

} // namespace drawing

namespace drawing {

void ArrowRuns::Reset(const ArrowPicture& picture, double scale) {
    picture_ = &picture;
    scale_ = scale;
    angles_.fill({});
    for (auto& steps : steps_)
        steps.fill({});
    angleRuns_ = {};
    stepRuns_ = {};
    // Rows within reach of the centre, as the spans count them.
    const int reach = static_cast<int>(std::ceil(146 * scale)) + 2;
    if (reach > std::numeric_limits<std::int16_t>::max() / 2) // beyond a run's reach: sample
        return;
    const std::size_t rows = 2 * static_cast<std::size_t>(reach) + 1;
    // The swing's angles, each with room for RunsPerRow runs a row: the
    // game's picture takes under 4 at any angle and scale.
    constexpr std::size_t SwingAngles = 2 * game::AngleLimit + 1;
    constexpr std::size_t RunsPerRow = 5;
    angleRuns_.Take(SwingAngles * rows * RunsPerRow, SwingAngles * (rows + 1));
    // A step changes a little at each edge of a run: about as many runs.
    // Without the memory, every angle is sampled, and every step wiped and
    // drawn.
    stepRuns_.Take(2 * SwingAngles * rows * RunsPerRow, 2 * SwingAngles * (rows + 1));
}

void ArrowRuns::RunTable::Take(std::size_t runCount, std::size_t startCount) {
    // Not make_unique, which would fill the room with zeros and so take it.
    // NOLINTBEGIN(modernize-make-unique)
    runs.reset(new (std::nothrow) Run[runCount]);
    starts.reset(new (std::nothrow) std::uint32_t[startCount]);
    // NOLINTEND(modernize-make-unique)
    if (!runs || !starts) {
        *this = {};
        return;
    }
    runsRoom = runCount;
    startsRoom = startCount;
}

// One arrow's runs in device row v, clipped to its box, taken left to right,
// each as the pixels [left, right) of one colour.
class ArrowRuns::RowRuns {
public:
    RowRuns() = default;
    RowRuns(const Run* run, const Run* end, int centreU, const PixelRect& box)
        : run_(run)
        , end_(end)
        , centreU_(centreU)
        , clipLeft_(box.left)
        , clipRight_(box.right) {
        Next();
    }
    bool Done() const { return left == None; }
    // Moves on to the next run with pixels left in the box.
    void Next() {
        for (; run_ != end_; ++run_) {
            left = std::max(clipLeft_, centreU_ + run_->left);
            right = std::min(clipRight_, centreU_ + run_->left + run_->length);
            if (left < right) {
                colour = run_->colour;
                ++run_;
                return;
            }
        }
        left = right = None;
    }

    static constexpr int None = 1 << 30; // right of every pixel
    int left = None;
    int right = None;
    std::uint32_t colour = 0;

private:
    const Run* run_ = nullptr;
    const Run* end_ = nullptr;
    int centreU_ = 0;
    int clipLeft_ = 0;
    int clipRight_ = 0;
};

ArrowRuns::RowRuns ArrowRuns::InRow(const Angle& a, int centreU, int centreV, const PixelRect& box,
                                    int v) const {
    const int r = v - centreV - a.firstRow;
    if (v < box.top || v >= box.bottom || r < 0 || r >= a.rows)
        return {};
    const std::uint32_t* starts = angleRuns_.starts.get() + a.starts;
    return {angleRuns_.runs.get() + starts[r], angleRuns_.runs.get() + starts[r + 1], centreU, box};
}

void ArrowRuns::Prepare(int x, int y, int angle, ArrowSpans& spans) {
    if (!Of(x, y, angle, spans) || !Held(x, y, angle - 1))
        return;
    constexpr int Far = 1 << 28;
    const PixelView anywhere{nullptr, Far, Far, 0};
    const PixelRect box = ArrowBounds(anywhere, x, y, angle, scale_);
    const PixelRect before = ArrowBounds(anywhere, x, y, angle - 1, scale_);
    // Clear of the top and left edges, as a step is only taken there.
    if (box.left > 0 && box.top > 0 && before.left > 0 && before.top > 0) {
        StepOf(x, y, angle - 1, angle, before, box);
        StepOf(x, y, angle, angle - 1, box, before);
    }
}

const ArrowRuns::StepRuns* ArrowRuns::StepOf(int x, int y, int from, int to,
                                             const PixelRect& boxFrom, const PixelRect& boxTo) {
    StepRuns& step = steps_[static_cast<std::size_t>(from & (Angles - 1))][to > from ? 0 : 1];
    if (step.worked)
        return &step;
    if (!stepRuns_.runs)
        return nullptr;
    const Angle& a = *Held(x, y, from);
    const Angle& b = *Held(x, y, to);
    const int centreU = static_cast<int>(std::floor(x * scale_));
    const int centreV = static_cast<int>(std::floor(y * scale_));
    // The rows an arrow holds runs in within its box, as a rectangle one
    // pixel wide.
    const auto rowsOf = [centreV](const Angle& runs, const PixelRect& box) {
        const PixelRect held{0, centreV + runs.firstRow, 1, centreV + runs.firstRow + runs.rows};
        return held.Intersected({0, box.top, 1, box.bottom});
    };
    const PixelRect rows = rowsOf(a, boxFrom).United(rowsOf(b, boxTo));
    if (stepRuns_.startsRoom - stepRuns_.startsUsed < static_cast<std::size_t>(rows.Height()) + 1)
        return nullptr;
    const std::size_t startsFrom = stepRuns_.startsUsed;
    bool fits = true;
    // Adds the pixels [left, right) of the row to its runs, as one with the
    // run before where that one ends there with the same colour.
    const auto add = [&](std::size_t rowStart, int left, int right, std::uint32_t colour) {
        left -= centreU;
        right -= centreU;
        if (stepRuns_.runsUsed > rowStart) {
            Run& last = stepRuns_.runs[stepRuns_.runsUsed - 1];
            if (last.left + last.length == left && last.colour == colour) {
                last.length = static_cast<std::uint16_t>(right - last.left);
                return;
            }
        }
        fits = fits && stepRuns_.Add({static_cast<std::int16_t>(left),
                                      static_cast<std::uint16_t>(right - left), colour});
    };
    for (int v = rows.top; v < rows.bottom && fits; ++v) {
        const std::size_t rowStart = stepRuns_.runsUsed;
        stepRuns_.StartRow(); // room for the rows' starts is there: see above
        RowRuns o = InRow(a, centreU, centreV, boxFrom, v);
        RowRuns n = InRow(b, centreU, centreV, boxTo, v);
        // Along the row, from one run's edge to the next: where only the old
        // arrow was, the board comes back; where the new one is, its colour
        // goes in, unless the old one left that very colour there.
        while (!o.Done() || !n.Done()) {
            if (o.left < n.left) {
                const int end = std::min(o.right, n.left);
                add(rowStart, o.left, end, BoardBack);
                o.left = end;
                if (o.left == o.right)
                    o.Next();
            } else if (n.left < o.left) {
                const int end = std::min(n.right, o.left);
                add(rowStart, n.left, end, n.colour);
                n.left = end;
                if (n.left == n.right)
                    n.Next();
            } else {
                const int end = std::min(o.right, n.right);
                if (o.colour != n.colour)
                    add(rowStart, n.left, end, n.colour);
                o.left = n.left = end;
                if (o.left == o.right)
                    o.Next();
                if (n.left == n.right)
                    n.Next();
            }
        }
    }
    if (!fits) { // no room left: this step and any other new one are wiped and drawn
        stepRuns_.Fill();
        return nullptr;
    }
    stepRuns_.StartRow(); // the end of the last row
    step = {true, rows.top - centreV, rows.Height(), startsFrom};
    return &step;
}

PixelRect ArrowRuns::DrawSampled(const PixelView& view, int x, int y, int angle,
                                 ArrowSpans& spans) {
    return DrawArrow(view, x, y, angle, *picture_, spans, scale_);
}

bool ArrowRuns::Holds(int x, int y, int angle) const {
    return Held(x, y, angle) != nullptr;
}

const ArrowRuns::Angle* ArrowRuns::Held(int x, int y, int angle) const {
    constexpr int Far = 1 << 28;
    const Sampler sampler({nullptr, Far, Far, 0}, x, y, angle, scale_);
    const Angle& a = angles_[static_cast<std::size_t>(angle & (Angles - 1))];
    return a.worked && a.phaseX == sampler.PhaseX() && a.phaseY == sampler.PhaseY() ? &a : nullptr;
}

const ArrowRuns::Angle* ArrowRuns::Of(int x, int y, int angle, ArrowSpans& spans) {
    constexpr int Far = 1 << 28;
    const PixelView anywhere{nullptr, Far, Far, 0};
    const Sampler sampler(anywhere, x, y, angle, scale_);
    Angle& a = angles_[static_cast<std::size_t>(angle & (Angles - 1))];
    if (a.worked)
        return a.phaseX == sampler.PhaseX() && a.phaseY == sampler.PhaseY() ? &a : nullptr;
    if (!angleRuns_.runs)
        return nullptr;
    const std::size_t startsFrom = angleRuns_.startsUsed;
    bool fits = true;
    int firstRow = 0;
    int nextRow = 0;                          // the row after the last one given its start
    const auto startRowsUpTo = [&](int row) { // rows before `row` end here
        for (; nextRow <= row && fits; ++nextRow)
            fits = angleRuns_.StartRow();
    };
    spans.Visit(x, y, angle, {-Far, -Far, Far, Far}, [&](int v, int left, int right) {
        const int row = v - sampler.CentreV();
        if (angleRuns_.startsUsed == startsFrom)
            firstRow = nextRow = row;
        startRowsUpTo(row);
        // The run being sampled: the pixels come one after the other.
        Run open{0, 0, 0};
        const auto close = [&] {
            if (open.length == 0 || !fits)
                return;
            fits = angleRuns_.Add(open);
            open.length = 0;
        };
        sampler.Each(v, left, right, *picture_, [&](int u, std::uint32_t colour) {
            if (open.length > 0 && colour == open.colour) {
                ++open.length;
                return;
            }
            close();
            if (colour)
                open = {static_cast<std::int16_t>(u - sampler.CentreU()), 1, colour};
        });
        close();
    });
    startRowsUpTo(nextRow); // the end of the last row
    if (!fits) {            // no room left: this angle and any other new one are sampled
        angleRuns_.Fill();
        return nullptr;
    }
    a = {true,
         sampler.PhaseX(),
         sampler.PhaseY(),
         firstRow,
         static_cast<int>(angleRuns_.startsUsed - startsFrom) - 1,
         startsFrom};
    return &a;
}

} // namespace drawing
