#include "Canvas.h"
#include "Geometry.h"
#include "PixelSurface.h"
#include "PlainArrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace drawing;

namespace {

constexpr std::uint32_t Background = 0xFF123456; // a colour the picture does not use
constexpr std::uint32_t Maroon = 0xFF800000;
constexpr std::uint32_t Brown = 0xFF804000;
constexpr std::uint32_t DarkGrey = 0xFF808080;
constexpr std::uint32_t LightGrey = 0xFFC0C0C0;

struct Box {
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    int count = 0;
};

struct Arrow : ::testing::Test {
    PixelSurface surface;
    ArrowPicture picture = ArrowFromFile();

    void SetUp() override {
        ASSERT_FALSE(picture.Empty());
        Reset(688, 400);
    }
    void Reset(int width, int height, double scale = 1.0) {
        ASSERT_TRUE(surface.Create(width, height, scale));
        Fill(surface.View(), Background);
    }
    std::uint32_t At(int x, int y) {
        return surface.View().pixels[static_cast<std::size_t>(y) * surface.Width() + x];
    }

    // The surface holds the background and the arrow (x, y, angle) as
    // sampling draws it, and nothing else.
    void ExpectWhatSamplingGives(int x, int y, int angle, double scale) {
        Canvas sampled(surface.Width(), surface.Height(), Background);
        drawing::DrawTurnedArrow(sampled.View(), x, y, angle, picture, scale);
        int drawn = 0, differing = 0;
        for (int v = 0; v < surface.Height(); ++v)
            for (int u = 0; u < surface.Width(); ++u) {
                drawn += At(u, v) != Background;
                differing += At(u, v) != sampled.At(u, v);
            }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(differing, 0);
    }

    // The box around every pixel the arrow changed.
    Box Drawn() {
        Box b;
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                if (At(x, y) != Background) {
                    b.minX = std::min(b.minX, x);
                    b.maxX = std::max(b.maxX, x);
                    b.minY = std::min(b.minY, y);
                    b.maxY = std::max(b.maxY, y);
                    ++b.count;
                }
        return b;
    }
};

// Within 1/256 of a pixel's edge: where 16.16 steps, which drift by at most
// half a unit each over the longest row, may fall on the other side.
bool OnEdge(double v) {
    return std::fabs(v - std::round(v)) < 1.0 / 256;
}

// Whether a device pixel samples the picture within a hair of a pixel's edge.
bool SamplesOnAnEdge(int u, int v, int x, int y, int angle, double scale) {
    const double dx = SampleLogical(u, scale) - x;
    const double dy = SampleLogical(v, scale) - y;
    const double cosA = game::CosAngle(angle), sinA = game::SinAngle(angle);
    return OnEdge(23.5 + dx * cosA + dy * sinA) || OnEdge(144 - dx * sinA + dy * cosA);
}

} // namespace

TEST(ArrowPicture, FileHeaderDescribesA47By288BottomUp24BitPicture) {
    const std::vector<std::uint8_t> bytes = ArrowFileBytes();
    ASSERT_EQ(bytes.size(), 14u + 40 + 41472);
    const auto u32 = [&](int at) {
        return static_cast<std::uint32_t>(bytes[at]) |
               static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    const auto u16 = [&](int at) { return u32(at) & 0xFFFF; };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(u32(10), 54u) << "pixels follow the two headers";
    EXPECT_EQ(u32(14), 40u) << "information header size";
    EXPECT_EQ(u32(18), 47u);
    EXPECT_EQ(static_cast<std::int32_t>(u32(22)), 288) << "positive height: bottom-up rows";
    EXPECT_EQ(u16(26), 1u);
    EXPECT_EQ(u16(28), 24u);
    EXPECT_EQ(u32(30), 0u) << "no compression";
    EXPECT_EQ(u32(34), 41472u);
    // The last row in the file is the picture's row 0, with the tip at columns
    // 21 and 22 (blue, green, red bytes), then 3 bytes of padding.
    const int row0 = 54 + 287 * 144;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[row0 + 21 * 3 + i], 0) << "tip byte " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytes[row0 + 141 + i], 0) << "padding byte " << i;
}

