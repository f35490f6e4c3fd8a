/*
 * Keeps a window's pixels in memory and notes which of them changed, so that a caller can copy out
 * only those. DrawBoard paints the board once into a cache, then takes arrows off by copying back
 * from it; DrawArrow draws over that board and remembers where. With a single arrow down the wipe
 * is put off, so that the next DrawArrow may turn the old arrow into the new one in one step.
 * Drawing reports changes both to one bounding rectangle and to bands of rows, and TakeChanged or
 * TakeChangedBands hands them over and clears them. Create must succeed before the board or an
 * arrow is drawn.
 */
#include "PixelSurface.h"

#include "Geometry.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace drawing {

namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr std::size_t LargePage = std::size_t{2} << 20;

// Rounds up to whole 2 MiB pages: 5 MiB becomes 6 MiB, and 4 MiB stays 4 MiB.
std::size_t InLargePages(std::size_t bytes) {
    return (bytes + LargePage - 1) / LargePage * LargePage;
}
#endif

} // namespace

void* AllocateSurfaceMemory(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= LargePage) {
        // Mapped with a large page's room to spare, then cut to a large
        // page's boundary at both ends.
        const std::size_t size = InLargePages(bytes);
        void* mapped = mmap(nullptr, size + LargePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        auto* const from = static_cast<char*>(mapped);
        // The outer remainder turns a full page into 0 for an address already on a boundary. An
        // address 0.5 MiB past one gives a skip of 1.5 MiB, which leaves 0.5 MiB to cut off after
        // the block.
        const std::size_t skip =
            (LargePage - reinterpret_cast<std::uintptr_t>(mapped) % LargePage) % LargePage;
        char* const aligned = from + skip;
        if (skip > 0)
            munmap(from, skip);
        // The skip is always less than a large page, so there is always a tail to give back.
        munmap(aligned + size, LargePage - skip);
        // Only a wish: where the system has no large pages, small ones serve.
        madvise(aligned, size, MADV_HUGEPAGE);
        return aligned;
    }
#endif
    return ::operator new(bytes);
}

// Needs the same byte count as the allocation: it decides between munmap and operator delete, and
// rounding it up again gives the length that was kept mapped.
void FreeSurfaceMemory(void* memory, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= LargePage) {
        munmap(memory, InLargePages(bytes));
        return;
    }
#endif
    ::operator delete(memory);
}

bool PixelSurface::Create(int logicalWidth, int logicalHeight, double scale) {
    // Zero, negative and NaN scales all fail this test and become 1.
    scale_ = scale > 0 ? scale : 1.0;
    const int width = std::max(1, DeviceLength(logicalWidth, scale_));
    const int height = std::max(1, DeviceLength(logicalHeight, scale_));
    pixels_ = {};
    bands_ = {};
    tickBoard_ = {};
    tickBoardRowColours_ = {};
    tickBoardWidth_ = -1;
    onTickBoard_ = false;
    wipePending_ = false;
    // The size stays 0 x 0 on each failing return below, and is set only once both buffers have
    // been allocated.
    width_ = height_ = 0;
    changed_ = {};
    if (width > MaxSide || height > MaxSide)
        return false;
    try {
        pixels_.resize(static_cast<std::size_t>(width) * height);
        // Rounded up, so that a last band with fewer rows still has its entry.
        bands_.resize(static_cast<std::size_t>((height + BandRows - 1) / BandRows));
    } catch (const std::bad_alloc&) {
        pixels_ = {};
        bands_ = {};
        return false;
    }
    width_ = width;
    height_ = height;
    FillBlack();
    return true;
}

void PixelSurface::FillBlack() {
    wipePending_ = false;
    Fill(Pixels(), Black);
    onTickBoard_ = false;
    Changed(Pixels().Bounds());
}

