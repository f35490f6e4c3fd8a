# Writes the arrow picture (PICTURE, a BMP file) as the C++ array that
# web::ArrowBmp() returns, into OUTPUT:
#   cmake -DPICTURE=fleche.bmp -DOUTPUT=ArrowBmpData.cpp -P ArrowData.cmake
file(READ ${PICTURE} hex HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT [=[// Made from the arrow picture, assets/fleche.bmp.
#include "ArrowBmp.h"

namespace {
constexpr std::uint8_t Picture[] = {
    @bytes@};
} // namespace

std::span<const std::uint8_t> web::ArrowBmp() {
    return Picture;
}
]=] @ONLY)
