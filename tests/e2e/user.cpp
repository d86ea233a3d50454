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
//   game                  "<left> <top> <right> <bottom>" of the game window, or "-"
//   movegame <x> <y>      moves the game window (outer top-left corner)
//   showgame <cmd>        ShowWindow on the game window (2 minimise, 9 restore)
//   closegame             asks the game window to close
//   close                 asks the tool's window to close
//   quit
// Control ids are 100 + the control's place in the window's table (选择框1 = 100,
// 按钮3 = 101, 编辑框1 = 103, 滑块条1 = 105, 编辑框2 = 106).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const wchar_t gameCaption[] = L"QQ\u6E38\u620F - \u8FDE\u8FDE\u770B\u89D2\u8272\u7248";  // QQ游戏 - 连连看角色版

HWND tool() { return FindWindowW(L"MorvaneControlWindow", nullptr); }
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

void key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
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
    const HWND w = tool();
    if (!w) return "error no tool window";
    if (command == "close") {
        PostMessageW(w, WM_CLOSE, 0, 0);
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
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "quit") break;
        const std::string answer = run(line);
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}
