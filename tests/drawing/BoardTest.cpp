#include "BackSurface.h"
#include "Geometry.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace drawing;
using game::BoardForm;

namespace {

const game::GameState StartState;

struct Board : ::testing::Test {
    BackSurface surface;

    void Draw(BoardForm form, QSize size = {688, 400}, int clientWidth = 688) {
        ASSERT_TRUE(surface.Create(size));
        surface.DrawBoard(form, StartState.TargetNames, clientWidth);
    }
    QRgb At(int x, int y) const { return surface.Image().pixel(x, y); }
};

} // namespace

TEST(BoardFontTest, StandsInForMsSansSerifWithAFreeSans) {
    const QFontInfo info(BoardFont());
    EXPECT_EQ(info.family(), "Liberation Sans");
    EXPECT_EQ(info.pixelSize(), 11);
    EXPECT_LE(QFontMetrics(BoardFont()).height(), LabelCellHeight) << "glyphs fit their cells";
}

TEST_F(Board, DesignSizeFillsYellowOutsideTheTargets) {
    Draw(BoardForm::Tick);
    for (const QPoint p : {QPoint(0, 0), QPoint(687, 399), QPoint(0, 399), QPoint(687, 0),
                           QPoint(67, 54), QPoint(132, 54), QPoint(150, 19), QPoint(102, 89)})
        EXPECT_EQ(At(p.x(), p.y()), Yellow) << p.x() << "," << p.y();
}

// Along the middle row of each target, from its left edge inwards: the outline,
// then yellow, red, yellow and red rings 9 pixels wide, each with its outline.
TEST_F(Board, EachTargetHasFourRingsWithBlackOutlines) {
    Draw(BoardForm::Tick);
    const game::BoardGeometry g(688);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("target " + std::to_string(k));
        const int left = g.Left(k);
        const int y = 54;
        EXPECT_EQ(At(left - 1, y), Yellow);
        EXPECT_EQ(At(left, y), Black);
        EXPECT_EQ(At(left + 67, y), Black);
        EXPECT_EQ(At(left + 68, y), Yellow);
        EXPECT_EQ(At(left + 4, y), Yellow);  // outer ring
        EXPECT_EQ(At(left + 9, y), Black);   // outline of the first red disc
        EXPECT_EQ(At(left + 13, y), Red);    // red ring
        EXPECT_EQ(At(left + 18, y), Black);  // outline of the inner yellow disc
        EXPECT_EQ(At(left + 22, y), Yellow); // inner yellow ring
        EXPECT_EQ(At(left + 27, y), Black);  // outline of the red centre
        EXPECT_EQ(At(left + 34, y), Red);    // the centre
        EXPECT_EQ(At(left + 34, 20), Black); // top of the outline
        EXPECT_EQ(At(left + 34, 87), Black); // bottom of the outline
        EXPECT_EQ(At(left + 34, 88), Yellow);
        // Round, not square: the box's corner lies outside the disc.
        EXPECT_EQ(At(left + 2, 22), Yellow);
    }
}

TEST_F(Board, TickFormLabelsAreBlackGlyphsOnYellowCentredUnderTheirDiscs) {
    Draw(BoardForm::Tick);
    const game::BoardGeometry g(688);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(StartState.TargetNames[k - 1]);
        int minX = 10000, maxX = -1, minY = 10000, blacks = 0;
        const int centre = g.Left(k) + 34;
        const int half = (k == 6 ? 60 : 47); // "Table des matières" is wider than its disc
        for (int y = 89; y < 120; ++y)
            for (int x = std::max(0, centre - half); x < std::min(688, centre + half); ++x) {
                const QRgb p = At(x, y);
                ASSERT_TRUE(p == Yellow || p == Black) << "antialiased pixel at " << x << "," << y;
                if (p == Black) {
                    ++blacks;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                }
            }
        EXPECT_GT(blacks, 20);
        EXPECT_GE(minY, 98) << "the text cell starts at y = 98";
        EXPECT_LE(minY, 101);
        EXPECT_NEAR((minX + maxX) / 2.0, centre, 2.0);
    }
}

