/*
 * Copies rectangles of pixels into memory shared with the X server and asks it to draw them from
 * there. Put checks the rectangles, then the window (Suits) and the segment (Attach), waits until
 * the server has finished with the previous frame, and only then overwrites the memory. The last
 * request of a frame asks for a completion event, which nativeEventFilter matches against lastPut_
 * to mark the segment free. A failure that would recur sets unusable_, and later calls return
 * false at once; a window that does not suit affects only itself.
 */
#include "SharedPresenter.h"
#include "Platform.h"
#include "Xcb.h"

#include <QCoreApplication>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::x11 {

namespace {

// Visuals are listed per screen and per depth, so all three levels are walked. Null means the id
// was not found, which Suits takes as a refusal.
const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth))
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual))
                if (visual.data->visual_id == id)
                    return visual.data;
    return nullptr;
}

// Whether the server lays out a 24-bit image as the surface holds its pixels.
bool ThirtyTwoBitsLowByteFirst(const xcb_setup_t* setup) {
    // The pixels are copied byte for byte, so both sides must store them alike: 0x00112233 lies in
    // memory as 33 22 11 00.
    if (std::endian::native != std::endian::little ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format))
        if (format.data->depth == 24)
            return format.data->bits_per_pixel == 32;
    return false;
}

} // namespace

SharedPresenter::SharedPresenter() {
    // An event filter needs an application object; without one, completion is still established by
    // the round trip in WaitForPreviousPut.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

SharedPresenter::~SharedPresenter() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    Detach();
}

bool SharedPresenter::Put(QWidget* window, const std::uint32_t* pixels, int stride, QPoint at,
                          std::span<const QRect> rects) {
    std::size_t bytes = 0;
    // All rectangles are checked before anything is sent, which keeps the promise of all or none.
    // Each adds 4 bytes per pixel: 100 by 50 adds 20000.
    for (const QRect& r : rects) {
        if (r.isEmpty() || r.left() < 0 || r.top() < 0 || at.x() + r.left() < 0 ||
            at.y() + r.top() < 0)
            return false;
        bytes += std::size_t{4} * static_cast<std::size_t>(r.width()) *
                 static_cast<std::size_t>(r.height());
    }
    if (unusable_ || rects.empty() || bytes > SegmentBytes)
        return false;
    xcb_connection_t* c = Connection();
    if (!c) {
        unusable_ = true;
        return false;
    }
    // These may change later, so unusable_ stays unset. internalWinId gives 0 for a widget without
    // a native window, where winId would create one.
    if (xcb_connection_has_error(c) || !window->internalWinId())
        return false;
    if (!Suits(window->internalWinId()) || !Attach())
        return false;

    // Every frame starts again at the beginning of the segment, so writing before the server has
    // read the last one would mix the two pictures.
    WaitForPreviousPut();
    auto* out = static_cast<std::uint8_t*>(memory_);
    // Rectangles are packed one after another with no gaps between rows: one of 10 by 2 fills 80
    // bytes, and the next starts at offset 80.
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const QRect& r = rects[i];
        const std::size_t rowBytes = std::size_t{4} * static_cast<std::size_t>(r.width());
        for (int row = 0; row < r.height(); ++row)
            std::memcpy(out + offset + rowBytes * static_cast<std::size_t>(row),
                        pixels + static_cast<std::ptrdiff_t>(r.top() + row) * stride + r.left(),
                        rowBytes);
        // The server handles the puts in order: only the last one says when
        // it is done, and then all of them are.
        const bool last = i + 1 == rects.size();
        const xcb_void_cookie_t put = xcb_shm_put_image(
            c, static_cast<xcb_window_t>(window_), gc_, static_cast<std::uint16_t>(r.width()),
            static_cast<std::uint16_t>(r.height()), 0, 0, static_cast<std::uint16_t>(r.width()),
            static_cast<std::uint16_t>(r.height()), static_cast<std::int16_t>(at.x() + r.left()),
            static_cast<std::int16_t>(at.y() + r.top()), 24, XCB_IMAGE_FORMAT_Z_PIXMAP,
            last ? 1 : 0, segment_, offset);
        // Events carry only the low 16 bits of the sequence number, so the same bits are kept for
        // comparison.
        if (last)
            lastPut_ = static_cast<std::uint16_t>(put.sequence);
        offset += static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(r.height()));
    }
    // xcb buffers requests; without the flush the frame could stay in the client.
    xcb_flush(c);
    return true;
}

