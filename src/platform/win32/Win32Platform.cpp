#include "platform/win32/Win32Platform.h"

#include "platform/win32/ScopedWin.h"
// ScopedWin.h brings in <windows.h>; commctrl.h and mmsystem.h need it first.
#include <commctrl.h>
#include <mmsystem.h>

#include "platform/win32/MouseWatch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "AppState.h"
#include "autoplay/Tick.h"
#include "platform/AbsoluteInput.h"
#include "platform/win32/resources/resource.h"
#include "screen/Capture.h"
#include "screen/TileClassifier.h"
#include "ui/ControlWindow.h"
#include "ui/Hotkey.h"

namespace {

constexpr UINT gbkCodePage = 936;
constexpr UINT_PTR autoClickTimerId = 1000;
constexpr UINT handInputMessage = WM_APP + 1;  // from the mouse watch's thread
constexpr wchar_t controlWindowClass[] = L"MorvaneControlWindow";
// Child control identifiers: 100 + the control's place in the table. IsDialogMessage
// sends IDOK (1) and IDCANCEL (2) for Enter and Esc; these never collide with them.
constexpr int firstControlId = 100;

std::wstring toWide(UINT codePage, const std::string& bytes) {
    if (bytes.empty()) return {};
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
    return wide;
}

// No best-fit mapping: a character that GBK lacks must not turn into a look-alike digit
// on its way to the pace conversions. Full-width digits exist in GBK (A3 B0..A3 B9) and
// keep their two bytes.
std::string wideToGbk(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = static_cast<int>(wide.size());
    const int needed = WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, bytes.data(),
                        needed, nullptr, nullptr);
    return bytes;
}

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

HWND asHwnd(void* handle) { return static_cast<HWND>(handle); }

// Since Windows 11 a process whose windows are all out of sight (occluded or minimised)
// gets the default timer resolution whatever it asked for; the tool's window may well be
// out of sight while it plays, so it opts out. Looked up at run time: before Windows 8
// SetProcessInformation does not exist; before Windows 11 it may refuse the flag, which
// does no harm.
void honourTimerResolutionWhenHidden() {
    using SetInformation = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto set = kernel ? reinterpret_cast<SetInformation>(reinterpret_cast<void (*)()>(
                                  GetProcAddress(kernel, "SetProcessInformation")))
                            : nullptr;
    if (!set) return;
    PROCESS_POWER_THROTTLING_STATE state{};
    state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    state.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;  // this policy ...
    state.StateMask = 0;                                                   // ... switched off
    set(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof(state));
}

struct ControlLayout {
    Control control;
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
};

constexpr DWORD childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD pushButton =
    childStyle | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER;
// The out-of-sight buttons exist for their events only: the keyboard must not reach
// them (Space on 按钮7 would start the timer unseen), so they are no tab stops and form
// a group of their own, apart from the arrow keys' group of the visible controls.
constexpr DWORD outOfSightButton = (pushButton & ~WS_TABSTOP) | WS_GROUP;
constexpr DWORD label = childStyle | SS_LEFT | SS_NOPREFIX;
constexpr DWORD editBox = childStyle | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;

// In stacking order: each control is created below the ones before it, so the first
// lies on top (标签4 reaches under 选择框1). The last four lie outside the client area on
// purpose: they exist for their events only.
const ControlLayout controlLayouts[] = {
    {Control::checkBox1, L"BUTTON", L"扫描完消完后自动停止",
     childStyle | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE | BS_VCENTER, 0, 168, 32, 96, 24},
    {Control::button3, L"BUTTON", L"秒杀", pushButton, 0, 200, 64, 56, 24},
    {Control::label2, L"STATIC",
     L"F4开始消，（如果要修改速度，请先停止消。）\r\n速度过快可能消得不完全，重新再点F4即可。",
     label, 0, 16, 96, 256, 24},
    {Control::edit1, L"EDIT", L"1", editBox | ES_READONLY, WS_EX_CLIENTEDGE, 8, 12, 56, 20},
    {Control::label4, L"STATIC", L"秒消一对。\r\n\r\n毫秒消一对。", label, 0, 70, 16, 144, 48},
    {Control::slider1, TRACKBAR_CLASSW, L"",
     childStyle | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, 0, 2, 64, 176, 24},
    {Control::edit2, L"EDIT", L"1000", editBox, WS_EX_CLIENTEDGE, 8, 37, 56, 19},
    {Control::button7, L"BUTTON", L"测试", outOfSightButton, 0, 984, 888, 96, 32},
    {Control::label1, L"STATIC", L"", label | WS_BORDER, 0, 448, 264, 56, 32},
    {Control::button2, L"BUTTON", L"分析图块方阵", outOfSightButton, 0, 976, 840, 112, 40},
    {Control::button1, L"BUTTON", L"抓图到文件", outOfSightButton, 0, 976, 792, 112, 40},
};