TEST_F(Board, QuestionStartFormFillsEachTextCellBlack) {
    Draw(BoardForm::QuestionStart);
    const game::BoardGeometry g(688);
    const QFontMetrics metrics(BoardFont());
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(StartState.TargetNames[k - 1]);
        const int w =
            metrics.horizontalAdvance(QString::fromStdString(StartState.TargetNames[k - 1]));
        const int x = game::RoundHalfEven(g.Left(k) + 34 - w * 0.5);
        for (int y = 98; y < 98 + 13; ++y) {
            for (int cx = x; cx < x + w; ++cx)
                ASSERT_EQ(At(cx, y), Black) << cx << "," << y;
        }
        EXPECT_EQ(At(x + w / 2, 97), Yellow);
        EXPECT_EQ(At(x + w / 2, 111), Yellow);
        if (k != 6 && k != 5) { // the last two names nearly touch
            EXPECT_EQ(At(x - 1, 104), Yellow);
            EXPECT_EQ(At(x + w, 104), Yellow);
        }
    }
    // The discs are drawn as in the tick form.
    EXPECT_EQ(At(68 + 34, 54), Red);
    EXPECT_EQ(At(68, 54), Black);
}

TEST_F(Board, WiderClientGrowsTheTargets) {
    Draw(BoardForm::Tick, {1376, 800}, 1376);
    const game::BoardGeometry g(1376);
    ASSERT_EQ(g.a, 137);
    const int left = g.Left(1);
    EXPECT_EQ(At(left - 1, 88), Yellow);
    EXPECT_EQ(At(left, 88), Black);
    EXPECT_EQ(At(left + 136, 88), Black);
    EXPECT_EQ(At(left + 68, 88), Red) << "the centre of a disc of diameter 137";
    EXPECT_EQ(At(left + 68, 20), Black);
    EXPECT_EQ(At(left + 68, 156), Black);
    // Labels start 30 below the top of the row of discs' diameter: a + 30.
    bool labelRow = false;
    for (int x = left; x < left + 137; ++x)
        labelRow = labelRow || At(x, 137 + 30 + 5) == Black;
    EXPECT_TRUE(labelRow);
}

TEST_F(Board, ClientBelowTenPixelsDrawsOnlyTheFillAndTheLabels) {
    Draw(BoardForm::Tick, {9, 400}, 9);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_NE(At(x, y), Red);
    Draw(BoardForm::QuestionStart, {9, 400}, 9);
    EXPECT_EQ(At(0, 0), Yellow);
}

TEST_F(Board, OneByOneSurfaceWorks) {
    Draw(BoardForm::Tick, {1, 1}, 1);
    EXPECT_EQ(At(0, 0), Yellow);
    Draw(BoardForm::QuestionStart, {1, 1}, 1);
    EXPECT_EQ(surface.Image().size(), QSize(1, 1));
    // An empty size gives a 1 x 1 surface rather than none.
    ASSERT_TRUE(surface.Create({0, -5}));
    EXPECT_EQ(surface.Image().size(), QSize(1, 1));
}

TEST_F(Board, TickFormFollowsTheTargetsAndTheSize) {
    // The tick form is cached: a new order of targets or a new width redraws it.
    Draw(BoardForm::Tick);
    const QImage before = surface.Image().copy();
    auto names = StartState.TargetNames;
    std::swap(names[0], names[5]);
    surface.DrawBoard(BoardForm::Tick, names, 688);
    EXPECT_NE(surface.Image(), before);
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688);
    EXPECT_EQ(surface.Image(), before);
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 500);
    EXPECT_EQ(At(50, 45), Black) << "a = 50: the first disc starts at x = 50";
    // And it is the same board as the uncached question-start form's discs.
    surface.DrawBoard(BoardForm::QuestionStart, StartState.TargetNames, 688);
    EXPECT_EQ(surface.Image().copy(0, 0, 688, 90), before.copy(0, 0, 688, 90));
}

TEST_F(Board, EachTickFormWipesThePreviousArrows) {
    // Only what the arrows covered is restored from the cached board: the
    // result must still be the whole clean board, frame after frame.
    Draw(BoardForm::Tick);
    const QImage clean = surface.Image().copy();
    const auto picture = *LoadArrowPicture();
    for (int angle = -64; angle <= 64; angle += 7) {
        surface.DrawArrow(348, 284, angle, picture);
        surface.DrawArrow(100 + angle, 60, -angle, picture); // a flight's arrow in a target
        surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688);
        ASSERT_EQ(surface.Image(), clean) << "angle " << angle;
    }
    // After anything else drew on the surface, the whole board comes back too.
    surface.DrawBoard(BoardForm::QuestionStart, StartState.TargetNames, 688);
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688);
    EXPECT_EQ(surface.Image(), clean);
    surface.FillBlack();
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688);
    EXPECT_EQ(surface.Image(), clean);
}

