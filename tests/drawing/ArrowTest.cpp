#include "BackSurface.h"
#include "Geometry.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace drawing;

namespace {

constexpr QRgb Background = 0xFF123456; // a colour the picture does not use
constexpr QRgb Maroon = 0xFF800000;
constexpr QRgb Brown = 0xFF804000;
constexpr QRgb DarkGrey = 0xFF808080;
constexpr QRgb LightGrey = 0xFFC0C0C0;

struct Box {
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    int count = 0;
};

struct Arrow : ::testing::Test {
    BackSurface surface;
    ArrowPicture picture = *LoadArrowPicture();

    void SetUp() override { Reset({688, 400}); }
    void Reset(QSize size) {
        ASSERT_TRUE(surface.Create(size));
        const_cast<QImage&>(surface.Image()).fill(Background);
    }
    QRgb At(int x, int y) const { return surface.Image().pixel(x, y); }

    // The box around every pixel the arrow changed.
    Box Drawn() const {
        Box b;
        const QImage& img = surface.Image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != Background) {
                    b.minX = std::min(b.minX, x);
                    b.maxX = std::max(b.maxX, x);
                    b.minY = std::min(b.minY, y);
                    b.maxY = std::max(b.maxY, y);
                    ++b.count;
                }
        return b;
    }
};

} // namespace

TEST(ArrowPictureTest, FileHeaderDescribesA47By288BottomUp24BitPicture) {
    QFile file(ARROW_BMP);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 14 + 40 + 41472);
    const auto u32 = [&](int at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    const auto u16 = [&](int at) { return u32(at) & 0xFFFF; };
    EXPECT_EQ(bytes.left(2), "BM");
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
    EXPECT_EQ(bytes.mid(row0 + 21 * 3, 6), QByteArray(6, '\0'));
    EXPECT_EQ(bytes.mid(row0 + 141, 3), QByteArray(3, '\0'));
}

TEST(ArrowPictureTest, EachPartHasItsColours) {
    const auto picture = LoadArrowPicture();
    ASSERT_TRUE(picture.has_value()) << "the picture is compiled into the program";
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
        EXPECT_EQ(picture->At(c.column, c.row), c.expected)
            << c.part << " at " << c.column << "," << c.row;
}

TEST(ArrowPictureTest, RefusesAPictureOfAnotherSize) {
    EXPECT_FALSE(ArrowPictureFromImage(QImage(48, 288, QImage::Format_RGB32)).has_value());
    EXPECT_FALSE(ArrowPictureFromImage(QImage()).has_value());
}

TEST_F(Arrow, AtAngleZeroTheTipIs144PixelsAboveTheCentre) {
    surface.DrawArrow(300, 200, 0, picture);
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
    surface.DrawArrow(300, 200, 64, picture);
    Box b = Drawn();
    // The table's cosine of a quarter turn is 6e-17, not 0: a tip pixel that
    // sits exactly on the picture's top edge may fall one row outside it.
    EXPECT_NEAR(b.maxX, 300 + 144, 1) << "pointing right";
    EXPECT_GE(b.minX, 300 - 144);
    EXPECT_LE(b.maxY - b.minY, 47);

    Reset({688, 400});
    surface.DrawArrow(300, 200, -64, picture);
    b = Drawn();
    EXPECT_NEAR(b.minX, 300 - 144, 1) << "pointing left";
    EXPECT_LE(b.maxX, 300 + 144);
    EXPECT_LE(b.maxY - b.minY, 47);
}

TEST_F(Arrow, DiagonalTipLiesWhereTheFlightTestsIt) {
    for (const int angle : {32, -32, 17, -50}) {
        SCOPED_TRACE(angle);
        Reset({688, 400});
        const int x = 344, y = 200;
        surface.DrawArrow(x, y, angle, picture);
        const double tipX = x + 144 * game::SinAngle(angle);
        const double tipY = y - 144 * game::CosAngle(angle);
        // The drawn pixel farthest along the arrow's direction is the tip.
        double best = -1e9;
        QPoint farthest;
        const QImage& img = surface.Image();
        for (int py = 0; py < img.height(); ++py)
            for (int px = 0; px < img.width(); ++px)
                if (img.pixel(px, py) != Background) {
                    const double along =
                        (px - x) * game::SinAngle(angle) - (py - y) * game::CosAngle(angle);
                    if (along > best) {
                        best = along;
                        farthest = {px, py};
                    }
                }
        EXPECT_NEAR(farthest.x(), tipX, 2.5);
        EXPECT_NEAR(farthest.y(), tipY, 2.5);
    }
}

TEST_F(Arrow, WhitePicturePixelsLeaveTheSurfaceUnchanged) {
    surface.DrawArrow(300, 200, 0, picture);
    // Columns 0 and 46 at the shaft's rows are white in the picture.
    EXPECT_EQ(At(300 - 23, 250), Background);
    EXPECT_EQ(At(300 + 23, 250), Background);
    EXPECT_EQ(At(300 - 23, 56), Background);
    const Box b = Drawn();
    EXPECT_LT(b.count, 47 * 288 / 2);
}

TEST_F(Arrow, AimingArrowIsClippedAtTheLastRow) {
    surface.DrawArrow(348, 284, 0, picture);
    const Box b = Drawn();
    EXPECT_EQ(b.minY, 140);
    EXPECT_EQ(b.maxY, 399) << "the fletching runs off the bottom of the board";
}

