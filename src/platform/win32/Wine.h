#pragma once
// Wine is where the tool is tested, Windows where it runs. Where the two differ the tool
// does what Windows needs; a workaround for Wine is taken only when this says so.
// Taken under Wine:
//   - the mouse watch's hook steps aside for the tool's own clicks (MouseWatch::OwnInput).
//   - the fatal error box is made topmost by a hook as it opens, since Wine ignores
//     MB_TOPMOST (FatalBox.cpp).
//   - a click's press and release come after a motion of their own to the same place
//     (Input.cpp): once the mouse watch has been stopped and started again, Wine 8 may
//     deliver the first press that carries its own motion where the pointer was.

namespace win {

// Whether the process runs under Wine: ntdll exports wine_get_version there. Read once.
bool runsUnderWine();

}  // namespace win
