// Drives the real morvane.exe from outside, the way the user and the game meet it:
// window messages, injected keys and clicks, the clipboard and a window of its own that
// plays the game's part. Prints one "ok"/"not ok" line per check; exit code 0 when all
// passed.
// Usage: ui_probe <path of morvane.exe>
#include "WinTestSupport.h"

#include <commctrl.h>
#include <shellapi.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

using wintest::Click;
using wintest::PictureWindow;
using wintest::pumpFor;
using wintest::pumpUntil;

namespace {

int failures = 0;
int checks = 0;

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

bool check(bool ok, const std::string& what) {
    ++checks;
    if (!ok) ++failures;
    std::printf("%s - %s\n", ok ? "ok" : "not ok", what.c_str());
    std::fflush(stdout);
    return ok;
}

bool checkEq(long long actual, long long expected, const std::string& what) {
    return check(actual == expected,
                 what + (actual == expected ? "" : " (got " + std::to_string(actual) + ")"));
}
bool checkEq(const std::string& actual, const std::string& expected, const std::string& what) {
    return check(actual == expected, what);
}
bool checkEq(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
    return check(actual == expected,
                 what + (actual == expected ? "" : " (got \"" + utf8(actual) + "\")"));
}

// The text of a window of another process: WM_GETTEXT, which Windows carries across.
std::wstring textOf(HWND window) {
    wchar_t buffer[512] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 3000, &result);
    return buffer;
}

LRESULT ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 3000, &result);
    return static_cast<LRESULT>(result);
}

void sendKey(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

void typeText(const std::wstring& text) {
    for (wchar_t ch : text) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wScan = in[1].ki.wScan = ch;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
    }
}

