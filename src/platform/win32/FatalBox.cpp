// The way out on a fatal error: what the clicking holds is given back, then the box.
#include "platform/win32/Win32Platform.h"

#include "platform/win32/ScopedWin.h"

#include <string>

#include "platform/win32/WideText.h"

void Win32Platform::stopEverythingRunning() {
    controls_.setTimer(0);
    watchHand(false);
    fineTimer(false);
}
void showFatalErrorBox(const char* text) {
    const std::wstring wide = win::toWide(CP_UTF8, text ? std::string(text) : std::string());
    MessageBoxW(nullptr, wide.c_str(), L"Morvane", MB_ICONERROR | MB_OK);
    // ExitProcess, not exit: the exit routines (the clean-up) must not run.
    ExitProcess(static_cast<UINT>(-1));
}