TEST(ArrowPicture, EachPartHasItsColours) {
    const ArrowPicture picture = ArrowFromFile();
    ASSERT_FALSE(picture.Empty());
    struct Case {
        int column, row;
        std::uint32_t expected;
        const char* part;
    };
    const Case cases[] = {
        {21, 0, Black, "tip"},
        {22, 0, Black, "tip"},
        {20, 0, 0, "white beside the tip"},
        {5, 49, Black, "left barb"},
        {37, 49, Black, "right barb"},
        {21, 30, Black, "middle line of the head"},
        {16, 25, DarkGrey, "left half of the head"},
        {26, 25, LightGrey, "right half of the head"},
        {21, 120, Maroon, "shaft"},
        {20, 200, Maroon, "shaft"},
        {23, 200, Maroon, "shaft"},
        {24, 120, 0, "white beside the shaft"},
        {22, 214, Maroon, "first fletching band"},
        {22, 224, Brown, "second fletching band"},
        {0, 250, Black, "fletching outline"},
        {46, 150, 0, "white last column"},
        {22, 286, 0, "white last rows"},
        {22, 287, 0, "white last rows"},
        {0, 0, 0, "white corner"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture.At(c.column, c.row), c.expected)
            << c.part << " at " << c.column << "," << c.row;
}

// What the BMP reader takes and what it refuses, each case a change to the
// checked-in file.
TEST(ArrowPicture, ReadsOnlyA47By288TwentyFourBitBmp) {
    const std::vector<std::uint8_t> file = ArrowFileBytes();
    const auto put32 = [](std::vector<std::uint8_t>& b, int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> change;
        bool read;
    };
    const Case cases[] = {
        {"the file as it is", [](std::vector<std::uint8_t>&) {}, true},
        {"rows top down (negative height), in that order",
         [&](std::vector<std::uint8_t>& b) {
             put32(b, 22, static_cast<std::uint32_t>(-288));
             constexpr std::ptrdiff_t Pixels = 54, Row = 144;
             for (std::ptrdiff_t row = 0; row < 144; ++row)
                 std::swap_ranges(b.begin() + Pixels + row * Row,
                                  b.begin() + Pixels + (row + 1) * Row,
                                  b.begin() + Pixels + (287 - row) * Row);
         },
         true},
        {"not BM", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }, false},
        {"48 wide", [&](std::vector<std::uint8_t>& b) { put32(b, 18, 48); }, false},
        {"287 high", [&](std::vector<std::uint8_t>& b) { put32(b, 22, 287); }, false},
        {"32 bits a pixel", [](std::vector<std::uint8_t>& b) { b[28] = 32; }, false},
        {"compressed", [&](std::vector<std::uint8_t>& b) { put32(b, 30, 1); }, false},
        {"a row short", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 144); }, false},
        {"pixels said to start past the end",
         [&](std::vector<std::uint8_t>& b) { put32(b, 10, 1u << 30); }, false},
        {"headers only", [](std::vector<std::uint8_t>& b) { b.resize(54); }, false},
    };
    const ArrowPicture original = ArrowPicture::FromBmp(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = file;
        c.change(bytes);
        const ArrowPicture picture = ArrowPicture::FromBmp(bytes);
        ASSERT_EQ(!picture.Empty(), c.read);
        if (!c.read)
            continue;
        for (int row = 0; row < ArrowPicture::Height; row += 7)
            for (int column = 0; column < ArrowPicture::Width; ++column)
                ASSERT_EQ(picture.At(column, row), original.At(column, row))
                    << column << "," << row;
    }
    EXPECT_TRUE(
        ArrowPicture::FromPixels(std::vector<std::uint32_t>(std::size_t{47} * 287)).Empty());
}

