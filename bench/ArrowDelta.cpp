// What a tick of the swing writes, against what it changes: the last arrow
// wiped off (the rows of its spans restored from the board) and the next one
// drawn (its opaque pixels), beside the pixels that differ between the two
// frames, per tick over a whole swing, at several scales.
//
//   build/bench/arrow_delta

#include "Arrow.h"
#include "BackSurface.h"
#include "GameState.h"

#include <QGuiApplication>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    const QGuiApplication app(argc, argv); // for the picture's resource
    const std::optional<drawing::ArrowPicture> picture = drawing::LoadArrowPicture();
    if (!picture) {
        std::fprintf(stderr, "arrow_delta: the arrow picture is missing\n");
        return 1;
    }
    // Pixels a tick; share: changed of written.
    std::printf("%-6s %10s %10s %10s %10s %7s\n", "scale", "wiped", "drawn", "written", "changed",
                "share");
    for (const double scale : {1.0, 2.0, 4.5}) {
        // The arrow turns about a point 350 logical pixels from every edge.
        const int side = static_cast<int>(700 * scale);
        const std::uint32_t board = drawing::Yellow;
        std::vector<std::uint32_t> last(static_cast<std::size_t>(side) * side);
        std::vector<std::uint32_t> next(last.size());
        const drawing::PixelView lastView{last.data(), side, side, side};
        const drawing::PixelView nextView{next.data(), side, side, side};
        drawing::ArrowSpans spans;
        spans.Reset(*picture, scale);
        long wiped = 0;
        long drawn = 0;
        long changed = 0;
        int ticks = 0;
        for (int angle = -game::AngleLimit; angle < game::AngleLimit; ++angle, ++ticks) {
            drawing::Fill(lastView, board);
            drawing::Fill(nextView, board);
            drawing::DrawArrow(lastView, 350, 350, angle, *picture, scale);
            drawing::DrawArrow(nextView, 350, 350, angle + 1, *picture, scale);
            spans.Visit(350, 350, angle, lastView.Bounds(),
                        [&](int, int left, int right) { wiped += right - left; });
            for (std::size_t i = 0; i < next.size(); ++i) {
                drawn += next[i] != board;
                changed += next[i] != last[i];
            }
        }
        const long written = wiped + drawn;
        std::printf("x%-5.1f %10ld %10ld %10ld %10ld %6.0f%%\n", scale, wiped / ticks,
                    drawn / ticks, written / ticks, changed / ticks, 100.0 * changed / written);
    }
    return 0;
}
