// The control window: its class, its eleven controls, their messages handed to the
// control logic, the hotkey, and the message loop.
#include "platform/win32/Win32Platform.h"

#include "platform/win32/ScopedWin.h"
// ScopedWin.h brings in <windows.h>; commctrl.h needs it first.
#include <commctrl.h>

#include <cstddef>

#include "control/AppState.h"
#include "control/Events.h"
#include "platform/win32/MouseWatch.h"
#include "platform/win32/WideText.h"
#include "platform/win32/resources/resource.h"
#include "control/ControlWindow.h"

using win::asHwnd;
using win::gbkCodePage;
using win::toWide;
using win::wideToGbk;
using win::windowText;

namespace {

constexpr UINT_PTR autoClickTimerId = 1000;
constexpr UINT_PTR wakeTimerId = 1001;  // one wake-up at a time: killed as it comes
constexpr wchar_t controlWindowClass[] = L"MorvaneControlWindow";
// Child control identifiers: 100 + the control's place in the table. IsDialogMessage
// sends IDOK (1) and IDCANCEL (2) for Enter and Esc; these never collide with them.
constexpr int firstControlId = 100;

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
    {Control::autoStopBox, L"BUTTON", L"扫描完消完后自动停止",
     childStyle | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE | BS_VCENTER, 0, 168, 32, 96, 24},
    {Control::fastestButton, L"BUTTON", L"秒杀", pushButton, 0, 200, 64, 56, 24},
    {Control::hintLabel, L"STATIC",
     L"F4开始消，（如果要修改速度，请先停止消。）\r\n速度过快可能消得不完全，重新再点F4即可。",
     label, 0, 16, 96, 256, 24},
    {Control::secondsBox, L"EDIT", L"", editBox | ES_READONLY, WS_EX_CLIENTEDGE, 8, 12, 56, 20},
    {Control::unitsLabel, L"STATIC", L"秒消一对。\r\n\r\n毫秒消一对。", label, 0, 70, 16, 144, 48},
    {Control::paceSlider, TRACKBAR_CLASSW, L"",
     childStyle | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, 0, 2, 64, 176, 24},
    {Control::paceBox, L"EDIT", L"", editBox, WS_EX_CLIENTEDGE, 8, 37, 56, 19},
    {Control::testButton, L"BUTTON", L"测试", outOfSightButton, 0, 984, 888, 96, 32},
    {Control::hotkeyLabel, L"STATIC", L"", label | WS_BORDER, 0, 448, 264, 56, 32},
    {Control::classifyButton, L"BUTTON", L"分析图块方阵", outOfSightButton, 0, 976, 840, 112, 40},
    {Control::captureButton, L"BUTTON", L"抓图到文件", outOfSightButton, 0, 976, 792, 112, 40},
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
        // Events of this window only; the control logic decides whether it takes them.
        const bool ours = controls.window_ == window;
        auto control = [&](Control c, ControlEvent event) {
            if (ours) onControlEvent(state, c, event);
            return 0;
        };

