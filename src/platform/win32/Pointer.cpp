// Where the pointer is, in the space the mouse watch reports in. The tool is DPI-unaware
// (the manifest): on a scaled display its GetCursorPos, its monitors and its click points
// are virtualised, while the low-level hook reports physical pixels. So the pointer and the
// desktop are read here with the thread switched to per-monitor awareness for the call
// (Windows 10 1607 and later), and the tool's click points are mapped onto that desktop the
// way Windows scales an absolute motion (screen/PointerPlace.h). Without the switch the
// tool's own space is used throughout: the click points then match exactly, and a report
// of the watch on a scaled display costs at most one still second (PointerCheck.h).
#include "platform/win32/Win32Platform.h"

#include "platform/win32/ScopedWin.h"

#include "screen/PointerPlace.h"

namespace {

using DpiContext = HANDLE;  // DPI_AWARENESS_CONTEXT, which older headers lack
const DpiContext perMonitorAware = reinterpret_cast<DpiContext>(static_cast<std::intptr_t>(-3));
using SetThreadDpiContext = DpiContext(WINAPI*)(DpiContext);

SetThreadDpiContext setThreadDpiContext() {
    static const SetThreadDpiContext set = [] {
        HMODULE user = GetModuleHandleW(L"user32.dll");
        return user ? reinterpret_cast<SetThreadDpiContext>(reinterpret_cast<void (*)()>(
                          GetProcAddress(user, "SetThreadDpiAwarenessContext")))
                    : nullptr;
    }();
    return set;
}

// The calling thread in physical pixels while alive, where Windows can do that.
class PhysicalPixels {
public:
    PhysicalPixels() : set_(setThreadDpiContext()), previous_(set_ ? set_(perMonitorAware) : nullptr) {}
    ~PhysicalPixels() {
        if (previous_) set_(previous_);
    }
    PhysicalPixels(const PhysicalPixels&) = delete;
    PhysicalPixels& operator=(const PhysicalPixels&) = delete;
    bool on() const { return previous_ != nullptr; }

private:
    SetThreadDpiContext set_;
    DpiContext previous_;
};

}  // namespace

void Win32Platform::readPointerDesktop() {
    pointerDesktop_ = virtualDesktop_;
    const PhysicalPixels physical;
    if (!physical.on()) return;
    const std::int32_t left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const std::int32_t width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width > 0 && height > 0) pointerDesktop_ = Rect{left, top, left + width, top + height};
}

bool Win32Platform::pointerPosition(ScreenPoint& at) {
    POINT p{};
    const PhysicalPixels physical;
    if (!GetCursorPos(&p)) return false;
    at = {p.x, p.y};
    return true;
}

ScreenPoint Win32Platform::pointerAfterClick(ScreenPoint click) {
    readMonitors();
    return ::pointerAfterClick(click, virtualDesktop_, pointerDesktop_);
}
