// The floor under a frame of the game on the desktop: the cheapest Qt program
// that wakes at the game's rate and changes something on screen, a 16x16
// square of a window as large as the game's. Whatever the game draws, a frame
// costs at least this, in the program and in the X server.
//
//   build/bench/frame_floor [--seconds 20] [--speed 2] [--maximise] [--no-present]
//
// It speaks as frame_cost does (bench/measure-frames.sh runs both): "start"
// and "stop" around the measured window, then
//   result TICKS SECONDS CPU_MS WIDTH HEIGHT DEVICE_PIXEL_RATIO
// With --no-present it wakes as often and asks for nothing to be painted.

#include "DesignData.h"
#include "FrameProtocol.h"
#include "Game.h"

#include <QBackingStore>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// As frame_cost: time for the window manager to map and maximise the window.
constexpr int SettleMs = 1000;
constexpr int PollMs = 100;
constexpr int Side = 16;

// A window with its backing store and nothing else: no widgets, no style,
// no accessibility. A frame paints the square into the store and sends that
// square to the X server; the rest of the window stays as it was.
class Square : public QWindow {
public:
    Square()
        : store_(this) {}
    // Paints the square in its other colour, and shows it.
    void Flip() {
        light_ = !light_;
        Paint();
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (isExposed())
            Paint(QRect(QPoint(), size()));
    }
    void resizeEvent(QResizeEvent*) override { store_.resize(size()); }

private:
    void Paint(const QRect& rect = QRect(0, 0, Side, Side)) {
        if (!isExposed())
            return;
        store_.beginPaint(rect);
        QPainter painter(store_.paintDevice());
        painter.fillRect(rect, Qt::yellow);
        painter.fillRect(0, 0, Side, Side, light_ ? Qt::yellow : Qt::red);
        painter.end();
        store_.endPaint();
        store_.flush(rect);
    }

    QBackingStore store_;
    bool light_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const QGuiApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption secondsOption("seconds", "Length of the measured window.", "seconds",
                                           "20");
    const QCommandLineOption speedOption("speed", "Speed index, 0 (slowest) to 4.", "index", "2");
    const QCommandLineOption maximiseOption("maximise", "Maximise the window first.");
    const QCommandLineOption noPresentOption("no-present", "Wake without painting.");
    options.addOptions({secondsOption, speedOption, maximiseOption, noPresentOption});
    options.process(app);
    const double seconds = options.value(secondsOption).toDouble();
    const std::optional<int> interval = game::IntervalForSpeed(options.value(speedOption).toInt());
    if (seconds <= 0 || !interval) {
        std::fprintf(stderr, "frame_floor: --seconds must be positive, --speed 0 to 4\n");
        return 2;
    }
    const bool presenting = !options.isSet(noPresentOption);

    Square window;
    window.setTitle("Floor");
    window.resize(game::design::ClientWidth, game::design::ClientHeight);
    if (options.isSet(maximiseOption))
        window.showMaximized();
    else
        window.show();

    std::uint64_t ticks = 0;
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frames, &QTimer::timeout, [&] {
        ++ticks;
        if (presenting)
            window.Flip();
    });

    // Waits for the window to rest at its size, then measures.
    QElapsedTimer clock;
    QSize lastSize;
    QTimer poll;
    double cpu0 = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.isExposed() || window.size() != lastSize ||
            (options.isSet(maximiseOption) && window.windowState() != Qt::WindowMaximized)) {
            lastSize = window.size();
            clock.start();
            return;
        }
        if (clock.elapsed() < SettleMs)
            return;
        poll.stop();
        Say("start");
        cpu0 = ProcessCpuMs();
        clock.start();
        frames.start(*interval);
        QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &window, [&] {
            const double cpu = ProcessCpuMs() - cpu0;
            const double elapsed = clock.nsecsElapsed() / 1e9;
            Say("stop");
            std::printf("result %llu %.3f %.1f %d %d %.2f\n",
                        static_cast<unsigned long long>(ticks), elapsed, cpu, window.width(),
                        window.height(), window.devicePixelRatio());
            std::fflush(stdout);
            QCoreApplication::exit(ticks > 0 ? 0 : 1);
        });
    });
    clock.start();
    poll.start(PollMs);
    return QGuiApplication::exec();
}
