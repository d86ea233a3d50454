// The watch on the person's mouse on its own, under Wine: which input it reports, a hook
// taken away behind its back, the person's input while the tool clicks, and its start,
// stop and start-up. Each test runs the watch both ways the tool's own input may pass
// it: through the hook (Windows) and with the hook stepping aside (Wine).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "WinTestSupport.h"
// WinTestSupport.h brings in <windows.h>; tlhelp32.h needs it first.
#include <tlhelp32.h>
#include "platform/win32/MouseWatch.h"

using wintest::PictureWindow;
using wintest::pumpUntil;
using OwnInput = win::MouseWatch::OwnInput;
using Kind = HandInput::Kind;

namespace {

constexpr ULONG_PTR toolMarker = 0x4D52564E;  // the tool's marker, "MRVN"
constexpr UINT reportMessage = WM_APP + 7;  // the test window's message for the watch's events

struct Mode {
    OwnInput ownInput;
    const char* name;
};
const Mode modes[] = {{OwnInput::throughTheHook, "the hook stays (Windows)"},
                      {OwnInput::hookStepsAside, "the hook steps aside (Wine)"}};

// A message-only window that keeps what the watch reports.
class Reports {
public:
    Reports() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Reports::proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"MouseWatchReports";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, L"MouseWatchReports", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Reports() { DestroyWindow(window_); }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    HWND window() const { return window_; }
    std::vector<HandInput> inputs;

    int count(Kind kind) const {
        int n = 0;
        for (const HandInput& i : inputs) n += i.kind == kind;
        return n;
    }

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Reports*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == reportMessage) {
            self->inputs.push_back(win::MouseWatch::handInputOf(wParam, lParam));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

INPUT mouseInput(DWORD flags, ULONG_PTR extra = 0, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    input.mi.dwExtraInfo = extra;
    return input;
}

// Input where the pointer is. A motion of no distance does not move the pointer, so
// that no echo of a pointer move comes back from the X server.
void inject(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
void personsWheel() { inject({mouseInput(MOUSEEVENTF_WHEEL, 0, WHEEL_DELTA)}); }
// The tool's click where the pointer is, sent the way the tool sends it.
void toolsClick(win::MouseWatch& watch) {
    INPUT click[] = {mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)};
    watch.send(click, 2);
}

class MouseWatchTest : public ::testing::Test {
protected:
    // Clicks and wheels land on a window of the test's own.
    MouseWatchTest() : target_(L"mouse watch target", 100, 100, 400, 300) {
        SetCursorPos(300, 250);
        wintest::pumpFor(100);
    }
    Reports reports;

    // Turns the wheel as the person until the watch reports it: every 100 ms, as a hook
    // being put back may miss the first. False when none came within `ms`.
    bool untilAWheel(DWORD ms = 2000) {
        const ULONGLONG end = GetTickCount64() + ms;
        do {
            personsWheel();
            if (pumpUntil([&] { return reports.count(Kind::wheel) > 0; }, 100)) return true;
        } while (GetTickCount64() < end);
        return false;
    }

private:
    PictureWindow target_;
};

DWORD threadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    DWORD n = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        n += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return n;
}

DWORD handlesOfThisProcess() {
    DWORD n = 0;
    GetProcessHandleCount(GetCurrentProcess(), &n);
    return n;
}

}  // namespace

// What the watch reports of each input: the tool's own (its marker) never, anything else
// always, injected by another program or not.
TEST_F(MouseWatchTest, ReportsAllInputButTheToolsOwn) {
    struct Case {
        const char* what;
        std::vector<INPUT> inputs;
        std::vector<Kind> reported;
    };
    const Case cases[] = {
        {"a motion with the tool's marker", {mouseInput(MOUSEEVENTF_MOVE, toolMarker)}, {}},
        {"a press and release with the tool's marker",
         {mouseInput(MOUSEEVENTF_LEFTDOWN, toolMarker), mouseInput(MOUSEEVENTF_LEFTUP, toolMarker)}, {}},
        {"a motion injected without it", {mouseInput(MOUSEEVENTF_MOVE)}, {Kind::motion}},
        {"a motion with another program's extra info", {mouseInput(MOUSEEVENTF_MOVE, 0x4D52564F)}, {Kind::motion}},
        {"a press and release injected without it",
         {mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)},
         {Kind::buttonDown, Kind::buttonUp}},
        {"a right press and release with another program's extra info",
         {mouseInput(MOUSEEVENTF_RIGHTDOWN, 1), mouseInput(MOUSEEVENTF_RIGHTUP, 1)},
         {Kind::buttonDown, Kind::buttonUp}},
    };
    for (const Mode& mode : modes) {
        win::MouseWatch watch;
        ASSERT_TRUE(watch.start(reports.window(), reportMessage, mode.ownInput)) << mode.name;
        for (const Case& c : cases) {
            reports.inputs.clear();
            inject(c.inputs);
            ASSERT_TRUE(untilAWheel()) << mode.name << ": " << c.what << ": the wheel after it was not reported";
            std::vector<Kind> kinds;  // up to the wheel
            for (const HandInput& i : reports.inputs) {
                if (i.kind == Kind::wheel) break;
                kinds.push_back(i.kind);
            }
            EXPECT_EQ(kinds, c.reported) << mode.name << ": " << c.what;
        }
    }
}

