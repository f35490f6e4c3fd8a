#include "PageWindow.h"

#include "ArrowBmp.h"
#include "PageZoom.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace {

// The largest box of the arrow at any angle, in device pixels: centred on it,
// the arrows' canvas stays where it is while the arrow swings.
std::pair<int, int> LargestArrowBox(double scale) {
    constexpr int Far = 1024; // logical pixels from every edge: more than the arrow's length
    const int side = static_cast<int>(std::ceil(2 * Far * scale));
    const drawing::PixelView anywhere{nullptr, side, side, 0};
    int width = 0;
    int height = 0;
    for (int angle = -game::AngleLimit; angle <= game::AngleLimit; ++angle) {
        const drawing::PixelRect box = drawing::ArrowBounds(anywhere, Far, Far, angle, scale);
        // Elsewhere the box's edges may round a pixel further out.
        width = std::max(width, box.Width() + 1);
        height = std::max(height, box.Height() + 1);
    }
    return {width, height};
}

// The fewest device pixels that make whole CSS pixels at this scale (2 at 2,
// 9 at 2.25; else 1): the browser lays the arrows' canvas out in whole CSS
// pixels, and shows it one for one only on them.
int WholeCssPixels(double scale) {
    for (int device = 1; device <= 64; ++device) {
        const double css = device / scale;
        if (std::abs(css - std::round(css)) < 1e-6)
            return device;
    }
    return 1;
}

// Rounds a rectangle out to a grid of `step` device pixels.
drawing::PixelRect OnGrid(const drawing::PixelRect& r, int step) {
    const auto down = [step](int v) {
        return v >= 0 ? v / step * step : -((-v + step - 1) / step * step);
    };
    const auto up = [&](int v) { return -down(-v); };
    return {down(r.left), down(r.top), up(r.right), up(r.bottom)};
}

} // namespace

PageWindow::PageWindow(int pageWidth, int pageHeight, double pixelRatio)
    : fleche_(drawing::ArrowPicture::FromBmp(web::ArrowBmp()))
    , pacer_(emscripten_get_now)
    , clientWidth_(game::design::ClientWidth)
    , clientHeight_(game::design::ClientHeight)
    , scale_(1) {
    pacer_.SetEnabled(false);
    Fit(pageWidth, pageHeight, pixelRatio);
}

void PageWindow::Fit(int pageWidth, int pageHeight, double pixelRatio) {
    const web::PageView view = web::FitGame(pageWidth, pageHeight);
    clientWidth_ = view.clientWidth;
    clientHeight_ = view.clientHeight;
    scale_ = pixelRatio * view.zoom;
    page::SetZoom(view.zoom);
    // Once the game is over, its end page follows the screen itself.
    askToTurn_ = view.askToTurn && !Ended();
    page::AskToTurn(askToTurn_);
    Pace();
}

void PageWindow::AnimationFrame(double time) {
    if (pacer_.TickDueAtDisplayFrame(time))
        DXTimer1Timer();
}

void PageWindow::Resize(int pageWidth, int pageHeight, double pixelRatio) {
    Fit(pageWidth, pageHeight, pixelRatio);
    FormResize();
    if (!initialized_ || Ended())
        return;
    // A surface that cannot be had is reported by the next tick, which finds
    // that it cannot draw (a box cannot open here: one may be open already).
    if (MakeSurface())
        PutOnCanvas();
}

void PageWindow::ShowWindow() {
    page::ShowMainWindow(game::design::PanelHeight);
    // The page is in front as soon as it shows: activated at once.
    FormResize();
}

bool PageWindow::MakeSurface() {
    arrowsPlace_ = {};
    return surface_.Create(clientWidth_, game::design::BoardHeight(clientHeight_), scale_);
}

bool PageWindow::CreateSurface() {
    initialized_ = MakeSurface();
    return initialized_;
}

void PageWindow::ClearSurface() {
    surface_.FillBlack();
    PutOnCanvas();
}

bool PageWindow::CanDraw() {
    // A surface lost after a resize is made again here, black on the canvas too.
    if (!initialized_ || surface_.Exists())
        return initialized_;
    const bool made = MakeSurface();
    PutOnCanvas();
    return made;
}

void PageWindow::Present() {
    if (!Ended())
        PutOnCanvas();
}

void PageWindow::PutOnCanvas() {
    if (!surface_.Exists())
        return;
    const drawing::Frame frame = surface_.TakeFrame();
    const std::uint32_t* pixels = frame.pixels.pixels;
    const int width = frame.pixels.width;
    const int height = frame.pixels.height;
    const bool changed = !frame.bands.empty();
    if (frame.holds == drawing::Frame::Holds::Other) { // the surface as it stands
        if (!arrowsShown_.Empty())
            page::ShowArrows(nullptr, 0, 0, {}, arrowsPlace_, surface_.Scale());
        arrowsShown_ = {};
        if (changed || boardShown_)
            page::ShowBoard(pixels, width, height);
        boardShown_.reset();
        return;
    }
    bool fresh = arrowsShown_.Empty(); // the arrows' canvas is hidden or clear
    if (boardShown_ != frame.boardVersion) {
        page::ShowBoard(frame.board, width, height);
        boardShown_ = frame.boardVersion;
        fresh = true;
    }
    const drawing::PixelRect arrows = frame.arrows;
    if (!changed && arrows == arrowsShown_ && !fresh)
        return;
    if (!arrows.Empty() && arrowsPlace_.Intersected(arrows) != arrows) {
        const auto [placeWidth, placeHeight] = LargestArrowBox(surface_.Scale());
        const int left = (arrows.left + arrows.right - placeWidth) / 2;
        const int top = (arrows.top + arrows.bottom - placeHeight) / 2;
        const drawing::PixelRect centred{left, top, left + placeWidth, top + placeHeight};
        arrowsPlace_ = OnGrid(centred.United(arrows), WholeCssPixels(surface_.Scale()));
        fresh = true;
    }
    for (const drawing::PixelRect& band : frame.bands)
        fresh = fresh || arrowsPlace_.Intersected(band) != band;
    if (fresh || frame.holds == drawing::Frame::Holds::Board) { // the box alone on a clear canvas
        page::ShowArrows(pixels, width, height, arrows, arrowsPlace_, surface_.Scale());
    } else { // what changed over what the canvas shows: the arrows' last box, wiped, and the new
        bandRects_.clear();
        for (const drawing::PixelRect& r : frame.bands)
            bandRects_.insert(bandRects_.end(), {r.left, r.top, r.Width(), r.Height()});
        page::ShowArrowBands(pixels, width, height, bandRects_, arrowsPlace_);
    }
    arrowsShown_ = arrows;
}