void mouseClickAt(int x, int y) {
    SetCursorPos(x, y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

void clickCentre(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    mouseClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// ---- the control window as it must be ----

struct ControlExpect {
    const char* name;
    const wchar_t* windowClass;
    int left, top, width, height;
    const wchar_t* text;
    bool tabStop;
};

// In stacking order, the first on top.
const ControlExpect expectedControls[] = {
    {"选择框1", L"Button", 168, 32, 96, 24, L"扫描完消完后自动停止", true},
    {"按钮3", L"Button", 200, 64, 56, 24, L"秒杀", true},
    {"标签2", L"Static", 16, 96, 256, 24,
     L"F4开始消，（如果要修改速度，请先停止消。）\r\n速度过快可能消得不完全，重新再点F4即可。", false},
    {"编辑框1", L"Edit", 8, 12, 56, 20, L"1", true},
    {"标签4", L"Static", 70, 16, 144, 48, L"秒消一对。\r\n\r\n毫秒消一对。", false},
    {"滑块条1", L"msctls_trackbar32", 2, 64, 176, 24, L"", true},
    {"编辑框2", L"Edit", 8, 37, 56, 19, L"1000", true},
    {"按钮7", L"Button", 984, 888, 96, 32, L"测试", false},
    {"标签1", L"Static", 448, 264, 56, 32, L"", false},
    {"按钮2", L"Button", 976, 840, 112, 40, L"分析图块方阵", false},
    {"按钮1", L"Button", 976, 792, 112, 40, L"抓图到文件", false},
};
enum Index { checkBox1, button3, label2, edit1, label4, slider1, edit2, button7, label1, button2, button1 };
constexpr int controlCount = 11;

std::wstring classOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    std::wstring s = name;
    const auto bang = s.rfind(L'!');  // versioned class names of Common Controls 6
    return bang == std::wstring::npos ? s : s.substr(bang + 1);
}

RECT clientRectOf(HWND child, HWND parent) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

struct Morvane {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
    HWND controls[controlCount] = {};

    bool alive() const { return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }
    std::wstring caption() const {
        wchar_t buffer[128] = {};
        GetWindowTextW(window, buffer, 128);
        return buffer;
    }
    int sliderPos() const { return static_cast<int>(ask(controls[slider1], TBM_GETPOS)); }
};

struct FindSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK findVisibleWindowOf(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<FindSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

bool start(Morvane& m, const std::wstring& exe) {
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    if (!check(CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &si, &m.process) != 0,
               "morvane.exe starts"))
        return false;
    FindSearch search{m.process.dwProcessId, nullptr};
    pumpUntil([&] {
        search.found = nullptr;
        EnumWindows(findVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    }, 15000);
    m.window = search.found;
    return check(m.window != nullptr, "its window appears");
}

// ---- the game's part ----

constexpr wchar_t gameCaption[] = L"QQ游戏 - 连连看角色版";

int tileLeft(int column) { return 14 + 31 * (column - 1); }
int tileTop(int row) { return 185 + 35 * (row - 1); }

// Equal noisy tiles at the given board places, everything else one flat colour (blank).
wintest::Picture boardPicture(std::vector<POINT> tiles) {
    return [tiles](int x, int y) -> COLORREF {
        for (const POINT t : tiles) {
            const int dx = x - tileLeft(t.x), dy = y - tileTop(t.y);
            if (dx >= 0 && dx < 26 && dy >= 0 && dy < 30) return wintest::noise(dx, dy, 3);
        }
        return RGB(40, 110, 70);
    };
}

// Waits until the window shows its picture on the screen, where a capture from another
// process reads it: the window's own DC answers from its own pixels at once, while the
// screen takes the update piece by piece. The tile and the board's last cell are checked.
bool shown(PictureWindow& game, POINT tile) {
    return pumpUntil([&] {
        RECT r;
        GetWindowRect(game.handle(), &r);
        HDC screen = GetDC(nullptr);
        bool same = true;
        for (const POINT p : {POINT{tileLeft(tile.x) + 5, tileTop(tile.y) + 7},
                              POINT{tileLeft(19) + 20, tileTop(11) + 25}})
            same = same && GetPixel(screen, r.left + p.x, r.top + p.y) == game.expected(p.x, p.y);
        ReleaseDC(nullptr, screen);
        return same;
    }, 3000);
}

std::string clicksText(const std::vector<Click>& clicks) {
    std::string s;
    for (const Click& c : clicks) {
        char one[48];
        std::snprintf(one, sizeof one, "(%d,%d%s)", c.x, c.y, c.left ? "" : " right");
        s += one;
    }
    return s;
}

// ---- the checks ----

void checkWindow(Morvane& m) {
    checkEq(m.caption(), std::wstring(L"Morvane"), "caption is Morvane");
    RECT r;
    GetWindowRect(m.window, &r);
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    checkEq(r.right - r.left, 285, "outer width 285");
    checkEq(r.bottom - r.top, 162, "outer height 162");
    check(r.left == sw - 285 && r.top == 0,
          "placed at the top right corner (" + std::to_string(r.left) + "," + std::to_string(r.top) + ")");
    const LONG style = GetWindowLongW(m.window, GWL_STYLE);
    const LONG ex = GetWindowLongW(m.window, GWL_EXSTYLE);
    check((ex & WS_EX_TOPMOST) != 0, "topmost");
    check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU), "caption bar with system menu");
    check(!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)), "no minimize or maximize box");
    check(!(style & WS_THICKFRAME), "fixed frame");
}

