/*
 * Checks the Qt side of the board drawing: the label font and its glyphs, the image laid over a
 * surface's pixels, the widening of changed device pixels to logical ones, and the arrow picture
 * loaded through Qt. The label tests draw one board form with the real QtLabels and read it back
 * through ImageOf. Their expected columns come from LabelLeft, fed with widths measured in
 * BoardFont, while the rows are fixed: at width 688, a = 68 puts the top of the cells at 98.
 */
#include "Canvas.h"
#include "Geometry.h"
#include "QtDrawing.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace drawing;
using game::BoardForm;

namespace {

const game::GameState StartState;

struct Labels : ::testing::Test {
    PixelSurface surface;
    QtLabels labels;

    void Draw(BoardForm form, double scale = 1.0) {
        ASSERT_TRUE(surface.Create(688, 400, scale));
        surface.DrawBoard(form, StartState.TargetNames, 688, labels);
    }
    // Takes device pixels, as QImage::pixel ignores the device pixel ratio; logical positions must
    // go through ToDevice first.
    QRgb At(int x, int y) { return ImageOf(surface).pixel(x, y); }
    static int Width(const std::string& name) {
        return QFontMetrics(BoardFont()).horizontalAdvance(QString::fromStdString(name));
    }
};

} // namespace

TEST(BoardFont, StandsInForMsSansSerifWithAFreeSans) {
    // QFontInfo reports the font that was really matched, where the QFont itself would only repeat
    // the request.
    const QFontInfo info(BoardFont());
    EXPECT_EQ(info.family(), "Liberation Sans");
    EXPECT_EQ(info.pixelSize(), LabelFontPixels);
    EXPECT_LE(QFontMetrics(BoardFont()).height(), LabelCellHeight) << "glyphs fit their cells";
}

// The tick form's labels: black glyphs without antialiasing, on the yellow
// board, inside their text cells.
TEST_F(Labels, TickFormWritesBlackGlyphsInsideEachTextCell) {
    Draw(BoardForm::Tick);
    const game::BoardGeometry g(688);
    for (int k = 1; k <= 6; ++k) {
        const std::string& name = StartState.TargetNames[k - 1];
        SCOPED_TRACE(name);
        const int left = LabelLeft(g, k, Width(name));
        int blacks = 0;
        // The disc's outline ends at row 87, so the scan can start well above the cell and two
        // columns beside it without meeting the disc's black; stray glyph pixels there are caught.
        for (int y = 89; y < 120; ++y)
            for (int x = left - 2; x < left + Width(name) + 2; ++x) {
                const QRgb p = At(x, y);
                ASSERT_TRUE(p == Yellow || p == Black) << "antialiased pixel at " << x << "," << y;
                if (p != Black)
                    continue;
                ++blacks;
                EXPECT_GE(y, 98) << "above the cell";
                EXPECT_LT(y, 98 + LabelCellHeight) << "below the cell";
            }
        // An area left wholly yellow would pass every check in the loop; this count proves that a
        // name was written.
        EXPECT_GT(blacks, 20);
    }
}

TEST_F(Labels, QuestionStartFormFillsEachTextCellBlack) {
    Draw(BoardForm::QuestionStart);
    const game::BoardGeometry g(688);
    for (int k = 1; k <= 6; ++k) {
        const std::string& name = StartState.TargetNames[k - 1];
        SCOPED_TRACE(name);
        const int w = Width(name);
        const int x = LabelLeft(g, k, w);
        for (int y = 98; y < 98 + LabelCellHeight; ++y)
            for (int cx = x; cx < x + w; ++cx)
                ASSERT_EQ(At(cx, y), Black) << cx << "," << y;
        EXPECT_EQ(At(x + w / 2, 97), Yellow);
        EXPECT_EQ(At(x + w / 2, 98 + LabelCellHeight), Yellow);
        // Beside these two, the neighbouring pixel may already belong to the other name's bar, so
        // yellow cannot be expected there.
        if (k != 6 && k != 5) { // the last two names nearly touch
            EXPECT_EQ(At(x - 1, 104), Yellow);
            EXPECT_EQ(At(x + w, 104), Yellow);
        }
    }
}