TEST_F(Arrow, AtAngleZeroTheTipIs144PixelsAboveTheCentre) {
    surface.DrawArrowAt(300, 200, 0, picture);
    const Box b = Drawn();
    EXPECT_EQ(b.minY, 200 - 144);
    EXPECT_LE(b.maxY, 200 + 143);
    EXPECT_GE(b.minX, 300 - 24);
    EXPECT_LE(b.maxX, 300 + 23);
    // Pointing up: the tip's row has only the two tip pixels.
    EXPECT_EQ(At(298, 56), Black);
    EXPECT_EQ(At(299, 56), Black);
    EXPECT_EQ(At(297, 56), Background);
    EXPECT_EQ(At(300, 56), Background);
    EXPECT_EQ(At(298, 200), Maroon);
}

TEST_F(Arrow, PlusAndMinus64PointRightAndLeft) {
    surface.DrawArrowAt(300, 200, 64, picture);
    Box b = Drawn();
    // The table's cosine of a quarter turn is 6e-17, not 0: a tip pixel that
    // sits exactly on the picture's top edge may fall one row outside it.
    EXPECT_NEAR(b.maxX, 300 + 144, 1) << "pointing right";
    EXPECT_GE(b.minX, 300 - 144);
    EXPECT_LE(b.maxY - b.minY, 47);

    Reset(688, 400);
    surface.DrawArrowAt(300, 200, -64, picture);
    b = Drawn();
    EXPECT_NEAR(b.minX, 300 - 144, 1) << "pointing left";
    EXPECT_LE(b.maxX, 300 + 144);
    EXPECT_LE(b.maxY - b.minY, 47);
}

TEST_F(Arrow, DiagonalTipLiesWhereTheFlightTestsIt) {
    for (const int angle : {32, -32, 17, -50}) {
        SCOPED_TRACE(angle);
        Reset(688, 400);
        const int x = 344, y = 200;
        surface.DrawArrowAt(x, y, angle, picture);
        const double tipX = x + 144 * game::SinAngle(angle);
        const double tipY = y - 144 * game::CosAngle(angle);
        // The drawn pixel farthest along the arrow's direction is the tip.
        double best = -1e9;
        int farthestX = 0, farthestY = 0;
        for (int py = 0; py < surface.Height(); ++py)
            for (int px = 0; px < surface.Width(); ++px)
                if (At(px, py) != Background) {
                    const double along =
                        (px - x) * game::SinAngle(angle) - (py - y) * game::CosAngle(angle);
                    if (along > best) {
                        best = along;
                        farthestX = px;
                        farthestY = py;
                    }
                }
        EXPECT_NEAR(farthestX, tipX, 2.5);
        EXPECT_NEAR(farthestY, tipY, 2.5);
    }
}

TEST_F(Arrow, WhitePicturePixelsLeaveTheSurfaceUnchanged) {
    surface.DrawArrowAt(300, 200, 0, picture);
    // Columns 0 and 46 at the shaft's rows are white in the picture.
    EXPECT_EQ(At(300 - 23, 250), Background);
    EXPECT_EQ(At(300 + 23, 250), Background);
    EXPECT_EQ(At(300 - 23, 56), Background);
    const Box b = Drawn();
    EXPECT_LT(b.count, 47 * 288 / 2);
}

TEST_F(Arrow, AimingArrowIsClippedAtTheLastRow) {
    surface.DrawArrowAt(348, 284, 0, picture);
    const Box b = Drawn();
    EXPECT_EQ(b.minY, 140);
    EXPECT_EQ(b.maxY, 399) << "the fletching runs off the bottom of the board";
}

TEST_F(Arrow, ArrowOutsideTheSurfaceDrawsNothing) {
    const std::pair<int, int> places[] = {
        {5000, 200}, {-5000, 200}, {300, -5000}, {300, 5000}, {-1000000, 1000000}};
    for (const auto& [x, y] : places) {
        for (const int angle : {0, 32, 64, -64, -17}) {
            surface.DrawArrowAt(x, y, angle, picture);
            EXPECT_EQ(Drawn().count, 0) << x << "," << y << " " << angle;
        }
    }
}

TEST_F(Arrow, TinySurfacesTakeTheArrowWithoutFault) {
    Reset(1, 1);
    surface.DrawArrowAt(-3, 0, 0, picture); // the pixel samples column 26 of row 144
    EXPECT_EQ(At(0, 0), Background) << "white, right of the shaft";
    surface.DrawArrowAt(2, 0, 0, picture);
    EXPECT_EQ(At(0, 0), Maroon);
}

