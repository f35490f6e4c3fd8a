#pragma once

#include <QWidget>

namespace platform::wayland {

// The title bar the game draws itself where the toolkit's own would offer
// buttons the game's windows must not have: on Wayland, Qt draws every
// window's title bar with minimise, maximise and close, whatever the window
// asks for. This one shows the caption, and a close box only when asked; it
// moves the window when dragged.
class TitleBar : public QWidget {
public:
    static constexpr int Height = 26;

    // Whether the game's windows need it: where the toolkit draws the title bars.
    static bool Needed();

    // Takes the toolkit's title bar off the window and puts this one above its
    // content, which moves down by the bar's height. Call once, after the
    // window's content exists.
    static void Install(QWidget* window, bool closeBox);

    TitleBar(QWidget* window, bool closeBox);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect CloseBox() const;

    bool closeBox_;
    bool closePressed_ = false;
};

} // namespace platform::wayland
