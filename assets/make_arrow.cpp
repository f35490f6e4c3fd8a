// Writes the arrow picture "fleche": a 47 x 288, 24-bit, bottom-up BMP of an
// arrow pointing up on a white background. The checked-in fleche.bmp is this
// program's output; a test keeps the two identical.
//
//   make_arrow OUTPUT.bmp

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int Width = 47;
constexpr int Height = 288;
constexpr int RowBytes = (Width * 3 + 3) / 4 * 4; // 144: 141 bytes of pixels, 3 of padding

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb DarkGrey{128, 128, 128};
constexpr Rgb LightGrey{192, 192, 192};
constexpr Rgb Maroon{128, 0, 0};
constexpr Rgb Brown{128, 64, 0};

using Picture = std::array<std::array<Rgb, Width>, Height>;

constexpr int MiddleColumn = 21;
constexpr int HeadLastRow = 49;
constexpr int ShaftFirstRow = 35, ShaftLastRow = 208, ShaftLeft = 20, ShaftRight = 23;
constexpr int FletchFirstRow = 209, FletchLastRow = 285, FletchLeft = 0, FletchRight = 45;

// The head: from the tip down to the barbs at columns 5 and 37 on row 49, with
// its back edge swept up to the shaft on row 36.
bool InHead(double x, double y) {
    struct P {
        double x, y;
    };
    static constexpr P polygon[] = {
        {21.5, -0.5}, {37.5, 49.5}, {23.5, 36.0}, {19.5, 36.0}, {4.5, 49.5}};
    bool inside = false;
    const int n = sizeof polygon / sizeof polygon[0];
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const P a = polygon[i], b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The fletching: chevrons pointing up, 10 pixels apart, whose arms drop 0.8
// pixel for each pixel away from the middle.
double ChevronDepth(int x, int y) {
    return y - FletchFirstRow - 0.8 * std::fabs(x - 22.5);
}

bool InFletching(int x, int y) {
    const double d = ChevronDepth(x, y);
    return x >= FletchLeft && x <= FletchRight && y >= FletchFirstRow && y <= FletchLastRow &&
           d >= 0 && d < 60;
}

Picture Draw() {
    Picture p;
    for (auto& row : p)
        row.fill(White);

    for (int y = ShaftFirstRow; y <= ShaftLastRow; ++y)
        for (int x = ShaftLeft; x <= ShaftRight; ++x)
            p[y][x] = Maroon;

    for (int y = 0; y <= HeadLastRow; ++y)
        for (int x = 0; x < Width; ++x) {
            if (!InHead(x, y))
                continue;
            const bool edge =
                !InHead(x - 1, y) || !InHead(x + 1, y) || !InHead(x, y - 1) || !InHead(x, y + 1);
            if (edge || x == MiddleColumn)
                p[y][x] = Black;
            else
                p[y][x] = x < MiddleColumn ? DarkGrey : LightGrey;
        }

    // The very tip: two black pixels in the middle of the top edge.
    p[0][MiddleColumn] = p[0][MiddleColumn + 1] = Black;

    for (int y = FletchFirstRow; y <= FletchLastRow; ++y)
        for (int x = FletchLeft; x <= FletchRight; ++x) {
            if (!InFletching(x, y))
                continue;
            const bool edge = !InFletching(x - 1, y) || !InFletching(x + 1, y) ||
                              !InFletching(x, y - 1) || !InFletching(x, y + 1);
            const double d = ChevronDepth(x, y);
            const int band = static_cast<int>(d / 10);
            const bool seam = d - band * 10 < 1.0;
            if (edge || seam)
                p[y][x] = Black;
            else
                p[y][x] = band % 2 == 0 ? Maroon : Brown;
        }
    return p;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::vector<std::uint8_t> Encode(const Picture& p) {
    constexpr std::uint32_t headers = 14 + 40;
    constexpr std::uint32_t imageSize = RowBytes * Height; // 41472
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, headers + imageSize);
    Put32(out, 0);
    Put32(out, headers);
    Put32(out, 40);     // information header size
    Put32(out, Width);  // 47
    Put32(out, Height); // positive: rows stored bottom-up
    Put16(out, 1);      // planes
    Put16(out, 24);     // bits per pixel
    Put32(out, 0);      // no compression
    Put32(out, imageSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = Height - 1; y >= 0; --y) {
        for (const Rgb& c : p[y]) {
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (int pad = Width * 3; pad < RowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_arrow OUTPUT.bmp\n");
        return 2;
    }
    const auto bytes = Encode(Draw());
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::perror(argv[1]);
        return 1;
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
