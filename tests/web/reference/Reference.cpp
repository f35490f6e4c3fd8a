// The game's own rules and drawing, for the tests that play the page and the
// desktop from outside (JavaScript, Python): the game and the pixel core
// compiled natively, as the desktop program has them, so that no test writes
// a rule again.
//
//   reference --rules [SETFILE]
//
// Prints on stdout, as JSON, what the game decides whatever the window: the
// captions, the targets' names and definitions in their start order, the
// first game's questions with the message that asks each, the messages after
// each failed try (out and wrong), the speeds with their intervals and the
// one the speed dialog selects, the main window's client size, the arrow's
// angle limit and how the board describes itself; and, as the voice says
// them, every text the game can show in a box or in the definition label
// (the first game's, the end-of-game question at every score a game can end
// on, the errors), and the welcome and the speed dialogs' sentences; the
// boxes of a first game whose every launch leaves the board, in order. With
// a teacher's set file, the targets and the questions are the set's, and the
// main window's caption has its title ("dialogs" is the dialogs' caption,
// which stays the game's name).
//
//   reference W H SCALE ARROW.bmp OUTDIR [ANGLE...]
//
// For a page of W x H CSS pixels at SCALE device pixels per CSS pixel, writes
// to OUTDIR:
//   frame-none.rgba, frame-<ANGLE>.rgba   the tick form of the board, alone and
//       with the aiming arrow at each ANGLE given, as RGBA rows of device
//       pixels; the labels are left out (the page's text is the browser's)
//   facts.json   the board's size, the band of rows the labels may touch, the
//       targets' centres and radius and the distance between two centres, the
//       panel's places (the score label's and the button's left edges after a
//       resize), the arrow's aiming centre, for each angle the centroid of the
//       arrow head's grey pixels (how a test reads the angle off the canvas)
//       and the target an arrow launched at that angle reaches (0: out)

#include "Aim.h"
#include "DesignData.h"
#include "Game.h"
#include "Geometry.h"
#include "Json.h"
#include "MainWindow.h"
#include "PixelSurface.h"
#include "Spoken.h"
#include "TeacherSet.h"

#include <algorithm>
#include <array>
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
    // The texts the game showed, in order: its boxes' and the definition label's.
    std::vector<std::string> messages;
    std::string definition;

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
    void ShowMessageBox(const std::string& text) override { messages.push_back(text); }
    game::EndChoice AskEndOfGameBox(const std::string& text) override {
        messages.push_back(text);
        return game::EndChoice::Abandon;
    }
    void ShowWelcome() override {}
    int ShowSpeed() override { return game::design::DefaultSpeedChoice; }
    void ShowDefinition(const std::string& text) override { definition = text; }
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
    const std::uint32_t* p = surface.View().pixels;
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

std::string QuotedList(const std::vector<std::string>& texts) {
    return json::List(texts.size(), [&](std::size_t i) { return json::Quoted(texts[i]); });
}

// The messages after each of a new game's first question's failed tries, the
// arrow launched every time at an angle that `aimed` picks for the targets as
// they stand.
template <typename Aimed>
std::vector<std::string> FailedTries(const game::GameState& start, Aimed&& aimed) {
    SizedWindow window(game::design::ClientWidth, game::design::ClientHeight);
    game::GameState state = start;
    game::NewGame(state, window);
    game::incr(state, window);
    window.messages.clear();
    std::vector<std::string> after;
    for (int tries = 0; tries < game::QuestionCount; ++tries) {
        state.Angle = aimed(state, window) - 1;
        state.AngleStep = 1;
        game::AimStep(state, window);
        state.Launched = 1;
        while (window.messages.empty())
            game::FlightStep(state, window);
        after.push_back(window.messages.front());
        window.messages.clear();
    }
    return after;
}

// The first angle from the left whose arrow reaches a target that `wanted` takes (0: out).
template <typename Wanted> int AngleReaching(const SizedWindow& window, Wanted&& wanted) {
    for (int angle = -game::AngleLimit; angle <= game::AngleLimit; ++angle)
        if (wanted(aim::TargetReachedAt(angle, window.ClientWidth(), window.OuterWidth(),
                                        window.OuterHeight())))
            return angle;
    return 0;
}

