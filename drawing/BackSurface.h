#pragma once

#include "GameState.h"
#include "GameWindow.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drawing {

// Colours of the board, as raw pixel values of a 32-bit surface.
inline constexpr QRgb Yellow = 0xFFFFFF00;
inline constexpr QRgb Red = 0xFFFF0000;
inline constexpr QRgb Black = 0xFF000000;

// Height of a label's text cell: that of the 8-point design font at 96 dpi.
inline constexpr int LabelCellHeight = 13;

// Maps the families the game's design names ("MS Sans Serif", "Comic Sans MS",
// "Symbol") to free fonts from Debian, so the look does not depend on what a
// machine happens to have. Call once after the application object exists.
void InstallFontSubstitutions();

// The labels' font: "MS Sans Serif" 8 points (11 pixels), drawn without
// antialiasing like the bitmap font it stands for.
QFont BoardFont();

// The arrow picture, 47 x 288, pointing up; pure white is transparent.
class ArrowPicture {
public:
    static constexpr int Width = 47;
    static constexpr int Height = 288;

    // Loads the picture compiled into the program; nothing if it is missing
    // or not the expected size.
    static std::optional<ArrowPicture> Load();
    static std::optional<ArrowPicture> FromImage(const QImage& image);

    // 0 where the picture is transparent, otherwise an opaque 32-bit pixel.
    std::uint32_t At(int column, int row) const { return pixels_[row * Width + column]; }

private:
    std::vector<std::uint32_t> pixels_;
};

// The off-screen back surface of the drawing area. Its content persists from
// frame to frame; only the fills below clear it.
class BackSurface {
public:
    // The largest side a surface may have, as a graphics card limits its
    // surfaces: a 16384-pixel square already takes a gigabyte.
    static constexpr int MaxSide = 16384;

    // (Re)creates the surface at a size (at least 1 x 1) and fills it black.
    // False when the size is beyond MaxSide or the memory for it cannot be had;
    // the surface is then gone.
    bool Create(QSize size);
    bool Exists() const { return !image_.isNull(); }
    void FillBlack();

    // The yellow board with its six targets and their labels. The tick form is
    // drawn every frame and does not change until the size or the targets do,
    // so it is drawn once into a cache and copied from there.
    void DrawBoard(game::BoardForm form, const std::array<std::string, game::TargetCount>& names,
                   int clientWidth);

    // The picture centred on (x, y), turned by angle (1/256 of a turn, clockwise).
    void DrawArrow(int x, int y, int angle, const ArrowPicture& picture);

    const QImage& Image() const { return image_; }

private:
    void PaintBoard(QImage& target, game::BoardForm form,
                    const std::array<std::string, game::TargetCount>& names, int clientWidth);

    QImage image_;
    QFont font_ = BoardFont();

    QImage tickBoard_;
    // While the surface holds the cached tick form plus arrows only, the part
    // the arrows covered: the next tick form need only restore that part.
    std::optional<QRect> changedSinceTickBoard_;
    int tickBoardWidth_ = -1;
    std::array<std::string, game::TargetCount> tickBoardNames_;
};

} // namespace drawing
