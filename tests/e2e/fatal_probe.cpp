// morvane.exe with a fault, for the end-to-end fault scenarios: the program itself (its
// window, F4, the timer, the mouse watch) with its own fatal error handler, and an exit
// routine registered that writes a marker file. Once the clicking has run for half a
// second, a cell number outside the Board is asked for on the GUI thread, as a tick
// would. The box names the cell; F4 pressed while it shows must start nothing; once it is
// closed the process must end with exit code -1 and the marker must not exist.
//
//   fatal_probe.exe <marker file> [--no-fault]
//
// With --no-fault the probe ends normally at once instead (exit code 0, marker written),
// which shows that the marker is written whenever the exit routines do run.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/AppState.h"
#include "board/Board.h"
#include "platform/win32/Win32Platform.h"
#include "control/StartUp.h"
#include "utils/FatalError.h"

namespace {
const char* markerPath = nullptr;
AppState* running = nullptr;

void writeMarker() {
    if (std::FILE* f = std::fopen(markerPath, "w")) {
        std::fputs("exit routines ran\n", f);
        std::fclose(f);
    }
}

constexpr ULONGLONG runningMsBeforeTheFault = 500;

void CALLBACK faultOnceRunning(HWND, UINT, UINT_PTR timer, DWORD) {
    static ULONGLONG since = 0;
    if (running->run.timerPeriod == 0) {
        since = 0;
        return;
    }
    if (since == 0) since = GetTickCount64();
    if (GetTickCount64() - since < runningMsBeforeTheFault) return;
    KillTimer(nullptr, timer);
    running->reading.board.cellAt(Board::cellCount + 1).kind = 1;
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    setFatalErrorHandler(showFatalErrorBox);
    if (__argc < 2) return 2;
    markerPath = __argv[1];
    std::atexit(writeMarker);
    if (__argc > 2 && std::strcmp(__argv[2], "--no-fault") == 0) return 0;
    // As WinMain.cpp does.
    static AppState state;
    static Win32Platform platform(state);
    endOnFatalError(platform);
    running = &state;
    SetTimer(nullptr, 0, 50, faultOnceRunning);  // a timer of this thread, seen by the message loop
    return startUp(state, platform);
}
