// How large the page shows the game for a page's size (web::FitGame): the
// client area keeps at least the design's 688 x 450, and a large page is
// magnified in quarter steps until the definition's 13 pixels are 2.5 % of
// its height, as far as the width allows.
#include "PageZoom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ScreenCase {
    int width, height;
    double zoom;
    int clientWidth, clientHeight;
};

} // namespace

TEST(FitGame, KeepsTheDesignsSizeAndMagnifiesLargePagesUntilTheDefinitionIsReadable) {
    const ScreenCase cases[] = {
        // The design's size, and up to the height where 13 pixels are 2.5 %.
        {688, 450, 1, 688, 450},
        {1024, 500, 1, 1024, 500},
        {1024, 520, 1, 1024, 520},
        // One pixel higher, the next quarter would leave less than 450: the
        // height keeps the design's.
        {1024, 521, 521.0 / 450, 884, 450},
        {1366, 768, 1.5, 911, 512},
        {1920, 1080, 2.25, 853, 480},
        {3840, 2160, 4.25, 904, 508},
        // Narrow for its height: the width keeps the design's 688.
        {1024, 768, 1024.0 / 688, 688, 516},
        {2160, 3840, 2160.0 / 688, 688, 1223},
        // Smaller than the design: zoomed out until it fits, by its width or
        // by its height (a phone upright and on its side).
        {390, 844, 390.0 / 688, 688, 1489},
        {844, 390, 390.0 / 450, 974, 450},
        {600, 900, 600.0 / 688, 688, 1032},
    };
    for (const auto& t : cases) {
        const web::PageView view = web::FitGame(t.width, t.height);
        const std::string page = std::to_string(t.width) + " x " + std::to_string(t.height);
        EXPECT_DOUBLE_EQ(view.zoom, t.zoom) << page;
        EXPECT_EQ(view.clientWidth, t.clientWidth) << page;
        EXPECT_EQ(view.clientHeight, t.clientHeight) << page;
        // The definition stays readable wherever the width leaves room for it.
        if (view.zoom >= 1 && view.clientWidth > 688) {
            EXPECT_GE(web::DefinitionFontPixels * view.zoom, 0.025 * t.height) << page;
        }
    }
}

TEST(FitGame, AsksToTurnAPhoneUprightOnlyWhereTheDefinitionIsTooSmallAndTurningMakesItLarger) {
    struct TurnCase {
        int width, height;
        bool askToTurn;
    };
    const TurnCase cases[] = {
        // Phones upright: the definition is 7 or 8 pixels high.
        {390, 844, true},
        {375, 667, true},
        {360, 740, true},
        // The same phones on their side play, even where the definition is
        // still under 11 pixels: turning them back would make it smaller.
        {844, 390, false},
        {667, 375, false},
        {740, 360, false},
        // Tablets upright, where the definition is 14 pixels and more.
        {768, 1024, false},
        {810, 1080, false},
        // At the edge: 13 x 583 / 688 is just over 11 pixels, one pixel
        // narrower just under.
        {583, 900, false},
        {582, 900, true},
        // A small window that is wider than high: turning would not help.
        {500, 300, false},
        // The design's size and larger screens.
        {688, 450, false},
        {1920, 1080, false},
        {1080, 1920, false},
    };
    for (const auto& t : cases) {
        const std::string page = std::to_string(t.width) + " x " + std::to_string(t.height);
        EXPECT_EQ(web::FitGame(t.width, t.height).askToTurn, t.askToTurn) << page;
    }
}
