#pragma once

#include "PixelSurface.h"
#include "Platform.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

// The drawing area: owns the back surface and shows it, unscaled, at its top
// left corner. A present shows what the frame changed; a repaint, what the
// window system asks for.
class DrawArea : public QWidget {
public:
    explicit DrawArea(QWidget* parent);

    // Creates the surface at the area's size, once, when the window first
    // shows. False when it cannot be had.
    bool Initialize();

    // Whether the surface can take a frame; one lost after a resize is made
    // again here, black on screen too.
    bool CanDraw();

    void Present();
    // Benchmarks switch presenting off to measure what a tick costs without it.
    void SetPresenting(bool presenting) { presenting_ = presenting; }
    void FillBlack();

    drawing::PixelSurface& Surface() { return surface_; }
    // The surface's pixels as Qt paints them.
    const QImage& Image() const { return image_; }

    // Called when the surface cannot be had again after a resize.
    std::function<void()> onResizeFailed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The surface at the area's size and density.
    bool Create();
    // The same, repainted.
    bool Recreate();
    // The same after a resize or a move to another screen: the window tells
    // the player when it fails.
    bool RecreateOrSay();

    // On X11, small frames go to the screen without Qt's painting.
    bool PutStraight(const drawing::Frame& frame);

    drawing::PixelSurface surface_;
    QImage image_; // sharing the surface's pixels
    platform::Presenter presenter_;
    std::vector<QRect> rects_; // kept from frame to frame: presenting allocates nothing
    bool initialized_ = false;
    bool presenting_ = true;
};
