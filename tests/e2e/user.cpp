// Plays the user for the end-to-end tests: reads one command a line on stdin, does
// what a person at the desk would do (F4 on the keyboard, clicks and typing on the
// tool's controls, moving or closing the game window), and answers one line on stdout.
//
//   f4 [downs]            F4 pressed (held for `downs` auto-repeats), then released
//   click <id>            BM_CLICK on a control of the tool's window
//   type <text>           replaces the pace text by typing it, character by character
//   caption               the tool's window caption (UTF-8), or "-" without a window
//   text <id>             a control's text (UTF-8)
//   enabled <id>          1 or 0
//   cursor                the mouse pointer's position
//   setcursor <x> <y>     puts the pointer there
//   clickat <x> <y>       a left click of the user's own at that screen point
//   game                  "<left> <top> <right> <bottom>" of the game window, or "-"
//   movegame <x> <y>      moves the game window (outer top-left corner)
//   showgame <cmd>        ShowWindow on the game window (2 minimise, 9 restore)
//   closegame             asks the game window to close
//   close                 asks the tool's window to close
//   windows               the tool windows, "<handle>:<process id>" each in window order, or "-"
//   pick <handle>         the tool window the commands above address (hex, from `windows`);
//                         0 goes back to the first one found
//   cover <l> <t> <r> <b> opens a plain topmost window over that screen rectangle, kept alive
//                         by a thread of its own; it counts the left clicks it gets
//   covered               the cover's count of left clicks so far
//   uncover               closes the cover; answers its count of left clicks
//   movetool <x> <y>      moves the tool's window (outer top-left corner)
//   presses               every mouse button press injected so far, by any program:
//                         "<x>,<y>" each, in order, or "-" (a low-level mouse hook)
//   f4atpress <n>         F4 pressed and released as soon as the nth injected press (counted
//                         as `presses` counts them) is seen: between two of the tool's clicks
//                         and the game's answer, sooner than a round trip through the log
//   dialog                "<title>|<text>" of a visible dialog box (class #32770), or "-"
//   dialogok              presses the OK button of that dialog box
//   quit
// Control ids are 100 + the control's place in the window's table (选择框1 = 100,
// 按钮3 = 101, 编辑框1 = 103, 滑块条1 = 105, 编辑框2 = 106).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const wchar_t gameCaption[] = L"QQ\u6E38\u620F - \u8FDE\u8FDE\u770B\u89D2\u8272\u7248";  // QQ游戏 - 连连看角色版

const wchar_t toolClass[] = L"MorvaneControlWindow";

// Set by `pick` when several copies of the tool run; null: whichever FindWindow finds.
HWND picked = nullptr;

HWND tool() {
    if (picked) return IsWindow(picked) ? picked : nullptr;
    return FindWindowW(toolClass, nullptr);
}
HWND game() { return FindWindowW(nullptr, gameCaption); }

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string textOf(HWND window) {
    // WM_GETTEXT rather than GetWindowText: it reads another process's controls too.
    wchar_t buffer[512] = {};
    SendMessageW(window, WM_GETTEXT, 511, reinterpret_cast<LPARAM>(buffer));
    return utf8(buffer);
}

