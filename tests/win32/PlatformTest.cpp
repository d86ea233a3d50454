// The Windows platform layer on its own, under Wine: window lookup, capture, clicks,
// edit texts as GBK, the controls' writes, the timer, the fine timer while clicking, and
// the fatal error box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "control/AppState.h"
#include "GameFacts.h"
#include "control/GameView.h"
#include "WinTestSupport.h"
#include "platform/win32/Win32Platform.h"
#include "utils/FatalError.h"

#include <commctrl.h>
#include <mmsystem.h>

using wintest::Click;
using wintest::ImportPatch;
using wintest::PictureWindow;
using wintest::pumpUntil;

namespace {

std::uint32_t read32(const ByteBuffer& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t read16(const ByteBuffer& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Pixel (x, y) of BMP bytes, counted from the top-left corner, as 0x00BBGGRR.
COLORREF bmpPixel(const ByteBuffer& bmp, int x, int y) {
    const int width = static_cast<int>(read32(bmp, 18));
    const int height = static_cast<int>(read32(bmp, 22));
    const std::size_t stride = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
    const std::size_t at = read32(bmp, 10) + stride * static_cast<std::size_t>(height - 1 - y) + 3u * x;
    return RGB(bmp[at + 2], bmp[at + 1], bmp[at]);
}

class Win32PlatformTest : public ::testing::Test {
protected:
    AppState state;
    Win32Platform platform{state};
};

// ---- capture ----

TEST_F(Win32PlatformTest, CapturesTheWholeOuterWindowAsBottomUpBmp) {
    // Odd widths need row padding; one of them is not a multiple of 4 bytes at all.
    for (const int width : {203, 240, 317}) {
        PictureWindow window(L"capture probe", 40, 60, width, 150);
        window.setPicture([](int x, int y) { return wintest::noise(x, y); });
        wintest::pumpFor(100);
        RECT outer;
        GetWindowRect(window.handle(), &outer);
        const int w = outer.right - outer.left, h = outer.bottom - outer.top;

        const ByteBuffer bmp = platform.captureWindowImage(window.handle());
        ASSERT_GE(bmp.size(), 54u);
        const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(read32(bmp, 2), bmp.size());
        EXPECT_EQ(read32(bmp, 6), 0u);
        EXPECT_EQ(read32(bmp, 10), 54u);
        EXPECT_EQ(read32(bmp, 14), 40u);
        EXPECT_EQ(static_cast<int>(read32(bmp, 18)), w);
        EXPECT_EQ(static_cast<int>(read32(bmp, 22)), h);  // positive: bottom row first
        EXPECT_EQ(read16(bmp, 26), 1);
        EXPECT_EQ(read16(bmp, 28), 24);
        EXPECT_EQ(read32(bmp, 30), 0u);
        EXPECT_EQ(bmp.size(), 54 + stride * h);

        // Every pixel of the client area, found through the frame offsets.
        RECT client;
        GetClientRect(window.handle(), &client);
        const POINT off = window.clientOffset();
        int wrong = 0;
        for (int y = off.y; y < off.y + client.bottom; ++y)
            for (int x = off.x; x < off.x + client.right; ++x)
                if (bmpPixel(bmp, x, y) != window.expected(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << "width " << width;
    }
}

TEST_F(Win32PlatformTest, CapturesThePrimaryScreenForNoWindow) {
    const ByteBuffer bmp = platform.captureWindowImage(nullptr);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(static_cast<int>(read32(bmp, 18)), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(static_cast<int>(read32(bmp, 22)), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(read32(bmp, 2), bmp.size());

    // A window shown on the screen appears at its screen place.
    PictureWindow window(L"screen probe", 100, 120, 200, 100);
    window.setPicture([](int x, int y) { return wintest::noise(x, y, 7); });
    wintest::pumpFor(100);
    const ByteBuffer screen = platform.captureWindowImage(nullptr);
    RECT outer;
    GetWindowRect(window.handle(), &outer);
    const POINT off = window.clientOffset();
    for (const POINT p : {POINT{off.x, off.y}, POINT{off.x + 50, off.y + 30}})
        EXPECT_EQ(bmpPixel(screen, outer.left + p.x, outer.top + p.y), window.expected(p.x, p.y));
}

TEST_F(Win32PlatformTest, CapturesNothingForAWindowThatIsGone) {
    HWND gone;
    {
        PictureWindow window(L"short-lived", 10, 10, 100, 100);
        gone = window.handle();
    }
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_TRUE(platform.captureWindowImage(gone).empty());
}

// ---- lookup and rectangles ----

TEST_F(Win32PlatformTest, FindsATopLevelWindowByItsUtf8Caption) {
    EXPECT_EQ(platform.findWindow(facts::caption), nullptr);
    PictureWindow game(L"QQ游戏 - 连连看角色版", 30, 30, 300, 200);
    PictureWindow other(L"QQ游戏 - 连连看", 60, 60, 300, 200);
    EXPECT_EQ(platform.findWindow(facts::caption), game.handle());
    EXPECT_EQ(platform.findWindow("QQ游戏 - 连连看"), other.handle());
    EXPECT_EQ(platform.findWindow("QQ游戏"), nullptr);  // the whole caption, not a prefix
}

TEST_F(Win32PlatformTest, ReadsTheOuterRectangleAndLeavesItAloneOnFailure) {
    PictureWindow window(L"rect probe", 33, 44, 210, 120);
    Rect rect;
    ASSERT_TRUE(platform.windowRect(window.handle(), rect));
    EXPECT_EQ(rect, (Rect{33, 44, 243, 164}));

    Rect untouched{1, 2, 3, 4};
    EXPECT_FALSE(platform.windowRect(nullptr, untouched));
    EXPECT_EQ(untouched, (Rect{1, 2, 3, 4}));
}

TEST_F(Win32PlatformTest, MovesAWindowKeepingWhatItIsGiven) {
    PictureWindow window(L"move probe", 10, 10, 150, 90);
    platform.moveWindow(window.handle(), 321, 7, 150, 90);
    Rect rect;
    ASSERT_TRUE(platform.windowRect(window.handle(), rect));
    EXPECT_EQ(rect, (Rect{321, 7, 471, 97}));
}

TEST_F(Win32PlatformTest, ReportsTheScreenSize) {
    EXPECT_EQ(platform.screenWidth(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(platform.screenHeight(), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GT(platform.screenWidth(), 0);
}

// ---- what a click would reach ----

// The game, its child, a popup and an overlapped window that it owns, and a window of
// another owner over the game: the window under a point, its parent or owner, and what
// the tool makes of them.
TEST_F(Win32PlatformTest, TellsWhetherAClickAtAPointReachesTheGame) {
    PictureWindow game(L"game probe", 40, 40, 400, 300);
    PictureWindow stranger(L"stranger probe", 600, 500, 200, 150);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW plain{};
    plain.lpfnWndProc = DefWindowProcW;
    plain.hInstance = instance;
    plain.lpszClassName = L"MorvaneTestPlain";
    RegisterClassW(&plain);
    auto open = [&](DWORD style, int x, int y, HWND parentOrOwner) {
        HWND w = CreateWindowExW(0, plain.lpszClassName, L"", style, x, y, 60, 40, parentOrOwner, nullptr,
                                 instance, nullptr);
        ShowWindow(w, SW_SHOWNOACTIVATE);
        return w;
    };
    const HWND child = open(WS_CHILD, 20, 60, game.handle());  // client coordinates
    const HWND popup = open(WS_POPUP, 160, 100, game.handle());
    const HWND ownedOverlapped = open(WS_OVERLAPPED | WS_CAPTION, 240, 100, game.handle());
    const HWND strangers = open(WS_POPUP, 320, 100, stranger.handle());
    const HWND loose = open(WS_POPUP, 160, 200, nullptr);
    wintest::pumpFor(100);

    auto centre = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return ScreenPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    struct Case {
        const char* what;
        ScreenPoint point;
        WindowHandle under, container;
        bool reaches;
    } cases[] = {
        {"the game", {80, 300}, game.handle(), nullptr, true},
        {"its child", centre(child), child, game.handle(), true},
        {"its popup", centre(popup), popup, game.handle(), true},
        {"an overlapped window it owns", centre(ownedOverlapped), ownedOverlapped, game.handle(), true},
        {"another window's popup", centre(strangers), strangers, stranger.handle(), false},
        {"a window of no owner", centre(loose), loose, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform.windowAt(c.point.x, c.point.y), c.under) << c.what;
        EXPECT_EQ(platform.containerOf(c.under), c.container) << c.what;
        EXPECT_EQ(clickReachesGame(platform, game.handle(), c.point), c.reaches) << c.what;
    }
    EXPECT_FALSE(clickReachesGame(platform, game.handle(), {1200, 1000})) << "the desktop";

    EXPECT_FALSE(platform.isMinimised(game.handle()));
    ShowWindow(game.handle(), SW_MINIMIZE);
    EXPECT_TRUE(platform.isMinimised(game.handle()));
    EXPECT_FALSE(clickReachesGame(platform, game.handle(), {80, 300}));
    ShowWindow(game.handle(), SW_RESTORE);
    EXPECT_FALSE(platform.isMinimised(game.handle()));
    for (HWND w : {child, popup, ownedOverlapped, strangers, loose}) DestroyWindow(w);
}

// What the look at the game asks besides: shown, enabled, the monitors, the rights.
TEST_F(Win32PlatformTest, TellsWhetherTheGameIsShownEnabledAndOnAMonitor) {
    PictureWindow game(L"game probe", 40, 40, 400, 300);
    wintest::pumpFor(50);
    const WindowHandle handle = game.handle();
    EXPECT_TRUE(platform.isVisible(handle));
    EXPECT_TRUE(platform.isEnabled(handle));
    ShowWindow(game.handle(), SW_HIDE);
    EXPECT_FALSE(platform.isVisible(handle));
    ShowWindow(game.handle(), SW_SHOWNOACTIVATE);
    EXPECT_TRUE(platform.isVisible(handle));
    ShowWindow(game.handle(), SW_MINIMIZE);  // minimised is still shown; isMinimised tells
    EXPECT_TRUE(platform.isVisible(handle));
    ShowWindow(game.handle(), SW_RESTORE);
    EnableWindow(game.handle(), FALSE);  // as while a modal dialog of its own is open
    EXPECT_FALSE(platform.isEnabled(handle));
    EnableWindow(game.handle(), TRUE);
    EXPECT_TRUE(platform.isEnabled(handle));
    // The same process, the same rights.
    EXPECT_FALSE(platform.runsWithHigherRights(handle));

    // Xvfb's one screen is 1280 x 1024 at the origin, unscaled: a point of a window that
    // reaches past an edge of it has a place where it lies on the screen, and that place
    // is the point itself. A point outside the window has none.
    PictureWindow topLeft(L"top left probe", -40, -40, 400, 300);
    PictureWindow bottomRight(L"bottom right probe", 1000, 800, 400, 300);
    wintest::pumpFor(50);
    const struct {
        const PictureWindow& window;
        int x, y;
        bool on;
    } points[] = {{topLeft, 0, 0, true},          {topLeft, 100, 100, true},      {topLeft, -1, 0, false},
                  {topLeft, 0, -1, false},        {bottomRight, 1279, 1023, true}, {bottomRight, 1280, 900, false},
                  {bottomRight, 1100, 1024, false}, {topLeft, 640, 512, false}};
    for (const auto& p : points) {
        ScreenPoint place{-1, -1};
        EXPECT_EQ(platform.clickPlace(p.window.handle(), {p.x, p.y}, place), p.on) << p.x << "," << p.y;
        if (p.on) {
            EXPECT_EQ(place, (ScreenPoint{p.x, p.y})) << p.x << "," << p.y;
        }
    }
}

// ---- clicks ----

TEST_F(Win32PlatformTest, ClicksLandAsLeftClicksWhereAsked) {
    PictureWindow window(L"click probe", 50, 70, 400, 300);
    wintest::pumpFor(50);
    RECT outer;
    GetWindowRect(window.handle(), &outer);
    const POINT off = window.clientOffset();
    const POINT points[] = {{off.x, off.y}, {off.x + 1, off.y + 1}, {200, 150}, {29, 97},
                            {outer.right - outer.left - 5, outer.bottom - outer.top - 5}};
    std::vector<Click> expected;
    for (const POINT p : points) {
        platform.leftClickAt(outer.left + p.x, outer.top + p.y);
        expected.push_back(Click{p.x, p.y, true});
        POINT cursor;
        GetCursorPos(&cursor);
        EXPECT_EQ(cursor.x, outer.left + p.x);  // the pointer stays on the point
        EXPECT_EQ(cursor.y, outer.top + p.y);
    }
    pumpUntil([&] { return window.clicks.size() >= expected.size(); }, 3000);
    EXPECT_EQ(window.clicks, expected);
}

TEST_F(Win32PlatformTest, ClicksStayLeftClicksWithSwappedButtons) {
    PictureWindow window(L"swap probe", 50, 70, 300, 200);
    wintest::pumpFor(50);
    RECT outer;
    GetWindowRect(window.handle(), &outer);
    const BOOL wasSwapped = SwapMouseButton(TRUE);
    struct Restore {
        BOOL swapped;
        ~Restore() { SwapMouseButton(swapped); }
    } restore{wasSwapped};
    if (!GetSystemMetrics(SM_SWAPBUTTON)) GTEST_SKIP() << "the buttons cannot be swapped here";

    // Whether this system applies the swap to injected input at all (Windows does;
    // Wine 8 does not): a raw physical left press must then arrive as a right click.
    SetCursorPos(outer.left + 20, outer.top + 60);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    pumpUntil([&] { return !window.clicks.empty(); }, 3000);
    ASSERT_EQ(window.clicks.size(), 1u);
    if (window.clicks[0].left) GTEST_SKIP() << "this system does not swap injected buttons";
    window.clicks.clear();

    platform.leftClickAt(outer.left + 100, outer.top + 100);
    pumpUntil([&] { return !window.clicks.empty(); }, 3000);
    ASSERT_EQ(window.clicks.size(), 1u);
    EXPECT_EQ(window.clicks[0], (Click{100, 100, true}));
}

// What a low-level mouse hook sees of the mouse buttons: the physical button of each
// event, before the system applies the user's swap, and the point it carries. The hook
// runs on a thread of its own with its own message loop, as low-level hooks need.
class PhysicalButtons {
public:
    struct Event {
        WPARAM message;  // WM_LBUTTONDOWN ... WM_RBUTTONUP
        POINT at;
        bool injected;
        ULONG_PTR extra;  // the extra-info field
        bool operator==(const Event& o) const {
            return message == o.message && at.x == o.at.x && at.y == o.at.y && injected == o.injected &&
                   extra == o.extra;
        }
        friend std::ostream& operator<<(std::ostream& out, const Event& e) {
            const char* names[] = {"left down", "left up", "left double", "right down", "right up"};
            const WPARAM i = e.message - WM_LBUTTONDOWN;
            return out << (i < 5 ? names[i] : "other") << " at " << e.at.x << "," << e.at.y
                       << (e.injected ? "" : " (not injected)") << " extra " << std::hex << e.extra << std::dec;
        }
    };

    PhysicalButtons() {
        InitializeCriticalSection(&lock_);
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, &PhysicalButtons::run, this, 0, &threadId_);
        WaitForSingleObject(ready_, 5000);
    }
    ~PhysicalButtons() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        CloseHandle(ready_);
        DeleteCriticalSection(&lock_);
    }
    bool installed() const { return hooked_; }
    std::vector<Event> events() {
        EnterCriticalSection(&lock_);
        std::vector<Event> copy = events_;
        LeaveCriticalSection(&lock_);
        return copy;
    }
    void clear() {
        EnterCriticalSection(&lock_);
        events_.clear();
        LeaveCriticalSection(&lock_);
    }

private:
    static DWORD WINAPI run(void* self) {
        auto* me = static_cast<PhysicalButtons*>(self);
        current_ = me;
        HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, &PhysicalButtons::proc, GetModuleHandleW(nullptr), 0);
        me->hooked_ = hook != nullptr;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before anyone posts
        SetEvent(me->ready_);
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        if (hook) UnhookWindowsHookEx(hook);
        current_ = nullptr;
        return 0;
    }
    static LRESULT CALLBACK proc(int code, WPARAM message, LPARAM data) {
        if (code == HC_ACTION && current_ && message != WM_MOUSEMOVE) {
            const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
            EnterCriticalSection(&current_->lock_);
            current_->events_.push_back({message, info->pt, (info->flags & LLMHF_INJECTED) != 0, info->dwExtraInfo});
            LeaveCriticalSection(&current_->lock_);
        }
        return CallNextHookEx(nullptr, code, message, data);
    }

    static inline PhysicalButtons* current_ = nullptr;
    HANDLE ready_ = nullptr, thread_ = nullptr;
    DWORD threadId_ = 0;
    bool hooked_ = false;
    CRITICAL_SECTION lock_;
    std::vector<Event> events_;
};

// The tool's own clicks carry its marker in the extra-info field: the watch on the
// person's mouse passes over exactly those.
constexpr ULONG_PTR toolMarker = 0x4D52564E;  // "MRVN"

// With the buttons swapped, the game's "left click" is the user's primary button, which
// is the physical right one: the press and the release the tool injects must name it, at
// the exact point. A hook sees the physical button whatever the system does with the swap
// afterwards, so this holds under Wine too, which does not swap injected input.
TEST_F(Win32PlatformTest, WithSwappedButtonsTheClickIsThePhysicalRightButton) {
    PictureWindow window(L"hook probe", 50, 70, 300, 200);
    wintest::pumpFor(50);
    RECT outer;
    GetWindowRect(window.handle(), &outer);
    PhysicalButtons buttons;
    ASSERT_TRUE(buttons.installed());
    const BOOL wasSwapped = SwapMouseButton(TRUE);
    struct Restore {
        BOOL swapped;
        ~Restore() { SwapMouseButton(swapped); }
    } restore{wasSwapped};
    ASSERT_TRUE(GetSystemMetrics(SM_SWAPBUTTON)) << "the buttons cannot be swapped here";

    struct Case {
        BOOL swapped;
        POINT at;  // from the outer corner
        WPARAM down, up;
    };
    const Case cases[] = {
        {TRUE, {100, 100}, WM_RBUTTONDOWN, WM_RBUTTONUP},
        {TRUE, {29, 97}, WM_RBUTTONDOWN, WM_RBUTTONUP},
        {FALSE, {100, 100}, WM_LBUTTONDOWN, WM_LBUTTONUP},
    };
    for (const Case& c : cases) {
        SwapMouseButton(c.swapped);
        buttons.clear();
        const POINT at{outer.left + c.at.x, outer.top + c.at.y};
        platform.leftClickAt(at.x, at.y);
        pumpUntil([&] { return buttons.events().size() >= 2; }, 3000);
        wintest::pumpFor(50);  // a stray third event would show up here
        const std::vector<PhysicalButtons::Event> expected{{c.down, at, true, toolMarker}, {c.up, at, true, toolMarker}};
        EXPECT_EQ(buttons.events(), expected) << (c.swapped ? "swapped" : "not swapped") << " at " << c.at.x
                                              << "," << c.at.y;
    }
}

// ---- the control window's operations ----

class Win32ControlsTest : public Win32PlatformTest {
protected:
    void SetUp() override {
        platform.prepareUi();
        controls = platform.createControlWindow();
        ASSERT_NE(controls, nullptr);
    }
    HWND child(Control c) { return static_cast<HWND>(static_cast<Win32Controls*>(controls)->handle(c)); }
    std::wstring wideText(Control c) {
        wchar_t buffer[256] = {};
        GetWindowTextW(child(c), buffer, 256);
        return buffer;
    }
    Controls* controls = nullptr;
};

TEST_F(Win32ControlsTest, EditTextsTravelAsGbkBytes) {
    struct Case {
        const char* gbk;
        const wchar_t* shown;
    } cases[] = {
        {"1000", L"1000"},
        {"", L""},
        {"\xA3\xB1\xA3\xB2", L"\xFF11\xFF12"},  // full-width 12 keeps its two-byte form
        {"-5", L"-5"},
        {"\xC3\xEB", L"秒"},
        {"1e99", L"1e99"},
    };
    for (const Case& c : cases) {
        for (Control edit : {Control::secondsBox, Control::paceBox}) {
            controls->setText(edit, c.gbk);
            EXPECT_EQ(wideText(edit), c.shown);
            EXPECT_EQ(controls->text(edit), c.gbk);
        }
    }
}

TEST_F(Win32ControlsTest, TextWithoutAGbkFormTurnsIntoNoDigit) {
    // Arabic-Indic one, superscript one: a best-fit mapping would make them "1".
    for (const wchar_t* text : {L"\x0661", L"\x00B9"}) {
        SetWindowTextW(child(Control::paceBox), text);
        const std::string gbk = controls->text(Control::paceBox);
        EXPECT_EQ(gbk.find('1'), std::string::npos) << gbk;
    }
}

TEST_F(Win32ControlsTest, ProgramWritesRaiseNoEvents) {
    state.platform = &platform;
    state.controls = controls;  // the handlers would now run for any event let through
    controls->setText(Control::paceBox, "50");
    EXPECT_EQ(wideText(Control::secondsBox), L"1");  // onPaceTextChanged did not run
    controls->setSliderPosition(500);
    EXPECT_EQ(controls->sliderPosition(), 500);
    EXPECT_EQ(wideText(Control::paceBox), L"50");  // onPaceSliderMoved did not run
    wintest::pumpFor(50);
    EXPECT_EQ(wideText(Control::secondsBox), L"1");
    EXPECT_EQ(wideText(Control::paceBox), L"50");

    // The user's own change does run the logic.
    SendMessageW(child(Control::paceBox), EM_SETSEL, 2, 2);
    SendMessageW(child(Control::paceBox), WM_CHAR, L'0', 1);
    EXPECT_EQ(wideText(Control::paceBox), L"500");
    EXPECT_EQ(wideText(Control::secondsBox), L"0.5");
    state.controls = nullptr;
}

void moveMouseTo(int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((x * 65535LL) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>((y * 65535LL) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(in));
}

TEST_F(Win32ControlsTest, DraggingTheThumbUpdatesThePaceAtEveryStep) {
    state.platform = &platform;
    state.controls = controls;
    platform.showControlWindow();
    HWND slider = child(Control::paceSlider);
    RECT thumb;
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    POINT grab{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    ClientToScreen(slider, &grab);
    moveMouseTo(grab.x, grab.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);

    int steps = 0;
    int last = controls->sliderPosition();
    for (int x = grab.x - 15; x > grab.x - 400; x -= 15) {
        moveMouseTo(x, grab.y);
        pumpUntil([&] { return controls->sliderPosition() != last || last == 1; }, 500);
        const int position = controls->sliderPosition();
        if (position == last) continue;
        ++steps;
        last = position;
        // Both fields follow the thumb while it is dragged, not only at the end.
        EXPECT_EQ(wideText(Control::paceBox), std::to_wstring(position));
        const double seconds = std::stod(controls->text(Control::secondsBox));
        EXPECT_EQ(static_cast<int>(std::lround(seconds * 1000)), position);
    }
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    wintest::pumpFor(50);
    EXPECT_GE(steps, 3);
    EXPECT_EQ(controls->sliderPosition(), 1);
    EXPECT_EQ(wideText(Control::paceBox), L"1");
    EXPECT_EQ(wideText(Control::secondsBox), L"0.001");
    state.controls = nullptr;
}

TEST_F(Win32ControlsTest, ControlsUseTheDefaultGuiFont) {
    const auto font = reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
    // The trackbar draws no text and keeps no font; every other control shows the font.
    for (Control c : {Control::autoStopBox, Control::fastestButton, Control::hintLabel, Control::secondsBox,
                      Control::unitsLabel, Control::paceBox, Control::testButton, Control::hotkeyLabel,
                      Control::classifyButton, Control::captureButton})
        EXPECT_EQ(SendMessageW(child(c), WM_GETFONT, 0, 0), font) << static_cast<int>(c);
}

TEST_F(Win32ControlsTest, WindowShowsItsOwnIconLargeAndSmall) {
    HWND window = static_cast<HWND>(controls->window());
    for (const WPARAM which : {ICON_BIG, ICON_SMALL}) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
        ASSERT_NE(icon, nullptr) << which;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof(colour), &colour);
        EXPECT_EQ(colour.bmWidth, which == ICON_BIG ? 32 : GetSystemMetrics(SM_CXSMICON));
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
}

TEST_F(Win32ControlsTest, CheckBoxDisablingAndCaption) {
    EXPECT_TRUE(controls->isChecked(Control::autoStopBox));
    SendMessageW(child(Control::autoStopBox), BM_CLICK, 0, 0);
    EXPECT_FALSE(controls->isChecked(Control::autoStopBox));

    for (Control c : {Control::fastestButton, Control::secondsBox, Control::paceBox, Control::paceSlider}) {
        controls->setDisabled(c, true);
        EXPECT_FALSE(IsWindowEnabled(child(c)));
        controls->setDisabled(c, false);
        EXPECT_TRUE(IsWindowEnabled(child(c)));
    }

    controls->setCaption("已经开始自动点击");
    wchar_t caption[64] = {};
    GetWindowTextW(static_cast<HWND>(controls->window()), caption, 64);
    EXPECT_STREQ(caption, L"已经开始自动点击");
    EXPECT_EQ(controls->hotkeyReceiver(), child(Control::hotkeyLabel));
}

TEST_F(Win32ControlsTest, TimerTicksUnderItsIdentifierUntilStopped) {
    HWND window = static_cast<HWND>(controls->window());
    // Only WM_TIMER is taken from the queue, so nothing else can swallow it.
    auto nextTick = [&](DWORD waitMs) -> long long {
        const ULONGLONG end = GetTickCount64() + waitMs;
        MSG msg;
        for (;;) {
            while (PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
                if (msg.hwnd == window) return static_cast<long long>(msg.wParam);
                DispatchMessageW(&msg);  // a control's own timer (the caret's)
            }
            if (GetTickCount64() >= end) return -1;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
        }
    };
    controls->setTimer(20);
    EXPECT_EQ(nextTick(2000), 1000);
    EXPECT_EQ(nextTick(2000), 1000);
    controls->setTimer(0);
    EXPECT_EQ(nextTick(150), -1);
}

// ---- the F4 hotkey ----

void press(WORD key, bool down, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    if (down) SendInput(1, &in, sizeof(in));
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    if (up) SendInput(1, &in, sizeof(in));
}

// Takes the WM_HOTKEY messages for `window` from the queue before anything handles them.
int countHotkeys(HWND window, WPARAM id, DWORD waitMs) {
    int count = 0;
    const ULONGLONG end = GetTickCount64() + waitMs;
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, window, WM_HOTKEY, WM_HOTKEY, PM_REMOVE))
            if (msg.wParam == id) ++count;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return count;
}

TEST_F(Win32ControlsTest, EveryAutoRepeatOfAHeldF4IsOnePress) {
    HWND window = static_cast<HWND>(controls->window());
    // Whether this system suppresses repeats at all (Windows does; Wine 8 does not):
    // a key registered with MOD_NOREPEAT must then fire once for three downs.
    ASSERT_TRUE(RegisterHotKey(window, 9, MOD_NOREPEAT, VK_F9));
    press(VK_F9, true, false);
    press(VK_F9, true, false);
    press(VK_F9, true, true);
    const int withNoRepeat = countHotkeys(window, 9, 300);
    UnregisterHotKey(window, 9);
    if (withNoRepeat != 1) GTEST_SKIP() << "this system does not suppress hotkey repeats";

    ASSERT_TRUE(platform.registerHotkey(window, 33001));
    press(VK_F4, true, false);
    press(VK_F4, true, false);  // the keyboard's auto-repeat
    press(VK_F4, true, true);
    EXPECT_EQ(countHotkeys(window, 33001, 300), 3);
    UnregisterHotKey(window, 33001);
}

// What the test above shows on Windows, where the system suppresses the repeats of a key
// registered with MOD_NOREPEAT, cannot be seen under Wine, which never suppresses them: there
// the registration itself is checked. F4 without any modifier flag, MOD_NOREPEAT included.
struct HotkeyRegistration {
    HWND window;
    int id;
    UINT modifiers, key;
};
std::vector<HotkeyRegistration> hotkeyRegistrations;
decltype(&RegisterHotKey) realRegisterHotKey = nullptr;
BOOL WINAPI recordRegisterHotKey(HWND window, int id, UINT modifiers, UINT key) {
    hotkeyRegistrations.push_back({window, id, modifiers, key});
    return realRegisterHotKey(window, id, modifiers, key);
}

TEST_F(Win32ControlsTest, F4IsRegisteredWithoutAnyModifierOrRepeatSuppression) {
    HWND window = static_cast<HWND>(controls->window());
    ImportPatch patch("USER32.dll", "RegisterHotKey", reinterpret_cast<void*>(&recordRegisterHotKey));
    ASSERT_TRUE(patch.applied()) << "this program imports no RegisterHotKey";
    realRegisterHotKey = reinterpret_cast<decltype(&RegisterHotKey)>(patch.original());
    hotkeyRegistrations.clear();
    EXPECT_TRUE(platform.registerHotkey(window, 33001));
    UnregisterHotKey(window, 33001);
    ASSERT_EQ(hotkeyRegistrations.size(), 1u);
    const HotkeyRegistration& r = hotkeyRegistrations[0];
    EXPECT_EQ(r.window, window);
    EXPECT_EQ(r.id, 33001);
    EXPECT_EQ(r.modifiers, 0u) << "MOD_NOREPEAT is 0x4000";
    EXPECT_EQ(r.key, 0x73u) << "VK_F4";
}

TEST_F(Win32ControlsTest, F4HeldByAnotherWindowCannotBeRegistered) {
    HWND window = static_cast<HWND>(controls->window());
    PictureWindow other(L"holds F4", 10, 10, 100, 100);
    ASSERT_TRUE(RegisterHotKey(other.handle(), 7, 0, VK_F4));
    EXPECT_FALSE(platform.registerHotkey(window, 33001));
    UnregisterHotKey(other.handle(), 7);
    EXPECT_TRUE(platform.registerHotkey(window, 33001));
    UnregisterHotKey(window, 33001);
}

// While the watch on the person's mouse runs, the tool's clicks still land where asked,
// marked as its own.
TEST_F(Win32ControlsTest, ClicksWhileTheWatchRunsAreMarkedAsTheToolsOwn) {
    PictureWindow window(L"watched click probe", 50, 70, 300, 200);
    wintest::pumpFor(50);
    RECT outer;
    GetWindowRect(window.handle(), &outer);
    PhysicalButtons buttons;
    ASSERT_TRUE(buttons.installed());
    state.platform = &platform;
    state.controls = controls;
    platform.watchHand(true);
    const POINT at{outer.left + 100, outer.top + 100};
    platform.leftClickAt(at.x, at.y);
    pumpUntil([&] { return buttons.events().size() >= 2 && !window.clicks.empty(); }, 3000);
    wintest::pumpFor(100);
    platform.watchHand(false);
    state.controls = nullptr;
    const std::vector<PhysicalButtons::Event> expected{{WM_LBUTTONDOWN, at, true, toolMarker},
                                                       {WM_LBUTTONUP, at, true, toolMarker}};
    EXPECT_EQ(buttons.events(), expected);
    EXPECT_EQ(window.clicks, (std::vector<Click>{{100, 100, true}}));
}

TEST_F(Win32ControlsTest, F4ReachesTheLogicThroughTheHiddenLabelToo) {
    // Registered for 标签1, the receiver the control logic names: the press still runs
    // onHotkey, whose capture finds the game window.
    // Large enough for the whole board: F4 captures only a board in view.
    PictureWindow game(L"QQ游戏 - 连连看角色版", 30, 30, 800, 600);
    state.platform = &platform;
    state.controls = controls;
    HWND label = static_cast<HWND>(controls->hotkeyReceiver());
    ASSERT_TRUE(platform.registerHotkey(label, 33001));
    press(VK_F4, true, true);
    const bool ran = pumpUntil([&] { return state.game.targetWindow == game.handle(); }, 3000);
    UnregisterHotKey(label, 33001);
    state.controls = nullptr;
    EXPECT_TRUE(ran);
    EXPECT_FALSE(state.reading.screenImage.empty());
}

// ---- the fine timer ----

// What the platform asked of winmm and of the process's power throttling, in words.
struct SystemTimerCalls {
    std::vector<std::string> calls;
    bool hasSetProcessInformation = true;  // false: Windows 7
    decltype(&GetProcAddress) realGetProcAddress = nullptr;

    std::vector<std::string> take() {
        std::vector<std::string> taken = std::move(calls);
        calls.clear();
        std::sort(taken.begin(), taken.end());  // the order between the two is free
        return taken;
    }
} systemTimer;

MMRESULT WINAPI recordBeginPeriod(UINT period) {
    systemTimer.calls.push_back("timeBeginPeriod(" + std::to_string(period) + ")");
    return TIMERR_NOERROR;
}
MMRESULT WINAPI recordEndPeriod(UINT period) {
    systemTimer.calls.push_back("timeEndPeriod(" + std::to_string(period) + ")");
    return TIMERR_NOERROR;
}
BOOL WINAPI recordSetProcessInformation(HANDLE process, PROCESS_INFORMATION_CLASS kind, LPVOID data, DWORD size) {
    std::string call = "SetProcessInformation(";
    call += GetProcessId(process) == GetCurrentProcessId() ? "this process" : "another process";
    if (kind == ProcessPowerThrottling && size == sizeof(PROCESS_POWER_THROTTLING_STATE)) {
        const auto* state = static_cast<const PROCESS_POWER_THROTTLING_STATE*>(data);
        call += ", power throttling version " + std::to_string(state->Version) + ", control " +
                std::to_string(state->ControlMask) + ", state " + std::to_string(state->StateMask) + ")";
    } else {
        call += ", class " + std::to_string(kind) + ", " + std::to_string(size) + " bytes)";
    }
    systemTimer.calls.push_back(call);
    return TRUE;
}
FARPROC WINAPI lookUp(HMODULE module, LPCSTR name) {
    const bool byName = reinterpret_cast<ULONG_PTR>(name) > 0xFFFF;
    if (byName && std::strcmp(name, "SetProcessInformation") == 0 && module == GetModuleHandleW(L"kernel32.dll")) {
        if (systemTimer.hasSetProcessInformation)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&recordSetProcessInformation));
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return systemTimer.realGetProcAddress(module, name);
}

// timeBeginPeriod(1) once when the clicking starts, timeEndPeriod(1) once when it stops, and
// on Windows 11 the opt-out of timer-resolution throttling for a process out of sight
// (control: ignore timer resolution, 4; state: off, 0); on Windows 7, without
// SetProcessInformation, the timer all the same.
TEST_F(Win32PlatformTest, FineTimerIsRaisedOnceAndGivenBackOnce) {
    ImportPatch lookups("KERNEL32.dll", "GetProcAddress", reinterpret_cast<void*>(&lookUp));
    systemTimer.realGetProcAddress = reinterpret_cast<decltype(&GetProcAddress)>(lookups.original());
    ImportPatch begin("WINMM.dll", "timeBeginPeriod", reinterpret_cast<void*>(&recordBeginPeriod));
    ImportPatch end("WINMM.dll", "timeEndPeriod", reinterpret_cast<void*>(&recordEndPeriod));
    ASSERT_TRUE(lookups.applied()) << "this program imports no GetProcAddress";
    ASSERT_TRUE(begin.applied()) << "no import of timeBeginPeriod: nothing raises the timer";
    ASSERT_TRUE(end.applied()) << "no import of timeEndPeriod: nothing gives the timer back";
    using Calls = std::vector<std::string>;
    const std::string optOut = "SetProcessInformation(this process, power throttling version 1, control 4, state 0)";

    for (const bool windows11 : {true, false}) {
        SCOPED_TRACE(windows11 ? "with SetProcessInformation" : "without SetProcessInformation");
        systemTimer.hasSetProcessInformation = windows11;
        systemTimer.take();
        const Calls raised = windows11 ? Calls{optOut, "timeBeginPeriod(1)"} : Calls{"timeBeginPeriod(1)"};

        platform.fineTimer(true);
        EXPECT_EQ(systemTimer.take(), raised);
        platform.fineTimer(true);
        EXPECT_EQ(systemTimer.take(), Calls{}) << "raised twice";
        platform.fineTimer(false);
        EXPECT_EQ(systemTimer.take(), Calls{"timeEndPeriod(1)"});
        platform.fineTimer(false);
        EXPECT_EQ(systemTimer.take(), Calls{}) << "given back twice";

        // The fatal error's way out gives it back too, and only what was raised.
        platform.fineTimer(true);
        EXPECT_EQ(systemTimer.take(), raised);
        platform.stopEverythingRunning();
        EXPECT_EQ(systemTimer.take(), Calls{"timeEndPeriod(1)"});
        platform.stopEverythingRunning();
        EXPECT_EQ(systemTimer.take(), Calls{});
    }
}

// ---- fatal error ----

const char fatalChildFlag[] = "--fatal-error-child";
const char fatalText[] = "格子编号 0 小于 1";  // UTF-8, as fatalError gets it

BOOL CALLBACK findBoxOf(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<std::pair<DWORD, HWND>*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t cls[32] = {};
    GetClassNameW(window, cls, 32);
    if (pid == search->first && std::wstring(cls) == L"#32770" && IsWindowVisible(window)) {
        search->second = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collectTexts(HWND window, LPARAM param) {
    wchar_t text[256] = {};
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    *reinterpret_cast<std::wstring*>(param) += std::wstring(text) + L"\n";
    return TRUE;
}

TEST(FatalErrorBox, ShowsTheTextThenEndsWithMinusOne) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --fatal-error-child";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));

    std::pair<DWORD, HWND> search{pi.dwProcessId, nullptr};
    pumpUntil([&] {
        EnumWindows(findBoxOf, reinterpret_cast<LPARAM>(&search));
        return search.second != nullptr;
    }, 10000);
    ASSERT_NE(search.second, nullptr) << "no message box";
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the box must hold the process";
    EXPECT_EQ(GetWindow(search.second, GW_OWNER), nullptr);
    pumpUntil([&] { return (GetWindowLongW(search.second, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, 2000);
    EXPECT_TRUE(GetWindowLongW(search.second, GWL_EXSTYLE) & WS_EX_TOPMOST) << "the box may be hidden";
    std::wstring texts;
    EnumChildWindows(search.second, collectTexts, reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(texts.find(L"格子编号 0 小于 1"), std::wstring::npos);

    PostMessageW(search.second, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0xFFFFFFFFu);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], fatalChildFlag) == 0) {
        setFatalErrorHandler(showFatalErrorBox);
        fatalError(fatalText);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