// The icon at one size, drawn on white: the design's landmarks must be where they are on
// the 32 x 32 grid it is drawn on, whatever the size.
std::string iconLandmarks(HMODULE module, WORD id, int size) {
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
    if (!res) return "no image";
    auto* bits = static_cast<BYTE*>(LockResource(LoadResource(module, res)));
    HICON icon = CreateIconFromResourceEx(bits, SizeofResource(module, res), TRUE, 0x00030000,
                                          size, size, LR_DEFAULTCOLOR);
    if (!icon) return "not readable";
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size;
    bi.bmiHeader.biHeight = -size;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    std::memset(pixels, 0xFF, static_cast<std::size_t>(size) * size * 4);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    // The pixel under a point of the 32-unit design grid, as r, g, b.
    auto at = [&](double u, double v) {
        const int x = static_cast<int>(u * size / 32), y = static_cast<int>(v * size / 32);
        const BYTE* p = static_cast<const BYTE*>(pixels) + (static_cast<std::size_t>(y) * size + x) * 4;
        return std::array<int, 3>{p[2], p[1], p[0]};
    };
    using Rgb = std::array<int, 3>;
    const auto white = [](Rgb c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    const auto teal = [](Rgb c) { return c[0] < 80 && c[1] > 60 && c[2] > 90; };
    const auto yellow = [](Rgb c) { return c[0] > 180 && c[1] > 160 && c[2] < 110; };
    const auto red = [](Rgb c) { return c[0] > 150 && c[1] < 110 && c[2] < 110; };
    const auto cream = [](Rgb c) { return c[0] > 200 && c[1] > 190 && c[2] > 150 && c[2] < 240; };
    struct Landmark { const char* what; double u, v; bool (*looks)(Rgb); };
    const Landmark landmarks[] = {
        {"transparent corner", 0.2, 0.2, white},
        {"teal plate", 13.0, 27.0, teal},
        {"yellow path", 15.0, 5.0, yellow},
        {"red diamond, first tile", 8.5, 17.5, red},
        {"red diamond, second tile", 22.5, 22.5, red},
        {"tile face", 6.0, 21.0, cream},
    };
    std::string wrong;
    for (const Landmark& l : landmarks)
        if (!l.looks(at(l.u, l.v))) wrong += std::string(wrong.empty() ? "" : ", ") + l.what;
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    DestroyIcon(icon);
    return wrong.empty() ? "" : "not like the design: " + wrong;
}

std::wstring versionText(const std::vector<BYTE>& info, const std::wstring& block, const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\" + block + L"\\" + name;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return L"(none)";
    return value;
}

void checkResources(const std::wstring& exe) {
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!check(module != nullptr, "resources readable")) return;
    // The icon group: the one design at eight sizes, 32 bits per pixel (0 stands for 256).
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14));
    std::vector<int> sizes;
    if (check(group != nullptr, "icon group 101")) {
        const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
        const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
        for (WORD i = 0; i < count; ++i) {
            const BYTE* entry = dir + 6 + 14 * i;  // GRPICONDIRENTRY
            const int size = entry[0] ? entry[0] : 256;
            sizes.push_back(size);
            check(entry[0] == entry[1] && *reinterpret_cast<const WORD*>(entry + 6) == 32,
                  "icon " + std::to_string(size) + ": square, 32 bits per pixel");
            const std::string wrong =
                iconLandmarks(module, *reinterpret_cast<const WORD*>(entry + 12), size);
            check(wrong.empty(), "icon " + std::to_string(size) + " shows the design " + wrong);
        }
    }
    check(sizes == std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256},
          "icon sizes 16, 20, 24, 32, 40, 48, 64, 256");

    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    std::string text;
    if (manifest)
        text.assign(static_cast<const char*>(LockResource(LoadResource(module, manifest))),
                    SizeofResource(module, manifest));
    auto has = [&](const char* s) { return text.find(s) != std::string::npos; };
    check(has("Microsoft.Windows.Common-Controls") && has("version=\"6.0.0.0\""),
          "manifest asks for Common Controls 6");
    check(has(">false</dpiAware>") && has(">unaware</dpiAwareness>"), "manifest declares DPI-unaware");
    FreeLibrary(module);

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &handle);
    std::vector<BYTE> info(size);
    if (!check(size && GetFileVersionInfoW(exe.c_str(), 0, size, info.data()), "version information"))
        return;
    // The project version (CMakeLists.txt) in the numbers and in both blocks' texts.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    const DWORD high = (MORVANE_VERSION_MAJOR << 16) | MORVANE_VERSION_MINOR;
    const DWORD low = MORVANE_VERSION_PATCH << 16;
    check(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) && fixed &&
              fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low &&
              fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low,
          "version numbers " MORVANE_VERSION_TEXT);
    WORD* translations = nullptr;
    check(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                         reinterpret_cast<void**>(&translations), &len) &&
              len == 8 && translations[0] == 0x0804 && translations[1] == 1200 &&
              translations[2] == 0x0409 && translations[3] == 1200,
          "translations: Simplified Chinese, then English, both Unicode");
    struct Expected { const wchar_t* block; const wchar_t* name; const wchar_t* value; };
    const Expected expected[] = {
        {L"080404B0", L"ProductName", L"Morvane 连连看自动点击"},
        {L"080404B0", L"FileDescription", L"Morvane 连连看自动点击工具"},
        {L"080404B0", L"LegalCopyright", L"版权所有 © 2026 Morvane 开发者，MIT 许可证"},
        {L"080404B0", L"OriginalFilename", L"morvane.exe"},
        {L"040904B0", L"ProductName", L"Morvane"},
        {L"040904B0", L"FileDescription", L"Morvane - plays the tile-matching game by itself"},
        {L"040904B0", L"LegalCopyright", L"Copyright © 2026 the Morvane developers, MIT License"},
        {L"040904B0", L"OriginalFilename", L"morvane.exe"},
    };
    for (const Expected& e : expected)
        checkEq(versionText(info, e.block, e.name), e.value,
                "version block " + utf8(e.block) + ": " + utf8(e.name));
    for (const wchar_t* block : {L"080404B0", L"040904B0"})
        for (const wchar_t* name : {L"FileVersion", L"ProductVersion"})
            checkEq(versionText(info, block, name), L"" MORVANE_VERSION_TEXT,
                    "version block " + utf8(block) + ": " + utf8(name) + " " MORVANE_VERSION_TEXT);
}

