// The floor under a frame of the game on the desktop: the cheapest Qt program
// that wakes at the game's rate and changes something on screen, a 16x16
// square of a window as large as the game's, put on screen the way the game
// puts its frames (straight into the window through shared memory on X11,
// through Qt's painting elsewhere). Whatever the game draws, a frame costs at
// least this, in the program and in the X server.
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
#include "Platform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// As frame_cost: time for the window manager to map and maximise the window.
constexpr int SettleMs = 1000;
constexpr int PollMs = 100;
constexpr int Side = 16;
constexpr std::uint32_t Yellow = 0xFFFFFF00;
constexpr std::uint32_t Red = 0xFFFF0000;

// A window that keeps its picture at device pixels, as the game's board
// does: a frame changes the square in it and puts the square on screen.
class Square : public QWidget {
public:
    // Paints the square in its other colour, and shows it.
    void Flip() {
        light_ = !light_;
        const int side = static_cast<int>(std::ceil(Side * devicePixelRatioF()));
        for (int y = 0; y < std::min(side, height_); ++y)
            std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_,
                        std::min(side, width_), light_ ? Yellow : Red);
        const QRect square(0, 0, side, side);
        if (!presenter_.Put(this, pixels_.data(), width_, QPoint(0, 0), {&square, 1}))
            update(QRect(0, 0, Side, Side));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QImage image(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_,
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(devicePixelRatioF());
        QPainter(this).drawImage(event->rect(), image,
                                 QRectF(event->rect().topLeft() * devicePixelRatioF(),
                                        event->rect().size() * devicePixelRatioF()));
    }
    void resizeEvent(QResizeEvent*) override {
        width_ = static_cast<int>(std::ceil(width() * devicePixelRatioF()));
        height_ = static_cast<int>(std::ceil(height() * devicePixelRatioF()));
        pixels_.assign(static_cast<std::size_t>(width_) * height_, Yellow);
    }

private:
    platform::Presenter presenter_;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool light_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const QApplication app(argc, argv);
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
    window.setWindowTitle("Floor");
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
        if (!window.isVisible() || window.size() != lastSize ||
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
                        window.height(), window.devicePixelRatioF());
            std::fflush(stdout);
            QCoreApplication::exit(ticks > 0 ? 0 : 1);
        });
    });
    clock.start();
    poll.start(PollMs);
    return QApplication::exec();
}
