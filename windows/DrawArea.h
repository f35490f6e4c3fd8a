#pragma once

#include "BackSurface.h"
#include "Platform.h"

#include <QWidget>

#include <vector>

// The drawing area: owns the back surface and shows it, unscaled, at its top
// left corner. Present copies what changed since the last frame to the
// screen; every repaint the window system asks for copies what it asks for.
class DrawArea : public QWidget {
public:
    explicit DrawArea(QWidget* parent);

    // Creates the surface at the area's size, once, when the window first
    // shows. False when it cannot be had.
    bool Initialize();

    // Whether the surface can take a frame. A surface lost after a resize is
    // re-created here; a re-created surface starts black, on screen too.
    bool CanDraw();

    void Present();
    // Benchmarks switch presenting off to measure what a tick costs without it.
    void SetPresenting(bool presenting) { presenting_ = presenting; }
    void FillBlack();

    drawing::BackSurface& Surface() { return surface_; }

    // Called when the surface cannot be had again after a resize (the window
    // tells the player).
    std::function<void()> onResizeFailed;
    // Called each time a surface has been created.
    std::function<void()> onCreated;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The surface at the area's size and density, as onCreated hears.
    bool Create();
    // The same, repainted.
    bool Recreate();
    // The same after a resize or a move to another screen: the window tells
    // the player when it fails.
    bool RecreateOrSay();

    // On X11, small frames go to the screen without Qt's painting.
    bool PutStraight();

    drawing::BackSurface surface_;
    platform::Presenter presenter_;
    // What the frame being presented changed, kept from frame to frame so
    // that presenting allocates nothing.
    std::vector<drawing::PixelRect> changed_;
    std::vector<QRect> rects_;
    bool initialized_ = false;
    bool presenting_ = true;
};
