#include "screen/AbsoluteInput.h"

#include <algorithm>

namespace {

// offset: pixels from the desktop's first one; size: its pixels on that axis.
std::int32_t normalise(std::int64_t offset, std::int64_t size) {
    if (size <= 0) return 0;
    offset = std::clamp<std::int64_t>(offset, 0, size - 1);
    // offset * 65536 / size rounded up: both are not negative here, so the division
    // truncates downwards and adding size - 1 first rounds up.
    const std::int64_t value = (offset * 65536 + size - 1) / size;
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, 65535));
}

}  // namespace

AbsoluteInputPoint absoluteInputPoint(std::int32_t x, std::int32_t y, const Rect& desktop) {
    return {normalise(std::int64_t{x} - desktop.left, std::int64_t{desktop.right} - desktop.left),
            normalise(std::int64_t{y} - desktop.top, std::int64_t{desktop.bottom} - desktop.top)};
}
