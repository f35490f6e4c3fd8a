// What a frame costs the game process while the arrow swings: the game as the
// player runs it (RunGame, as in the game's own main), played by a timer that
// answers the welcome, speed and "Vise la ..." boxes, maximises the window if
// asked, then stops before the measured window: the arrow swings (it never
// launches) and the program counts the ticks and its own processor time.
// Nothing of the benchmark runs in a measured frame, which takes the game's
// own path: frame timer, foreground, launch input, accessibility, presenter.
//
//   build/bench/frame_cost [--seconds 20] [--speed 2] [--maximise] [--no-present]
//
// It prints "start" and "stop" when the measured window opens and closes, so
// that a script can sample the X server's processor time at the same moments
// (bench/measure-frames.sh), then one line:
//   result TICKS SECONDS GAME_CPU_MS WIDTH HEIGHT DEVICE_PIXEL_RATIO PEAK_KB
// PEAK_KB is the process's peak memory (VmHWM) at the end of the window.

#include "DrawArea.h"
#include "FrameProtocol.h"
#include "FrameTimer.h"
#include "ScriptedPlayer.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// Time for the window manager to maximise the window and for the game to
// settle at the new size (surface re-created, board cache drawn).
constexpr int SettleMs = 1000;
constexpr int MaximiseTimeoutMs = 10000;
constexpr int PollMs = 10;
// A window manager under load may leave the window unfocused after a box
// closes; a player would click on it, the benchmark asks again this often.
constexpr int ActivateAgainMs = 1000;

} // namespace

int main(int argc, char** argv) {
    const auto app = CreateApplication(argc, argv);

    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption secondsOption("seconds", "Length of the measured window.", "seconds",
                                           "20");
    const QCommandLineOption speedOption("speed", "Speed index, 0 (slowest) to 4.", "index", "2");
    const QCommandLineOption maximiseOption("maximise", "Maximise the main window first.");
    const QCommandLineOption noPresentOption("no-present", "Draw frames without showing them.");
    options.addOptions({secondsOption, speedOption, maximiseOption, noPresentOption});
    options.process(*app);
    const double seconds = options.value(secondsOption).toDouble();
    const int speed = options.value(speedOption).toInt();
    const bool maximise = options.isSet(maximiseOption);
    if (seconds <= 0 || speed < 0 || speed > 4) {
        std::fprintf(stderr, "frame_cost: --seconds must be positive, --speed 0 to 4\n");
        return 2;
    }

    enum class Phase { Boxes, Maximising, Settling, Measuring };
    Phase phase = Phase::Boxes;
    QElapsedTimer clock;
    QElapsedTimer inactive;
    QSize lastSize;
    std::uint64_t ticks0 = 0;
    double cpu0 = 0;

    std::optional<ScriptedPlayer> player;
    TForm1* window = nullptr;
    const auto startMeasuring = [&] {
        player->Stop(); // the measured window holds the game's own work only
        phase = Phase::Measuring;
        window->DXDraw1->SetPresenting(!options.isSet(noPresentOption));
        Say("start");
        ticks0 = window->DXTimer1->TickCount();
        cpu0 = ProcessCpuMs();
        clock.start();
        QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, window, [&] {
            const double cpu = ProcessCpuMs() - cpu0;
            const double elapsed = clock.nsecsElapsed() / 1e9;
            const std::uint64_t ticks = window->DXTimer1->TickCount() - ticks0;
            Say("stop");
            std::printf("result %llu %.3f %.1f %d %d %.2f %ld\n",
                        static_cast<unsigned long long>(ticks), elapsed, cpu, window->width(),
                        window->height(), window->devicePixelRatioF(), PeakKb());
            std::fflush(stdout);
            QCoreApplication::exit(ticks > 0 ? 0 : 1);
        });
    };

    const auto play = [&] {
        if (!window->isActiveWindow()) {
            if (!inactive.isValid())
                inactive.start();
            if (inactive.elapsed() >= ActivateAgainMs) {
                window->activateWindow();
                inactive.start();
            }
            return;
        }
        inactive.invalidate();
        switch (phase) {
        case Phase::Boxes:
            if (maximise)
                window->showMaximized();
            phase = maximise ? Phase::Maximising : Phase::Settling;
            lastSize = window->size();
            clock.start();
            break;
        case Phase::Maximising:
            if (window->isMaximized() && window->size() != lastSize) {
                phase = Phase::Settling;
                clock.start();
            } else if (clock.elapsed() > MaximiseTimeoutMs) {
                std::fprintf(stderr,
                             "frame_cost: the window manager did not maximise the window\n");
                QCoreApplication::exit(1);
            }
            break;
        case Phase::Settling:
            if (window->size() != lastSize) { // still moving: wait for it to rest
                lastSize = window->size();
                clock.start();
            } else if (clock.elapsed() >= SettleMs) {
                startMeasuring();
            }
            break;
        case Phase::Measuring:
            break;
        }
    };
    return RunGame({}, [&](TForm1& form1, TForm2&) {
        window = &form1;
        player.emplace(form1);
        player->speed = speed;
        player->onPlay = play;
        player->Start(PollMs);
    });
}