// Marks the writes that the program makes itself: the notifications they cause are not
// the user's, and the control logic raises its own events for them.
class ProgramWrite {
public:
    explicit ProgramWrite(int& depth) : depth_(depth) { ++depth_; }
    ~ProgramWrite() { --depth_; }
    ProgramWrite(const ProgramWrite&) = delete;
    ProgramWrite& operator=(const ProgramWrite&) = delete;

private:
    int& depth_;
};

LRESULT CALLBACK controlWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK paceEditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
LRESULT CALLBACK hotkeyLabelProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

}  // namespace

// The message handling of the control window, with access to both objects.
struct Win32Messages {
    static LRESULT controlWindow(Win32Platform& platform, HWND window, UINT message,
                                 WPARAM wParam, LPARAM lParam) {
        Win32Controls& controls = platform.controls_;
        AppState& state = platform.state_;
        auto is = [&](Control control, LPARAM handle) {
            return handle != 0 && reinterpret_cast<HWND>(handle) == asHwnd(controls.handle(control));
        };
        // The logic's handlers need the window to be complete and handed over.
        const bool live = controls.window_ == window && state.controls != nullptr;

        switch (message) {
        case WM_COMMAND: {
            if (!live) break;
            const UINT code = HIWORD(wParam);
            if (code == EN_CHANGE && is(Control::edit2, lParam)) {
                if (controls.programWrites_ == 0) onPaceTextChanged(state);
                return 0;
            }
            if (code == BN_CLICKED) {
                if (is(Control::button3, lParam)) onFastestClicked(state);
                else if (is(Control::button7, lParam)) onTestClicked(state);
                else if (is(Control::button2, lParam)) classifyBoard(state);
                else if (is(Control::button1, lParam)) captureTarget(state);
                return 0;
            }
            break;
        }
        case WM_HSCROLL:
            // Every move by the user, each step of a drag included; the end-of-move
            // notice is not a move.
            if (live && is(Control::slider1, lParam) && LOWORD(wParam) != TB_ENDTRACK &&
                controls.programWrites_ == 0)
                onPaceSliderMoved(state);
            return 0;
        case WM_TIMER:
            if (live && wParam == autoClickTimerId) {
                onTick(state);
                return 0;
            }
            break;
        case WM_HOTKEY:
            if (live) onHotkey(state, static_cast<std::int32_t>(wParam), 0);
            return 0;
        case WM_DISPLAYCHANGE:
            platform.monitorsKnown_ = false;  // monitors came, went or changed
            break;
        case handInputMessage:
            if (live) onHandInput(state, win::MouseWatch::handInputOf(wParam, lParam));
            return 0;
        case WM_CTLCOLORSTATIC: {
            // Labels: dialog colour behind, text drawn without a background of its own.
            const bool isLabel = is(Control::label1, lParam) || is(Control::label2, lParam) ||
                                 is(Control::label4, lParam);
            if (isLabel) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            // The read-only 编辑框1 is black on white like 编辑框2, unless it is locked.
            if (is(Control::edit1, lParam) && IsWindowEnabled(reinterpret_cast<HWND>(lParam))) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        }
        case WM_ACTIVATE:
            // Like a dialog: remember the focused control when the window loses
            // activation, give the focus back when it is activated again.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(window, focus)) controls.focus_ = focus;
            }
            break;
        case WM_SETFOCUS: {
            HWND target = asHwnd(controls.focus_);
            if (!target || !IsWindow(target) || !IsWindowEnabled(target))
                target = GetNextDlgTabItem(window, nullptr, FALSE);
            if (target) SetFocus(target);
            return 0;
        }
        case WM_DESTROY:
            if (controls.window_ == window) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            if (controls.window_ == window) {
                controls.window_ = nullptr;
                controls.controls_.fill(nullptr);
                controls.focus_ = nullptr;
            }
            break;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static void hotkey(Win32Platform& platform, WPARAM id) {
        if (platform.state_.controls != nullptr)
            onHotkey(platform.state_, static_cast<std::int32_t>(id), 0);
    }
};

namespace {

LRESULT CALLBACK controlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* platform = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!platform) return DefWindowProcW(window, message, wParam, lParam);
    return Win32Messages::controlWindow(*platform, window, message, wParam, lParam);
}