std::string hex(HWND window) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return buffer;
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Top-level windows in z-order (EnumWindows order) that pass `keep`.
template <typename Keep>
std::vector<HWND> topLevel(Keep keep) {
    struct Search {
        Keep keep;
        std::vector<HWND> found;
    } search{keep, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (s.keep(window)) s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND dialogBox() {
    const auto found =
        topLevel([](HWND w) { return IsWindowVisible(w) && classOf(w) == L"#32770"; });
    return found.empty() ? nullptr : found.front();
}

// A message box's text is its static control without an id of its own.
std::string dialogText(HWND dialog) {
    if (HWND text = GetDlgItem(dialog, 0xFFFF)) return textOf(text);
    std::string all;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (classOf(child) == L"Static") all += textOf(child);
    return all;
}

// The cover: a window of ours in front of the game, with its own thread and message pump
// so that it stays alive (and gets the tool's clicks) between two commands.
struct Cover {
    RECT rect{};
    HANDLE thread = nullptr;
    HANDLE ready = nullptr;
    HWND window = nullptr;
    volatile LONG clicks = 0;
} cover;

LRESULT CALLBACK coverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            InterlockedIncrement(&cover.clicks);
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

DWORD WINAPI coverThread(void*) {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = coverProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = L"MorvaneTestCover";
        return RegisterClassW(&wc);
    }();
    const RECT& r = cover.rect;
    cover.window = atom ? CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"MorvaneTestCover",
                                          L"cover", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)
                        : nullptr;
    if (cover.window) {
        ShowWindow(cover.window, SW_SHOWNOACTIVATE);
        UpdateWindow(cover.window);
    }
    SetEvent(cover.ready);
    if (!cover.window) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

std::string openCover(const RECT& rect) {
    if (cover.thread) return "error a cover is open";
    cover.rect = rect;
    cover.clicks = 0;
    cover.window = nullptr;
    cover.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    cover.thread = CreateThread(nullptr, 0, coverThread, nullptr, 0, nullptr);
    WaitForSingleObject(cover.ready, 10000);
    CloseHandle(cover.ready);
    if (!cover.window) {
        WaitForSingleObject(cover.thread, 10000);
        CloseHandle(cover.thread);
        cover.thread = nullptr;
        return "error cannot open the cover";
    }
    return "ok";
}

std::string closeCover() {
    if (!cover.thread) return "error no cover";
    PostMessageW(cover.window, WM_CLOSE, 0, 0);
    WaitForSingleObject(cover.thread, 10000);
    CloseHandle(cover.thread);
    cover.thread = nullptr;
    cover.window = nullptr;
    return std::to_string(cover.clicks);
}

// Every injected button press on the desktop, wherever it lands: what the game logs is
// only what reached the game.
struct Presses {
    CRITICAL_SECTION lock;
    std::vector<POINT> points;
    HANDLE ready = nullptr;
    DWORD thread = 0;
    std::size_t f4At = 0;  // the press after which F4 goes (0: none)
} presses;

constexpr UINT pressF4Message = WM_APP + 1;

LRESULT CALLBACK mouseHook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION) {
        const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
        const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
        if (press && (info->flags & LLMHF_INJECTED)) {
            EnterCriticalSection(&presses.lock);
            presses.points.push_back(info->pt);
            const bool f4Now = presses.f4At != 0 && presses.points.size() == presses.f4At;
            if (f4Now) presses.f4At = 0;
            LeaveCriticalSection(&presses.lock);
            // Sent once the hook has returned: the press must go on first.
            if (f4Now) PostThreadMessageW(GetCurrentThreadId(), pressF4Message, 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
}

void key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

DWORD WINAPI hookThread(void*) {
    HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, mouseHook, GetModuleHandleW(nullptr), 0);
    SetEvent(presses.ready);
    if (!hook) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == pressF4Message && !msg.hwnd) {
            key(VK_F4, false);
            key(VK_F4, true);
            continue;
        }
        DispatchMessageW(&msg);
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

void watchPresses() {
    InitializeCriticalSection(&presses.lock);
    presses.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CreateThread(nullptr, 0, hookThread, nullptr, 0, nullptr);
    WaitForSingleObject(presses.ready, 10000);
}

std::string pressesSoFar() {
    std::string list;
    EnterCriticalSection(&presses.lock);
    for (const POINT& p : presses.points) {
        if (!list.empty()) list += ' ';
        list += std::to_string(p.x) + "," + std::to_string(p.y);
    }
    LeaveCriticalSection(&presses.lock);
    return list.empty() ? "-" : list;
}

// Press and release at the point, both absolute on the virtual desktop, as a mouse would.
void click(int x, int y) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0) return;
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((static_cast<long long>(x - left) * 65536 + width - 1) / width);
        input.mi.dy = static_cast<LONG>((static_cast<long long>(y - top) * 65536 + height - 1) / height);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    }
    inputs[0].mi.dwFlags |= swapped ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags |= swapped ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

