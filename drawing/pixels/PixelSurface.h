#pragma once

#include "Arrow.h"
#include "Board.h"
#include "GameState.h"
#include "GameWindow.h"
#include "Pixels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drawing {

// The back surface: a buffer at device pixels that persists from frame to
// frame, and the board in its two forms. It remembers which pixels changed
// since the last present, so that presenting can copy only those: as one
// rectangle, or band by band of rows, where a turned arrow leaves much less
// than its box.
class PixelSurface {
public:
    // The largest side a surface may have, as a graphics card limits its
    // surfaces: a 16384-pixel square already takes a gigabyte.
    static constexpr int MaxSide = 16384;

    // (Re)creates the surface for a logical size at a device scale and fills
    // it black. False when a side is beyond MaxSide or the memory cannot be
    // had; the surface is then gone.
    bool Create(int logicalWidth, int logicalHeight, double scale);
    bool Exists() const { return !pixels_.empty(); }
    void FillBlack();

    // The yellow board with its six targets and their labels. The tick form
    // is drawn every frame and changes only with the size or the targets, so
    // it is drawn once into a cache and only what the arrows covered since is
    // restored from there.
    void DrawBoard(game::BoardForm form, const std::array<std::string, game::TargetCount>& names,
                   int clientWidth, LabelPainter& labels);
    void DrawArrow(int x, int y, int angle, const ArrowPicture& picture);
    // Works out now what the first drawing of this arrow would (its runs, at
    // this angle and this scale), without drawing it: the tick that first
    // draws it then costs what the later ones do. The aiming arrow swings
    // through the same angles about the same point, all game long.
    void PrepareArrow(int x, int y, int angle, const ArrowPicture& picture);
    // Whether drawing this arrow would only fill runs worked out before.
    bool ArrowPrepared(int x, int y, int angle, const ArrowPicture& picture) const {
        return runs_.Follows(picture, scale_) && runs_.Holds(x, y, angle);
    }

    PixelView View() { return Pixels(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    double Scale() const { return scale_; }
    const std::uint32_t* Data() const { return pixels_.data(); }

    // The device pixels changed since the last call, and forgets them.
    PixelRect TakeChanged();
    // The same, band by band: for each band of BandRows rows holding
    // changed pixels, the rectangle of those rows around them, top down.
    // `bands` keeps its memory from call to call.
    void TakeChangedBands(std::vector<PixelRect>& bands);
    static constexpr int BandRows = 32;

    // While the surface holds the cached tick form with only arrows over it:
    // that form's pixels (the surface's size, without the arrows), else null.
    // A front end that shows the arrows apart from the board puts the form
    // once and then, each frame, only the box of the arrows over it.
    const std::uint32_t* BoardUnderArrows() const {
        return onTickBoard_ ? tickBoard_.data() : nullptr;
    }
    // The box of the arrows drawn over that form since it was last restored.
    PixelRect ArrowsBox() const { return onTickBoard_ ? coveredSinceTickBoard_ : PixelRect{}; }
    // Changes whenever the cached tick form is drawn again.
    unsigned BoardVersion() const { return tickBoardVersion_; }

private:
    PixelView Pixels() { return {pixels_.data(), width_, height_, width_}; }
    // Restores from the cached tick form what the arrows covered since it
    // was last restored.
    void WipeArrows();
    void PaintBoard(const PixelView& view, game::BoardForm form,
                    const std::array<std::string, game::TargetCount>& names, int clientWidth,
                    LabelPainter& labels) const;
    void MarkChanged(const PixelRect& rect);
    // The arrows' runs follow this picture at the surface's scale.
    void FollowPicture(const ArrowPicture& picture);
    // Takes the changed pixels of rows that come top down, as drawing an
    // arrow or wiping one off gives them, and adds them to their bands a
    // band at a time rather than row by row.
    class ChangedRows {
    public:
        explicit ChangedRows(std::vector<PixelRect>& bands)
            : bands_(bands) {}
        ChangedRows(const ChangedRows&) = delete;
        ChangedRows& operator=(const ChangedRows&) = delete;
        ~ChangedRows() { Flush(); }
        // The pixels [left, right) of row v changed.
        void operator()(int v, int left, int right) {
            if (v >= bandEnd_) { // rows come top down: a row past the band starts the next
                Flush();
                band_ = v / BandRows;
                bandEnd_ = (band_ + 1) * BandRows;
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

    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1.0;
    PixelRect changed_;            // the box of all that changed
    std::vector<PixelRect> bands_; // and what changed in each band of rows

    std::vector<std::uint32_t> tickBoard_;
    int tickBoardWidth_ = -1;
    std::array<std::string, game::TargetCount> tickBoardNames_;
    unsigned tickBoardVersion_ = 0;
    // While the surface holds the cached tick form plus arrows only, true,
    // with the box the arrows covered: the next tick form restores the runs of
    // the one arrow a tick draws, and that box where there were more.
    bool onTickBoard_ = false;
    PixelRect coveredSinceTickBoard_;
    struct Placed {
        int x, y, angle;
    };
    Placed lastArrow_{};
    int arrowCount_ = 0;

    ArrowRuns runs_;
};

} // namespace drawing
