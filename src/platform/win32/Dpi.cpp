/*
 * Looks up two user32 functions by name at run time, so the program still starts where Windows
 * lacks them. Each result, null included, stays in a function-local static, so the search runs
 * once, and callers test it before calling.
 */
#include "platform/win32/Dpi.h"

#include <cstdint>

namespace win {
namespace {

const HANDLE perMonitorAware = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-3));
using SetThreadDpiContext = HANDLE(WINAPI*)(HANDLE);
using ToPhysical = BOOL(WINAPI*)(HWND, POINT*);

template <typename Function>
Function fromUser32(const char* name) {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    return user ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user, name))) : nullptr;
}

SetThreadDpiContext setThreadDpiContext() {
    static const SetThreadDpiContext set = fromUser32<SetThreadDpiContext>("SetThreadDpiAwarenessContext");
    return set;
}

ToPhysical toPhysical() {
    static const ToPhysical convert = fromUser32<ToPhysical>("LogicalToPhysicalPointForPerMonitorDPI");
    return convert;
}

}  // namespace

// A null previous_ means that the switch is missing or failed; the destructor then leaves the
// thread's awareness alone.
PhysicalPixels::PhysicalPixels()
    : previous_(setThreadDpiContext() ? setThreadDpiContext()(perMonitorAware) : nullptr) {}

PhysicalPixels::~PhysicalPixels() {
    if (previous_) setThreadDpiContext()(previous_);
}

bool canConvertToPhysical() { return toPhysical() != nullptr; }

bool logicalToPhysical(HWND window, POINT& point) {
    const ToPhysical convert = toPhysical();
    // Converts a copy, so the caller's point keeps its value on failure.
    POINT converted = point;
    if (!convert || !convert(window, &converted)) return false;
    point = converted;
    return true;
}

}  // namespace win
