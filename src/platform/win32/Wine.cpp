/*
 * Detects Wine by looking up one export in the loaded ntdll and keeps the answer.
 */
#include "platform/win32/Wine.h"

#include "platform/win32/ScopedWin.h"

namespace win {

bool runsUnderWine() {
    static const bool wine = [] {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

}  // namespace win
