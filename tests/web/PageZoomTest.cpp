// How large the page shows the game for a page's size (web::FitGame): the
// client area keeps at least the design's 688 x 450, and a large page is
// magnified in quarter steps until the definition's 13 pixels are 2.5 % of
// its height, as far as the width allows.
#include "PageZoom.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int width;
    int height;
    double zoom;
    int clientWidth;
    int clientHeight;
};

class FitGameTest : public testing::TestWithParam<Case> {};

TEST_P(FitGameTest, ZoomsAsTheScreenNeeds) {
    const Case c = GetParam();
    const web::PageView view = web::FitGame(c.width, c.height);
    EXPECT_DOUBLE_EQ(view.zoom, c.zoom);
    EXPECT_EQ(view.clientWidth, c.clientWidth);
    EXPECT_EQ(view.clientHeight, c.clientHeight);
    // The definition stays readable wherever the width leaves room for it.
    if (view.zoom >= 1 && view.clientWidth > 688) {
        EXPECT_GE(web::DefinitionFontPixels * view.zoom, 0.025 * c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitGameTest,
    testing::Values(
        // The design's size, and up to the height where 13 pixels are 2.5 %.
        Case{688, 450, 1, 688, 450}, Case{1024, 500, 1, 1024, 500}, Case{1024, 520, 1, 1024, 520},
        // One pixel higher, the next quarter would leave less than 450: the
        // height keeps the design's.
        Case{1024, 521, 521.0 / 450, 884, 450}, Case{1366, 768, 1.5, 911, 512},
        Case{1920, 1080, 2.25, 853, 480}, Case{3840, 2160, 4.25, 904, 508},
        // Narrow for its height: the width keeps the design's 688.
        Case{1024, 768, 1024.0 / 688, 688, 516}, Case{2160, 3840, 2160.0 / 688, 688, 1223},
        // Smaller than the design: zoomed out until it fits, by its width or
        // by its height (a phone upright and on its side).
        Case{390, 844, 390.0 / 688, 688, 1489}, Case{844, 390, 390.0 / 450, 974, 450},
        Case{600, 900, 600.0 / 688, 688, 1032}),
    [](const testing::TestParamInfo<Case>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

} // namespace
