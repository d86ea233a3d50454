#include "screen/PointerPlace.h"

#include <cstdlib>

#include "screen/AbsoluteInput.h"

namespace {
// Windows' scaling of an absolute value back to a pixel: origin + value * size / 65536.
std::int32_t scaledBack(std::int32_t value, std::int32_t origin, std::int32_t size) {
    if (size <= 0) return origin;
    return origin + static_cast<std::int32_t>(std::int64_t{value} * size / 65536);
}
}  // namespace

ScreenPoint pointerAfterClick(ScreenPoint click, const Rect& clickDesktop, const Rect& pointerDesktop) {
    const AbsoluteInputPoint absolute = absoluteInputPoint(click.x, click.y, clickDesktop);
    return {scaledBack(absolute.dx, pointerDesktop.left, pointerDesktop.right - pointerDesktop.left),
            scaledBack(absolute.dy, pointerDesktop.top, pointerDesktop.bottom - pointerDesktop.top)};
}

bool samePointerPlace(ScreenPoint seen, ScreenPoint known) {
    return std::abs(std::int64_t{seen.x} - known.x) <= pointerTolerancePx &&
           std::abs(std::int64_t{seen.y} - known.y) <= pointerTolerancePx;
}
