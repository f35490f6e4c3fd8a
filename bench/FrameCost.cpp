// What a frame costs the game process while the arrow swings, in the real
// windows: the program answers the welcome, speed and "Vise la ..." boxes
// itself, maximises the window if asked, then lets the arrow swing (it never
// launches) and counts the ticks and its own processor time.
//
//   build/bench/frame_cost [--seconds 20] [--speed 2] [--maximise] [--no-present]
//
// It prints "start" and "stop" when the measured window opens and closes, so
// that a script can sample the X server's processor time at the same moments
// (bench/measure-frames.sh), then one line:
//   result TICKS SECONDS GAME_CPU_MS WIDTH HEIGHT DEVICE_PIXEL_RATIO

#include "BackSurface.h"
#include "DrawArea.h"
#include "FrameTimer.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Time for the window manager to maximise the window and for the game to
// settle at the new size (surface re-created, board cache drawn).
constexpr int SettleMs = 1000;
constexpr int MaximiseTimeoutMs = 10000;
constexpr int PollMs = 10;

QWidget* FocusOf(QWidget* w) {
    return w->focusWidget() ? w->focusWidget() : w;
}

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const auto app = CreateApplication(argc, argv);
    if (!app)
        return 1;
    drawing::InstallFontSubstitutions();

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

    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
    form1.UseDialogs(&form2, &form3);

    enum class Phase { Boxes, Maximising, Settling, Measuring };
    Phase phase = Phase::Boxes;
    QElapsedTimer clock;
    QSize lastSize;
    std::uint64_t ticks0 = 0;
    double cpu0 = 0;

    QTimer poll;
    const auto startMeasuring = [&] {
        poll.stop(); // the measured window holds the game's own work only
        phase = Phase::Measuring;
        form1.DXDraw1->SetPresenting(!options.isSet(noPresentOption));
        Say("start");
        ticks0 = form1.DXTimer1->TickCount();
        cpu0 = ProcessCpuMs();
        clock.start();
        QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &form1, [&] {
            const double cpu = ProcessCpuMs() - cpu0;
            const double elapsed = clock.nsecsElapsed() / 1e9;
            const std::uint64_t ticks = form1.DXTimer1->TickCount() - ticks0;
            Say("stop");
            std::printf("result %llu %.3f %.1f %d %d %.2f\n",
                        static_cast<unsigned long long>(ticks), elapsed, cpu, form1.width(),
                        form1.height(), form1.devicePixelRatioF());
            std::fflush(stdout);
            QCoreApplication::exit(ticks > 0 ? 0 : 1);
        });
    };

    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal->property("answered").toBool() || !modal->isActiveWindow())
                return; // keys go to the active window only
            if (modal == &form2)
                form2.Choices[speed]->click();
            modal->setProperty("answered", true);
            QTest::keyClick(FocusOf(modal), Qt::Key_Return);
            return;
        }
        if (!form1.isActiveWindow() || form1.State().QuestionNo == 0)
            return;
        switch (phase) {
        case Phase::Boxes:
            if (maximise)
                form1.showMaximized();
            phase = maximise ? Phase::Maximising : Phase::Settling;
            lastSize = form1.size();
            clock.start();
            break;
        case Phase::Maximising:
            if (form1.isMaximized() && form1.size() != lastSize) {
                phase = Phase::Settling;
                clock.start();
            } else if (clock.elapsed() > MaximiseTimeoutMs) {
                std::fprintf(stderr,
                             "frame_cost: the window manager did not maximise the window\n");
                QCoreApplication::exit(1);
            }
            break;
        case Phase::Settling:
            if (form1.size() != lastSize) { // still moving: wait for it to rest
                lastSize = form1.size();
                clock.start();
            } else if (clock.elapsed() >= SettleMs) {
                startMeasuring();
            }
            break;
        case Phase::Measuring:
            break;
        }
    });
    poll.start(PollMs);
    form1.Start();
    return QApplication::exec();
}
