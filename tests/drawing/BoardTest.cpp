#include "Canvas.h"
#include "Geometry.h"
#include "PixelSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drawing;
using game::BoardForm;

namespace {

const game::GameState StartState;
constexpr std::uint32_t LabelInk = 0xFF00FF00; // a colour the board does not use

// Labels as a toolkit would draw them, without a font: a name is 5 pixels a
// byte wide, its cell is filled with LabelInk (black for a black bar), and
// every call is kept.
class BoxLabels final : public LabelPainter {
public:
    struct Call {
        int x, y;
        std::string name;
        bool blackBar;
    };
    std::vector<Call> calls;

    int TextWidth(const std::string& name) override { return 5 * static_cast<int>(name.size()); }
    void DrawLabel(const PixelView& view, double scale, int x, int y, const std::string& name,
                   bool blackBar) override {
        calls.push_back({x, y, name, blackBar});
        FillRect(view,
                 {ToDevice(x, scale), ToDevice(y, scale), ToDevice(x + TextWidth(name), scale),
                  ToDevice(y + LabelCellHeight, scale)},
                 blackBar ? Black : LabelInk);
    }
};

std::vector<PixelRect> TakeBands(PixelSurface& surface) {
    const Frame frame = surface.TakeFrame();
    return {frame.bands.begin(), frame.bands.end()};
}

struct Board : ::testing::Test {
    PixelSurface surface;
    BoxLabels labels;

    void Draw(BoardForm form, int width = 688, int height = 400, double scale = 1.0) {
        ASSERT_TRUE(surface.Create(width, height, scale));
        labels.calls.clear();
        surface.DrawBoard(form, StartState.TargetNames, width, labels);
    }
    std::uint32_t At(int x, int y) {
        return surface.View().pixels[static_cast<std::size_t>(y) * surface.Width() + x];
    }
    std::vector<std::uint32_t> Copy() {
        return {surface.View().pixels,
                surface.View().pixels +
                    static_cast<std::ptrdiff_t>(surface.Width()) * surface.Height()};
    }
};

} // namespace