// On a high-density screen the glyphs are drawn at the device size: taller
// than the 11 pixels they have at x 1.
TEST_F(Labels, HighDensityDrawsTheGlyphsAtDevicePixels) {
    const game::BoardGeometry g(688);
    for (const double scale : {2.0, 1.5}) {
        SCOPED_TRACE(scale);
        Draw(BoardForm::Tick, scale);
        // If no black pixel is found, these start values give a height of -1 - 10000 + 1 = -10000,
        // and the check below fails.
        int top = 10000, bottom = -1;
        for (int row = ToDevice(98, scale); row < ToDevice(98 + LabelCellHeight, scale); ++row)
            for (int x = ToDevice(g.Left(1), scale); x < ToDevice(g.Left(1) + 68, scale); ++x)
                if (At(x, row) == Black) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
        EXPECT_GT(bottom - top + 1, 11);
    }
}

TEST(SurfaceImage, SharesTheSurfacesPixelsAtDeviceSize) {
    PixelSurface surface;
    QtLabels labels;
    ASSERT_TRUE(surface.Create(688, 400, 1.5));
    // Taken before anything is drawn: the colours read from it later can only arrive through
    // shared memory, not through a copy.
    const QImage image = ImageOf(surface);
    EXPECT_EQ(image.size(), QSize(1032, 600));
    EXPECT_EQ(image.devicePixelRatio(), 1.5);
    surface.DrawBoard(BoardForm::QuestionStart, StartState.TargetNames, 688, labels);
    EXPECT_EQ(image.pixel(0, 0), Yellow);
    surface.FillBlack();
    EXPECT_EQ(image.pixel(0, 0), Black);
    // The tick form over an arrow: its wipe waits for the next arrow, but the
    // image never shows it waiting.
    const std::optional<ArrowPicture> picture = LoadArrowPicture();
    ASSERT_TRUE(picture);
    const QPoint centre(516, 375); // (344, 250) at x 1.5, on the arrow's shaft
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
    surface.DrawArrowAt(344, 250, 0, *picture);
    // Proves that the arrow covers this point, without which the yellow expected after the next
    // tick form would show nothing.
    EXPECT_NE(image.pixel(centre), Yellow);
    surface.DrawBoard(BoardForm::Tick, StartState.TargetNames, 688, labels);
    EXPECT_EQ(image.pixel(centre), Yellow);
}

// What changed, in device pixels, as the logical rectangle that holds it: the
// window repaints in logical pixels.
TEST(SurfaceImage, ChangedDevicePixelsWidenToWholeLogicalPixels) {
    struct Case {
        double scale;
        PixelRect device;
        QRect logical;
    };
    // Device boxes are left, top, right, bottom with exclusive ends; a QRect is x, y, width,
    // height. Starts round down and ends round up: at x 1.5, 3 to 6 gives 2 to 4, width 2, and 3
    // to 7 gives 2 to 4.67, widened to 5, height 3.
    const Case cases[] = {
        {1.0, {3, 4, 10, 20}, {3, 4, 7, 16}},
        {2.0, {3, 4, 10, 21}, {1, 2, 4, 9}},
        {1.5, {3, 3, 6, 7}, {2, 2, 2, 3}},
        {2.0, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogicalRect(c.device, c.scale), c.logical) << c.scale;
}

TEST(ArrowPictureResource, IsTheCheckedInPicture) {
    const auto compiled = LoadArrowPicture();
    ASSERT_TRUE(compiled.has_value()) << "the picture is compiled into the program";
    // Decoded from the BMP's bytes by FromBmp, so the two ways of loading are held against each
    // other pixel by pixel.
    const ArrowPicture file = ArrowFromFile();
    for (int row = 0; row < ArrowPicture::Height; ++row)
        for (int column = 0; column < ArrowPicture::Width; ++column)
            ASSERT_EQ(compiled->At(column, row), file.At(column, row)) << column << "," << row;
}

TEST(ArrowPictureResource, AnImageOfAnotherSizeIsRefused) {
    EXPECT_FALSE(ArrowPictureFromImage(QImage(48, 288, QImage::Format_RGB32)).has_value());
    EXPECT_FALSE(ArrowPictureFromImage(QImage()).has_value());
    QImage white(ArrowPicture::Width, ArrowPicture::Height, QImage::Format_RGB32);
    white.fill(Qt::white);
    const auto picture = ArrowPictureFromImage(white);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->At(0, 0), 0u) << "white is transparent";
}
