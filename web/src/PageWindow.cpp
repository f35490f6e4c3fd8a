#include "PageWindow.h"

#include "ArrowBmp.h"
#include "PageZoom.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace {

// 0xAARRGGBB as a word is B, G, R, A in memory; the canvas wants R, G, B, A.
std::uint32_t ToCanvasOrder(std::uint32_t p) {
    return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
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
}

void PageWindow::AnimationFrame(double time) {
    if (pacer_.TickDue(time))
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
    return surface_.Create(clientWidth_, std::max(0, clientHeight_ - game::design::PanelHeight),
                           scale_);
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
    const drawing::PixelRect changed = surface_.TakeChanged();
    if (changed.Empty() || !surface_.Exists())
        return;
    canvasPixels_.resize(static_cast<std::size_t>(changed.Width()) * changed.Height());
    std::uint32_t* out = canvasPixels_.data();
    for (int y = changed.top; y < changed.bottom; ++y) {
        const std::uint32_t* in = surface_.Data() + static_cast<std::size_t>(y) * surface_.Width();
        for (int x = changed.left; x < changed.right; ++x)
            *out++ = ToCanvasOrder(in[x]);
    }
    page::PutPixels(canvasPixels_.data(), surface_.Width(), surface_.Height(), changed.left,
                    changed.top, changed.Width(), changed.Height());
}
