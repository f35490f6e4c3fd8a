#include "PixelSurface.h"

#include "Geometry.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace drawing {

bool PixelSurface::Create(int logicalWidth, int logicalHeight, double scale) {
    scale_ = scale > 0 ? scale : 1.0;
    const int width = std::max(1, DeviceLength(logicalWidth, scale_));
    const int height = std::max(1, DeviceLength(logicalHeight, scale_));
    pixels_ = {};
    bands_ = {};
    tickBoard_ = {};
    tickBoardWidth_ = -1;
    onTickBoard_ = false;
    width_ = height_ = 0;
    changed_ = {};
    if (width > MaxSide || height > MaxSide)
        return false;
    try {
        pixels_.resize(static_cast<std::size_t>(width) * height);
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
    Fill(Pixels(), Black);
    onTickBoard_ = false;
    MarkChanged(Pixels().Bounds());
}

void PixelSurface::DrawBoard(game::BoardForm form,
                             const std::array<std::string, game::TargetCount>& names,
                             int clientWidth, LabelPainter& labels) {
    if (!Exists())
        return;
    const PixelRect all = Pixels().Bounds();
    if (form == game::BoardForm::QuestionStart) {
        PaintBoard(Pixels(), form, names, clientWidth, labels);
        onTickBoard_ = false;
        MarkChanged(all);
        return;
    }
    if (tickBoard_.size() != pixels_.size() || tickBoardWidth_ != clientWidth ||
        tickBoardNames_ != names) {
        onTickBoard_ = false;
        tickBoardWidth_ = -1;
        try {
            tickBoard_.resize(pixels_.size());
        } catch (const std::bad_alloc&) { // no memory for the cache: draw straight away
            tickBoard_ = {};
            PaintBoard(Pixels(), form, names, clientWidth, labels);
            MarkChanged(all);
            return;
        }
        const PixelView cache{tickBoard_.data(), width_, height_, width_};
        PaintBoard(cache, form, names, clientWidth, labels);
        ++tickBoardVersion_;
        tickBoardWidth_ = clientWidth;
        tickBoardNames_ = names;
    }
    WipeArrows();
}

void PixelSurface::WipeArrows() {
    const PixelView cache{tickBoard_.data(), width_, height_, width_};
    const PixelRect restore = onTickBoard_ ? coveredSinceTickBoard_ : Pixels().Bounds();
    bool wiped = false;
    if (onTickBoard_ && arrowCount_ == 1) {
        ChangedRows changed(bands_);
        wiped = runs_.Wipe(Pixels(), cache, lastArrow_.x, lastArrow_.y, lastArrow_.angle, changed);
    }
    if (wiped) {
        changed_ = changed_.United(restore);
    } else {
        CopyRect(Pixels(), cache, restore);
        MarkChanged(restore);
    }
    onTickBoard_ = true;
    coveredSinceTickBoard_ = {};
    arrowCount_ = 0;
}

void PixelSurface::FollowPicture(const ArrowPicture& picture) {
    if (runs_.Follows(picture, scale_))
        return;
    runs_.Reset(picture, scale_);
    if (arrowCount_ > 0) // drawn by other runs: restore their box
        arrowCount_ = 2;
}

void PixelSurface::PrepareArrow(int x, int y, int angle, const ArrowPicture& picture) {
    if (!Exists() || picture.Empty())
        return;
    FollowPicture(picture);
    runs_.Prepare(x, y, angle);
}

void PixelSurface::DrawArrow(int x, int y, int angle, const ArrowPicture& picture) {
    if (!Exists() || picture.Empty())
        return;
    FollowPicture(picture);
    ChangedRows changed(bands_);
    const PixelRect box = runs_.Draw(Pixels(), x, y, angle, changed);
    if (onTickBoard_) {
        coveredSinceTickBoard_ = coveredSinceTickBoard_.United(box);
        lastArrow_ = {x, y, angle};
        arrowCount_ = std::min(arrowCount_ + 1, 2);
    }
    changed_ = changed_.United(box);
}

void PixelSurface::MarkChanged(const PixelRect& rect) {
    if (rect.Empty())
        return;
    changed_ = changed_.United(rect);
    for (int top = rect.top / BandRows * BandRows; top < rect.bottom; top += BandRows) {
        PixelRect& band = bands_[static_cast<std::size_t>(top / BandRows)];
        band = band.United({rect.left, std::max(top, rect.top), rect.right,
                            std::min(top + BandRows, rect.bottom)});
    }
}

PixelRect PixelSurface::TakeChanged() {
    const PixelRect changed = changed_;
    changed_ = {};
    std::fill(bands_.begin(), bands_.end(), PixelRect{});
    return changed;
}

void PixelSurface::TakeChangedBands(std::vector<PixelRect>& bands) {
    bands.clear();
    bands.reserve(bands_.size()); // once: the same size after
    if (changed_.Empty())
        return;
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
