#pragma once
// The pointer is the mouse watch's second witness. The watch can be blind while the person
// is at the mouse: Windows passes no input to the hook while a window of a process with
// higher rights is in front, it removes a slow hook without notice, another program may
// set the pointer without any input event, and a report can come late. So before each
// pair and each reading the pointer itself is looked at: it must be where the last events
// the tool knows of left it (its own last click; the watch's last report, or where the
// pointer was at the start), where one of the tool's recent clicks left it (the echo rule
// of HandWatch), or where the previous check found it. Under Wine the pointer read follows
// the tool's own moves late, and some 100 ms after the last one it answers the X pointer
// again, which only the person's input moves: hence the report and the start kept apart
// from the tool's clicks, and the previous check. Anywhere else, and a
// button down that the watch never reported, is the person's input: the clicking pauses as
// for the hand, the still second counted from now, and the watch's hook is put back.
#include <cstdint>

#include "control/HandWatch.h"

class Platform;

// At the start of the clicking, right after the watch was asked to start: where the
// pointer is now, and whether the watch runs.
void startPointerCheck(HandWatch& hand, Platform& platform, bool watching);

// Looks at the pointer and the buttons now. True when they show input that the watch did
// not report; it then counts in `hand` as the person's, at `nowMs`.
bool checkUnseenInput(HandWatch& hand, Platform& platform, std::int64_t nowMs);
