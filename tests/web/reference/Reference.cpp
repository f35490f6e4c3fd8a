// What the desktop draws and where its arrows go, for the page's tests: the
// game and the pixel core compiled natively, as the desktop program has them.
//
//   reference W H SCALE ARROW.bmp OUTDIR [ANGLE...]
//
// For a page of W x H CSS pixels at SCALE device pixels per CSS pixel, writes
// to OUTDIR:
//   frame-none.rgba, frame-<ANGLE>.rgba   the tick form of the board, alone and
//       with the aiming arrow at each ANGLE given, as RGBA rows of device
//       pixels; the labels are left out (the page's text is the browser's)
//   facts.json   the board's size, the band of rows the labels may touch, the
//       panel's places (the score label's and the button's left edges after a
//       resize), the arrow's aiming centre, for each angle the centroid of the arrow head's
//       grey pixels (how a test reads the angle off the canvas) and the target
//       an arrow launched at that angle reaches (0: out)

#include "Aim.h"
#include "DesignData.h"
#include "Game.h"
#include "Geometry.h"
#include "MainWindow.h"
#include "PixelSurface.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t DarkGrey = 0xFF808080;
constexpr std::uint32_t LightGrey = 0xFFC0C0C0;

// No text: the tests leave the labels' rows out of every comparison.
class NoLabels final : public drawing::LabelPainter {
public:
    int TextWidth(const std::string&) override { return 0; }
    void DrawLabel(const drawing::PixelView&, double, int, int, const std::string&, bool) override {
    }
};

// A window of the page's size that shows nothing: the game's own rules place
// the aiming arrow and the panel in it, as in the page.
class SizedWindow final : public game::MainWindow {
public:
    SizedWindow(int width, int height)
        : width_(width)
        , height_(height) {}

    int scoreLabelLeft = 0;
    int speedButtonLeft = 0;

    void PlaceScoreLabel(int left) override { scoreLabelLeft = left; }
    void SetTimerInterval(int) override {}
    bool CanDraw() override { return true; }
    void DrawArrow(int, int, int) override {}
    void Present() override {}
    bool LaunchActive() override { return false; }
    int ClientWidth() const override { return width_; }

private:
    int ClientHeight() const override { return height_; }
    void ShowWindow() override {}
    void ShowMessageBox(const std::string&) override {}
    game::EndChoice AskEndOfGameBox(const std::string&) override {
        return game::EndChoice::Abandon;
    }
    void ShowWelcome() override {}
    int ShowSpeed() override { return game::design::DefaultSpeedChoice; }
    void ShowDefinition(const std::string&) override {}
    void ShowScore(const std::string&) override {}
    void DescribeBoard(const std::string&) override {}
    void PlaceSpeedButton(int left) override { speedButtonLeft = left; }
    void EnableTimer(bool) override {}
    void PaintBoard(game::BoardForm) override {}
    bool CreateSurface() override { return true; }
    void ClearSurface() override {}
    void Quit() override {}

    int width_;
    int height_;
};

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteRgba(const std::string& path, drawing::PixelSurface& surface) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(surface.Width()) * surface.Height() * 4);
    const std::uint32_t* p = surface.Data();
    for (int i = 0; i < surface.Width() * surface.Height(); ++i) {
        bytes.push_back(p[i] >> 16 & 0xFF);
        bytes.push_back(p[i] >> 8 & 0xFF);
        bytes.push_back(p[i] & 0xFF);
        bytes.push_back(p[i] >> 24 & 0xFF);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: reference W H SCALE ARROW.bmp OUTDIR [ANGLE...]\n");
        return 2;
    }
    const int width = std::stoi(argv[1]);
    const int height = std::stoi(argv[2]);
    const double scale = std::stod(argv[3]);
    const auto picture = drawing::ArrowPicture::FromBmp(ReadFile(argv[4]));
    const std::string out = argv[5];
    const std::set<int> wanted = [&] {
        std::set<int> angles;
        for (int i = 6; i < argc; ++i)
            angles.insert(std::stoi(argv[i]));
        return angles;
    }();
    if (picture.Empty()) {
        std::fprintf(stderr, "reference: cannot read the arrow picture %s\n", argv[4]);
        return 1;
    }

    SizedWindow window(width, height);
    game::GameState state;
    NoLabels labels;
    drawing::PixelSurface surface;
    if (!surface.Create(width, game::design::BoardHeight(height), scale)) {
        std::fprintf(stderr, "reference: no surface for %d x %d\n", width, height);
        return 1;
    }
    surface.DrawBoard(game::BoardForm::Tick, state.TargetNames, width, labels);
    WriteRgba(out + "/frame-none.rgba", surface);

    const game::BoardGeometry board(width);
    const int labelTop = drawing::LabelTop(board);
    std::ostringstream facts;
    facts << "{\"width\": " << surface.Width() << ", \"height\": " << surface.Height()
          << ", \"scale\": " << scale << ", \"labelRows\": [" << labelTop << ", "
          << labelTop + drawing::LabelCellHeight << "]";
    window.FormResize();
    facts << ", \"panel\": [" << window.scoreLabelLeft << ", " << window.speedButtonLeft << "]";

    std::ostringstream heads;
    std::ostringstream targets;
    for (int angle = -64; angle <= 64; ++angle) {
        // The game's own aiming step puts the arrow where the page shows it.
        state.Angle = angle - 1;
        state.AngleStep = 1;
        game::AimStep(state, window);
        const int x = game::RoundHalfEven(state.ArrowX);
        const int y = game::RoundHalfEven(state.ArrowY);
        if (angle == -64)
            facts << ", \"aim\": [" << x << ", " << y << "]";
        surface.DrawBoard(game::BoardForm::Tick, state.TargetNames, width, labels);
        surface.DrawArrow(x, y, angle, picture);
        if (wanted.count(angle))
            WriteRgba(out + "/frame-" + std::to_string(angle) + ".rgba", surface);

        double sx = 0, sy = 0;
        long count = 0;
        for (int v = 0; v < surface.Height(); ++v)
            for (int u = 0; u < surface.Width(); ++u) {
                const std::uint32_t p =
                    surface.Data()[static_cast<std::size_t>(v) * surface.Width() + u];
                if (p == DarkGrey || p == LightGrey) {
                    sx += u + 0.5;
                    sy += v + 0.5;
                    ++count;
                }
            }
        heads << (angle == -64 ? "" : ", ") << "[" << sx / count / scale << ", "
              << sy / count / scale << "]";
        targets << (angle == -64 ? "" : ", ")
                << aim::TargetReachedAt(angle, width, window.OuterWidth(), window.OuterHeight());
    }
    facts << ", \"heads\": [" << heads.str() << "], \"targets\": [" << targets.str() << "]}\n";
    std::ofstream(out + "/facts.json") << facts.str();
    return 0;
}
