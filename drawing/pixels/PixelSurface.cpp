#include "PixelSurface.h"

#include "Geometry.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace drawing {

namespace {

// Adds the changed rows that drawing or wiping an arrow gives, top down, to
// their bands a band at a time rather than row by row.
class ChangedRows {
public:
    explicit ChangedRows(std::vector<PixelRect>& bands)
        : bands_(bands) {}
    ChangedRows(const ChangedRows&) = delete;
    ChangedRows& operator=(const ChangedRows&) = delete;
    ~ChangedRows() { Flush(); }
    // The pixels [left, right) of row v changed.
    void operator()(int v, int left, int right) {
        if (v >= bandEnd_) {
            Flush();
            band_ = v / PixelSurface::BandRows;
            bandEnd_ = (band_ + 1) * PixelSurface::BandRows;
            rows_ = {left, v, right, v + 1};
            return;
        }
        rows_ = {std::min(rows_.left, left), rows_.top, std::max(rows_.right, right), v + 1};
    }

private:
    void Flush() {
        if (band_ >= 0) {
            PixelRect& band = bands_[static_cast<std::size_t>(band_)];
            band = band.United(rows_);
        }
        band_ = -1;
        bandEnd_ = 0;
    }
    std::vector<PixelRect>& bands_;
    int band_ = -1;
    int bandEnd_ = 0; // the first row past the band
    PixelRect rows_;
};

} // namespace

bool PixelSurface::Create(int logicalWidth, int logicalHeight, double scale) {
    scale_ = scale > 0 ? scale : 1.0;
    const int width = std::max(1, DeviceLength(logicalWidth, scale_));
    const int height = std::max(1, DeviceLength(logicalHeight, scale_));
    pixels_ = {};
    bands_ = {};
    form_.pixels = {};
    form_.clientWidth = -1;
    held_ = {};
    width_ = height_ = 0;
    changed_ = {};
    if (width > MaxSide || height > MaxSide)
        return false;
    try {
        pixels_.resize(static_cast<std::size_t>(width) * height);
        bands_.resize(static_cast<std::size_t>((height + BandRows - 1) / BandRows));
        taken_.reserve(bands_.size()); // no present allocates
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
    Fill(View(), Black);
    held_ = {};
    MarkChanged(View().Bounds());
}

void PixelSurface::DrawBoard(game::BoardForm form,
                             const std::array<std::string, game::TargetCount>& names,
                             int clientWidth, LabelPainter& labels) {
    if (!Exists())
        return;
    const PixelRect all = View().Bounds();
    if (form == game::BoardForm::QuestionStart) {
        DrawFormInto(View(), form, names, clientWidth, labels);
        held_ = {};
        MarkChanged(all);
        return;
    }
    // The tick form is drawn every tick but changes only with the size or
    // the targets: it is drawn once, and each tick restores what arrows covered.
    if (form_.pixels.size() != pixels_.size() || form_.clientWidth != clientWidth ||
        form_.names != names) {
        held_ = {};
        form_.clientWidth = -1;
        try {
            form_.pixels.resize(pixels_.size());
        } catch (const std::bad_alloc&) { // no memory for the cache: draw straight away
            form_.pixels = {};
            DrawFormInto(View(), form, names, clientWidth, labels);
            MarkChanged(all);
            return;
        }
        DrawFormInto({form_.pixels.data(), width_, height_, width_}, form, names, clientWidth,
                     labels);
        ++form_.version;
        form_.clientWidth = clientWidth;
        form_.names = names;
    }
    WipeArrows();
}

void PixelSurface::WipeArrows() {
    const PixelView cache{form_.pixels.data(), width_, height_, width_};
    const bool onForm = held_.holds != Frame::Holds::Other;
    const PixelRect restore = onForm ? held_.arrows : View().Bounds();
    bool wiped = false;
    if (onForm && held_.lone) {
        ChangedRows changed(bands_);
        wiped = runs_.Wipe(View(), cache, held_.lone->x, held_.lone->y, held_.lone->angle, changed);
    }
    if (wiped) {
        changed_ = changed_.United(restore);
    } else {
        CopyRect(View(), cache, restore);
        MarkChanged(restore);
    }
    held_ = {Frame::Holds::Board, {}, std::nullopt};
}

void PixelSurface::FollowPicture(const ArrowPicture& picture) {
    if (runs_.Follows(picture, scale_))
        return;
    runs_.Reset(picture, scale_);
    held_.lone.reset(); // drawn by other runs: its box is restored
}

void PixelSurface::DrawArrowAt(int x, int y, int angle, const ArrowPicture& picture) {
    if (!Exists() || picture.Empty())
        return;
    FollowPicture(picture);
    ChangedRows changed(bands_);
    const PixelRect box = runs_.Draw(View(), x, y, angle, changed);
    if (held_.holds == Frame::Holds::Board)
        held_ = {Frame::Holds::ArrowsOverBoard, box, Placed{x, y, angle}};
    else if (held_.holds == Frame::Holds::ArrowsOverBoard)
        held_ = {Frame::Holds::ArrowsOverBoard, held_.arrows.United(box), std::nullopt};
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

Frame PixelSurface::TakeFrame() {
    taken_.clear();
    for (int b = changed_.top / BandRows; b * BandRows < changed_.bottom; ++b) {
        PixelRect& band = bands_[static_cast<std::size_t>(b)];
        if (band.Empty())
            continue;
        // A band as wide as the one above it goes with it: one rectangle
        // for a whole board, or for a straight arrow.
        if (!taken_.empty() && taken_.back().bottom == band.top &&
            taken_.back().left == band.left && taken_.back().right == band.right)
            taken_.back().bottom = band.bottom;
        else
            taken_.push_back(band);
        band = {};
    }
    Frame frame{held_.holds, View(), nullptr, form_.version, held_.arrows, changed_, taken_};
    if (frame.holds != Frame::Holds::Other)
        frame.board = form_.pixels.data();
    if (frame.holds == Frame::Holds::ArrowsOverBoard && frame.arrows.Empty())
        frame.holds = Frame::Holds::Board; // arrows wholly off the surface
    changed_ = {};
    return frame;
}

void PixelSurface::DrawFormInto(const PixelView& view, game::BoardForm form,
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
