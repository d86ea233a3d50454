#include "platform/win32/MouseWatch.h"

#include <cstdint>

namespace win {

namespace {

// Where the hook of this thread posts its events. The hook procedure has no context of
// its own, and it runs only on the thread that installed it.
thread_local HWND postTo = nullptr;
thread_local UINT postAs = 0;

// Asks the watch's thread to install the hook again: a low-level hook is called on the
// thread that installed it. And to take it away, where Windows lets only that thread do
// so; it signals the event in wParam then.
constexpr UINT putHookBack = WM_APP + 10;
constexpr UINT takeHookAway = WM_APP + 11;

struct StartInfo {
    HWND window;
    UINT message;
    MouseWatch::Hook* hook;
    HANDLE ready;
    bool installed;
};

void install(MouseWatch::Hook& hook);

// lParam: x and y as 16-bit values, then the kind; wParam: the time. Only input that no
// program injected is posted.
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

LRESULT CALLBACK mouseHook(int code, WPARAM wParam, LPARAM lParam) {
    HandInput::Kind kind;
    const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    // Injected input (the tool's own clicks among it) is never the person's: it goes on
    // at once, and the tool's own clicks cost no more than the hook's call.
    if (code == HC_ACTION && postTo && !(event->flags & LLMHF_INJECTED) && kindOf(wParam, kind)) {
        // Posted, never sent: the event goes on at once, the GUI thread reads it when free
        // (before its next timer tick, which comes only with an empty queue).
        PostMessageW(postTo, postAs, static_cast<WPARAM>(GetTickCount64()), pack(kind, event->pt));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI watchThread(void* parameter) {
    auto* start = static_cast<StartInfo*>(parameter);
    postTo = start->window;
    postAs = start->message;
    MouseWatch::Hook& hook = *start->hook;
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the queue, for WM_QUIT
    install(hook);
    start->installed = hook.handle != nullptr;
    SetEvent(start->ready);  // `start` is the caller's and gone from here on
    if (!hook.handle) return 1;
    // Windows calls the hook from this loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == putHookBack) {
            install(hook);
            continue;
        }
        if (message.hwnd == nullptr && message.message == takeHookAway) {
            {
                const std::lock_guard<std::mutex> guard(hook.lock);
                if (hook.handle && UnhookWindowsHookEx(hook.handle)) hook.handle = nullptr;
            }
            SetEvent(reinterpret_cast<HANDLE>(message.wParam));
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    const std::lock_guard<std::mutex> guard(hook.lock);
    if (hook.handle) UnhookWindowsHookEx(hook.handle);
    hook.handle = nullptr;
    return 0;
}

void install(MouseWatch::Hook& hook) {
    const std::lock_guard<std::mutex> guard(hook.lock);
    if (hook.wanted && !hook.handle)
        hook.handle = SetWindowsHookExW(WH_MOUSE_LL, mouseHook, GetModuleHandleW(nullptr), 0);
}

}  // namespace

bool MouseWatch::start(HWND window, UINT message) {
    if (thread_) return true;
    hookAway_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!hookAway_) return false;
    hook_.wanted = true;
    ScopedHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready) return false;
    StartInfo info{window, message, &hook_, ready.get(), false};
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

void MouseWatch::holdOff() {
    {
        // Taken away from here, which saves a wait for the watch's thread.
        const std::lock_guard<std::mutex> guard(hook_.lock);
        hook_.wanted = false;
        if (!hook_.handle || UnhookWindowsHookEx(hook_.handle)) {
            hook_.handle = nullptr;
            return;
        }
    }
    // Windows refused it to this thread: the watch's own thread takes it away. Bounded, so
    // that a click is never held up for long.
    if (PostThreadMessageW(threadId_, takeHookAway, reinterpret_cast<WPARAM>(hookAway_.get()), 0))
        WaitForSingleObject(hookAway_.get(), 1000);
}

void MouseWatch::resume() {
    {
        const std::lock_guard<std::mutex> guard(hook_.lock);
        hook_.wanted = true;
    }
    if (thread_) PostThreadMessageW(threadId_, putHookBack, 0, 0);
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
