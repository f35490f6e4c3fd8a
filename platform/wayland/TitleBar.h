#pragma once

#include <QWidget>

namespace platform::wayland {

// The game's own title bar on Wayland, where Qt gives every window minimise,
// maximise and close: the caption, a close box only when asked, and a drag
// that moves the window.
class TitleBar : public QWidget {
public:
    static constexpr int Height = 26;

    // Whether the game's windows need it: where the toolkit draws the title bars.
    static bool Needed();

    // Puts this bar above the window's content in place of the toolkit's.
    // Call once the content exists.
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