TEST_F(Board, DesignSizeFillsYellowOutsideTheTargetsAndTheirLabels) {
    Draw(BoardForm::Tick);
    const std::pair<int, int> points[] = {{0, 0},   {687, 399}, {0, 399},  {687, 0},
                                          {67, 54}, {132, 54},  {150, 19}, {102, 89}};
    for (const auto& [x, y] : points)
        EXPECT_EQ(At(x, y), Yellow) << x << "," << y;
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

// Each name's text cell starts at a + 30 and is centred under its disc, halves
// to even: the tick form writes the glyphs, the question-start form a black
// bar, and both forms draw the same discs.
TEST_F(Board, LabelsAreCentredUnderTheirDiscsTenPixelsBelowThem) {
    for (const BoardForm form : {BoardForm::Tick, BoardForm::QuestionStart}) {
        SCOPED_TRACE(form == BoardForm::Tick ? "tick form" : "question-start form");
        Draw(form);
        ASSERT_EQ(labels.calls.size(), 6u);
        // At 688, a = 68: the names are 5 pixels a byte wide, and the halves
        // go to even ("Index" is 25 wide: 163 + 34 - 12.5 = 184.5 gives 184).
        const int lefts[] = {70, 184, 270, 370, 462, 530};
        for (int k = 1; k <= 6; ++k) {
            const auto& call = labels.calls[k - 1];
            EXPECT_EQ(call.name, StartState.TargetNames[k - 1]);
            EXPECT_EQ(call.x, lefts[k - 1]) << call.name;
            EXPECT_EQ(call.y, 98) << call.name;
            EXPECT_EQ(call.blackBar, form == BoardForm::QuestionStart) << call.name;
        }
        EXPECT_EQ(At(68 + 34, 54), Red);
        EXPECT_EQ(At(68, 54), Black);
    }
}

TEST_F(Board, WiderClientGrowsTheTargets) {
    Draw(BoardForm::Tick, 1376, 800);
    const game::BoardGeometry g(1376);
    ASSERT_EQ(g.a, 137);
    const int left = g.Left(1);
    EXPECT_EQ(At(left - 1, 88), Yellow);
    EXPECT_EQ(At(left, 88), Black);
    EXPECT_EQ(At(left + 136, 88), Black);
    EXPECT_EQ(At(left + 68, 88), Red) << "the centre of a disc of diameter 137";
    EXPECT_EQ(At(left + 68, 20), Black);
    EXPECT_EQ(At(left + 68, 156), Black);
    EXPECT_EQ(labels.calls[0].y, 137 + 30) << "labels start at a + 30";
}

TEST_F(Board, ClientBelowTenPixelsDrawsOnlyTheFillAndTheLabels) {
    Draw(BoardForm::Tick, 9, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_NE(At(x, y), Red);
    EXPECT_EQ(labels.calls.size(), 6u);
    Draw(BoardForm::QuestionStart, 9, 400);
    EXPECT_EQ(At(0, 0), Yellow);
}

TEST_F(Board, OneByOneSurfaceWorks) {
    Draw(BoardForm::Tick, 1, 1);
    EXPECT_EQ(At(0, 0), Yellow);
    Draw(BoardForm::QuestionStart, 1, 1);
    EXPECT_EQ(surface.Width(), 1);
    // An empty size gives a 1 x 1 surface rather than none.
    ASSERT_TRUE(surface.Create(0, -5, 1.0));
    EXPECT_EQ(surface.Width(), 1);
    EXPECT_EQ(surface.Height(), 1);
}

TEST_F(Board, TickFormFollowsTheTargetsAndTheSize) {
    // The tick form is cached: a new order of targets or a new width redraws it.
    Draw(BoardForm::Tick);
    const auto before = Copy();
    auto names = StartState.TargetNames;
    std::swap(names[0], names[5]);
    surface.DrawBoard(BoardForm::Tick, names, 688, labels);
    EXPECT_NE(Copy(), before);
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
    EXPECT_EQ(Copy(), before);
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 500, labels);
    EXPECT_EQ(At(50, 45), Black) << "a = 50: the first disc starts at x = 50";
}

TEST_F(Board, EachTickFormWipesThePreviousArrows) {
    // Over one arrow, only its runs are restored from the cached board: the
    // result must still be the whole clean board, frame after frame, at
    // every scale, with arrows across the surface's edges, and with more
    // arrows between two tick forms than the one the surface remembers.
    const auto picture = ArrowFromFile();
    for (const double scale : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(scale);
        Draw(BoardForm::Tick, 688, 400, scale);
        const auto clean = Copy();
        for (int angle = -64; angle <= 64; angle += 8) {
            surface.DrawArrowAt(348, 284, angle, picture);
            surface.DrawArrowAt(101 + angle, 61, -angle, picture); // a flight's arrow in a target
            if (angle == 0)
                for (int x = -20; x <= 700; x += 180)
                    surface.DrawArrowAt(x, 390, 64 - x / 10, picture);
            surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
            ASSERT_EQ(Copy(), clean) << "angle " << angle;
        }
        // After anything else drew on the surface, the whole board comes back too.
        surface.DrawBoard(BoardForm::QuestionStart, StartState.TargetNames, 688, labels);
        surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
        EXPECT_EQ(Copy(), clean);
        surface.FillBlack();
        surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
        EXPECT_EQ(Copy(), clean);
    }
}

TEST_F(Board, ASurfaceBeyondTheLargestSideCannotBeHad) {
    EXPECT_FALSE(surface.Create(PixelSurface::MaxSide + 1, 10, 1.0));
    EXPECT_FALSE(surface.Exists());
    // Drawing on a surface that is gone does nothing, and does not crash.
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
    surface.DrawArrowAt(10, 10, 0, ArrowFromFile());
    EXPECT_TRUE(labels.calls.empty());
    EXPECT_TRUE(surface.Create(PixelSurface::MaxSide, 1, 1.0));
    // The limit is on device pixels: half the side at x 2.
    EXPECT_FALSE(surface.Create(PixelSurface::MaxSide / 2 + 1, 1, 2.0));
}

// On a high-density screen the board is drawn at device pixels while its
// geometry stays in logical pixels: at x 2 and x 1.5 the rings keep their
// places and proportions, their outlines are whole device pixels thick, and
// round edges step by single device pixels, not by doubled blocks.
TEST_F(Board, HighDensityDrawsTheSameBoardAtDevicePixels) {
    const game::BoardGeometry g(688);
    for (const double scale : {2.0, 1.5}) {
        SCOPED_TRACE(scale);
        Draw(BoardForm::Tick, 688, 400, scale);
        const int outline = 2; // one logical pixel, rounded half to even at x 1.5
        EXPECT_EQ(surface.Width(), 688 * scale);
        EXPECT_EQ(surface.Height(), 400 * scale);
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
        // The labels are placed in logical pixels, drawn at the surface's scale.
        EXPECT_EQ(labels.calls[0].y, 98);
        EXPECT_EQ(At(ToDevice(labels.calls[0].x, scale), ToDevice(98, scale)), LabelInk);
    }
}

TEST_F(Board, WhatChangedCoversEveryFrame) {
    // Presenting copies only what the surface says changed: the whole board
    // after a question start, a re-creation or a fill; after a tick form, the
    // boxes of the old arrows and the new ones. Every pixel that differs from
    // the previous frame must be in it, and little else.
    const auto picture = ArrowFromFile();
    const PixelRect all{0, 0, 688, 400};
    ASSERT_TRUE(surface.Create(688, 400, 1.0));
    EXPECT_EQ(surface.TakeFrame().changed, all) << "created black";
    EXPECT_TRUE(surface.TakeFrame().changed.Empty());
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
    surface.DrawArrowAt(348, 284, 0, picture);
    EXPECT_EQ(surface.TakeFrame().changed, all);
    for (int angle = -64; angle <= 64; angle += 4) {
        SCOPED_TRACE(angle);
        const auto before = Copy();
        surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
        surface.DrawArrowAt(348, 284, angle, picture);
        const PixelRect changed = surface.TakeFrame().changed;
        int outside = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 688; ++x)
                if (At(x, y) != before[static_cast<std::size_t>(y) * 688 + x] &&
                    !(x >= changed.left && x < changed.right && y >= changed.top &&
                      y < changed.bottom))
                    ++outside;
        EXPECT_EQ(outside, 0) << "changed pixels outside what the surface says changed";
        EXPECT_LT(changed.Width() * changed.Height(), 688 * 400 / 2);
    }
    surface.DrawBoard(BoardForm::QuestionStart, StartState.TargetNames, 688, labels);
    EXPECT_EQ(surface.TakeFrame().changed, all);
    surface.FillBlack();
    EXPECT_EQ(surface.TakeFrame().changed, all);
}