// 编辑框2's keyboard filter: a refused character is dropped without a sound.
LRESULT CALLBACK paceEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              UINT_PTR id, DWORD_PTR) {
    if (message == WM_CHAR && !acceptPaceChar(static_cast<std::uint32_t>(wParam))) return 0;
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, paceEditProc, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

// 标签1 receives the presses of a hotkey registered for it.
LRESULT CALLBACK hotkeyLabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR id, DWORD_PTR platform) {
    if (message == WM_HOTKEY) {
        Win32Messages::hotkey(*reinterpret_cast<Win32Platform*>(platform), wParam);
        return 0;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, hotkeyLabelProc, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// ---- Controls ----

std::string Win32Controls::text(Control edit) {
    HWND control = asHwnd(handle(edit));
    if (!control) return {};
    return wideToGbk(windowText(control));
}

void Win32Controls::setText(Control edit, const std::string& gbk) {
    HWND control = asHwnd(handle(edit));
    if (!control) return;
    const std::wstring wide = toWide(gbkCodePage, gbk);
    ProgramWrite write(programWrites_);
    SetWindowTextW(control, wide.c_str());
}

std::int32_t Win32Controls::sliderPosition() {
    HWND slider = asHwnd(handle(Control::slider1));
    if (!slider) return 0;
    return static_cast<std::int32_t>(SendMessageW(slider, TBM_GETPOS, 0, 0));
}

void Win32Controls::setSliderPosition(std::int32_t position) {
    HWND slider = asHwnd(handle(Control::slider1));
    if (!slider) return;
    ProgramWrite write(programWrites_);
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

bool Win32Controls::isChecked(Control checkBox) {
    HWND box = asHwnd(handle(checkBox));
    return box && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Controls::setDisabled(Control control, bool disabled) {
    HWND child = asHwnd(handle(control));
    if (child) EnableWindow(child, disabled ? FALSE : TRUE);
}

void Win32Controls::setTimer(std::int32_t period) {
    HWND window = asHwnd(window_);
    if (!window) return;
    // SetTimer with the same identifier replaces the schedule. Windows raises periods
    // below USER_TIMER_MINIMUM (10 ms) to that minimum.
    if (period > 0)
        SetTimer(window, autoClickTimerId, static_cast<UINT>(period), nullptr);
    else
        KillTimer(window, autoClickTimerId);
}

void Win32Controls::setCaption(const std::string& utf8) {
    HWND window = asHwnd(window_);
    if (window) SetWindowTextW(window, toWide(CP_UTF8, utf8).c_str());
}

// ---- Platform ----

Win32Platform::Win32Platform(AppState& state) : state_(state) {}

Win32Platform::~Win32Platform() {
    stopEverythingRunning();
    if (HWND window = asHwnd(controls_.window_)) DestroyWindow(window);
}

WindowHandle Win32Platform::findWindow(const std::string& caption) {
    const std::wstring wide = toWide(CP_UTF8, caption);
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

void Win32Platform::readMonitors() {
    // Read once and again after each WM_DISPLAYCHANGE: MonitorFromPoint and the virtual
    // screen's metrics cost a tenth of a millisecond each under Wine, and they are needed
    // for every click.
    if (monitorsKnown_) return;
    monitors_.clear();
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT rect, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<Rect>*>(list)->push_back(Rect{rect->left, rect->top, rect->right, rect->bottom});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors_));
    virtualDesktop_ = monitors_.empty() ? Rect{} : monitors_.front();
    for (const Rect& m : monitors_) {
        virtualDesktop_.left = std::min(virtualDesktop_.left, m.left);
        virtualDesktop_.top = std::min(virtualDesktop_.top, m.top);
        virtualDesktop_.right = std::max(virtualDesktop_.right, m.right);
        virtualDesktop_.bottom = std::max(virtualDesktop_.bottom, m.bottom);
    }
    monitorsKnown_ = true;
}

bool Win32Platform::onMonitor(std::int32_t x, std::int32_t y) {
    readMonitors();
    for (const Rect& m : monitors_)
        if (x >= m.left && x < m.right && y >= m.top && y < m.bottom) return true;
    return false;
}

WindowHandle Win32Platform::windowAt(std::int32_t x, std::int32_t y) {
    return WindowFromPoint(POINT{x, y});
}

WindowHandle Win32Platform::containerOf(WindowHandle handle) {
    HWND window = asHwnd(handle);
    if (!window) return nullptr;
    // GetParent would give the owner of a popup but not of an owned overlapped window.
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) return GetAncestor(window, GA_PARENT);
    return GetWindow(window, GW_OWNER);
}

ByteBuffer Win32Platform::captureWindowImage(WindowHandle handle) {
    HWND window = asHwnd(handle);
    int width = 0;
    int height = 0;
    if (window) {
        RECT r;
        if (!IsWindow(window) || !GetWindowRect(window, &r)) return {};
        width = r.right - r.left;
        height = r.bottom - r.top;
    } else {
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    }
    if (width <= 0 || height <= 0) return {};

    // The whole outer window, frame and caption bar included; or the primary screen.
    win::ScopedWindowDC source =
        window ? win::ScopedWindowDC::ofWholeWindow(window) : win::ScopedWindowDC::screen();
    if (!source) return {};
    win::ScopedMemoryDC memory(source.get());
    win::ScopedGdiObject<HBITMAP> copy(CreateCompatibleBitmap(source.get(), width, height));
    if (!memory || !copy) return {};
    {
        win::ScopedSelection selected(memory.get(), copy.get());
        if (!selected) return {};
        if (!BitBlt(memory.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY)) return {};
    }  // GetDIBits wants the bitmap out of every DC

    constexpr std::size_t fileHeaderSize = 14;
    constexpr std::size_t infoHeaderSize = sizeof(BITMAPINFOHEADER);
    constexpr std::size_t pixelOffset = fileHeaderSize + infoHeaderSize;
    const std::size_t stride = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
    const std::size_t imageSize = stride * static_cast<std::size_t>(height);
    if (pixelOffset + imageSize > std::numeric_limits<std::uint32_t>::max()) return {};

    struct {
        BITMAPINFOHEADER header;
        RGBQUAD spare[4];  // room in case a driver writes masks or colours after the header
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;  // positive: bottom row first
    info.header.biPlanes = 1;
    info.header.biBitCount = 24;
    info.header.biCompression = BI_RGB;

    ByteBuffer bytes(pixelOffset + imageSize);
    const int rows = GetDIBits(memory.get(), copy.get(), 0, static_cast<UINT>(height),
                               bytes.data() + pixelOffset,
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    if (rows <= 0) return {};

    const auto put16 = [&](std::size_t at, std::uint16_t value) {
        bytes[at] = static_cast<std::uint8_t>(value);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put16(0, 0x4D42);  // "BM"
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(6, 0);
    put32(10, static_cast<std::uint32_t>(pixelOffset));
    std::memcpy(bytes.data() + fileHeaderSize, &info.header, infoHeaderSize);
    return bytes;
}

std::int32_t Win32Platform::screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
std::int32_t Win32Platform::screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

bool Win32Platform::leftClickAt(std::int32_t x, std::int32_t y) {
    // mouse_event names physical buttons, and Windows applies the user's button swap to
    // injected input as well: with swapped buttons, LEFTDOWN would reach the game as a
    // right click. The physical right button is the logical left one then.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    const DWORD down = swapped ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    const DWORD up = swapped ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    // The press and the release carry the point themselves (absolute, on the virtual
    // desktop), and their motion is what puts the pointer there. A button event without a
    // position acts wherever the pointer is when the event is processed, and a pointer
    // motion still queued from the previous click can move it back there. SetCursorPos is
    // such a motion too: under Wine its warp of the X pointer could come back late, and on
    // a busy machine about one press in a thousand landed on the previous tile.
    readMonitors();
    const Rect& desktop = virtualDesktop_;
    if (desktop.right <= desktop.left || desktop.bottom <= desktop.top) return false;
    // Values that Windows scales back to exactly (x, y) on any layout of monitors.
    const AbsoluteInputPoint absolute = absoluteInputPoint(x, y, desktop);
    const DWORD at = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = absolute.dx;
        input.mi.dy = absolute.dy;
    }
    inputs[0].mi.dwFlags = at | down;
    inputs[1].mi.dwFlags = at | up;
    if (mouseWatch_) mouseWatch_->holdOff();
    // Windows says how many events it took: none on a secure desktop or a locked
    // workstation. A click half taken is no click either.
    const bool taken = SendInput(2, inputs, sizeof(INPUT)) == 2;
    if (mouseWatch_) mouseWatch_->resume();
    return taken;
}

void Win32Platform::sleepMs(std::int32_t milliseconds) {
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

std::int64_t Win32Platform::nowMs() { return static_cast<std::int64_t>(GetTickCount64()); }

void Win32Platform::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                               std::int32_t width, std::int32_t height) {
    MoveWindow(asHwnd(window), x, y, width, height, TRUE);
}

bool Win32Platform::registerHotkey(WindowHandle window, std::int32_t id) {
    // No MOD_NOREPEAT: every auto-repeat of a held F4 is one more press.
    return RegisterHotKey(asHwnd(window), id, 0, VK_F4) != 0;
}

void Win32Platform::watchHand(bool on) {
    if (!on) {
        mouseWatch_.reset();  // takes the hook away and ends its thread
        return;
    }
    HWND window = asHwnd(controls_.window_);
    if (mouseWatch_ || !window) return;
    auto watch = std::make_unique<win::MouseWatch>();
    // Without the hook (Windows refused it) the tool clicks as it did before it watched.
    if (watch->start(window, handInputMessage)) mouseWatch_ = std::move(watch);
}

void Win32Platform::fineTimer(bool on) {
    if (on == fineTimer_) return;
    if (on) {
        // Without it the system timer ticks every 15.6 ms: the 10 ms pause inside a pair
        // lasts a whole tick, and a pace of 1-15 ms waits for tick boundaries.
        honourTimerResolutionWhenHidden();
        fineTimer_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    } else {
        timeEndPeriod(1);  // each raise given back once, as winmm asks
        fineTimer_ = false;
    }
}

void Win32Platform::stopEverythingRunning() {
    controls_.setTimer(0);
    watchHand(false);
    fineTimer(false);
}

void Win32Platform::prepareUi() {
    INITCOMMONCONTROLSEX common{};
    common.dwSize = sizeof(common);
    common.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&common);

    if (classRegistered_) return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = controlWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageW(
        instance, MAKEINTRESOURCEW(IDI_MORVANE), IMAGE_ICON, 32, 32, LR_SHARED));
    // Not shared: a shared icon keeps the size it was first loaded at.
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_MORVANE), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = controlWindowClass;
    classRegistered_ = RegisterClassExW(&windowClass) != 0;
}

Controls* Win32Platform::createControlWindow() {
    if (controls_.window_) return &controls_;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The size is the outer one, frame and caption bar included. Fixed frame, close box
    // only; hidden until the created event has placed it.
    HWND window = CreateWindowExW(WS_EX_TOPMOST, controlWindowClass, L"Morvane",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 50, 50, 285, 162,
                                  nullptr, nullptr, instance, this);
    if (!window) return nullptr;
    controls_.window_ = window;
    // The class icons, also set on the window itself, where the shell asks for them.
    SendMessageW(window, WM_SETICON, ICON_BIG,
                 static_cast<LPARAM>(GetClassLongPtrW(window, GCLP_HICON)));
    SendMessageW(window, WM_SETICON, ICON_SMALL,
                 static_cast<LPARAM>(GetClassLongPtrW(window, GCLP_HICONSM)));

    ProgramWrite building(controls_.programWrites_);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    int id = firstControlId;
    for (const ControlLayout& layout : controlLayouts) {
        HWND child = CreateWindowExW(layout.exStyle, layout.windowClass, layout.text, layout.style,
                                     layout.left, layout.top, layout.width, layout.height, window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)),
                                     instance, nullptr);
        if (!child) {
            controls_.window_ = nullptr;  // no quit message for a window that never was
            DestroyWindow(window);
            controls_.controls_.fill(nullptr);
            return nullptr;
        }
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        controls_.controls_[static_cast<std::size_t>(layout.control)] = child;
    }

    SendMessageW(asHwnd(controls_.handle(Control::checkBox1)), BM_SETCHECK, BST_CHECKED, 0);

    HWND slider = asHwnd(controls_.handle(Control::slider1));
    SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(sliderMin, sliderMax));
    SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
    SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
    SendMessageW(slider, TBM_SETPAGESIZE, 0, 100);
    SendMessageW(slider, TBM_SETPOS, TRUE, sliderMax);

    HWND paceEdit = asHwnd(controls_.handle(Control::edit2));
    SendMessageW(paceEdit, EM_SETLIMITTEXT, 4, 0);
    SetWindowSubclass(paceEdit, paceEditProc, 1, 0);
    SetWindowSubclass(asHwnd(controls_.handle(Control::label1)), hotkeyLabelProc, 1,
                      reinterpret_cast<DWORD_PTR>(this));
    controls_.focus_ = paceEdit;
    return &controls_;
}

void Win32Platform::showControlWindow() {
    HWND window = asHwnd(controls_.window_);
    if (!window) return;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
}

void Win32Platform::runMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab moves the focus between the controls, as in a dialog.
        HWND window = asHwnd(controls_.window_);
        if (window && IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// ---- Fatal error ----

void showFatalErrorBox(const char* text) {
    const std::wstring wide = toWide(CP_UTF8, text ? std::string(text) : std::string());
    MessageBoxW(nullptr, wide.c_str(), L"Morvane", MB_ICONERROR | MB_OK);
    // ExitProcess, not exit: the exit routines (the clean-up) must not run.
    ExitProcess(static_cast<UINT>(-1));
}