// A whole new game, every launch at an angle that `aimed` picks for the
// targets as they stand: the boxes it shows, in order, and its final score.
struct WholeGame {
    std::vector<std::string> boxes;
    int score;
};
template <typename Aimed> WholeGame PlayWholeGame(const game::GameState& start, Aimed&& aimed) {
    SizedWindow window(game::design::ClientWidth, game::design::ClientHeight);
    game::GameState state = start;
    game::NewGame(state, window);
    game::incr(state, window);
    while (!window.Ended()) {
        state.Angle = aimed(state, window) - 1;
        state.AngleStep = 1;
        game::AimStep(state, window);
        state.Launched = 1;
        while (state.Launched != 0 && !window.Ended())
            game::FlightStep(state, window);
    }
    return {window.messages, state.Score};
}

// What the game decides whatever the window's size (see the top of the file).
std::string Rules(const game::GameState& start, const std::string& setTitle) {
    std::ostringstream rules;
    rules << "{\"client\": [" << game::design::ClientWidth << ", " << game::design::ClientHeight
          << R"(], "captions": {"main": )" << json::Quoted(game::WindowCaption(setTitle))
          << ", \"dialogs\": " << json::Quoted(game::text::MainCaption)
          << ", \"message\": " << json::Quoted(game::text::MessageCaption)
          << ", \"question\": " << json::Quoted(game::text::QuestionCaption) << "}";

    // The dialogs' client sizes (their outer sizes less the design frame),
    // and the speed dialog's group of choices.
    namespace design = game::design;
    const auto size = [](int outerWidth, int outerHeight) {
        return "[" + std::to_string(outerWidth - design::FrameWidth) + ", " +
               std::to_string(outerHeight - design::FrameHeight) + "]";
    };
    const design::Place group = design::speed::RadioGroup1.place;
    rules << R"(, "dialogs": {"welcome": )"
          << size(design::welcome::OuterWidth, design::welcome::OuterHeight)
          << ", \"speed\": " << size(design::speed::OuterWidth, design::speed::OuterHeight)
          << ", \"speedChoices\": [" << group.left << ", " << group.top << ", " << group.width
          << ", " << group.height << "]}";

    rules << ", \"targets\": " << json::List(game::TargetCount, [&](std::size_t k) {
        return "{\"name\": " + json::Quoted(start.TargetNames[k]) +
               ", \"definition\": " + json::Quoted(start.TargetDefinitions[k]) + "}";
    });

    // The first game of a run: its deck comes out of the first shuffle.
    SizedWindow window(game::design::ClientWidth, game::design::ClientHeight);
    game::GameState state = start;
    game::NewGame(state, window);
    std::vector<std::pair<std::string, std::string>> questions;
    for (int q = 1; q <= game::QuestionCount; ++q) {
        window.messages.clear();
        game::incr(state, window);
        questions.emplace_back(window.definition, window.messages.back());
    }
    rules << ", \"firstGame\": " << json::List(questions.size(), [&](std::size_t q) {
        return "{\"definition\": " + json::Quoted(questions[q].first) +
               ", \"message\": " + json::Quoted(questions[q].second) + "}";
    });

    const auto out = [](const game::GameState&, const SizedWindow& w) {
        return AngleReaching(w, [](int k) { return k == 0; });
    };
    const auto wrong = [](const game::GameState& s, const SizedWindow& w) {
        const int k = aim::TargetFor(s, false);
        return AngleReaching(w, [k](int reached) { return reached == k; });
    };
    const auto right = [](const game::GameState& s, const SizedWindow& w) {
        const int k = aim::TargetFor(s, true);
        return AngleReaching(w, [k](int reached) { return reached == k; });
    };
    rules << ", \"afterOut\": " << QuotedList(FailedTries(start, out))
          << ", \"afterWrong\": " << QuotedList(FailedTries(start, wrong))
          << ", \"right\": " << json::Quoted(game::text::Right);

    const auto speed = [](std::size_t choice) {
        return "{\"name\": " + json::Quoted(game::text::SpeedChoices[choice]) + ", \"interval\": " +
               std::to_string(*game::IntervalForSpeed(static_cast<int>(choice))) + "}";
    };
    rules << ", \"speeds\": " << json::List(game::text::SpeedChoices.size(), speed)
          << ", \"defaultSpeed\": " << game::design::DefaultSpeedChoice;

    // What the voice says of each text it says: a definition (L), a box.
    std::vector<std::string> shown;
    const auto add = [&](const std::string& text) {
        if (std::find(shown.begin(), shown.end(), text) == shown.end())
            shown.push_back(text);
    };
    for (const std::string& definition : start.TargetDefinitions)
        add(definition);
    for (const auto& [definition, message] : questions)
        add(message);
    for (const auto& text : FailedTries(start, out))
        add(text);
    for (const auto& text : FailedTries(start, wrong))
        add(text);
    add(game::text::Right);
    const WholeGame outGame = PlayWholeGame(start, out);
    const int highest = PlayWholeGame(start, right).score;
    for (int score = PlayWholeGame(start, wrong).score; score <= highest; ++score) {
        SizedWindow ending(game::design::ClientWidth, game::design::ClientHeight);
        game::GameState last = start;
        last.QuestionNo = game::QuestionCount;
        last.Score = score;
        game::incr(last, ending);
        add(ending.messages.back());
    }
    add(game::text::CannotDraw);
    add(game::text::CannotCreateSurface);
    rules << ", \"spoken\": " << json::List(shown.size(), [&](std::size_t i) {
        return "{\"shown\": " + json::Quoted(shown[i]) +
               ", \"said\": " + json::Quoted(game::SpokenText(shown[i])) + "}";
    });
    rules << ", \"outGame\": " << QuotedList(outGame.boxes);
    rules << ", \"saidWelcome\": " << json::Quoted(game::SpokenWelcome())
          << ", \"saidSpeedQuestion\": " << json::Quoted(game::SpokenSpeedQuestion());

    // The arrow aims from -angleLimit to angleLimit; the board describes
    // itself as this template says, with the definition and the targets'
    // names in the places of {definition} and {name1} to {name6}.
    std::array<std::string, game::TargetCount> names;
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k] = "{name" + std::to_string(k + 1) + "}";
    rules << ", \"angleLimit\": " << game::AngleLimit << ", \"boardDescription\": "
          << json::Quoted(game::BoardDescription("{definition}", names)) << "}\n";
    return rules.str();
}

} // namespace

