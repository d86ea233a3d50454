#include "platform/win32/MouseWatch.h"

namespace win {

namespace {

// The hook procedure has no context of its own, and it runs only on the thread that
// installed it: where it posts its events, and what it counts.
thread_local HWND postTo = nullptr;
thread_local UINT postAs = 0;
thread_local MouseWatch::Shared* counts = nullptr;

// Asks the watch's thread to install the hook again (hookStepsAside): a low-level hook is
// called on the thread that installed it.
constexpr UINT putHookBack = WM_APP + 10;
// Asks it to put a new hook in place of the old one (renew).
constexpr UINT renewHook = WM_APP + 11;

struct StartInfo {
    HWND window;
    UINT message;
    MouseWatch::Shared* shared;
    MouseWatch::OwnInput ownInput;
    HANDLE ready;
    bool installed;
};

// lParam: x and y as 16-bit values, then the kind; wParam: the time.
LPARAM pack(HandInput::Kind kind, POINT point) {
    return static_cast<LPARAM>(static_cast<std::uint16_t>(point.x)) |
           static_cast<LPARAM>(static_cast<std::uint16_t>(point.y)) << 16 | static_cast<LPARAM>(kind) << 32;
}

bool kindOf(WPARAM message, HandInput::Kind& kind) {
    switch (message) {
    case WM_MOUSEMOVE: kind = HandInput::Kind::motion; return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: kind = HandInput::Kind::buttonDown; return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP: kind = HandInput::Kind::buttonUp; return true;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: kind = HandInput::Kind::wheel; return true;
    default: return false;
    }
}

bool ownEvent(const MSLLHOOKSTRUCT& event) {
    return (event.flags & LLMHF_INJECTED) && event.dwExtraInfo == ownInputMarker;
}

LRESULT CALLBACK mouseHook(int code, WPARAM wParam, LPARAM lParam) {
    HandInput::Kind kind;
    const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && postTo && kindOf(wParam, kind)) {
        if (ownEvent(*event)) {
            if (kind == HandInput::Kind::buttonDown) counts->ownPressesSeen.fetch_add(1);
            if (kind == HandInput::Kind::buttonUp) counts->ownReleasesSeen.fetch_add(1);
        } else {
            // Posted, never sent: the event goes on at once, the GUI thread reads it when
            // free (before its next timer tick, which comes only with an empty queue).
            PostMessageW(postTo, postAs, static_cast<WPARAM>(GetTickCount64()), pack(kind, event->pt));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool install(MouseWatch::Shared& shared) {
    const std::lock_guard<std::mutex> guard(shared.lock);
    if (shared.wanted && !shared.handle)
        shared.handle = SetWindowsHookExW(WH_MOUSE_LL, mouseHook, GetModuleHandleW(nullptr), 0);
    return shared.handle != nullptr;
}

// Takes the hook away. A handle that Windows no longer knows (it removed the hook) fails
// to go, and is forgotten all the same: it must never stand in the way of a new hook.
void remove(MouseWatch::Shared& shared) {
    const std::lock_guard<std::mutex> guard(shared.lock);
    if (shared.handle) UnhookWindowsHookEx(shared.handle);
    shared.handle = nullptr;
}

// The tool's own presses that were sent and have not come through the hook yet. Signed:
// the hook may count a press before the GUI thread has counted it as sent.
std::int32_t pressesAwaited(const MouseWatch::Shared& shared, std::uint32_t sent) {
    return static_cast<std::int32_t>(sent - shared.ownPressesSeen.load());
}

// The counts of the tool's own input start again for a new hook.
void freshCounts(MouseWatch::Shared& shared) {
    shared.ownPressesSeen.store(shared.ownPressesSent.load());
    shared.ownReleasesSeen.store(shared.ownReleasesSent.load());
}

// Run every lostHookCheckMs on the watch's thread, where the hook runs too: its calls
// pending come before the timer's message, so a press not counted by now has not come
// through the hook.
class LostHookCheck {
public:
    // True when the hook has to be installed again.
    bool lost(MouseWatch::Shared& shared) {
        const ULONGLONG now = GetTickCount64();
        if (waiting_ && pressesAwaited(shared, awaited_) <= 0) waiting_ = false;
        if (!waiting_) {
            const std::uint32_t sent = shared.ownPressesSent.load();
            if (pressesAwaited(shared, sent) > 0) {
                waiting_ = true;
                awaited_ = sent;
                since_ = now;
            }
            return false;
        }
        if (now - since_ < lostHookMs) return false;
        waiting_ = false;
        freshCounts(shared);
        return true;
    }

private:
    bool waiting_ = false;
    std::uint32_t awaited_ = 0;  // the presses sent when the wait began
    ULONGLONG since_ = 0;
};

DWORD WINAPI watchThread(void* parameter) {
    auto* start = static_cast<StartInfo*>(parameter);
    postTo = start->window;
    postAs = start->message;
    counts = start->shared;
    MouseWatch::Shared& shared = *start->shared;
    const bool checkTheHook = start->ownInput == MouseWatch::OwnInput::throughTheHook;
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the queue, for WM_QUIT
    // Read before the ready signal: from then on the GUI thread may take the hook away.
    const bool installed = install(shared);
    start->installed = installed;
    SetEvent(start->ready);  // `start` is the caller's and gone from here on
    if (!installed) return 1;
    const UINT_PTR timer = checkTheHook ? SetTimer(nullptr, 0, lostHookCheckMs, nullptr) : 0;
    LostHookCheck check;
    // Windows calls the hook from this loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == putHookBack) {
            install(shared);
            continue;
        }
        if (message.hwnd == nullptr && message.message == renewHook) {
            remove(shared);
            freshCounts(shared);
            install(shared);
            continue;
        }
        if (message.hwnd == nullptr && message.message == WM_TIMER && timer && message.wParam == timer) {
            if (check.lost(shared)) remove(shared);
            install(shared);  // also a new one that Windows refused at first
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (timer) KillTimer(nullptr, timer);
    remove(shared);
    return 0;
}

void mark(INPUT* inputs, UINT count) {
    for (UINT i = 0; i < count; ++i)
        if (inputs[i].type == INPUT_MOUSE) inputs[i].mi.dwExtraInfo = ownInputMarker;
}

std::uint32_t eventsIn(const INPUT* inputs, UINT count, DWORD flags) {
    std::uint32_t n = 0;
    for (UINT i = 0; i < count; ++i)
        if (inputs[i].type == INPUT_MOUSE && (inputs[i].mi.dwFlags & flags)) ++n;
    return n;
}
constexpr DWORD presses = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_XDOWN;
constexpr DWORD releases = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_MIDDLEUP | MOUSEEVENTF_XUP;

}  // namespace

UINT sendOwnInput(INPUT* inputs, UINT count) {
    mark(inputs, count);
    return SendInput(count, inputs, sizeof(INPUT));
}

bool MouseWatch::start(HWND window, UINT message, OwnInput ownInput) {
    if (thread_) return true;
    ownInput_ = ownInput;
    shared_.wanted = true;
    shared_.ownPressesSent.store(0);
    shared_.ownPressesSeen.store(0);
    shared_.ownReleasesSent.store(0);
    shared_.ownReleasesSeen.store(0);
    ScopedHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready) return false;
    StartInfo info{window, message, &shared_, ownInput, ready.get(), false};
    DWORD id = 0;
    ScopedHandle thread(CreateThread(nullptr, 0, watchThread, &info, 0, &id));
    if (!thread) return false;
    // Every mouse event of the desktop waits for the hook: let it run as soon as it can.
    SetThreadPriority(thread.get(), THREAD_PRIORITY_TIME_CRITICAL);
    HANDLE both[] = {ready.get(), thread.get()};
    WaitForMultipleObjects(2, both, FALSE, INFINITE);
    if (!info.installed) {
        WaitForSingleObject(thread.get(), INFINITE);
        return false;
    }
    thread_.reset(thread.release());
    threadId_ = id;
    return true;
}

void MouseWatch::stop() {
    if (!thread_) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
    threadId_ = 0;
}

UINT MouseWatch::send(INPUT* inputs, UINT count) {
    mark(inputs, count);
    if (!thread_) return SendInput(count, inputs, sizeof(INPUT));
    if (ownInput_ == OwnInput::hookStepsAside) {
        holdOff();
        const UINT taken = SendInput(count, inputs, sizeof(INPUT));
        resume();
        return taken;
    }
    // Counted before they go: the hook may see them before SendInput returns.
    shared_.ownReleasesSent.fetch_add(eventsIn(inputs, count, releases));
    const UINT taken = SendInput(count, inputs, sizeof(INPUT));
    shared_.ownPressesSent.fetch_add(eventsIn(inputs, taken, presses));
    // Those Windows refused never come.
    shared_.ownReleasesSent.fetch_sub(eventsIn(inputs, count, releases) - eventsIn(inputs, taken, releases));
    return taken;
}

void MouseWatch::renew() {
    if (thread_) PostThreadMessageW(threadId_, renewHook, 0, 0);
}

bool MouseWatch::ownReleasePending() const {
    return static_cast<std::int32_t>(shared_.ownReleasesSent.load() - shared_.ownReleasesSeen.load()) > 0;
}

// Taken away from the GUI thread itself, which saves a wait for the watch's thread (Wine
// lets any thread of the process do so).
void MouseWatch::holdOff() {
    {
        const std::lock_guard<std::mutex> guard(shared_.lock);
        shared_.wanted = false;
    }
    remove(shared_);
}

void MouseWatch::resume() {
    {
        const std::lock_guard<std::mutex> guard(shared_.lock);
        shared_.wanted = true;
    }
    PostThreadMessageW(threadId_, putHookBack, 0, 0);
}

HHOOK MouseWatch::installedHook() {
    const std::lock_guard<std::mutex> guard(shared_.lock);
    return shared_.handle;
}

HandInput MouseWatch::handInputOf(WPARAM wParam, LPARAM lParam) {
    const auto bits = static_cast<std::uint64_t>(lParam);
    HandInput input;
    input.x = static_cast<std::int16_t>(bits & 0xFFFF);
    input.y = static_cast<std::int16_t>((bits >> 16) & 0xFFFF);
    input.kind = static_cast<HandInput::Kind>((bits >> 32) & 0xFF);
    input.timeMs = static_cast<std::int64_t>(wParam);
    return input;
}

}  // namespace win