void PixelSurface::DrawBoard(game::BoardForm form,
                             const std::array<std::string, game::TargetCount>& names,
                             int clientWidth, LabelPainter& labels) {
    if (!Exists())
        return;
    const PixelRect all = Pixels().Bounds();
    if (form == game::BoardForm::QuestionStart) {
        // This form is painted straight onto the surface and leaves the cache alone. Clearing
        // onTickBoard_ makes the next wipe copy the whole board, not just what arrows covered.
        wipePending_ = false;
        PaintBoard(Pixels(), form, names, clientWidth, labels);
        onTickBoard_ = false;
        Changed(all);
        return;
    }
    // The cache holds for one surface size, client width and set of names; a change in any of them
    // repaints it.
    if (tickBoard_.size() != pixels_.size() || tickBoardWidth_ != clientWidth ||
        tickBoardNames_ != names) {
        onTickBoard_ = false;
        wipePending_ = false;
        tickBoardWidth_ = -1;
        try {
            tickBoard_.resize(pixels_.size());
            tickBoardRowColours_.resize(static_cast<std::size_t>(height_));
        } catch (const std::bad_alloc&) { // no memory for the cache: draw straight away
            tickBoard_ = {};
            tickBoardRowColours_ = {};
            PaintBoard(Pixels(), form, names, clientWidth, labels);
            Changed(all);
            return;
        }
        const PixelView cache{tickBoard_.data(), width_, height_, width_};
        PaintBoard(cache, form, names, clientWidth, labels);
        for (int v = 0; v < height_; ++v) {
            const std::uint32_t* row = cache.Row(v);
            const bool plain =
                std::all_of(row, row + width_, [&](std::uint32_t p) { return p == row[0]; });
            // 0 marks a row of several colours, which a step then copies from the cache instead of
            // filling.
            tickBoardRowColours_[static_cast<std::size_t>(v)] = plain ? row[0] : 0;
        }
        ++tickBoardVersion_;
        tickBoardWidth_ = clientWidth;
        tickBoardNames_ = names;
    }
    // Over a single arrow, the wipe waits for the next one (see the class).
    if (onTickBoard_ && arrowCount_ == 1) {
        // Nothing is written or reported as changed yet: the old arrow is still in the pixels.
        wipePending_ = true;
        return;
    }
    WipeArrows();
}

void PixelSurface::WipeArrows() {
    wipePending_ = false;
    const PixelView cache{tickBoard_.data(), width_, height_, width_};
    // Off the cached board the pixels may hold anything, so all of them are restored.
    const PixelRect restore = onTickBoard_ ? coveredSinceTickBoard_ : Pixels().Bounds();
    // With every arrow on record, only the runs each one visited are copied back; otherwise the
    // whole box around them is.
    if (onTickBoard_ && arrowCount_ <= arrowsSinceTickBoard_.size()) {
        const PixelView view = Pixels();
        for (std::size_t i = 0; i < arrowCount_; ++i) {
            const ArrowRuns::Placed& a = arrowsSinceTickBoard_[i];
            ChangedRows changed(bands_);
            spans_.Visit(a.x, a.y, a.angle, a.box, [&](int v, int left, int right) {
                std::copy(cache.Row(v) + left, cache.Row(v) + right, view.Row(v) + left);
                changed(v, left, right);
            });
        }
        changed_ = changed_.United(restore);
    } else {
        CopyRect(Pixels(), cache, restore);
        Changed(restore);
    }
    onTickBoard_ = true;
    coveredSinceTickBoard_ = {};
    arrowCount_ = 0;
}

void PixelSurface::FollowPicture(const ArrowPicture& picture) {
    if (!spans_.Follows(picture, scale_)) {
        spans_.Reset(picture, scale_);
        // A count beyond the array's size also keeps DrawArrow from trying a step, which needs
        // exactly one arrow.
        if (arrowCount_ > 0) // drawn by other runs: restore their boxes
            arrowCount_ = arrowsSinceTickBoard_.size() + 1;
    }
    if (!runs_.Follows(picture, scale_))
        runs_.Reset(picture, scale_);
}

void PixelSurface::PrepareArrow(int x, int y, int angle, const ArrowPicture& picture) {
    if (!Exists() || picture.Empty())
        return;
    FollowPicture(picture);
    runs_.Prepare(x, y, angle, spans_);
}

