// Times one frame of the board against the floor of the machine for the same
// surface (one fill and one full copy, which any frame must at least do), side
// by side in one run, and prints each frame's ratio to the floor.
//
//   build/bench/board_bench

#include "PlainArrow.h"
#include "QtDrawing.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const game::GameState State;

QSize SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void Floor(benchmark::State& state) {
    QImage surface(SizeOf(state), QImage::Format_RGB32);
    QImage screen(SizeOf(state), QImage::Format_RGB32);
    for (auto _ : state) {
        surface.fill(drawing::Yellow);
        std::memcpy(screen.bits(), surface.constBits(), static_cast<size_t>(surface.sizeInBytes()));
        benchmark::DoNotOptimize(screen.bits());
    }
}

void TickFormWithArrow(benchmark::State& state) {
    const QSize size = SizeOf(state);
    drawing::PixelSurface surface;
    drawing::QtLabels labels;
    surface.Create(size.width(), size.height(), 1.0);
    const QImage image = drawing::ImageOf(surface);
    const auto picture = *drawing::LoadArrowPicture();
    QImage screen(size, QImage::Format_RGB32);
    int angle = -64, step = 1;
    for (auto _ : state) {
        surface.DrawBoard(game::BoardForm::Tick, State.TargetNames, size.width(), labels);
        surface.DrawArrowAt((size.width() + 8) / 2, size.height() + 84 - 200, angle, picture);
        std::memcpy(screen.bits(), image.constBits(), static_cast<size_t>(image.sizeInBytes()));
        benchmark::DoNotOptimize(screen.bits());
        angle += step; // every angle of the swing, the diagonals included
        if (angle == 64 || angle == -64)
            step = -step;
    }
}

// The pixels a tick itself writes while the arrow swings, on a maximised
// 1280 x 791 window at x 1 and x 2: the last arrow wiped off and the next one
// drawn, nothing presented, the swing drawn once beforehand as after the
// first swing. Between two ticks of the game, 25 ms apart, the
// processor's caches go to other work: with the second argument 1, each tick
// starts from memory that has left them, as in the game.
void TickPixels(benchmark::State& state) {
    const auto scale = static_cast<double>(state.range(0));
    const bool cold = state.range(1) != 0;
    std::vector<std::uint8_t> otherWork(cold ? std::size_t{64} << 20 : 0);
    drawing::PixelSurface surface;
    drawing::QtLabels labels;
    surface.Create(1280, 791, scale);
    const auto picture = *drawing::LoadArrowPicture();
    constexpr int X = 644;
    constexpr int Y = 791 + 84 - 200;
    for (int a = -game::AngleLimit; a <= game::AngleLimit; ++a)
        surface.DrawArrowAt(X, Y, a, picture);
    int angle = -64, step = 1;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            std::memset(otherWork.data(), angle & 0xff, otherWork.size());
            benchmark::ClobberMemory();
            state.ResumeTiming();
        }
        surface.DrawBoard(game::BoardForm::Tick, State.TargetNames, 1280, labels);
        surface.DrawArrowAt(X, Y, angle, picture);
        benchmark::DoNotOptimize(surface.TakeFrame());
        angle += step;
        if (angle == 64 || angle == -64)
            step = -step;
    }
}

void QuestionStartForm(benchmark::State& state) {
    const QSize size = SizeOf(state);
    drawing::PixelSurface surface;
    drawing::QtLabels labels;
    surface.Create(size.width(), size.height(), 1.0);
    for (auto _ : state) {
        surface.DrawBoard(game::BoardForm::QuestionStart, State.TargetNames, size.width(), labels);
        benchmark::DoNotOptimize(surface.View().pixels);
    }
}

// The arrow alone over every angle of the swing at x 1 and x 2: from its
// runs, as the game draws it (one table of runs for the whole benchmark, as a
// surface keeps it); sampled in 16.16 fixed point over its box; by the plain
// rule in doubles over that box.
enum class Way { Runs, Box, Double };

template <Way How> void Arrow(benchmark::State& state) {
    const auto scale = static_cast<double>(state.range(0));
    const int width = drawing::DeviceLength(688, scale);
    const int height = drawing::DeviceLength(400, scale);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, drawing::Yellow);
    const drawing::PixelView view{pixels.data(), width, height, width};
    const auto picture = *drawing::LoadArrowPicture();
    drawing::ArrowRuns runs;
    runs.Reset(picture, scale);
    int angle = -64, step = 1;
    for (auto _ : state) {
        drawing::PixelRect box;
        if constexpr (How == Way::Runs) {
            box = runs.Draw(view, 344, 200, angle, [](int, int, int) {});
        } else if constexpr (How == Way::Box) {
            box = drawing::DrawTurnedArrow(view, 344, 200, angle, picture, scale);
        } else {
            box = drawing::ArrowBounds(view, 344, 200, angle, scale);
            reference::DrawArrowByThePlainRule(view, 344, 200, angle, picture, scale, box);
        }
        benchmark::DoNotOptimize(box);
        angle += step;
        if (angle == 64 || angle == -64)
            step = -step;
    }
}
void ArrowFixedPoint(benchmark::State& state) {
    Arrow<Way::Runs>(state);
}
void ArrowFixedPointInItsBox(benchmark::State& state) {
    Arrow<Way::Box>(state);
}
void ArrowDouble(benchmark::State& state) {
    Arrow<Way::Double>(state);
}

// Collects the times as the console prints them, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(Floor)->Args({688, 400})->Args({3840, 2110});
BENCHMARK(TickFormWithArrow)->Args({688, 400})->Args({3840, 2110});
BENCHMARK(TickPixels)->ArgsProduct({{1, 2}, {0, 1}});
BENCHMARK(QuestionStartForm)->Args({688, 400})->Args({3840, 2110});
BENCHMARK(ArrowFixedPoint)->Arg(1)->Arg(2);
BENCHMARK(ArrowFixedPointInItsBox)->Arg(1)->Arg(2);
BENCHMARK(ArrowDouble)->Arg(1)->Arg(2);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    drawing::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"688/400", "3840/2110"}) {
        const double floor = reporter.times["Floor/" + std::string(size)];
        if (floor <= 0)
            continue;
        for (const char* name : {"TickFormWithArrow", "QuestionStartForm"}) {
            const auto it = reporter.times.find(name + std::string("/") + size);
            if (it != reporter.times.end())
                std::printf("%-18s %-9s %.2fx the floor\n", name, size, it->second / floor);
        }
    }
    for (const char* scale : {"1", "2"}) {
        const double exact = reporter.times["ArrowDouble/" + std::string(scale)];
        const double runs = reporter.times["ArrowFixedPoint/" + std::string(scale)];
        if (exact > 0)
            std::printf("arrow at x%s: over its runs %.2fx, over its box %.2fx the double loop\n",
                        scale, runs / exact,
                        reporter.times["ArrowFixedPointInItsBox/" + std::string(scale)] / exact);
    }
    benchmark::Shutdown();
    return 0;
}
