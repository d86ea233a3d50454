#pragma once
// What Windows offers a DPI-unaware program for physical pixels, each looked up at run
// time: the thread's switch to per-monitor awareness (Windows 10 1607 and later) and the
// conversion of a window's logical points into physical ones (Windows 8.1 and later).
#include "platform/win32/ScopedWin.h"

namespace win {

// The calling thread in physical pixels while alive, where Windows can do that.
class PhysicalPixels {
public:
    PhysicalPixels();
    ~PhysicalPixels();
    PhysicalPixels(const PhysicalPixels&) = delete;
    PhysicalPixels& operator=(const PhysicalPixels&) = delete;
    bool on() const { return previous_ != nullptr; }

private:
    HANDLE previous_;  // the thread's DPI_AWARENESS_CONTEXT before, which older headers lack
};

// Whether Windows converts a window's logical points into physical ones.
bool canConvertToPhysical();
// LogicalToPhysicalPointForPerMonitorDPI on `window`: false where it is missing or failed
// (Windows refuses a point outside the window).
bool logicalToPhysical(HWND window, POINT& point);

}  // namespace win