TEST_F(Board, ASurfaceBeyondTheLargestSideCannotBeHad) {
    EXPECT_FALSE(surface.Create({BackSurface::MaxSide + 1, 10}));
    EXPECT_FALSE(surface.Exists());
    // Drawing on a surface that is gone does nothing, and does not crash.
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688);
    surface.DrawArrow(10, 10, 0, *LoadArrowPicture());
    EXPECT_TRUE(surface.Create({BackSurface::MaxSide, 1}));
}

// On a high-density screen the board is drawn at device pixels while its
// geometry stays in logical pixels: at x 2 and x 1.5 the rings keep their
// places and proportions, their outlines are whole device pixels thick, and
// round edges step by single device pixels, not by doubled blocks.
TEST_F(Board, HighDensityDrawsTheSameBoardAtDevicePixels) {
    const game::BoardGeometry g(688);
    for (const double scale : {2.0, 1.5}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(surface.Create({688, 400}, scale));
        surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688);
        const int outline = 2; // one logical pixel, rounded half to even at x 1.5
        EXPECT_EQ(surface.Image().size(), QSize(688 * scale, 400 * scale));
        const int left = ToDevice(g.Left(1), scale);
        const int y = ToDevice(54, scale);
        EXPECT_EQ(At(left - 1, y), Yellow);
        for (int i = 0; i < outline; ++i)
            EXPECT_EQ(At(left + i, y), Black);
        EXPECT_EQ(At(left + outline, y), Yellow);
        EXPECT_EQ(At(ToDevice(g.Left(1) + 13, scale), y), Red);
        EXPECT_EQ(At(ToDevice(g.Left(1) + 34, scale), y), Red);
        // Down the left half of the outer outline, where it first turns black
        // on each row: most rows move it by one device pixel or none, never
        // the same two-pixel step twice in a row as a doubled picture would.
        std::vector<int> edge;
        for (int row = ToDevice(25, scale); row < ToDevice(54, scale); ++row) {
            int x = left;
            while (At(x, row) != Black)
                ++x;
            edge.push_back(x);
        }
        int singleSteps = 0;
        for (std::size_t i = 1; i < edge.size(); ++i)
            singleSteps += edge[i - 1] - edge[i] == 1;
        EXPECT_GE(singleSteps, 5);
        // The labels' glyphs are drawn at the device size too: taller than 11.
        int top = 10000, bottom = -1;
        for (int row = ToDevice(98, scale); row < ToDevice(98 + 13, scale); ++row)
            for (int x = ToDevice(g.Left(1), scale); x < ToDevice(g.Left(1) + 68, scale); ++x)
                if (At(x, row) == Black) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
        EXPECT_GT(bottom - top + 1, 11);
    }
}

TEST_F(Board, WhatChangedCoversEveryFrame) {
    // Presenting copies only what the surface says changed: the whole board
    // after a question start, a re-creation or a fill; after a tick form, the
    // boxes of the old arrows and the new ones. Every pixel that differs from
    // the previous frame must be in it, and little else.
    const auto picture = *LoadArrowPicture();
    const QRect all(0, 0, 688, 400);
    ASSERT_TRUE(surface.Create({688, 400}));
    EXPECT_EQ(surface.TakeChanged(), all) << "created black";
    EXPECT_TRUE(surface.TakeChanged().isEmpty());
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688);
    surface.DrawArrow(348, 284, 0, picture);
    EXPECT_EQ(surface.TakeChanged(), all);
    for (int angle = -64; angle <= 64; angle += 4) {
        SCOPED_TRACE(angle);
        const QImage before = surface.Image().copy();
        surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688);
        surface.DrawArrow(348, 284, angle, picture);
        const QRect changed = surface.TakeChanged();
        QRegion differing;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 688; ++x)
                if (At(x, y) != before.pixel(x, y))
                    differing += QRect(x, y, 1, 1);
        EXPECT_TRUE((differing - QRegion(changed)).isEmpty());
        EXPECT_LT(changed.width() * changed.height(), 688 * 400 / 2);
    }
    surface.DrawBoard(BoardForm::QuestionStart, StartState.TargetNames, 688);
    EXPECT_EQ(surface.TakeChanged(), all);
    surface.FillBlack();
    EXPECT_EQ(surface.TakeChanged(), all);
}