        switch (message) {
        case WM_COMMAND: {
            const UINT code = HIWORD(wParam);
            // The program's own writes raise their events in the control logic itself.
            if (code == EN_CHANGE && is(Control::paceBox, lParam))
                return controls.programWrites_ == 0 ? control(Control::paceBox, ControlEvent::textChanged) : 0;
            if (code == BN_CLICKED) {
                for (Control c : {Control::fastestButton, Control::testButton, Control::classifyButton,
                                  Control::captureButton})
                    if (is(c, lParam)) return control(c, ControlEvent::clicked);
                return 0;
            }
            break;
        }
        case WM_HSCROLL:
            // Every move by the user, each step of a drag included; the end-of-move
            // notice is not a move.
            if (is(Control::paceSlider, lParam) && LOWORD(wParam) != TB_ENDTRACK && controls.programWrites_ == 0)
                control(Control::paceSlider, ControlEvent::sliderMoved);
            return 0;
        case WM_TIMER:
            if (wParam == autoClickTimerId) {
                if (ours) onTimerEvent(state);
                return 0;
            }
            if (wParam == wakeTimerId) {
                KillTimer(window, wakeTimerId);
                if (ours) onWakeEvent(state);
                return 0;
            }
            break;
        case WM_HOTKEY:
            // F4 reads the monitors afresh: whether a change of a monitor's scale alone
            // reaches a DPI-unaware window as WM_DISPLAYCHANGE is not written down.
            platform.monitorsKnown_ = false;
            if (ours) onHotkeyEvent(state, static_cast<std::int32_t>(wParam));
            return 0;
        case WM_DISPLAYCHANGE:
            platform.monitorsKnown_ = false;  // monitors came, went or changed
            break;
        case win::handInputMessage:
            if (ours) onHandEvent(state, win::MouseWatch::handInputOf(wParam, lParam));
            return 0;
        case WM_CTLCOLORSTATIC: {
            // Labels: dialog colour behind, text drawn without a background of its own.
            const bool isLabel = is(Control::hotkeyLabel, lParam) || is(Control::hintLabel, lParam) ||
                                 is(Control::unitsLabel, lParam);
            if (isLabel) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            // The read-only 编辑框1 is black on white like 编辑框2, unless it is locked.
            if (is(Control::secondsBox, lParam) && IsWindowEnabled(reinterpret_cast<HWND>(lParam))) {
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
        platform.monitorsKnown_ = false;  // as for F4 at the window itself
        onHotkeyEvent(platform.state_, static_cast<std::int32_t>(id));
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
    HWND slider = asHwnd(handle(Control::paceSlider));
    if (!slider) return 0;
    return static_cast<std::int32_t>(SendMessageW(slider, TBM_GETPOS, 0, 0));
}

void Win32Controls::setSliderPosition(std::int32_t position) {
    HWND slider = asHwnd(handle(Control::paceSlider));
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

namespace {
// SetTimer with the same identifier replaces the schedule; 0 or less kills the timer.
// Windows raises periods below USER_TIMER_MINIMUM (10 ms) to that minimum.
void schedule(WindowHandle window, UINT_PTR timer, std::int32_t ms) {
    HWND hwnd = asHwnd(window);
    if (!hwnd) return;
    if (ms > 0)
        SetTimer(hwnd, timer, static_cast<UINT>(ms), nullptr);
    else
        KillTimer(hwnd, timer);
}
}  // namespace

void Win32Controls::setTimer(std::int32_t period) { schedule(window_, autoClickTimerId, period); }

void Win32Controls::setWakeTimer(std::int32_t delay) { schedule(window_, wakeTimerId, delay); }

void Win32Controls::setCaption(const std::string& utf8) {
    HWND window = asHwnd(window_);
    if (window) SetWindowTextW(window, toWide(CP_UTF8, utf8).c_str());
}

// ---- The window ----

Win32Platform::Win32Platform(AppState& state) : state_(state) {}

Win32Platform::~Win32Platform() {
    stopEverythingRunning();
    if (HWND window = asHwnd(controls_.window_)) DestroyWindow(window);
}

void Win32Platform::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                               std::int32_t width, std::int32_t height) {
    MoveWindow(asHwnd(window), x, y, width, height, TRUE);
}

bool Win32Platform::registerHotkey(WindowHandle window, std::int32_t id) {
    // No MOD_NOREPEAT: every auto-repeat of a held F4 is one more press.
    if (!RegisterHotKey(asHwnd(window), id, 0, VK_F4)) return false;
    hotkeyWindow_ = window;
    hotkeyId_ = id;
    return true;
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

    // How the window starts, as the control logic has it.
    SetWindowTextW(asHwnd(controls_.handle(Control::secondsBox)), toWide(gbkCodePage, initialSecondsText).c_str());
    SetWindowTextW(asHwnd(controls_.handle(Control::paceBox)), toWide(gbkCodePage, initialPaceText).c_str());
    SendMessageW(asHwnd(controls_.handle(Control::autoStopBox)), BM_SETCHECK,
                 initialAutoStop ? BST_CHECKED : BST_UNCHECKED, 0);

    HWND slider = asHwnd(controls_.handle(Control::paceSlider));
    SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(sliderMin, sliderMax));
    SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
    SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
    SendMessageW(slider, TBM_SETPAGESIZE, 0, 100);
    SendMessageW(slider, TBM_SETPOS, TRUE, initialSliderPosition);

    HWND paceEdit = asHwnd(controls_.handle(Control::paceBox));
    SendMessageW(paceEdit, EM_SETLIMITTEXT, paceTextLimit, 0);
    SetWindowSubclass(paceEdit, paceEditProc, 1, 0);
    SetWindowSubclass(asHwnd(controls_.handle(Control::hotkeyLabel)), hotkeyLabelProc, 1,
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
