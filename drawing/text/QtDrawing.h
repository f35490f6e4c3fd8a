#pragma once

#include "GameState.h"
#include "GameWindow.h"
#include "PixelSurface.h"

#include <QFont>
#include <QImage>
#include <QRect>

#include <array>
#include <optional>
#include <string>

namespace drawing {

// Maps the design's families to the free fonts that stand for them
// (game::design::Families), whatever the machine has. Call once the
// application object exists.
void InstallFontSubstitutions();

// The labels' font: "MS Sans Serif" 8 points (11 pixels), drawn without
// antialiasing like the bitmap font it stands for.
QFont BoardFont();

// The arrow picture compiled into the program; nothing if missing or of another size.
std::optional<ArrowPicture> LoadArrowPicture();
std::optional<ArrowPicture> ArrowPictureFromImage(const QImage& image);

// The labels' text in their font, drawn by QPainter.
class QtLabels final : public LabelPainter {
public:
    int TextWidth(const std::string& name) override;
    void DrawLabel(const PixelView& view, double scale, int x, int y, const std::string& name,
                   bool blackBar) override;

private:
    QFont font_ = BoardFont();
};

// The surface's pixels as an image at device pixels, never copied, whose
// device pixel ratio is the surface's scale; null where there is none.
QImage ImageOf(PixelSurface& surface);
// The logical rectangle holding a rectangle of device pixels.
QRect LogicalRect(const PixelRect& r, double scale);

} // namespace drawing
