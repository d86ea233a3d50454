// Where the pointer is, in the space the mouse watch reports in. The tool is DPI-unaware
// (the manifest): on a scaled display its GetCursorPos, its monitors and its click points
// are virtualised, while the low-level hook reports physical pixels. So the pointer is read
// here with the thread switched to per-monitor awareness for the call (Windows 10 1607 and
// later), where the tool's clicks are placed in physical pixels too (screen/DisplayMap.h).
// Without the switch the tool's own space is used throughout: the click points then match
// exactly, and a report of the watch on a scaled display costs at most one still second
// (PointerCheck.h).
#include "platform/win32/Win32Platform.h"

#include "platform/win32/Dpi.h"

bool Win32Platform::pointerPosition(ScreenPoint& at) {
    POINT p{};
    const win::PhysicalPixels physical;
    if (!GetCursorPos(&p)) return false;
    at = {p.x, p.y};
    return true;
}

ScreenPoint Win32Platform::pointerAfterClick(ScreenPoint click) {
    readMonitors();
    return pointerAfterClickAt(display_, click);
}
