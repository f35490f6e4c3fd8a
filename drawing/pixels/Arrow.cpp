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

PixelRect DrawTurnedArrow(const PixelView& view, int x, int y, int angle,
                          const ArrowPicture& picture, double scale) {
    const Sampler sampler(view, x, y, angle, scale);
    const PixelRect& box = sampler.Box();
    for (int v = box.top; v < box.bottom; ++v)
        sampler.Row(view, v, box.left, box.right, picture);
    return box;
}

void ArrowRuns::Reset(const ArrowPicture& picture, double scale) {
    picture_ = &picture;
    scale_ = scale;
    angles_.fill({});
    runs_.reset();
    starts_.reset();
    runsRoom_ = runsUsed_ = startsRoom_ = startsUsed_ = 0;
    // No point of the picture lies farther than its half diagonal (146
    // pixels) from its centre.
    reach_ = static_cast<int>(std::ceil(146 * scale)) + 2;
    if (reach_ > std::numeric_limits<std::int16_t>::max() / 2) // beyond a run's reach: sample
        return;
    const std::size_t rows = 2 * static_cast<std::size_t>(reach_) + 1;
    // The swing's angles, each with room for RunsPerRow runs a row: the
    // game's picture takes under 4 at any angle and scale.
    constexpr std::size_t SwingAngles = 2 * game::AngleLimit + 1;
    constexpr std::size_t RunsPerRow = 5;
    const std::size_t runCount = SwingAngles * rows * RunsPerRow;
    const std::size_t startCount = SwingAngles * (rows + 1);
    // Not make_unique, which would fill the room with zeros and so take it.
    // Without the memory, every angle is sampled.
    // NOLINTBEGIN(modernize-make-unique)
    runs_.reset(new (std::nothrow) Run[runCount]);
    starts_.reset(new (std::nothrow) std::uint32_t[startCount]);
    // NOLINTEND(modernize-make-unique)
    if (runs_ && starts_) {
        runsRoom_ = runCount;
        startsRoom_ = startCount;
    }
}

bool ArrowRuns::AddRun(const Run& run) {
    if (runsUsed_ == runsRoom_)
        return false;
    runs_[runsUsed_++] = run;
    return true;
}

bool ArrowRuns::StartRow() {
    if (startsUsed_ == startsRoom_)
        return false;
    starts_[startsUsed_++] = static_cast<std::uint32_t>(runsUsed_);
    return true;
}

const ArrowRuns::Angle* ArrowRuns::Held(int x, int y, int angle) const {
    constexpr int Far = 1 << 28;
    const Sampler sampler({nullptr, Far, Far, 0}, x, y, angle, scale_);
    const Angle& a = angles_[static_cast<std::size_t>(angle & (Angles - 1))];
    return a.worked && a.phaseX == sampler.PhaseX() && a.phaseY == sampler.PhaseY() ? &a : nullptr;
}

const ArrowRuns::Angle* ArrowRuns::WorkOut(int x, int y, int angle) {
    Angle& a = angles_[static_cast<std::size_t>(angle & (Angles - 1))];
    if (a.worked || !runs_)
        return Held(x, y, angle);
    // Every row within reach of the centre, as if the surface went on for
    // ever: the sampler keeps to the pixels that fall inside the picture.
    constexpr int Far = 1 << 28;
    const Sampler sampler({nullptr, Far, Far, 0}, x, y, angle, scale_);
    const int centreU = sampler.CentreU();
    const std::size_t runsFrom = runsUsed_;
    const std::size_t startsFrom = startsUsed_;
    bool fits = true;
    for (int r = -reach_; r <= reach_ && fits; ++r) {
        fits = StartRow();
        // The run being sampled: the pixels come one after the other.
        Run open{0, 0, 0};
        const auto close = [&] {
            if (open.length > 0 && fits)
                fits = AddRun(open);
            open.length = 0;
        };
        sampler.Each(sampler.CentreV() + r, centreU - reach_, centreU + reach_ + 1, *picture_,
                     [&](int u, std::uint32_t colour) {
                         if (open.length > 0 && colour == open.colour) {
                             ++open.length;
                             return;
                         }
                         close();
                         if (colour)
                             open = {static_cast<std::int16_t>(u - centreU), 1, colour};
                     });
        close();
    }
    fits = fits && StartRow(); // the end of the last row
    if (!fits) {               // no room left: this angle and any other new one are sampled
        runsRoom_ = runsUsed_ = runsFrom;
        startsRoom_ = startsUsed_ = startsFrom;
        return nullptr;
    }
    a = {true, sampler.PhaseX(), sampler.PhaseY(), -reach_, 2 * reach_ + 1, startsFrom};
    return &a;
}

} // namespace drawing
