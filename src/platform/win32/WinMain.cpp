// The program's entry: the process-wide objects, the Windows platform, the fatal error
// box, then start-up, which returns once the window has been closed.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "control/AppState.h"
#include "platform/win32/Win32Platform.h"
#include "control/StartUp.h"
#include "utils/FatalError.h"

// WinMain rather than wWinMain: the program takes no command line, and this entry needs
// no -municode with MinGW.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    setFatalErrorHandler(showFatalErrorBox);
    // Static, not on the stack: an exit routine registered during start-up runs after
    // WinMain has returned and must still find the objects alive.
    static AppState state;
    static Win32Platform platform(state);
    // The error box waits for the user, and the process ends without clean-up: F4 and the
    // timer can start nothing any more, and what the clicking holds is given back.
    endOnFatalError(platform);
    return startUp(state, platform);
}
