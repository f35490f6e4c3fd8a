#pragma once

#include "GameState.h"
#include "GameWindow.h"
#include "PixelSurface.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>
#include <string>

namespace drawing {

// Maps the families the game's design names ("MS Sans Serif", "Comic Sans MS",
// "Symbol") to the free fonts from Debian that stand for them
// (game::design::Families), so the look does not depend on what a machine
// happens to have. Call once after the application object exists.
void InstallFontSubstitutions();

// The labels' font: "MS Sans Serif" 8 points (11 pixels), drawn without
// antialiasing like the bitmap font it stands for.
QFont BoardFont();

// The arrow picture compiled into the program; nothing if it is missing or
// not the expected size.
std::optional<ArrowPicture> LoadArrowPicture();
std::optional<ArrowPicture> ArrowPictureFromImage(const QImage& image);

// The back surface of the drawing area on the desktop: the shared pixel
// surface, with the labels' text drawn by QPainter, seen as a QImage at device
// pixels whose device pixel ratio is the surface's scale.
class BackSurface : private LabelPainter {
public:
    static constexpr int MaxSide = PixelSurface::MaxSide;

    // (Re)creates the surface for a logical size (at least 1 x 1) at a device
    // scale and fills it black. False when it cannot be had; it is then gone.
    bool Create(QSize size, double scale = 1.0);
    bool Exists() const { return pixels_.Exists(); }
    void FillBlack() { pixels_.FillBlack(); }

    void DrawBoard(game::BoardForm form, const std::array<std::string, game::TargetCount>& names,
                   int clientWidth) {
        pixels_.DrawBoard(form, names, clientWidth, *this);
    }
    // The picture centred on (x, y), turned by angle (1/256 of a turn, clockwise).
    void DrawArrow(int x, int y, int angle, const ArrowPicture& picture) {
        pixels_.DrawArrow(x, y, angle, picture);
    }
    // Works out ahead what first drawing that arrow needs (see PixelSurface).
    void PrepareArrow(int x, int y, int angle, const ArrowPicture& picture) {
        pixels_.PrepareArrow(x, y, angle, picture);
    }
    bool ArrowPrepared(int x, int y, int angle, const ArrowPicture& picture) const {
        return pixels_.ArrowPrepared(x, y, angle, picture);
    }

    // The surface's pixels, as drawn; null when it does not exist.
    const QImage& Image() const { return image_; }
    double Scale() const { return pixels_.Scale(); }
    // The logical rectangle holding every pixel changed since the last call.
    QRect TakeChanged() { return Logical(TakeChangedPixels()); }
    // The same in device pixels.
    PixelRect TakeChangedPixels() { return pixels_.TakeChanged(); }
    // The same band by band of rows (see PixelSurface).
    void TakeChangedBands(std::vector<PixelRect>& bands) { pixels_.TakeChangedBands(bands); }
    // The logical rectangle holding a rectangle of device pixels.
    QRect Logical(const PixelRect& r) const;

private:
    int TextWidth(const std::string& name) override;
    void DrawLabel(const PixelView& view, double scale, int x, int y, const std::string& name,
                   bool blackBar) override;

    PixelSurface pixels_;
    QImage image_;
    QFont font_ = BoardFont();
};

} // namespace drawing
