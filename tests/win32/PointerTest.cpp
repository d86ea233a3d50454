// The pointer as the watch's second witness on the Windows platform, under Wine: the
// pointer read after the tool's own clicks, a pointer set by another thread while the
// watch's reports are held back, a click of which Windows took only the press, and a
// watch whose hook Windows refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "control/AppState.h"
#include "control/Clicks.h"
#include "control/ControlWindow.h"
#include "control/Pause.h"
#include "control/PointerCheck.h"
#include "platform/win32/Wine.h"
#include "platform/win32/Win32Platform.h"

using wintest::ImportPatch;
using wintest::PictureWindow;
using wintest::pumpFor;

namespace {

constexpr ULONG_PTR toolMarker = 0x4D52564E;  // the tool's marker, "MRVN"

// The tool's platform with its control window, as the program has it while clicking. The
// watch's reports reach the control window, but no handler takes them (state.controls is
// not set): the check has nothing but the pointer itself, as while a window with higher
// rights is in front.
class Win32PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform.prepareUi();
        controls = platform.createControlWindow();
        ASSERT_NE(controls, nullptr);
        state.platform = &platform;
    }
    void TearDown() override {
        platform.watchHand(false);
        state.controls = nullptr;
    }
    std::wstring caption() {
        wchar_t text[256] = {};
        GetWindowTextW(static_cast<HWND>(controls->window()), text, 256);
        return text;
    }
    AppState state;
    Win32Platform platform{state};
    Controls* controls = nullptr;
};

// Moves the pointer from a thread of its own, as another program would.
void setPointerFromAnotherThread(POINT to) {
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            const auto* to = static_cast<POINT*>(p);
            SetCursorPos(to->x, to->y);
            return 0;
        },
        &to, 0, nullptr);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
}

}  // namespace

// Pairs clicked as the tick clicks them, the check before each: the tool's own moves never
// count as the person's (under Wine the pointer read does not follow them at once). Then
// another thread sets the pointer: the check before the next pair finds it.
TEST_F(Win32PointerTest, APointerSetByAnotherThreadIsFoundBeforeTheNextPair) {
    PictureWindow game(L"pointer check game", 20, 20, 800, 600);
    pumpFor(50);
    RECT outer;
    GetWindowRect(game.handle(), &outer);
    state.game.targetWindow = game.handle();  // whose points the clicks are
    state.game.targetRect = Rect{outer.left, outer.top, outer.right, outer.bottom};
    SetCursorPos(700, 900);  // outside the game, where F4 was pressed
    pumpFor(50);
    ASSERT_TRUE(platform.watchHand(true));
    startPointerCheck(state.run.hand, platform, true);

    int unseen = 0;
    for (int i = 0; i < 40; ++i) {
        if (checkUnseenInput(state.run.hand, platform, platform.nowMs())) ++unseen;
        const CellPoint a{1 + i % 17, 1 + i % 9}, b{2 + i % 17, 2 + i % 9};
        ASSERT_TRUE(clickPair(state, a, b)) << "pair " << i;
        pumpFor(i % 3 == 0 ? 1 : 20);  // the GUI thread's messages between ticks
    }
    EXPECT_EQ(unseen, 0) << "of 40 checks after the tool's own clicks";
    EXPECT_EQ(game.clicks.size(), 80u);

    setPointerFromAnotherThread({outer.left + 700, outer.top + 560});
    pumpFor(20);
    EXPECT_TRUE(checkUnseenInput(state.run.hand, platform, platform.nowMs()));
    EXPECT_TRUE(handAtMouse(state.run.hand, platform, platform.nowMs()));
    // The pointer stays there: the next check finds it where the last one did.
    EXPECT_FALSE(checkUnseenInput(state.run.hand, platform, platform.nowMs()));
}

namespace {
decltype(&SendInput) realSendInput = nullptr;
struct Sent {
    UINT count;
    DWORD firstFlags;
    ULONG_PTR firstExtra;
};
std::vector<Sent> sent;
// Windows takes a click's events up to its press and refuses the release.
UINT WINAPI takeOnlyThePress(UINT count, LPINPUT inputs, int size) {
    sent.push_back({count, inputs[0].mi.dwFlags, inputs[0].mi.dwExtraInfo});
    return realSendInput(count >= 2 ? count - 1 : count, inputs, size);
}
}  // namespace

// A click of which only the press went in: the release goes on its own, marked as the
// tool's, and the button is not left down for the whole system. The click counts as
// refused. With and without the watch running.
TEST_F(Win32PointerTest, AHalfTakenClickIsUndone) {
    PictureWindow target(L"half click probe", 50, 70, 300, 200);
    pumpFor(50);
    RECT outer;
    GetWindowRect(target.handle(), &outer);
    ImportPatch patch("USER32.dll", "SendInput", reinterpret_cast<void*>(&takeOnlyThePress));
    ASSERT_TRUE(patch.applied()) << "this program imports no SendInput";
    realSendInput = reinterpret_cast<decltype(&SendInput)>(patch.original());
    for (const bool watching : {false, true}) {
        SCOPED_TRACE(watching ? "the watch runs" : "no watch");
        if (watching) {
            ASSERT_TRUE(platform.watchHand(true));
        }
        sent.clear();
        EXPECT_FALSE(platform.leftClickAt(outer.left + 100, outer.top + 100));
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].count, win::runsUnderWine() ? 3u : 2u) << "a motion first under Wine only";
        EXPECT_EQ(sent[1].count, 1u) << "the release, on its own";
        EXPECT_TRUE(sent[1].firstFlags & MOUSEEVENTF_LEFTUP);
        EXPECT_FALSE(sent[1].firstFlags & MOUSEEVENTF_LEFTDOWN);
        EXPECT_EQ(sent[1].firstExtra, toolMarker);
        pumpFor(100);
        EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000) << "the button is held";
        EXPECT_FALSE(platform.mouseButtonDown());
        platform.watchHand(false);
    }
}

namespace {
HHOOK WINAPI refuseHook(int, HOOKPROC, HINSTANCE, DWORD) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}
}  // namespace

// Windows refuses the watch's hook: the start says so, the caption is the watch's own,
// and the pointer check still finds a pointer moved unseen.
TEST_F(Win32PointerTest, AWatchWhoseHookIsRefusedIsSaidAndThePointerStillGuards) {
    ImportPatch patch("USER32.dll", "SetWindowsHookExW", reinterpret_cast<void*>(&refuseHook));
    ASSERT_TRUE(patch.applied()) << "this program imports no SetWindowsHookExW";
    SetCursorPos(600, 600);
    pumpFor(50);
    state.controls = controls;
    holdWhileRunning(state, true);
    EXPECT_FALSE(state.run.hand.watching);
    setPause(state, PauseReason::none);
    EXPECT_EQ(caption(), L"无法监视鼠标，仅凭光标位置判断");

    EXPECT_FALSE(checkUnseenInput(state.run.hand, platform, platform.nowMs())) << "nothing moved yet";
    setPointerFromAnotherThread({650, 640});
    pumpFor(20);
    EXPECT_TRUE(checkUnseenInput(state.run.hand, platform, platform.nowMs()));
    EXPECT_TRUE(handAtMouse(state.run.hand, platform, platform.nowMs()));
    EXPECT_FALSE(state.run.hand.watching);
    holdWhileRunning(state, false);
}