// The verdict is remembered for the last window asked about, so the round trips below happen only
// when the window changes.
bool SharedPresenter::Suits(std::uintptr_t window) {
    if (window == window_)
        return windowSuits_;
    xcb_connection_t* c = Connection();
    // A graphics context fits only drawables of the root and depth it was made for, so a new
    // window gets a new one.
    if (gc_ != 0) {
        xcb_free_gc(c, gc_);
        gc_ = 0;
    }
    window_ = window;
    // Set before the tests, so any early return below leaves a remembered refusal.
    windowSuits_ = false;
    const auto id = static_cast<xcb_window_t>(window);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    if (!geometry || !attributes || geometry->depth != 24)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual);
    // The masks must match 0x00RRGGBB exactly, because Put converts no pixels.
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0x00ff00 || visual->blue_mask != 0x0000ff ||
        !ThirtyTwoBitsLowByteFirst(setup))
        return false;
    gc_ = xcb_generate_id(c);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc_, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    windowSuits_ = true;
    return true;
}

bool SharedPresenter::Attach() {
    if (memory_)
        return true;
    xcb_connection_t* c = Connection();
    // A request of an extension the server lacks breaks the connection: ask
    // whether it is there first.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
    if (!extension || !extension->present) {
        unusable_ = true;
        return false;
    }
    const ReplyPtr<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr), &std::free);
    if (!version) {
        unusable_ = true;
        return false;
    }
    // The memory goes to the server as a file descriptor, which only a
    // local connection can carry: a server on another machine says no, once.
    const bool passesFiles =
        version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2);
    // Version 1.1 of the extension, for example, leaves -1 here and takes the failure path below.
    const int file = passesFiles ? memfd_create("tambrelune-frames", MFD_CLOEXEC) : -1;
    if (file < 0 || ftruncate(file, static_cast<off_t>(SegmentBytes)) != 0) {
        if (file >= 0)
            close(file);
        unusable_ = true;
        return false;
    }
    // The mapping is shared, so what Put writes reaches the server's view of the same file.
    void* memory = mmap(nullptr, SegmentBytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (memory == MAP_FAILED) {
        close(file);
        unusable_ = true;
        return false;
    }
    memory_ = memory;
    segment_ = xcb_generate_id(c);
    // xcb closes the descriptor once it is sent; the mapping stays.
    const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(c, xcb_shm_attach_fd_checked(c, segment_, file, 1)), &std::free);
    if (error) {
        // The server refused this id, so it is zeroed to keep Detach from naming it; Detach then
        // only has to unmap the memory and drop the window's context.
        segment_ = 0;
        Detach();
        unusable_ = true;
        return false;
    }
    // The server assigns each extension its first event number at run time, so the code to look
    // for is computed here.
    completionEvent_ = static_cast<std::uint8_t>(extension->first_event + XCB_SHM_COMPLETION);
    // Nothing has been put from the new segment yet, so the first wait returns at once.
    lastDone_ = lastPut_;
    return true;
}

void SharedPresenter::Detach() {
    xcb_connection_t* c = Connection();
    // Requests go out only on a working connection, but the fields are reset and the memory is
    // unmapped either way.
    if (c && !xcb_connection_has_error(c)) {
        if (segment_ != 0)
            xcb_shm_detach(c, segment_);
        if (gc_ != 0)
            xcb_free_gc(c, gc_);
        xcb_flush(c);
    }
    segment_ = 0;
    gc_ = 0;
    window_ = 0;
    windowSuits_ = false;
    if (memory_)
        munmap(memory_, SegmentBytes);
    memory_ = nullptr;
}

void SharedPresenter::WaitForPreviousPut() {
    if (lastDone_ == lastPut_)
        return;
    // The server's note that it is done usually came long before the next
    // frame. When it has not been seen yet, a round trip makes sure: the
    // server handles one client's requests in order.
    xcb_connection_t* c = Connection();
    // The reply's content does not matter, only that it comes after the earlier puts were handled.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    lastDone_ = lastPut_;
}

bool SharedPresenter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!memory_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != completionEvent_)
        return false;
    const auto* done = static_cast<const xcb_shm_completion_event_t*>(message);
    if (done->shmseg != segment_)
        return false;
    // A late note about an earlier frame does not match, and the segment stays marked as in use.
    if (done->sequence == lastPut_)
        lastDone_ = lastPut_;
    // True ends the event's handling here; notes about other segments were passed on above.
    return true;
}

} // namespace platform::x11

namespace platform {

// Inheriting lets Presenter hold the X11 code behind its private pointer, so Platform.h needs no
// xcb types.
class Presenter::Impl : public x11::SharedPresenter {};

Presenter::Presenter()
    : impl_(std::make_unique<Impl>()) {}

Presenter::~Presenter() = default;

bool Presenter::Put(QWidget* window, const std::uint32_t* pixels, int stride, QPoint at,
                    std::span<const QRect> rects) {
    return impl_->Put(window, pixels, stride, at, rects);
}

} // namespace platform