TEST_F(Arrow, ArrowOutsideTheSurfaceDrawsNothing) {
    for (const QPoint p : {QPoint(5000, 200), QPoint(-5000, 200), QPoint(300, -5000),
                           QPoint(300, 5000), QPoint(-1000000, 1000000)}) {
        for (const int angle : {0, 32, 64, -64, -17}) {
            surface.DrawArrow(p.x(), p.y(), angle, picture);
            EXPECT_EQ(Drawn().count, 0) << p.x() << "," << p.y() << " " << angle;
        }
    }
}

TEST_F(Arrow, TinySurfacesTakeTheArrowWithoutFault) {
    Reset({1, 1});
    surface.DrawArrow(-3, 0, 0, picture); // the pixel samples column 26 of row 144
    EXPECT_EQ(At(0, 0), Background) << "white, right of the shaft";
    surface.DrawArrow(2, 0, 0, picture);
    EXPECT_EQ(At(0, 0), Maroon);
}

// The plain rule, applied to every pixel of a surface: sample the picture at
// floor(23.5 + dx cos + dy sin), floor(144 - dx sin + dy cos).
QImage PlainRule(QSize size, QPoint c, int angle, const ArrowPicture& picture) {
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Background);
    const double cosA = game::CosAngle(angle), sinA = game::SinAngle(angle);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const double dx = x - c.x(), dy = y - c.y();
            const int column = static_cast<int>(std::floor(23.5 + dx * cosA + dy * sinA));
            const int row = static_cast<int>(std::floor(144 - dx * sinA + dy * cosA));
            if (column >= 0 && column < 47 && row >= 0 && row < 288 && picture.At(column, row) != 0)
                expected.setPixel(x, y, picture.At(column, row));
        }
    return expected;
}

// Both drawings visit only the box the picture can reach. The double one is
// the plain rule exactly; the fixed-point one steps along each row in 16.16
// and may only differ where the sample lies within a hair of a pixel's edge.
TEST_F(Arrow, MatchesThePlainPixelRuleAtEveryAngle) {
    const QSize size(400, 300);
    const QPoint centres[] = {{200, 150}, {348, 284}, {10, 20}, {390, 290}, {200, -100}};
    int total = 0, frames = 0;
    for (const QPoint c : centres) {
        for (int angle = -64; angle <= 64; ++angle) {
            SCOPED_TRACE("centre " + std::to_string(c.x()) + "," + std::to_string(c.y()) +
                         " angle " + std::to_string(angle));
            const QImage expected = PlainRule(size, c, angle, picture);
            QImage exact(size, QImage::Format_RGB32);
            exact.fill(Background);
            DrawArrowExact({reinterpret_cast<std::uint32_t*>(exact.bits()), size.width(),
                            size.height(), size.width()},
                           c.x(), c.y(), angle, picture);
            ASSERT_EQ(exact, expected);

            Reset(size);
            surface.DrawArrow(c.x(), c.y(), angle, picture);
            const double cosA = game::CosAngle(angle), sinA = game::SinAngle(angle);
            int differing = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    if (At(x, y) == expected.pixel(x, y))
                        continue;
                    ++differing;
                    const double dx = x - c.x(), dy = y - c.y();
                    const double column = 23.5 + dx * cosA + dy * sinA;
                    const double row = 144 - dx * sinA + dy * cosA;
                    // 16.16 steps drift by at most half a unit each: about
                    // 1/256 of a pixel over the longest row.
                    const auto onEdge = [](double v) {
                        return std::fabs(v - std::round(v)) < 1.0 / 256;
                    };
                    EXPECT_TRUE(onEdge(column) || onEdge(row))
                        << "pixel " << x << "," << y << " samples " << column << "," << row;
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
        const QSize logical(688, 400);
        const QSize device(DeviceLength(688, scale), DeviceLength(400, scale));
        for (const int angle : {-64, -17, 0, 23, 64}) {
            SCOPED_TRACE(std::to_string(scale) + " angle " + std::to_string(angle));
            ASSERT_TRUE(surface.Create(logical, scale));
            const_cast<QImage&>(surface.Image()).fill(Background);
            surface.DrawArrow(344, 200, angle, picture);
            QImage exact(device, QImage::Format_RGB32);
            exact.fill(Background);
            DrawArrowExact({reinterpret_cast<std::uint32_t*>(exact.bits()), device.width(),
                            device.height(), device.width()},
                           344, 200, angle, picture, scale);
            const double cosA = game::CosAngle(angle), sinA = game::SinAngle(angle);
            const auto onEdge = [](double v) { return std::fabs(v - std::round(v)) < 1.0 / 256; };
            int drawn = 0, top = 1 << 20, offEdge = 0;
            for (int y = 0; y < device.height(); ++y)
                for (int x = 0; x < device.width(); ++x) {
                    if (At(x, y) != exact.pixel(x, y)) {
                        const double dx = x / scale - 344, dy = y / scale - 200;
                        offEdge += !onEdge(23.5 + dx * cosA + dy * sinA) &&
                                   !onEdge(144 - dx * sinA + dy * cosA);
                    }
                    if (At(x, y) != Background) {
                        ++drawn;
                        top = std::min(top, y);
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