std::string run(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "f4") {
        int downs = 1;
        in >> downs;
        for (int i = 0; i < downs; ++i) key(VK_F4, false);
        key(VK_F4, true);
        return "ok";
    }
    if (command == "caption") {
        const HWND w = tool();
        return w ? textOf(w) : "-";
    }
    if (command == "cursor") {
        POINT p{};
        GetCursorPos(&p);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    if (command == "setcursor") {
        int x = 0, y = 0;
        in >> x >> y;
        SetCursorPos(x, y);
        return "ok";
    }
    if (command == "clickat") {
        int x = 0, y = 0;
        in >> x >> y;
        click(x, y);
        return "ok";
    }
    if (command == "game") {
        RECT r{};
        const HWND g = game();
        if (!g || !GetWindowRect(g, &r)) return "-";
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    }
    if (command == "movegame" || command == "showgame" || command == "closegame") {
        const HWND g = game();
        if (!g) return "error no game window";
        if (command == "movegame") {
            int x = 0, y = 0;
            in >> x >> y;
            SetWindowPos(g, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (command == "showgame") {
            int how = SW_RESTORE;
            in >> how;
            ShowWindow(g, how);
        } else {
            PostMessageW(g, WM_CLOSE, 0, 0);
        }
        return "ok";
    }
    if (command == "windows") {
        std::string list;
        for (HWND w : topLevel([](HWND w) { return classOf(w) == toolClass; })) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (!list.empty()) list += ' ';
            list += hex(w);
            list += ':';
            list += std::to_string(pid);
        }
        return list.empty() ? "-" : list;
    }
    if (command == "pick") {
        std::string handle;
        in >> handle;
        picked = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(handle.c_str(), nullptr, 16)));
        return picked && !IsWindow(picked) ? "error no such window" : "ok";
    }
    if (command == "cover") {
        RECT r{};
        in >> r.left >> r.top >> r.right >> r.bottom;
        return openCover(r);
    }
    if (command == "covered") return cover.thread ? std::to_string(cover.clicks) : "error no cover";
    if (command == "uncover") return closeCover();
    if (command == "presses") return pressesSoFar();
    if (command == "f4atpress") {
        std::size_t n = 0;
        in >> n;
        EnterCriticalSection(&presses.lock);
        const bool ahead = n > presses.points.size();
        if (ahead) presses.f4At = n;
        LeaveCriticalSection(&presses.lock);
        return ahead ? "ok" : "error press " + std::to_string(n) + " was seen already";
    }
    if (command == "dialog" || command == "dialogok") {
        const HWND dialog = dialogBox();
        if (!dialog) return command == "dialog" ? "-" : "error no dialog";
        if (command == "dialog") return textOf(dialog) + "|" + dialogText(dialog);
        const HWND ok = GetDlgItem(dialog, IDOK);
        if (!ok) return "error no OK button";
        // Posted: the box's owner may end its process at once, before it could answer.
        PostMessageW(ok, BM_CLICK, 0, 0);
        return "ok";
    }
    const HWND w = tool();
    if (!w) return "error no tool window";
    if (command == "close") {
        PostMessageW(w, WM_CLOSE, 0, 0);
        return "ok";
    }
    if (command == "movetool") {
        int x = 0, y = 0;
        in >> x >> y;
        SetWindowPos(w, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return "ok";
    }
    int id = 0;
    if (command == "click" || command == "text" || command == "enabled") in >> id;
    if (command == "type") id = 106;
    const HWND control = GetDlgItem(w, id);
    if (!control) return "error no control " + std::to_string(id);
    if (command == "click") {
        SendMessageW(control, BM_CLICK, 0, 0);
        return "ok";
    }
    if (command == "text") return textOf(control);
    if (command == "enabled") return IsWindowEnabled(control) ? "1" : "0";
    if (command == "type") {
        std::string text;
        std::getline(in >> std::ws, text);
        SendMessageW(control, EM_SETSEL, 0, -1);
        SendMessageW(control, WM_CHAR, '\b', 0);
        for (wchar_t ch : wide(text)) SendMessageW(control, WM_CHAR, ch, 0);
        return "ok";
    }
    return "error unknown command";
}

}  // namespace

int main() {
    watchPresses();
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "quit") break;
        const std::string answer = run(line);
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (cover.thread) closeCover();
    return 0;
}