void checkControls(Morvane& m) {
    std::vector<HWND> children;
    for (HWND c = GetWindow(m.window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    if (!checkEq(static_cast<int>(children.size()), controlCount, "eleven controls")) return;

    RECT client;
    GetClientRect(m.window, &client);
    for (int i = 0; i < controlCount; ++i) {
        const ControlExpect& e = expectedControls[i];
        HWND c = children[static_cast<std::size_t>(i)];
        m.controls[i] = c;
        const std::string name = e.name;
        checkEq(classOf(c), std::wstring(e.windowClass), name + " class (stacking place " + std::to_string(i + 1) + ")");
        const RECT r = clientRectOf(c, m.window);
        check(r.left == e.left && r.top == e.top && r.right - r.left == e.width && r.bottom - r.top == e.height,
              name + " place " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                  std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top));
        checkEq(textOf(c), std::wstring(e.text), name + " text");
        const LONG style = GetWindowLongW(c, GWL_STYLE);
        check(IsWindowEnabled(c) && (style & WS_VISIBLE), name + " enabled and visible");
        checkEq((style & WS_TABSTOP) != 0, e.tabStop, name + " tab stop");
        const bool outside = r.left >= client.right || r.top >= client.bottom;
        checkEq(outside, i >= button7, name + (i >= button7 ? " out of sight" : " inside the client area"));
    }

    const auto style = [&](int i) { return GetWindowLongW(m.controls[i], GWL_STYLE); };
    const auto exStyle = [&](int i) { return GetWindowLongW(m.controls[i], GWL_EXSTYLE); };
    check((style(checkBox1) & BS_TYPEMASK) == BS_AUTOCHECKBOX && (style(checkBox1) & BS_MULTILINE) &&
              (style(checkBox1) & BS_VCENTER) == BS_VCENTER,
          "选择框1 is an auto check box, wrapping, vertically centred");
    checkEq(ask(m.controls[checkBox1], BM_GETCHECK), static_cast<LRESULT>(BST_CHECKED), "选择框1 ticked");
    for (int b : {button3, button7, button2, button1})
        check((style(b) & BS_TYPEMASK) == BS_PUSHBUTTON && (style(b) & BS_MULTILINE) &&
                  (style(b) & BS_CENTER) == BS_CENTER && (style(b) & BS_VCENTER) == BS_VCENTER,
              std::string(expectedControls[b].name) + " is a centred, wrapping, non-default push button");
    for (int l : {label2, label4, label1})
        check((style(l) & SS_TYPEMASK) == SS_LEFT && (style(l) & SS_NOPREFIX),
              std::string(expectedControls[l].name) + " is a left label without prefix");
    check((style(label1) & WS_BORDER) != 0, "标签1 has a thin border");
    check((style(edit1) & ES_READONLY) && (exStyle(edit1) & WS_EX_CLIENTEDGE) && (style(edit1) & ES_AUTOHSCROLL) &&
              !(style(edit1) & ES_MULTILINE),
          "编辑框1 read-only single line, sunken");
    check(!(style(edit2) & ES_READONLY) && (exStyle(edit2) & WS_EX_CLIENTEDGE) && (style(edit2) & ES_AUTOHSCROLL),
          "编辑框2 editable single line, sunken");
    checkEq(ask(m.controls[edit2], EM_GETLIMITTEXT), static_cast<LRESULT>(4), "编辑框2 takes 4 characters");
    HWND s = m.controls[slider1];
    check(!(style(slider1) & (TBS_VERT | TBS_TOP | TBS_ENABLESELRANGE | WS_BORDER)) &&
              (style(slider1) & TBS_AUTOTICKS),
          "滑块条1 horizontal, ticks below, no selection range, no border");
    check(ask(s, TBM_GETRANGEMIN) == 1 && ask(s, TBM_GETRANGEMAX) == 1000, "滑块条1 range 1..1000");
    check(ask(s, TBM_GETLINESIZE) == 1 && ask(s, TBM_GETPAGESIZE) == 100, "滑块条1 line 1, page 100");
    checkEq(m.sliderPos(), 1000, "滑块条1 at 1000");
}

// Waits until the pace fields read as given.
bool paceIs(Morvane& m, const std::wstring& ms, const std::wstring& seconds, int slider,
            const std::string& what, DWORD timeout = 3000) {
    pumpUntil([&] {
        return textOf(m.controls[edit2]) == ms && textOf(m.controls[edit1]) == seconds &&
               m.sliderPos() == slider;
    }, timeout);
    const std::wstring gotMs = textOf(m.controls[edit2]), gotS = textOf(m.controls[edit1]);
    const int gotSlider = m.sliderPos();
    return check(gotMs == ms && gotS == seconds && gotSlider == slider,
                 what + " -> 编辑框2 \"" + utf8(gotMs) + "\", 编辑框1 \"" + utf8(gotS) +
                     "\", 滑块条1 " + std::to_string(gotSlider));
}

void checkSliderKeys(Morvane& m) {
    struct Step {
        WORD key;
        const char* keyName;
        const wchar_t* ms;
        const wchar_t* seconds;
        int position;
    } steps[] = {
        {VK_PRIOR, "Page Up", L"900", L"0.9", 900}, {VK_LEFT, "Left", L"899", L"0.899", 899},
        {VK_HOME, "Home", L"1", L"0.001", 1},       {VK_RIGHT, "Right", L"2", L"0.002", 2},
        {VK_NEXT, "Page Down", L"102", L"0.102", 102}, {VK_END, "End", L"1000", L"1", 1000},
    };
    for (const Step& step : steps) {
        PostMessageW(m.controls[slider1], WM_KEYDOWN, step.key, 1);
        PostMessageW(m.controls[slider1], WM_KEYUP, step.key, 0xC0000001);
        paceIs(m, step.ms, step.seconds, step.position, std::string("slider key ") + step.keyName);
    }
}

void checkTyping(Morvane& m) {
    // Focus 编辑框2 with a click, as the user would, then type.
    clickCentre(m.controls[edit2]);
    pumpUntil([&] { return GetForegroundWindow() == m.window; }, 3000);
    sendKey(VK_END);
    for (int i = 0; i < 4; ++i) sendKey(VK_BACK);
    paceIs(m, L"", L"0", 1, "cleared");
    // Refused characters leave no trace: only the digit that follows them arrives.
    typeText(L"a.\xFF11" L"5");
    paceIs(m, L"5", L"0.005", 5, "typed a . full-width 1 and 5");
    typeText(L"0");
    paceIs(m, L"50", L"0.05", 50, "typed 0");
    typeText(L"12");
    paceIs(m, L"5012", L"5.012", 1000, "typed 12");
    typeText(L"3");   // a fifth character: refused
    sendKey(VK_BACK);
    paceIs(m, L"501", L"0.501", 501, "typed a fifth character then Backspace");
    sendKey(VK_HOME);
    typeText(L"-");   // "-" passes the filter, at any place
    paceIs(m, L"-501", L"-0.501", 1, "typed - at the start");
}

void checkPaste(Morvane& m) {
    struct Case {
        const wchar_t* pasted;
        const wchar_t* ms;
        const wchar_t* seconds;
        int position;
        const char* what;
    } cases[] = {
        {L"\xFF11\xFF12", L"\xFF11\xFF12", L"0.012", 12, "pasted full-width 12"},
        {L"1e3", L"1e3", L"1", 1, "pasted 1e3"},
        {L"-5", L"-5", L"-0.005", 1, "pasted -5"},
        {L"98765", L"9876", L"9.876", 1000, "pasted 98765 (cut to 4)"},
        {L"1e99", L"1e99", L"1e+096", 1, "pasted 1e99"},
        {L"\x0661", L"\x0661", L"0", 1, "pasted an Arabic-Indic one (no look-alike digit)"},
    };
    for (const Case& c : cases) {
        bool set = false;
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            const std::size_t bytes = (std::wcslen(c.pasted) + 1) * sizeof(wchar_t);
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
            std::memcpy(GlobalLock(memory), c.pasted, bytes);
            GlobalUnlock(memory);
            set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            CloseClipboard();
        }
        if (!check(set, std::string("clipboard holds the text for: ") + c.what)) continue;
        PostMessageW(m.controls[edit2], EM_SETSEL, 0, -1);
        PostMessageW(m.controls[edit2], WM_PASTE, 0, 0);
        paceIs(m, c.ms, c.seconds, c.position, c.what);
    }
}