int main(int argc, char** argv) {
    if ((argc == 2 || argc == 3) && std::string(argv[1]) == "--rules") {
        game::GameState start;
        std::string title;
        if (argc == 3) {
            std::ifstream in(argv[2], std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            const auto reading = game::ReadSet(text);
            if (!reading.Set) {
                std::fprintf(stderr, "reference: %s: %s\n", argv[2],
                             reading.Faults.front().Message.c_str());
                return 1;
            }
            game::UseSet(*reading.Set, start);
            title = reading.Set->Title;
        }
        std::fputs(Rules(start, title).c_str(), stdout);
        return 0;
    }
    if (argc < 6) {
        std::fprintf(stderr, "usage: reference --rules [SETFILE]\n"
                             "       reference W H SCALE ARROW.bmp OUTDIR [ANGLE...]\n");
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
    const auto centre = [&](std::size_t i) {
        std::ostringstream point;
        point << "[" << board.CentreX(static_cast<int>(i) + 1) << ", " << board.CentreY() << "]";
        return point.str();
    };
    facts << ", \"targetCentres\": " << json::List(game::TargetCount, centre)
          << ", \"targetRadius\": " << board.Radius()
          << ", \"targetPitch\": " << board.Left(2) - board.Left(1);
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
        surface.DrawArrowAt(x, y, angle, picture);
        if (wanted.count(angle))
            WriteRgba(out + "/frame-" + std::to_string(angle) + ".rgba", surface);

        double sx = 0, sy = 0;
        long count = 0;
        for (int v = 0; v < surface.Height(); ++v)
            for (int u = 0; u < surface.Width(); ++u) {
                const std::uint32_t p =
                    surface.View().pixels[static_cast<std::size_t>(v) * surface.Width() + u];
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
