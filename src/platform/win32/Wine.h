#pragma once
// Wine is where the tool is tested, Windows where it runs. Where the two differ the tool
// does what Windows needs; a workaround for Wine is taken only when this says so.
// Taken under Wine:
//   - the mouse watch's hook steps aside for the tool's own clicks (MouseWatch::OwnInput).
//   - the fatal error box is made topmost by a hook as it opens, since Wine ignores
//     MB_TOPMOST (FatalBox.cpp).
//   - the first click after the mouse watch starts: its press and release come after a
//     motion of their own to the same place (Input.cpp). Once the watch has been stopped
//     and started again, Wine 8 delivered that press where the pointer was.

namespace win {

// Whether the process runs under Wine: ntdll exports wine_get_version there. Read once.
bool runsUnderWine();

}  // namespace win
