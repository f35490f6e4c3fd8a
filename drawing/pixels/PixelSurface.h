#pragma once

#include "Arrow.h"
#include "Board.h"
#include "GameState.h"
#include "GameWindow.h"
#include "Pixels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace drawing {

// What a present shows: what the surface holds now, and which of its pixels
// changed since the last present.
struct Frame {
    enum class Holds {
        Other,           // a question start's board, black, or a board drawn without its cache
        Board,           // the cached tick form alone
        ArrowsOverBoard, // that form with arrows over it, all within `arrows`
    };
    Holds holds = Holds::Other;
    PixelView pixels;                     // the surface as it stands
    const std::uint32_t* board = nullptr; // the tick form without arrows, unless Other
    unsigned boardVersion = 0;            // changes whenever that form is drawn again
    PixelRect arrows;                     // the box of the arrows over that form
    PixelRect changed;                    // the box of every changed pixel
    std::span<const PixelRect> bands;     // the same, band by band of rows, top down
};

// The back surface: device pixels kept from frame to frame, with the tick
// form cached apart so that a tick restores only what the arrows covered.
class PixelSurface {
public:
    // A graphics card's limit too: a 16384-pixel square takes a gigabyte.
    static constexpr int MaxSide = 16384;
    static constexpr int BandRows = 32;

    // (Re)creates the surface, filled black; false, with the surface gone,
    // beyond MaxSide or without the memory.
    bool Create(int logicalWidth, int logicalHeight, double scale);
    bool Exists() const { return !pixels_.empty(); }
    void FillBlack();

    // The yellow board with its six targets and their labels.
    void DrawBoard(game::BoardForm form, const std::array<std::string, game::TargetCount>& names,
                   int clientWidth, LabelPainter& labels);
    // The picture centred on (x, y), turned by angle (1/256 of a turn, clockwise).
    void DrawArrowAt(int x, int y, int angle, const ArrowPicture& picture);

    // What changed since the last call, which it forgets. The bands stay
    // valid until the next call.
    Frame TakeFrame();

    PixelView View() { return {pixels_.data(), width_, height_, width_}; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    double Scale() const { return scale_; }

private:
    void WipeArrows();
    void DrawFormInto(const PixelView& view, game::BoardForm form,
                      const std::array<std::string, game::TargetCount>& names, int clientWidth,
                      LabelPainter& labels) const;
    void MarkChanged(const PixelRect& rect);
    void FollowPicture(const ArrowPicture& picture);

    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1.0;
    PixelRect changed_;
    std::vector<PixelRect> bands_; // what changed in each band of rows
    std::vector<PixelRect> taken_; // and the bands a frame hands over

    struct TickForm {
        std::vector<std::uint32_t> pixels;
        int clientWidth = -1; // none drawn
        std::array<std::string, game::TargetCount> names;
        unsigned version = 0;
    } form_;
    struct Placed {
        int x, y, angle;
    };
    // What the surface holds over the form; `lone`, while it holds one arrow
    // drawn by the runs it follows, which then wipe it off.
    struct Held {
        Frame::Holds holds = Frame::Holds::Other;
        PixelRect arrows;
        std::optional<Placed> lone;
    } held_;

    ArrowRuns runs_;
};

} // namespace drawing