// Input that no program injected: the X server's, moved by xdotool where it is at hand.
TEST_F(MouseWatchTest, ReportsAnUninjectedMotion) {
    wchar_t command[] = L"Z:\\usr\\bin\\xdotool mousemove 345 267";
    if (GetFileAttributesW(L"Z:\\usr\\bin\\xdotool") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no xdotool to move the X pointer";
    for (const Mode& mode : modes) {
        win::MouseWatch watch;
        ASSERT_TRUE(watch.start(reports.window(), reportMessage, mode.ownInput)) << mode.name;
        reports.inputs.clear();
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            GTEST_SKIP() << "xdotool cannot be started from here";
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        const auto there = [&] {
            for (const HandInput& i : reports.inputs)
                if (i.kind == Kind::motion && i.x == 345 && i.y == 267) return true;
            return false;
        };
        EXPECT_TRUE(pumpUntil(there, 2000)) << mode.name;
        SetCursorPos(300, 250);
    }
}

// Windows removes a hook whose call took too long, without notice. The watch installs it
// again within a second of the tool's next click, whatever the removed handle does.
TEST_F(MouseWatchTest, AHookTakenAwayBehindItsBackComesBackWithinASecond) {
    for (const Mode& mode : modes) {
        win::MouseWatch watch;
        ASSERT_TRUE(watch.start(reports.window(), reportMessage, mode.ownInput)) << mode.name;
        reports.inputs.clear();
        ASSERT_TRUE(untilAWheel()) << mode.name;
        HHOOK hook = watch.installedHook();
        ASSERT_NE(hook, nullptr) << mode.name;
        ASSERT_TRUE(UnhookWindowsHookEx(hook)) << mode.name << ": the hook cannot be taken from here";
        reports.inputs.clear();
        personsWheel();
        pumpUntil([] { return false; }, 50);
        ASSERT_EQ(reports.count(Kind::wheel), 0) << mode.name << ": the hook is still there";

        // The tool clicks every 50 ms, the person turns the wheel every 10 ms.
        const ULONGLONG removed = GetTickCount64();
        ULONGLONG seen = 0;
        for (int i = 0; GetTickCount64() - removed < 2000 && !seen; ++i) {
            if (i % 5 == 0) toolsClick(watch);
            personsWheel();
            pumpUntil([&] { return reports.count(Kind::wheel) > 0; }, 10);
            if (reports.count(Kind::wheel) > 0) seen = GetTickCount64();
        }
        ASSERT_NE(seen, 0u) << mode.name << ": no input reported for 2 s after the hook was taken away";
        EXPECT_LT(seen - removed, 1000u) << mode.name;
        EXPECT_NE(watch.installedHook(), nullptr) << mode.name;
    }
}

namespace {
decltype(&SendInput) sendInputItself = nullptr;
// Windows takes the first event of a click of two and refuses the rest.
UINT WINAPI takeOnlyThePress(UINT count, LPINPUT inputs, int size) {
    return sendInputItself(count == 2 ? 1 : count, inputs, size);
}
}  // namespace

// On Windows the button the tool clicks with reads as down at the mouse until the click's
// release has come through the hook (the platform's mouseButtonDown leaves it out while
// ownReleasePending). Wine never takes this path: there the hook steps aside for the
// tool's clicks. A release sent is pending until the hook has seen it; one that Windows
// refused never comes and is not awaited; with the hook taken away behind the watch's
// back, the release pending ends with the hook put back, not later.
TEST_F(MouseWatchTest, TheToolsReleaseIsAwaitedThroughTheHookOnly) {
    win::MouseWatch watch;
    ASSERT_TRUE(watch.start(reports.window(), reportMessage, OwnInput::throughTheHook));
    EXPECT_FALSE(watch.ownReleasePending()) << "before any click";
    toolsClick(watch);
    EXPECT_TRUE(pumpUntil([&] { return !watch.ownReleasePending(); }, 1000)) << "the release seen by the hook";

    {
        wintest::ImportPatch patch("USER32.dll", "SendInput", reinterpret_cast<void*>(&takeOnlyThePress));
        ASSERT_TRUE(patch.applied()) << "this program imports no SendInput";
        sendInputItself = reinterpret_cast<decltype(&SendInput)>(patch.original());
        toolsClick(watch);
        EXPECT_FALSE(watch.ownReleasePending()) << "a refused release is awaited";
        INPUT release[] = {mouseInput(MOUSEEVENTF_LEFTUP)};
        EXPECT_EQ(watch.send(release, 1), 1u);
    }
    EXPECT_TRUE(pumpUntil([&] { return !watch.ownReleasePending(); }, 1000)) << "the release sent alone";

    HHOOK hook = watch.installedHook();
    ASSERT_NE(hook, nullptr);
    ASSERT_TRUE(UnhookWindowsHookEx(hook));
    toolsClick(watch);
    EXPECT_TRUE(watch.ownReleasePending()) << "no hook has seen it";
    EXPECT_TRUE(pumpUntil([&] { return !watch.ownReleasePending(); }, 2000)) << "pending after the hook came back";
}

// On Windows the hook stays through the tool's clicks: the person's input that comes
// while the tool clicks is reported, every event of it.
TEST_F(MouseWatchTest, ThroughTheHookThePersonIsNeverMissedWhileTheToolClicks) {
    win::MouseWatch watch;
    ASSERT_TRUE(watch.start(reports.window(), reportMessage, OwnInput::throughTheHook));
    reports.inputs.clear();
    std::atomic<bool> clicking{true};
    std::atomic<int> wheels{0};
    struct Person {
        std::atomic<bool>* clicking;
        std::atomic<int>* wheels;
    } person{&clicking, &wheels};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* person = static_cast<Person*>(p);
            while (person->clicking->load()) {
                personsWheel();
                person->wheels->fetch_add(1);
                Sleep(0);
            }
            return 0;
        },
        &person, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    for (int i = 0; i < 100; ++i) {
        toolsClick(watch);
        wintest::pumpFor(1);
    }
    clicking = false;
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    pumpUntil([&] { return reports.count(Kind::wheel) >= wheels.load(); }, 3000);
    EXPECT_GT(wheels.load(), 0);
    EXPECT_EQ(reports.count(Kind::wheel), wheels.load()) << "of the person's wheel turns while the tool clicked";
    EXPECT_EQ(reports.count(Kind::buttonDown), 0) << "the tool's own clicks reported";
}