TEST_F(Board, ChangedBandsHoldEveryChangedPixelAndLittleElse) {
    // Presenting on X11 sends what changed band by band of rows: every pixel
    // that differs from the previous frame must lie in a band, bands never
    // overlap, and a turned arrow sends much less than its box. A whole
    // board goes as one rectangle.
    const auto picture = ArrowFromFile();
    std::vector<PixelRect> bands;
    for (const double scale : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(scale);
        Draw(BoardForm::Tick, 688, 400, scale);
        const PixelRect all{0, 0, surface.Width(), surface.Height()};
        bands = TakeBands(surface);
        EXPECT_EQ(bands, std::vector<PixelRect>{all});
        for (int angle = -64; angle <= 64; angle += 4) {
            SCOPED_TRACE(angle);
            const auto before = Copy();
            surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
            surface.DrawArrowAt(348, 284, angle, picture);
            if (angle % 16 == 0) // a flight's arrow too, across the right edge
                surface.DrawArrowAt(680, 100, -angle, picture);
            bands = TakeBands(surface);
            std::vector<int> inBands(static_cast<std::size_t>(all.right) * all.bottom);
            long area = 0;
            PixelRect box; // what one rectangle would send
            for (const PixelRect& b : bands) {
                box = box.United(b);
                area += static_cast<long>(b.Width()) * b.Height();
                for (int y = b.top; y < b.bottom; ++y)
                    for (int x = b.left; x < b.right; ++x)
                        ++inBands[static_cast<std::size_t>(y) * all.right + x];
            }
            const auto after = Copy();
            int outside = 0, twice = 0;
            for (std::size_t i = 0; i < after.size(); ++i) {
                outside += after[i] != before[i] && inBands[i] == 0;
                twice += inBands[i] > 1;
            }
            EXPECT_EQ(outside, 0) << "changed pixels outside the bands";
            EXPECT_EQ(twice, 0) << "pixels sent twice";
            if (angle == 40 || angle == -40) { // a diagonal arrow alone: under half its box
                EXPECT_LT(area, static_cast<long>(box.Width()) * box.Height() / 2);
            }
        }
        surface.DrawBoard(BoardForm::QuestionStart, StartState.TargetNames, 688, labels);
        bands = TakeBands(surface);
        EXPECT_EQ(bands, std::vector<PixelRect>{all});
        bands = TakeBands(surface);
        EXPECT_TRUE(bands.empty());
    }
}

