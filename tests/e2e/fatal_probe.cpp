// Ends through fatalError as morvane.exe would, for the end-to-end fault scenarios: the
// program's own error box is installed, an exit routine is registered that writes a marker
// file, and then a cell number outside the Board is asked for. The box names the cell; once
// it is closed the process must end with exit code -1 and the marker must not exist.
//
//   fatal_probe.exe <marker file> [--no-fault]
//
// With --no-fault the probe ends normally instead (exit code 0, marker written), which shows
// that the marker is written whenever the exit routines do run.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/Board.h"
#include "platform/win32/Win32Platform.h"
#include "utils/FatalError.h"

namespace {
const char* markerPath = nullptr;

void writeMarker() {
    if (std::FILE* f = std::fopen(markerPath, "w")) {
        std::fputs("exit routines ran\n", f);
        std::fclose(f);
    }
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    setFatalErrorHandler(showFatalErrorBox);
    if (__argc < 2) return 2;
    markerPath = __argv[1];
    const bool fault = !(__argc > 2 && std::strcmp(__argv[2], "--no-fault") == 0);
    std::atexit(writeMarker);
    static Board board;
    const std::int32_t cell = fault ? Board::cellCount + 1 : Board::cellCount;
    board.cellAt(cell).kind = 1;
    return 0;
}
