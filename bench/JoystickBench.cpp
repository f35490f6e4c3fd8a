// What reading the joystick costs a tick, side by side in one run:
//  - with no joystick, against a full SDL joystick update per tick (what every
//    tick used to do, and what SDL_PumpEvents would do), which runs each
//    driver's device detection;
//  - with a (virtual) joystick plugged in, where every tick reads it.
//
//   build/bench/joystick_bench

#include "Joystick.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

void FullUpdateEveryTick(benchmark::State& state) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    for (auto _ : state) {
        SDL_JoystickUpdate();
        benchmark::DoNotOptimize(SDL_NumJoysticks());
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void PushedUpWithoutJoystick(benchmark::State& state) {
    Joystick joystick;
    for (auto _ : state)
        benchmark::DoNotOptimize(joystick.PushedUp());
}

void PushedUpWithVirtualJoystick(benchmark::State& state) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 0, 1);
    if (index < 0) {
        state.SkipWithError(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return;
    }
    {
        Joystick joystick;
        for (auto _ : state)
            benchmark::DoNotOptimize(joystick.PushedUp());
    }
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Collects the times as the console prints them, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(FullUpdateEveryTick);
BENCHMARK(PushedUpWithoutJoystick);
BENCHMARK(PushedUpWithVirtualJoystick);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double full = reporter.times["FullUpdateEveryTick"];
    if (full > 0)
        for (const char* name : {"PushedUpWithoutJoystick", "PushedUpWithVirtualJoystick"}) {
            const auto it = reporter.times.find(name);
            if (it != reporter.times.end())
                std::printf("%-28s %.3fx a full update per tick\n", name, it->second / full);
        }
    benchmark::Shutdown();
    return 0;
}