void PixelSurface::DrawArrow(int x, int y, int angle, const ArrowPicture& picture) {
    if (!Exists() || picture.Empty())
        return;
    FollowPicture(picture);
    if (wipePending_ && arrowCount_ == 1) {
        const ArrowRuns::Placed was = arrowsSinceTickBoard_[0];
        const ArrowRuns::Under under{{tickBoard_.data(), width_, height_, width_},
                                     tickBoardRowColours_.data()};
        std::optional<PixelRect> box;
        {
            ChangedRows changed(bands_);
            box = runs_.Step(Pixels(), under, was, x, y, angle, spans_, changed);
        }
        if (box) {
            wipePending_ = false;
            // The old box counts too, since the step gave board pixels back there. The arrow count
            // stays at 1, with the new arrow in the old one's place.
            changed_ = changed_.United(was.box).United(*box);
            coveredSinceTickBoard_ = *box;
            arrowsSinceTickBoard_[0] = {x, y, angle, *box};
            return;
        }
    }
    Settle();
    ChangedRows changed(bands_);
    const PixelRect box = runs_.Draw(Pixels(), x, y, angle, spans_, changed);
    if (onTickBoard_) {
        coveredSinceTickBoard_ = coveredSinceTickBoard_.United(box);
        if (arrowCount_ < arrowsSinceTickBoard_.size())
            arrowsSinceTickBoard_[arrowCount_] = {x, y, angle, box};
        // Stops at one more than the array holds, which means that some arrows have no record.
        arrowCount_ = std::min(arrowCount_ + 1, arrowsSinceTickBoard_.size() + 1);
    }
    changed_ = changed_.United(box);
}

void PixelSurface::Changed(const PixelRect& rect) {
    if (rect.Empty())
        return;
    changed_ = changed_.United(rect);
    // Splits the rectangle at band edges. If bands had 16 rows, rows 20 to 40 would add 20 to 32
    // to the second band and 32 to 40 to the third.
    for (int top = rect.top / BandRows * BandRows; top < rect.bottom; top += BandRows) {
        PixelRect& band = bands_[static_cast<std::size_t>(top / BandRows)];
        band = band.United({rect.left, std::max(top, rect.top), rect.right,
                            std::min(top + BandRows, rect.bottom)});
    }
}

PixelRect PixelSurface::TakeChanged() {
    // Comes before changed_ is read, so that whatever it still draws is part of the answer.
    Settle();
    const PixelRect changed = changed_;
    changed_ = {};
    std::fill(bands_.begin(), bands_.end(), PixelRect{});
    return changed;
}

void PixelSurface::TakeChangedBands(std::vector<PixelRect>& bands) {
    Settle();
    bands.clear();
    bands.reserve(bands_.size()); // once: the same size after
    if (changed_.Empty())
        return;
    // Visits only the bands that changed_ reaches, so changed_ must enclose whatever was added to
    // the bands; a band outside it would keep its old content.
    for (int b = changed_.top / BandRows; b * BandRows < changed_.bottom; ++b) {
        PixelRect& band = bands_[static_cast<std::size_t>(b)];
        if (band.Empty())
            continue;
        // A band as wide as the one above it goes with it: one rectangle
        // for a whole board, or for a straight arrow.
        if (!bands.empty() && bands.back().bottom == band.top && bands.back().left == band.left &&
            bands.back().right == band.right)
            bands.back().bottom = band.bottom;
        else
            bands.push_back(band);
        band = {};
    }
    changed_ = {};
}

void PixelSurface::PaintBoard(const PixelView& view, game::BoardForm form,
                              const std::array<std::string, game::TargetCount>& names,
                              int clientWidth, LabelPainter& labels) const {
    // Must come first: labels without a black bar have a transparent background and show this
    // yellow around their glyphs.
    Fill(view, Yellow);
    const game::BoardGeometry board(clientWidth);
    // The labels stand below the discs and never meet them, so all the labels
    // then all the discs give the same picture as target after target.
    for (int k = 1; k <= game::TargetCount; ++k) {
        const std::string& name = names[k - 1];
        labels.DrawLabel(view, scale_, LabelLeft(board, k, labels.TextWidth(name)), LabelTop(board),
                         name, form == game::BoardForm::QuestionStart);
    }
    DrawTargets(view, board, scale_);
}

} // namespace drawing
