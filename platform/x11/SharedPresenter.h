#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <span>

class QWidget;

namespace platform::x11 {

// Puts rectangles of the back surface into the main window through memory
// shared with the X server (a memfd): one request a rectangle, no round trip.
// Qt's backing store instead costs 1.3x to 1.8x the game and X server's
// processor time per frame (0.40 against 0.26 ms at the design size).
// It needs a local display whose shared memory takes file descriptors (MIT-SHM
// 1.2) and a 24-bit true-colour window laid out as the surface. Elsewhere, or
// beyond the segment's size, Put sends nothing and answers false.
class SharedPresenter : private QAbstractNativeEventFilter {
public:
    SharedPresenter();
    ~SharedPresenter() override;
    SharedPresenter(const SharedPresenter&) = delete;
    SharedPresenter& operator=(const SharedPresenter&) = delete;

    // Puts the rectangles `rects` of a picture (rows `stride` pixels apart)
    // whose top left corner lies at device position `at` of the window.
    // False when it cannot; then nothing was sent.
    bool Put(QWidget* window, const std::uint32_t* pixels, int stride, QPoint at,
             std::span<const QRect> rects);

    // The most bytes a single put can carry.
    static constexpr std::size_t SegmentBytes = std::size_t{4} << 20;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Whether puts into this window can work; checked once per window.
    bool Suits(std::uintptr_t window);
    bool Attach();
    void Detach();
    // Waits for the server to have read the previous frame out of the segment.
    void WaitForPreviousPut();

    bool unusable_ = false; // no X11, no shared memory: never again
    std::uintptr_t window_ = 0;
    bool windowSuits_ = false;
    std::uint32_t gc_ = 0;
    std::uint32_t segment_ = 0;
    void* memory_ = nullptr;
    std::uint8_t completionEvent_ = 0;
    // The sequence numbers (low 16 bits, as events carry them) of a frame's
    // last put, which asks to be told when done, and of the last one done.
    std::uint16_t lastPut_ = 0;
    std::uint16_t lastDone_ = 0;
};

} // namespace platform::x11
