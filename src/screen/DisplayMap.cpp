#include "screen/DisplayMap.h"

#include <algorithm>

#include "screen/PointerPlace.h"

namespace {
Rect around(const std::vector<Rect>& monitors) {
    if (monitors.empty()) return {};
    Rect all = monitors.front();
    for (const Rect& m : monitors) {
        all.left = std::min(all.left, m.left);
        all.top = std::min(all.top, m.top);
        all.right = std::max(all.right, m.right);
        all.bottom = std::max(all.bottom, m.bottom);
    }
    return all;
}

bool onAMonitor(const std::vector<Rect>& monitors, ScreenPoint p) {
    for (const Rect& m : monitors)
        if (p.x >= m.left && p.x < m.right && p.y >= m.top && p.y < m.bottom) return true;
    return false;
}
}  // namespace

DisplayMap displayMap(const std::vector<Rect>& ownMonitors, const std::vector<Rect>& physicalMonitors,
                      bool canConvert) {
    DisplayMap map;
    map.physical = canConvert && !physicalMonitors.empty();
    map.monitors = map.physical ? physicalMonitors : ownMonitors;
    map.desktop = around(map.monitors);
    map.pointerDesktop = physicalMonitors.empty() ? around(ownMonitors) : around(physicalMonitors);
    return map;
}

bool clickPlace(const DisplayMap& map, ScreenPoint point, const ToPhysical& toPhysical, ScreenPoint& place) {
    ScreenPoint at = point;
    if (map.physical && (!toPhysical || !toPhysical(at))) return false;
    if (!onAMonitor(map.monitors, at)) return false;
    place = at;
    return true;
}

AbsoluteInputPoint clickInput(const DisplayMap& map, ScreenPoint place) {
    return absoluteInputPoint(place.x, place.y, map.desktop);
}

ScreenPoint pointerAfterClickAt(const DisplayMap& map, ScreenPoint place) {
    return pointerAfterClick(place, map.desktop, map.pointerDesktop);
}
