#include "Platform.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Where no window system answers (here Qt's offscreen platform), the seam
// says "don't know" and does nothing, and the game carries on with Qt alone:
// it must neither fail nor pretend to know.
TEST(Platform, WithoutAWindowSystemToAskEveryAnswerIsDontKnow) {
    QWidget window;
    window.resize(40, 30);
    window.show();
    EXPECT_FALSE(platform::TellsWhoHasFocus());
    EXPECT_FALSE(platform::AnotherProgramHasFocus()) << "another program is never assumed";
    EXPECT_TRUE(platform::KeysDown({111, 80, 45}).empty()) << "no key state to check against";
    platform::AskForCaptionOnly(&window);
    platform::DressTitleBar(&window, true);
    EXPECT_EQ(window.size(), QSize(40, 30)) << "no title bar of the game's where none is needed";
    const std::vector<std::uint32_t> pixels(std::size_t{40} * 30, 0xFFFFFF00);
    platform::Presenter presenter;
    const QRect all(0, 0, 40, 30);
    EXPECT_FALSE(presenter.Put(&window, pixels.data(), 40, QPoint(0, 0), {&all, 1}))
        << "frames go through Qt's painting";
}
