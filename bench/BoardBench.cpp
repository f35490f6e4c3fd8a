// Times one frame of the board against the floor of the machine for the same
// surface (one fill and one full copy, which any frame must at least do), side
// by side in one run, and prints each frame's ratio to the floor.
//
//   build/bench/board_bench

#include "BackSurface.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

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
    drawing::BackSurface surface;
    surface.Create(size);
    const auto picture = *drawing::LoadArrowPicture();
    QImage screen(size, QImage::Format_RGB32);
    int angle = -64, step = 1;
    for (auto _ : state) {
        surface.DrawBoard(game::BoardForm::Tick, State.TargetNames, size.width());
        surface.DrawArrow((size.width() + 8) / 2, size.height() + 84 - 200, angle, picture);
        std::memcpy(screen.bits(), surface.Image().constBits(),
                    static_cast<size_t>(surface.Image().sizeInBytes()));
        benchmark::DoNotOptimize(screen.bits());
        angle += step; // every angle of the swing, the diagonals included
        if (angle == 64 || angle == -64)
            step = -step;
    }
}

void QuestionStartForm(benchmark::State& state) {
    const QSize size = SizeOf(state);
    drawing::BackSurface surface;
    surface.Create(size);
    for (auto _ : state) {
        surface.DrawBoard(game::BoardForm::QuestionStart, State.TargetNames, size.width());
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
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
BENCHMARK(QuestionStartForm)->Args({688, 400})->Args({3840, 2110});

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
    benchmark::Shutdown();
    return 0;
}
