#pragma once

#include "BackSurface.h"

#include <QWidget>

// The drawing area: owns the back surface and shows it, unscaled, at its top
// left corner. Present and every repaint copy the surface to the screen.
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

    // Said once when the surface cannot be had (the window shows it to the player).
    std::function<void(const QString&)> onSurfaceError;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The surface anew at the area's size and density; says so when it cannot be had.
    bool Recreate();

    drawing::BackSurface surface_;
    bool initialized_ = false;
    bool presenting_ = true;
};
