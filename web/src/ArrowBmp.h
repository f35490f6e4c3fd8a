#pragma once

#include <cstdint>
#include <span>

namespace web {

// The arrow picture's BMP file (assets/fleche.bmp), compiled into the module.
std::span<const std::uint8_t> ArrowBmp();

} // namespace web