void checkFastestButton(Morvane& m) {
    clickCentre(m.controls[button3]);
    paceIs(m, L"1", L"0.001", 1, "clicked 按钮3");
}

bool captionBecomes(Morvane& m, const std::wstring& caption, const std::string& what, DWORD timeout = 4000) {
    pumpUntil([&] { return m.caption() == caption; }, timeout);
    return checkEq(m.caption(), caption, what);
}

bool paceControlsEnabled(Morvane& m, bool enabled) {
    for (int c : {button3, edit1, edit2, slider1})
        if ((IsWindowEnabled(m.controls[c]) != 0) != enabled) return false;
    return true;
}

HWND focusOf(Morvane& m) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(m.window, nullptr), &info);
    return info.hwndFocus;
}

void sendKeyWithShift(WORD vk) {
    INPUT in[4] = {};
    for (INPUT& i : in) i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[3].ki.wVk = VK_SHIFT;
    in[1].ki.wVk = in[2].ki.wVk = vk;
    in[2].ki.dwFlags = in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, in, sizeof(INPUT));
}

// Tab, Shift+Tab and the arrow keys move the focus among the visible controls only: the
// out-of-sight ones are never focused and never take the default-button look.
void checkKeyboard(Morvane& m) {
    clickCentre(m.controls[edit2]);
    pumpUntil([&] { return GetForegroundWindow() == m.window && focusOf(m) == m.controls[edit2]; }, 3000);
    check(focusOf(m) == m.controls[edit2], "a click focuses 编辑框2");
    const auto outOfSight = [&](HWND w) {
        return w == m.controls[button7] || w == m.controls[label1] || w == m.controls[button2] ||
               w == m.controls[button1];
    };
    struct Walk {
        const char* keys;
        WORD key;
        bool shift;
    } walks[] = {{"Tab", VK_TAB, false}, {"Shift+Tab", VK_TAB, true}, {"Down", VK_DOWN, false},
                 {"Up", VK_UP, false},   {"Right", VK_RIGHT, false},  {"Left", VK_LEFT, false}};
    std::set<HWND> visited;
    for (const Walk& walk : walks) {
        // The arrows start from 选择框1, where they move the focus (the edit boxes and the
        // slider keep them for themselves).
        for (int tab = 0; walk.key != VK_TAB && tab < 8 && focusOf(m) != m.controls[checkBox1]; ++tab) {
            const HWND before = focusOf(m);
            sendKey(VK_TAB);
            pumpUntil([&] { return focusOf(m) != before; }, 300);
        }
        for (int step = 0; step < 14; ++step) {
            const HWND before = focusOf(m);
            if (walk.shift) sendKeyWithShift(walk.key);
            else sendKey(walk.key);
            pumpUntil([&] { return focusOf(m) != before; }, 300);
            const HWND now = focusOf(m);
            if (now == before) break;  // in a control that keeps the arrows for itself
            visited.insert(now);
            if (!check(!outOfSight(now), std::string(walk.keys) + " step " + std::to_string(step + 1) +
                                             " stays among the visible controls"))
                break;
        }
    }
    check(visited.count(m.controls[checkBox1]) && visited.count(m.controls[button3]) &&
              visited.count(m.controls[slider1]) && visited.count(m.controls[edit2]),
          "the keys reach 选择框1, 按钮3, 滑块条1 and 编辑框2");
    for (int b : {button7, button2, button1})
        check((GetWindowLongW(m.controls[b], GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON,
              std::string(expectedControls[b].name) + " never takes the default-button look");
    checkEq(ask(m.controls[checkBox1], BM_GETCHECK), static_cast<LRESULT>(BST_CHECKED), "选择框1 still ticked");
    checkEq(m.caption(), std::wstring(L"Morvane"), "the keys started nothing");
    check(paceControlsEnabled(m, true), "pace controls enabled after the keys");
}

void checkTestButtonOnEmptyBoard(Morvane& m) {
    // Nothing captured yet: the first tick finds no pair and, 选择框1 ticked, stops.
    PostMessageW(m.controls[button7], BM_CLICK, 0, 0);
    captionBecomes(m, L"已经停止自动点击", "按钮7 starts the timer; its first tick stops on an empty board");
    check(paceControlsEnabled(m, true), "pace controls enabled");
}

void checkF4WithoutGame(Morvane& m) {
    check(FindWindowW(nullptr, gameCaption) == nullptr, "no game window yet");
    sendKey(VK_F4);
    captionBecomes(m, L"未找到游戏窗口", "F4 without a game window says so");
    check(paceControlsEnabled(m, true), "pace controls still enabled");
}

void checkPlaying(Morvane& m) {
    PictureWindow game(gameCaption, 30, 40, 640, 620);
    game.setPicture(boardPicture({{1, 1}, {2, 1}}));
    if (!check(shown(game, {1, 1}), "game window shows its tiles")) return;

    // Round 1: F4 captures, classifies and starts at 1 ms per pair; one pair, then the
    // auto stop.
    sendKey(VK_F4);
    pumpUntil([&] { return game.clicks.size() >= 2; }, 5000);
    game.setPicture(boardPicture({}));  // the game took the pair: the reading 300 ms on shows it gone
    captionBecomes(m, L"已经停止自动点击", "after the only pair the clicking stops itself");
    checkEq(clicksText(game.clicks), std::string("(29,197)(60,197)"),
            "F4: cells (1,1) and (2,1) clicked at outer points (29,197), (60,197): " + clicksText(game.clicks));
    check(paceControlsEnabled(m, true), "pace controls enabled after the auto stop");

    // Round 2: without the auto stop the clicking goes on after the pair, until F4. The
    // game shows the pair again, and keeps showing it.
    game.setPicture(boardPicture({{1, 1}, {2, 1}}));
    if (!check(shown(game, {1, 1}), "game window shows its tiles again")) return;
    PostMessageW(m.controls[checkBox1], BM_CLICK, 0, 0);
    pumpUntil([&] { return ask(m.controls[checkBox1], BM_GETCHECK) == BST_UNCHECKED; }, 3000);
    checkEq(ask(m.controls[checkBox1], BM_GETCHECK), static_cast<LRESULT>(BST_UNCHECKED), "选择框1 unticked");
    game.clicks.clear();
    sendKey(VK_F4);
    captionBecomes(m, L"已经开始自动点击", "F4 starts");
    pumpUntil([&] { return game.clicks.size() >= 2 && paceControlsEnabled(m, false); }, 5000);
    check(paceControlsEnabled(m, false), "pace controls locked while running");
    pumpFor(300);
    checkEq(clicksText(game.clicks), std::string("(29,197)(60,197)"),
            "the pair is clicked again, nothing more: " + clicksText(game.clicks));
    checkEq(m.caption(), std::wstring(L"已经开始自动点击"), "still running with no pair left");
    sendKey(VK_F4);
    captionBecomes(m, L"已经停止自动点击", "F4 stops");
    pumpUntil([&] { return paceControlsEnabled(m, true); }, 3000);
    check(paceControlsEnabled(m, true), "pace controls unlocked");

    // Round 3: the hidden buttons. A new picture is captured (按钮1) and classified
    // (按钮2); the test button (按钮7) runs the timer at 1000 ms on the last start's
    // rectangle.
    game.setPicture(boardPicture({{3, 2}, {5, 2}}));
    if (!check(shown(game, {3, 2}), "game window shows the new tiles")) return;
    game.clicks.clear();
    PostMessageW(m.controls[button1], BM_CLICK, 0, 0);
    PostMessageW(m.controls[button2], BM_CLICK, 0, 0);
    PostMessageW(m.controls[button7], BM_CLICK, 0, 0);
    pumpUntil([&] { return game.clicks.size() >= 2; }, 4000);
    PostMessageW(m.controls[button7], BM_CLICK, 0, 0);
    checkEq(clicksText(game.clicks), std::string("(91,231)(153,231)"),
            "按钮1, 按钮2, 按钮7: cells (3,2) and (5,2) clicked: " + clicksText(game.clicks));
    checkEq(m.caption(), std::wstring(L"已经停止自动点击"), "the test button leaves the caption alone");
}

void checkClose(Morvane& m) {
    PostMessageW(m.window, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(m.process.hProcess, 10000) == WAIT_OBJECT_0;
    DWORD code = 12345;
    if (ended) GetExitCodeProcess(m.process.hProcess, &code);
    check(ended && code == 0, "WM_CLOSE ends the program with exit code 0 (got " + std::to_string(code) + ")");
}

}  // namespace

int main() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) {
        std::printf("usage: ui_probe <morvane.exe>\n");
        return 2;
    }
    const std::wstring exe = argv[1];
    LocalFree(argv);

    if (!check(FindWindowW(nullptr, L"Morvane") == nullptr, "no other Morvane is running")) return 1;
    checkResources(exe);

    Morvane m;
    if (start(m, exe)) {
        checkWindow(m);
        checkControls(m);
        if (m.controls[edit2]) {
            checkSliderKeys(m);
            checkTyping(m);
            checkPaste(m);
            checkFastestButton(m);
            checkKeyboard(m);
            checkTestButtonOnEmptyBoard(m);
            checkPlaying(m);
            checkF4WithoutGame(m);
        }
        if (m.alive()) checkClose(m);
        else check(false, "morvane.exe still running at the end");
    }
    if (m.process.hProcess) {
        if (m.alive()) TerminateProcess(m.process.hProcess, 99);
        CloseHandle(m.process.hThread);
        CloseHandle(m.process.hProcess);
    }
    std::printf("%d checks, %d failed\n", checks, failures);
    return failures == 0 ? 0 : 1;
}
