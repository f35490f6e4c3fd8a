#include "PageZoom.h"

#include "DesignData.h"

#include <algorithm>
#include <cmath>

namespace web {

PageView FitGame(int pageWidth, int pageHeight) {
    using namespace game::design;
    const double width = std::max(1, pageWidth);
    const double height = std::max(1, pageHeight);
    // The largest zoom at which the design's client area still fits.
    const double fits = std::min(width / ClientWidth, height / ClientHeight);
    double zoom = fits;
    if (fits >= 1) {
        const double readable = std::ceil(height / ReadableHeight * 4) / 4;
        zoom = std::min(fits, std::max(1.0, readable));
    }
    const auto logical = [zoom](double length) {
        return static_cast<int>(std::lround(length / zoom));
    };
    // Turning the screen helps only where the design's client area would fit larger.
    const double turnedFits = std::min(height / ClientWidth, width / ClientHeight);
    const bool askToTurn =
        DefinitionFontPixels * zoom < SmallestReadableDefinition && turnedFits > fits;
    return {zoom, std::max(ClientWidth, logical(width)), std::max(ClientHeight, logical(height)),
            askToTurn};
}

} // namespace web
