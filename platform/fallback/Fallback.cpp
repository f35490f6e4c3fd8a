// A build without xcb: no window system is asked anything beyond what Qt
// offers. The game plays all the same; on X11 the window manager may then
// show the dialogs' minimise and maximise boxes, and every frame is painted
// through Qt.

#include "Platform.h"

namespace platform {

bool TellsWhoHasFocus() {
    return false;
}

bool AnotherProgramHasFocus() {
    return false;
}

std::vector<bool> KeysDown(const std::vector<int>&) {
    return {};
}

void AskForCaptionOnly(QWidget*) {}

class Presenter::Impl {};

Presenter::Presenter() = default;

Presenter::~Presenter() = default;

bool Presenter::Put(QWidget*, const std::uint32_t*, int, QPoint, std::span<const QRect>) {
    return false;
}

} // namespace platform