// The game's drawing visits only the box the picture can reach and steps
// along each row in 16.16 fixed point: against the plain rule applied to
// every pixel of the surface, it may only differ where the sample lies within
// a hair of a picture pixel's edge.
TEST_F(Arrow, MatchesThePlainPixelRuleAtEveryAngle) {
    const int width = 400, height = 300;
    const std::pair<int, int> centres[] = {
        {200, 150}, {348, 284}, {10, 20}, {390, 290}, {200, -100}};
    int total = 0, frames = 0;
    for (const auto& [x, y] : centres) {
        for (int angle = -64; angle <= 64; ++angle) {
            SCOPED_TRACE("centre " + std::to_string(x) + "," + std::to_string(y) + " angle " +
                         std::to_string(angle));
            Canvas expected(width, height, Background);
            reference::DrawArrowByThePlainRule(expected.View(), x, y, angle, picture);
            Reset(width, height);
            surface.DrawArrowAt(x, y, angle, picture);
            int differing = 0;
            for (int v = 0; v < height; ++v)
                for (int u = 0; u < width; ++u) {
                    if (At(u, v) == expected.At(u, v))
                        continue;
                    ++differing;
                    EXPECT_TRUE(SamplesOnAnEdge(u, v, x, y, angle, 1.0))
                        << "pixel " << u << "," << v;
                }
            EXPECT_LE(differing, 24);
            total += differing;
            ++frames;
        }
    }
    EXPECT_LT(total, frames) << "less than one differing pixel a frame on average";
}

// At x 2 and x 1.5 the same picture is sampled at every device pixel: the
// arrow keeps its logical size and place (the tip 144 logical pixels above
// the centre at angle 0) and turns with finer steps. Device pixels now often
// sample exactly on a picture pixel's edge, where the plain rule in doubles
// falls either way by rounding noise: the fixed-point loop may differ there,
// and only there.
TEST_F(Arrow, HighDensitySamplesThePictureAtEveryDevicePixel) {
    for (const double scale : {2.0, 1.5}) {
        const int width = DeviceLength(688, scale);
        const int height = DeviceLength(400, scale);
        for (const int angle : {-64, -17, 0, 23, 64}) {
            SCOPED_TRACE(std::to_string(scale) + " angle " + std::to_string(angle));
            Reset(688, 400, scale);
            ASSERT_EQ(surface.Width(), width);
            surface.DrawArrowAt(344, 200, angle, picture);
            Canvas expected(width, height, Background);
            reference::DrawArrowByThePlainRule(expected.View(), 344, 200, angle, picture, scale);
            int drawn = 0, top = 1 << 20, offEdge = 0;
            for (int v = 0; v < height; ++v)
                for (int u = 0; u < width; ++u) {
                    if (At(u, v) != expected.At(u, v))
                        offEdge += !SamplesOnAnEdge(u, v, 344, 200, angle, scale);
                    if (At(u, v) != Background) {
                        ++drawn;
                        top = std::min(top, v);
                    }
                }
            EXPECT_EQ(offEdge, 0);
            // About scale squared as many pixels as at x 1.
            EXPECT_GT(drawn, 0.8 * scale * scale * 5000);
            if (angle == 0) {
                EXPECT_EQ(top, ToDevice(200 - 144, scale));
            }
        }
    }
}