TEST_F(Board, ATickOverTheLastArrowGivesWhatAFreshSurfaceDraws) {
    // A tick gives the board back over the last arrow's runs only, and draws
    // the next one. The frame must be exactly the tick form with the next
    // arrow, as a surface that never held the last one draws it, and every
    // pixel that changed must be presented.
    const auto picture = ArrowFromFile();
    struct Arrow {
        int x, y, angle;
    };
    struct Case {
        const char* what;
        double scale;
        Arrow last, next;
        int earlierWidth = 0; // the first board drawn had another width
    };
    const Case cases[] = {
        {"a swing step", 1.0, {348, 284, 10}, {348, 284, 11}},
        {"a swing step at x 2", 2.0, {348, 284, -33}, {348, 284, -32}},
        {"a swing step back at x 2", 2.0, {348, 284, -32}, {348, 284, -33}},
        {"a swing step at x 2.25", 2.25, {348, 284, 64}, {348, 284, 63}},
        {"a swing step at x 1.5", 1.5, {348, 284, 0}, {348, 284, 1}},
        {"a swing step through a target and its label", 2.0, {292, 200, 0}, {292, 200, 1}},
        {"the same, once the board has grown", 2.0, {292, 200, 0}, {292, 200, 1}, 400},
        {"a swing step that the bottom edge cuts", 1.0, {348, 380, 5}, {348, 380, 6}},
        {"a swing step that the bottom edge cuts, at x 2", 2.0, {348, 300, -1}, {348, 300, 0}},
        {"a swing step that the left edge cuts", 1.0, {20, 284, 5}, {20, 284, 6}},
        {"a flight step", 2.0, {348, 284, -20}, {345, 277, -20}},
        {"a flight step across the right edge", 1.0, {680, 100, 30}, {684, 96, 30}},
        {"from the bottom edge into a target", 2.0, {300, 395, 0}, {101, 61, 40}},
        {"from a half device pixel, sampled", 1.5, {349, 285, 10}, {348, 284, 10}},
        {"to a half device pixel, sampled", 1.5, {348, 284, 10}, {349, 285, 10}},
    };
    std::vector<PixelRect> bands;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelSurface fresh;
        ASSERT_TRUE(fresh.Create(688, 400, c.scale));
        fresh.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
        fresh.DrawArrowAt(c.next.x, c.next.y, c.next.angle, picture);
        const std::vector<std::uint32_t> expected(
            fresh.View().pixels,
            fresh.View().pixels + static_cast<std::ptrdiff_t>(fresh.Width()) * fresh.Height());

        if (c.earlierWidth > 0) {
            ASSERT_TRUE(surface.Create(688, 400, c.scale));
            surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, c.earlierWidth, labels);
            surface.DrawArrowAt(c.last.x, c.last.y, c.last.angle, picture);
            surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
        } else {
            Draw(BoardForm::Tick, 688, 400, c.scale);
        }
        surface.DrawArrowAt(c.last.x, c.last.y, c.last.angle, picture);
        bands = TakeBands(surface);
        const auto before = Copy();
        surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
        surface.DrawArrowAt(c.next.x, c.next.y, c.next.angle, picture);
        bands = TakeBands(surface);
        const auto after = Copy();
        std::vector<bool> inBands(after.size());
        for (const PixelRect& b : bands)
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x)
                    inBands[static_cast<std::size_t>(y) * surface.Width() + x] = true;
        int wrong = 0, unpresented = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            wrong += after[i] != expected[i];
            unpresented += after[i] != before[i] && !inBands[i];
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(unpresented, 0);
    }
}

