#pragma once

// The board's pixel work in plain C++: the fill, the rings of the targets and
// the turned arrow, on a 32-bit pixel buffer. Both front ends use it; only the
// labels' text goes through a toolkit (see LabelPainter).
//
// Every rule stays in logical pixels (the board's geometry, the arrow's
// centre and angle); a surface has a device scale (1 on an ordinary screen,
// 1.5 or 2 on a high-density one) and is drawn at device pixels. At scale 1
// a device pixel is a logical pixel.

#include "GameState.h"
#include "GameWindow.h"
#include "Geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace drawing {

// Colours of the board, as raw pixel values of a 32-bit surface (0xAARRGGBB).
inline constexpr std::uint32_t Yellow = 0xFFFFFF00;
inline constexpr std::uint32_t Red = 0xFFFF0000;
inline constexpr std::uint32_t Black = 0xFF000000;

// The labels' font is the design's "MS Sans Serif" 8 points: 11 pixels high
// at 96 dpi, with a text cell 13 pixels high.
inline constexpr int LabelFontPixels = 11;
inline constexpr int LabelCellHeight = 13;
// Labels start at a + 30, 10 pixels below the discs.
inline constexpr int LabelGapBelowDiscs = 30;

// A rectangle of device pixels, right and bottom exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // The smallest rectangle holding both (an empty one adds nothing).
    PixelRect United(const PixelRect& other) const;
    PixelRect Intersected(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

// A view of 32-bit pixels owned elsewhere: stride is in pixels.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    PixelRect Bounds() const { return {0, 0, width, height}; }
};

// Logical to device pixels: the nearest device pixel edge.
int ToDevice(double logical, double scale);
// The device size of a logical length, as the window system rounds it.
int DeviceLength(int logical, double scale);

void Fill(const PixelView& view, std::uint32_t value);
void FillRect(const PixelView& view, PixelRect rect, std::uint32_t value);
// Copies a rectangle from a view of the same size.
void CopyRect(const PixelView& to, const PixelView& from, PixelRect rect);

// The four concentric discs of every target, each with a 1-pixel black outline
// (one logical pixel, rounded to whole device pixels): yellow, red, yellow,
// red, with the box's right and bottom edges exclusive.
void DrawTargets(const PixelView& view, const game::BoardGeometry& board, double scale);

// Where the label of a name w logical pixels wide starts (logical pixels):
// centred under target k, its text cell's top at a + 30.
int LabelLeft(const game::BoardGeometry& board, int k, int textWidth);
int LabelTop(const game::BoardGeometry& board);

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

// Draws the picture centred on the logical point (x, y), turned by angle
// (1/256 of a turn, clockwise), sampling it at every device pixel of its box
// (nearest pixel, white transparent). Steps along each row in 16.16 fixed
// point. Returns the box it visited.
PixelRect DrawArrow(const PixelView& view, int x, int y, int angle, const ArrowPicture& picture,
                    double scale = 1.0);

// The same picture by the plain per-pixel rule in double precision: the
// reference the fixed-point loop is held to.
PixelRect DrawArrowExact(const PixelView& view, int x, int y, int angle,
                         const ArrowPicture& picture, double scale = 1.0);

// Draws the labels' text: the one thing each toolkit does its own way.
class LabelPainter {
public:
    virtual ~LabelPainter() = default;
    // The width of a name in the label font, in logical pixels.
    virtual int TextWidth(const std::string& name) = 0;
    // Writes a name with its text cell's top-left corner at the logical
    // point (x, y): black glyphs on a transparent background, or, with
    // blackBar, on a black cell w x 13 (the glyphs then disappear in it).
    virtual void DrawLabel(const PixelView& view, double scale, int x, int y,
                           const std::string& name, bool blackBar) = 0;
};

// The back surface: a buffer at device pixels that persists from frame to
// frame, and the board in its two forms. It remembers which pixels changed
// since the last present, so that presenting can copy only those.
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

    PixelView View() { return {pixels_.data(), width_, height_, width_}; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    double Scale() const { return scale_; }
    const std::uint32_t* Data() const { return pixels_.data(); }

    // The device pixels changed since the last call, and forgets them.
    PixelRect TakeChanged();

private:
    void PaintBoard(const PixelView& view, game::BoardForm form,
                    const std::array<std::string, game::TargetCount>& names, int clientWidth,
                    LabelPainter& labels) const;
    void Changed(const PixelRect& rect) { changed_ = changed_.United(rect); }

    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1.0;
    PixelRect changed_;

    std::vector<std::uint32_t> tickBoard_;
    int tickBoardWidth_ = -1;
    std::array<std::string, game::TargetCount> tickBoardNames_;
    // While the surface holds the cached tick form plus arrows only, true,
    // with the part the arrows covered: the next tick form restores that part.
    bool onTickBoard_ = false;
    PixelRect coveredSinceTickBoard_;
};

} // namespace drawing