// The game draws the arrow over its runs, a table worked out once per angle
// from the picture's opaque pixels, not over its whole box: a run too short
// would lose pixels at the arrow's rim. Where the runs are most likely to go
// wrong: the swing's ends (the arrow lying flat, one device row holding the
// whole shaft), centres between device pixels at a fractional scale, and the
// arrow crossing the surface's edges. Over its runs the drawing must give
// exactly what it gives over the whole box, and that must follow the plain
// rule but for samples on a picture pixel's edge.
TEST_F(Arrow, RunsLoseNoPixelOfTheWholeBox) {
    struct Case {
        double scale;
        int x, y, angle;
        const char* what;
    };
    const Case cases[] = {
        {1.0, 348, 284, -64, "the swing's left end"},
        {1.0, 348, 284, 64, "the swing's right end"},
        {2.0, 348, 284, -64, "the left end at x 2"},
        {2.0, 348, 284, 63, "one step from the right end at x 2"},
        {1.5, 347, 283, 64, "the right end at x 1.5, centre between device pixels"},
        {1.5, 347, 201, -37, "a diagonal at x 1.5, centre between device pixels"},
        {1.25, 343, 199, 21, "x 1.25"},
        {2.0, 5, 200, 0, "across the left edge"},
        {2.0, 680, 30, 40, "across the top right corner"},
        {1.5, 344, 395, -30, "across the bottom edge"},
        {1.0, -100, 150, 64, "from beyond the left edge, pointing right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(688, 400, c.scale);
        surface.DrawArrowAt(c.x, c.y, c.angle, picture);
        Canvas box(surface.Width(), surface.Height(), Background);
        drawing::DrawTurnedArrow(box.View(), c.x, c.y, c.angle, picture, c.scale);
        Canvas plain(surface.Width(), surface.Height(), Background);
        reference::DrawArrowByThePlainRule(plain.View(), c.x, c.y, c.angle, picture, c.scale);
        int drawn = 0, lost = 0, offRule = 0;
        for (int v = 0; v < surface.Height(); ++v)
            for (int u = 0; u < surface.Width(); ++u) {
                drawn += At(u, v) != Background;
                lost += At(u, v) != box.At(u, v);
                offRule += At(u, v) != plain.At(u, v) &&
                           !SamplesOnAnEdge(u, v, c.x, c.y, c.angle, c.scale);
            }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(offRule, 0);
    }
}

// The runs of every angle of the swing, where a picture pixel covers one
// device pixel, part of two, and five: an arrow drawn from them is the arrow
// sampled over its whole box.
TEST_F(Arrow, RunsHoldTheArrowAtEveryAngleOfTheSwing) {
    for (const double scale : {1.0, 1.5, 2.25}) {
        ArrowRuns runs;
        runs.Reset(picture, scale);
        const int side = DeviceLength(300, scale);
        for (int angle = -game::AngleLimit; angle <= game::AngleLimit; ++angle) {
            SCOPED_TRACE("scale " + std::to_string(scale) + " angle " + std::to_string(angle));
            Canvas fromRuns(side, side, Background);
            Canvas box(side, side, Background);
            runs.Draw(fromRuns.View(), 150, 150, angle, [](int, int, int) {});
            ASSERT_TRUE(runs.Holds(150, 150, angle));
            drawing::DrawTurnedArrow(box.View(), 150, 150, angle, picture, scale);
            ASSERT_EQ(fromRuns.pixels, box.pixels);
        }
    }
}

// An angle is drawn again from the runs its first drawing left, wherever the
// centre lies at the same place within its device pixel; elsewhere within it,
// the arrow is sampled. Either way the pixels are those that sampling gives at
// the new place, across the surface's edges too.
TEST_F(Arrow, AnAngleDrawnAgainElsewhereGivesWhatSamplingGives) {
    struct Case {
        double scale;
        int firstX, firstY, x, y, angle;
        const char* what;
    };
    const Case cases[] = {
        {1.0, 348, 284, 100, 150, 23, "x 1, elsewhere"},
        {2.0, 348, 284, 5, 200, -40, "x 2, across the left edge"},
        {2.0, 348, 284, 680, 30, 64, "x 2, lying flat across the right edge"},
        {2.0, 348, 284, 344, 395, 0, "x 2, across the bottom edge"},
        {1.5, 348, 284, 350, 200, -17, "x 1.5, the centre at the same place in its pixel"},
        {1.5, 348, 284, 349, 284, -17, "x 1.5, the centre elsewhere in its pixel"},
        {1.25, 343, 199, 347, 203, 21, "x 1.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(688, 400, c.scale);
        surface.DrawArrowAt(c.firstX, c.firstY, c.angle, picture);
        Reset(688, 400, c.scale);
        surface.DrawArrowAt(c.x, c.y, c.angle, picture);
        ExpectWhatSamplingGives(c.x, c.y, c.angle, c.scale);
    }
}
