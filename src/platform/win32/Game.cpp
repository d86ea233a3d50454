// The game window as the tool finds and looks at it: by caption, its rectangle, whether it
// is shown, enabled and within reach of the tool's rights, where a click at a point of it
// goes and what it would reach there, and the monitors.
#include "platform/win32/Win32Platform.h"

#include "platform/win32/ScopedWin.h"

#include <algorithm>
#include <vector>

#include "platform/win32/Dpi.h"
#include "platform/win32/WideText.h"

using win::asHwnd;

WindowHandle Win32Platform::findWindow(const std::string& caption) {
    const std::wstring wide = win::toWide(CP_UTF8, caption);
    return FindWindowW(nullptr, wide.c_str());
}

bool Win32Platform::windowRect(WindowHandle window, Rect& rect) {
    RECT r;
    if (!GetWindowRect(asHwnd(window), &r)) return false;
    rect = Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

bool Win32Platform::isMinimised(WindowHandle window) { return IsIconic(asHwnd(window)) != 0; }

bool Win32Platform::isVisible(WindowHandle handle) {
    HWND window = asHwnd(handle);
    if (!IsWindowVisible(window)) return false;
    // A window on another virtual desktop is "visible" but cloaked. DwmGetWindowAttribute
    // is looked up at run time: cloaking came with Windows 8, and the tool starts on 7.
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
    static const GetAttribute getAttribute = [] {
        HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return dwm ? reinterpret_cast<GetAttribute>(
                         reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : nullptr;
    }();
    constexpr DWORD cloakedAttribute = 14;  // DWMWA_CLOAKED
    DWORD cloaked = 0;
    if (getAttribute && getAttribute(window, cloakedAttribute, &cloaked, sizeof(cloaked)) == S_OK &&
        cloaked != 0)
        return false;
    return true;
}

bool Win32Platform::isEnabled(WindowHandle window) { return IsWindowEnabled(asHwnd(window)) != 0; }

namespace {
// The integrity level of a process (a mandatory label's RID: 0x2000 medium, 0x3000
// high, ...), or -1 when it cannot be read.
long integrityLevel(HANDLE process) {
    win::ScopedHandle token;
    HANDLE opened = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &opened)) return -1;
    token.reset(opened);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
    if (size < sizeof(TOKEN_MANDATORY_LABEL)) return -1;
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), size, &size)) return -1;
    const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
    if (!IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0) return -1;
    return static_cast<long>(*GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u));
}
}  // namespace

bool Win32Platform::runsWithHigherRights(WindowHandle window) {
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(asHwnd(window), &processId) || processId == 0) return false;
    win::ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return false;  // cannot be told
    const long game = integrityLevel(process.get());
    const long own = integrityLevel(GetCurrentProcess());
    return game >= 0 && own >= 0 && game > own;
}

namespace {
// The monitors' rectangles, in the calling thread's space.
std::vector<Rect> monitorRects() {
    std::vector<Rect> monitors;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT rect, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<Rect>*>(list)->push_back(Rect{rect->left, rect->top, rect->right, rect->bottom});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}
}  // namespace

void Win32Platform::readMonitors() {
    // Read at F4 and again after each WM_DISPLAYCHANGE: the monitors cost a tenth of a
    // millisecond under Wine, and they are needed for every click.
    if (monitorsKnown_) return;
    const std::vector<Rect> own = monitorRects();
    std::vector<Rect> physical;
    {
        const win::PhysicalPixels pixels;
        if (pixels.on()) physical = monitorRects();
    }
    display_ = displayMap(own, physical, win::canConvertToPhysical());
    monitorsKnown_ = true;
}

bool Win32Platform::clickPlace(WindowHandle game, ScreenPoint point, ScreenPoint& place) {
    readMonitors();
    // Windows' own conversion, on the game window: with monitors at different scales only
    // the window's own monitor (the one Windows scales it for) tells where a point shows.
    // Called in the tool's own space, which is the game's.
    const auto toPhysical = [game](ScreenPoint& p) {
        POINT converted{p.x, p.y};
        if (!win::logicalToPhysical(asHwnd(game), converted)) return false;
        p = {converted.x, converted.y};
        return true;
    };
    return ::clickPlace(display_, point, toPhysical, place);
}

WindowHandle Win32Platform::windowAt(std::int32_t x, std::int32_t y) {
    readMonitors();
    if (!display_.physical) return WindowFromPoint(POINT{x, y});
    // Per-monitor aware for the call: the physical point means the same whatever Windows
    // makes of the caller's awareness.
    const win::PhysicalPixels pixels;
    return WindowFromPhysicalPoint(POINT{x, y});
}

WindowHandle Win32Platform::containerOf(WindowHandle handle) {
    HWND window = asHwnd(handle);
    if (!window) return nullptr;
    // GetParent would give the owner of a popup but not of an owned overlapped window.
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) return GetAncestor(window, GA_PARENT);
    return GetWindow(window, GW_OWNER);
}
std::int32_t Win32Platform::screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
std::int32_t Win32Platform::screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
