#pragma once

// The arrow picture and its drawing, turned by the aiming angle.

#include "Pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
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

// The arrow kept for each angle as runs of one colour, row by row: drawing is
// filling them, wiping is giving the board back over them. Sampling every
// tick instead takes 4x the game's instructions a tick at x 1 and 7x at x 2,
// and 1.65x the whole frame (game + X server) at x 2.
// An angle's runs hold the arrows whose centre lies where the first one's lay
// within its device pixel: the aiming arrow, every arrow at a whole scale.
class ArrowRuns {
public:
    // Forgets every angle: the runs now follow this picture at this scale.
    void Reset(const ArrowPicture& picture, double scale);
    bool Follows(const ArrowPicture& picture, double scale) const {
        return picture_ == &picture && scale_ == scale;
    }

    // Draws the arrow as DrawTurnedArrow does, calling changed(v, left, right)
    // for the pixels of each row it may have changed; returns its box.
    template <class Changed>
    PixelRect Draw(const PixelView& view, int x, int y, int angle, Changed&& changed);
    // Gives back from `board` (of the same size) what Draw changed for this
    // arrow, calling changed as Draw does; false, writing nothing, where the
    // runs do not hold it.
    template <class Changed>
    bool Wipe(const PixelView& view, const PixelView& board, int x, int y, int angle,
              Changed&& changed) const;

    // Whether runs worked out before hold the arrow (x, y, angle).
    bool Holds(int x, int y, int angle) const { return Held(x, y, angle) != nullptr; }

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
        std::size_t starts = 0; // rows + 1 run offsets, in starts_
    };
    static constexpr int Angles = 256;

    // The runs of the arrow (x, y, angle), worked out if that angle has none
    // yet; null where they do not hold it.
    const Angle* WorkOut(int x, int y, int angle);
    // The runs held for the arrow (x, y, angle), worked out before; null
    // where there are none, or they do not hold it.
    const Angle* Held(int x, int y, int angle) const;
    // Calls row(v, out, first, end) for each row v of the box that holds
    // runs, with that row's pixels and its runs [first, end).
    template <class Row>
    void EachRow(const PixelView& view, const Angle& a, int x, int y, const PixelRect& box,
                 Row&& row) const;
    // Takes room for a run, or a row's start (where the next run will go);
    // false where there is none left.
    bool AddRun(const Run& run);
    bool StartRow();

    const ArrowPicture* picture_ = nullptr;
    double scale_ = 1.0;
    int reach_ = 0; // the rows and columns an arrow may reach, from its centre
    std::array<Angle, Angles> angles_{};
    // Room taken once per Reset, so that no tick allocates; left
    // uninitialised, so that room never used takes no memory.
    std::unique_ptr<Run[]> runs_;
    std::size_t runsRoom_ = 0;
    std::size_t runsUsed_ = 0;
    std::unique_ptr<std::uint32_t[]> starts_; // where each row's runs start
    std::size_t startsRoom_ = 0;
    std::size_t startsUsed_ = 0;
};

// Samples the picture centred on (x, y), turned by angle (1/256 of a turn,
// clockwise): each device pixel of the box takes column
// floor(23.5 + dx cos + dy sin) and row floor(144 - dx sin + dy cos), dx and
// dy its logical distance from the centre. Returns the box.
PixelRect DrawTurnedArrow(const PixelView& view, int x, int y, int angle,
                          const ArrowPicture& picture, double scale = 1.0);

// The logical coordinate a device pixel samples the picture at: its top-left
// corner, as a logical pixel's. At scale 1 that is the pixel's own coordinate.
double SampleLogical(int device, double scale);

template <class Row>
void ArrowRuns::EachRow(const PixelView& view, const Angle& a, int x, int y, const PixelRect& box,
                        Row&& row) const {
    const int centreU = static_cast<int>(std::floor(x * scale_));
    const int centreV = static_cast<int>(std::floor(y * scale_));
    const int from = std::max(a.firstRow, box.top - centreV);
    const int to = std::min(a.firstRow + a.rows, box.bottom - centreV);
    const std::uint32_t* starts = starts_.get() + a.starts;
    for (int r = from; r < to; ++r) {
        const Run* run = runs_.get() + starts[r - a.firstRow];
        const Run* const end = runs_.get() + starts[r - a.firstRow + 1];
        if (run != end)
            row(centreV + r, view.Row(centreV + r) + centreU, run, end);
    }
}

template <class Changed>
PixelRect ArrowRuns::Draw(const PixelView& view, int x, int y, int angle, Changed&& changed) {
    const PixelRect box = ArrowBounds(view, x, y, angle, scale_);
    const Angle* a = WorkOut(x, y, angle);
    if (!a) {
        DrawTurnedArrow(view, x, y, angle, *picture_, scale_);
        for (int v = box.top; v < box.bottom; ++v)
            changed(v, box.left, box.right);
        return box;
    }
    const int centreU = static_cast<int>(std::floor(x * scale_));
    EachRow(view, *a, x, y, box, [&](int v, std::uint32_t* out, const Run* run, const Run* end) {
        // A row's runs go left to right. Most rows lie wholly within the box:
        // their runs are then filled with nothing to clip.
        const int rowLeft = centreU + run->left;
        const int rowRight = centreU + (end - 1)->left + (end - 1)->length;
        if (rowLeft >= box.left && rowRight <= box.right) {
            for (; run != end; ++run)
                FillRun(out + run->left, run->length, run->colour); // at least one pixel
            changed(v, rowLeft, rowRight);
            return;
        }
        int left = box.right;
        int right = box.left;
        for (; run != end; ++run) {
            const int l = std::max(box.left - centreU, int{run->left});
            const int e = std::min(box.right - centreU, run->left + run->length);
            if (l >= e)
                continue;
            std::fill(out + l, out + e, run->colour);
            left = std::min(left, centreU + l);
            right = std::max(right, centreU + e);
        }
        if (left < right)
            changed(v, left, right);
    });
    return box;
}

template <class Changed>
bool ArrowRuns::Wipe(const PixelView& view, const PixelView& board, int x, int y, int angle,
                     Changed&& changed) const {
    const Angle* a = Held(x, y, angle);
    if (!a)
        return false;
    const PixelRect box = ArrowBounds(view, x, y, angle, scale_);
    const int centreU = static_cast<int>(std::floor(x * scale_));
    EachRow(view, *a, x, y, box, [&](int v, std::uint32_t*, const Run* run, const Run* end) {
        const int left = std::max(box.left, centreU + run->left);
        const int right = std::min(box.right, centreU + (end - 1)->left + (end - 1)->length);
        if (left >= right)
            return;
        std::copy(board.Row(v) + left, board.Row(v) + right, view.Row(v) + left);
        changed(v, left, right);
    });
    return true;
}

} // namespace drawing
