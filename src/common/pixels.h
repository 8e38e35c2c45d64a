#pragma once

// Places and sizes worked out from stored numbers. A settings file edited by hand can hold any
// 32-bit number, so sums and differences of them are made in 64 bits and then brought within
// what a widget can take: neither our arithmetic nor the toolkit's rectangles, which keep their
// edges in int, can overflow.
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace pixels {

// The farthest a place may lie from the origin: as far as the largest widget reaches, so that
// a place plus any widget size still fits an int.
inline constexpr std::int64_t farthest = QWIDGETSIZE_MAX;

constexpr int place(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -farthest, farthest));
}

constexpr int size(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, QWIDGETSIZE_MAX));
}

} // namespace pixels