TEST_F(Board, AFrameSaysWhatTheSurfaceHolds) {
    // The page shows the tick form without the arrows and, laid over it, the
    // arrows' box cut from the surface. Outside that box the surface must be
    // that form, and the form must hold no arrow.
    const auto picture = ArrowFromFile();
    struct Arrow {
        const char* what;
        int x, y, angle;
    };
    const Arrow arrows[] = {
        {"aiming upright", 348, 284, 0},
        {"aiming diagonally", 348, 284, -40},
        {"flying across the right edge", 680, 100, 30},
    };
    for (const double scale : {1.0, 2.25}) {
        SCOPED_TRACE(scale);
        Draw(BoardForm::Tick, 688, 400, scale);
        const auto form = Copy();
        const Frame first = surface.TakeFrame();
        EXPECT_EQ(first.holds, Frame::Holds::Board);
        EXPECT_EQ(first.changed, surface.View().Bounds());
        for (const Arrow& a : arrows) {
            SCOPED_TRACE(a.what);
            surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
            surface.DrawArrowAt(a.x, a.y, a.angle, picture);
            const Frame frame = surface.TakeFrame();
            ASSERT_EQ(frame.holds, Frame::Holds::ArrowsOverBoard);
            EXPECT_FALSE(frame.arrows.Empty());
            const auto now = Copy();
            int arrowOnBoard = 0, outsideTheBox = 0;
            for (int y = 0; y < surface.Height(); ++y)
                for (int x = 0; x < surface.Width(); ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * surface.Width() + x;
                    arrowOnBoard += frame.board[i] != form[i];
                    const bool inBox = x >= frame.arrows.left && x < frame.arrows.right &&
                                       y >= frame.arrows.top && y < frame.arrows.bottom;
                    outsideTheBox += !inBox && now[i] != frame.board[i];
                }
            EXPECT_EQ(arrowOnBoard, 0);
            EXPECT_EQ(outsideTheBox, 0);
            EXPECT_EQ(frame.boardVersion, first.boardVersion) << "the form was drawn again";
        }
        // The arrows wiped off: the form alone.
        surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
        EXPECT_EQ(surface.TakeFrame().holds, Frame::Holds::Board);
        // Between questions, and on a cleared surface, no board is kept apart.
        surface.DrawBoard(BoardForm::QuestionStart, StartState.TargetNames, 688, labels);
        const Frame between = surface.TakeFrame();
        EXPECT_EQ(between.holds, Frame::Holds::Other);
        EXPECT_EQ(between.board, nullptr);
        // Other targets: a new form, which the page must show again.
        auto names = StartState.TargetNames;
        std::swap(names[0], names[5]);
        surface.DrawBoard(BoardForm::Tick, names, 688, labels);
        const Frame other = surface.TakeFrame();
        ASSERT_NE(other.board, nullptr);
        EXPECT_NE(other.boardVersion, first.boardVersion);
        surface.FillBlack();
        EXPECT_EQ(surface.TakeFrame().holds, Frame::Holds::Other);
    }
}

TEST(PixelRect, UnitesAndIntersectsAndAnEmptyOneAddsNothing) {
    const PixelRect a{0, 0, 10, 10}, b{5, 5, 20, 8}, empty{};
    EXPECT_EQ(a.United(b), (PixelRect{0, 0, 20, 10}));
    EXPECT_EQ(a.Intersected(b), (PixelRect{5, 5, 10, 8}));
    EXPECT_EQ(a.United(empty), a);
    EXPECT_EQ(empty.United(b), b);
    EXPECT_TRUE(a.Intersected(PixelRect{10, 0, 20, 10}).Empty()) << "right edges are exclusive";
}

TEST(FillRun, SetsItsPixelsAndNoOther) {
    // Runs of every length from one pixel up, short ones with stores that
    // overlap and long ones four at a time: not a pixel before or after the
    // run may change, whatever its alignment.
    for (int start = 0; start < 4; ++start)
        for (int n = 1; n <= 20; ++n) {
            std::vector<std::uint32_t> row(32, Yellow);
            FillRun(row.data() + start, n, Red);
            for (int u = 0; u < 32; ++u)
                ASSERT_EQ(row[u], u >= start && u < start + n ? Red : Yellow)
                    << "start " << start << ", length " << n << ", pixel " << u;
        }
}
