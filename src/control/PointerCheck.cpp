#include "control/PointerCheck.h"

#include "control/Platform.h"
#include "screen/PointerPlace.h"

namespace {
bool whereKnown(const HandWatch& hand, ScreenPoint at, std::int64_t nowMs) {
    if (samePointerPlace(at, hand.pointerReported)) return true;
    if (hand.pointerCheckedSet && samePointerPlace(at, hand.pointerChecked)) return true;
    // The tool's last click, however old; its earlier ones within the echo time.
    for (int i = 0; i < hand.ownClickCount; ++i) {
        const HandWatch::Point& p = hand.ownClicks[static_cast<std::size_t>(i)];
        if ((i == 0 || nowMs - p.timeMs <= ownEchoMs) && samePointerPlace(at, {p.x, p.y})) return true;
    }
    return false;
}
}  // namespace

void startPointerCheck(HandWatch& hand, Platform& platform, bool watching) {
    hand.watching = watching;
    ScreenPoint at{};
    hand.pointerCheckedSet = platform.pointerPosition(at);
    hand.pointerReported = at;
    hand.pointerChecked = at;
}

bool checkUnseenInput(HandWatch& hand, Platform& platform, std::int64_t nowMs) {
    bool unseen = false;
    // A press the watch missed; a release it missed is handAtMouse's.
    if (!hand.buttonHeld && platform.mouseButtonDown()) {
        hand.buttonHeld = true;
        unseen = true;
    }
    ScreenPoint at{};
    if (platform.pointerPosition(at)) {
        if (!whereKnown(hand, at, nowMs)) unseen = true;
        hand.pointerChecked = at;
        hand.pointerCheckedSet = true;
    }
    if (!unseen) return false;
    hand.moved = true;
    hand.lastMs = nowMs;
    // The hook may be gone (removed by Windows, or never installed): put it back now, not
    // only when one of the tool's clicks fails to come through it.
    hand.watching = platform.renewHandWatch();
    return true;
}