// Started and stopped over and over, the watch leaves no thread and no handle behind; one
// stopped right after a click, with the put-back of the hook still queued, as well.
TEST_F(MouseWatchTest, StartsAndStopsWithoutLeavingAnythingBehind) {
    for (const Mode& mode : modes) {
        {
            win::MouseWatch warmUp;  // the first start loads what stays loaded
            warmUp.start(reports.window(), reportMessage, mode.ownInput);
            toolsClick(warmUp);
        }
        const DWORD threads = threadsOfThisProcess();
        const DWORD handles = handlesOfThisProcess();
        for (int i = 0; i < 200; ++i) {
            win::MouseWatch watch;
            ASSERT_TRUE(watch.start(reports.window(), reportMessage, mode.ownInput)) << mode.name << " #" << i;
            if (i % 2) toolsClick(watch);  // stopped with the hook's put-back queued
            watch.stop();
            EXPECT_EQ(watch.installedHook(), nullptr) << mode.name << " #" << i;
        }
        EXPECT_EQ(threadsOfThisProcess(), threads) << mode.name;
        EXPECT_EQ(handlesOfThisProcess(), handles) << mode.name;
        // And nothing reports any more.
        reports.inputs.clear();
        EXPECT_FALSE(untilAWheel(300)) << mode.name;
        // A new watch works.
        win::MouseWatch watch;
        ASSERT_TRUE(watch.start(reports.window(), reportMessage, mode.ownInput)) << mode.name;
        toolsClick(watch);
        EXPECT_TRUE(untilAWheel()) << mode.name;
    }
}

namespace {
DWORD mainThread = 0;
decltype(&SetEvent) realSetEvent = nullptr;
// The watch's thread held up for a moment right after it said it is ready.
BOOL WINAPI setEventThenWait(HANDLE event) {
    const BOOL set = realSetEvent(event);
    if (GetCurrentThreadId() != mainThread) Sleep(150);
    return set;
}
}  // namespace

// The tool clicks at once after the watch started, while the watch's thread has not gone
// on from its ready signal: the watch still runs and reports.
TEST_F(MouseWatchTest, AClickRightAfterTheStartDoesNotEndTheWatch) {
    mainThread = GetCurrentThreadId();
    wintest::ImportPatch patch("KERNEL32.dll", "SetEvent", reinterpret_cast<void*>(&setEventThenWait));
    ASSERT_TRUE(patch.applied()) << "this program imports no SetEvent";
    realSetEvent = reinterpret_cast<decltype(&SetEvent)>(patch.original());
    for (const Mode& mode : modes) {
        win::MouseWatch watch;
        ASSERT_TRUE(watch.start(reports.window(), reportMessage, mode.ownInput)) << mode.name;
        toolsClick(watch);
        reports.inputs.clear();
        EXPECT_TRUE(untilAWheel()) << mode.name;
    }
}
