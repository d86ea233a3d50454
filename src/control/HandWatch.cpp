/*
 * Tells whether the person is at the mouse, from reported input and the tool's own clicks.
 * onHandInput records input unless it is the tool's; noteOwnClick supplies the places by which
 * motion echoes are known.
 */
#include "control/HandWatch.h"

#include "control/Platform.h"

namespace {
bool echoOfOwnClick(const HandWatch& hand, const HandInput& input) {
    for (int i = 0; i < hand.ownClickCount; ++i) {
        const HandWatch::Point& p = hand.ownClicks[static_cast<std::size_t>(i)];
        // The click is noted after it went in, so its motion may carry an earlier time: a
        // difference of -5 still matches.
        if (p.x == input.x && p.y == input.y && input.timeMs - p.timeMs <= ownEchoMs) return true;
    }
    return false;
}
}  // namespace

void onHandInput(HandWatch& hand, const HandInput& input) {
    if (input.own) return;
    hand.pointerReported = {input.x, input.y};
    switch (input.kind) {
    case HandInput::Kind::motion:
        if (echoOfOwnClick(hand, input)) return;
        break;
    case HandInput::Kind::buttonDown:
        hand.buttonHeld = true;
        break;
    case HandInput::Kind::buttonUp:
        hand.buttonHeld = false;
        break;
    case HandInput::Kind::wheel:
        break;
    }
    hand.moved = true;
    hand.lastMs = input.timeMs;
}

void noteOwnClick(HandWatch& hand, std::int32_t x, std::int32_t y, std::int64_t timeMs) {
    // Copies from the end so that no entry is overwritten before it has moved; when full, the
    // oldest drops out.
    for (std::size_t i = hand.ownClicks.size() - 1; i > 0; --i) hand.ownClicks[i] = hand.ownClicks[i - 1];
    hand.ownClicks[0] = {x, y, timeMs};
    if (hand.ownClickCount < static_cast<int>(hand.ownClicks.size())) ++hand.ownClickCount;
}

bool handAtMouse(HandWatch& hand, Platform& platform, std::int64_t nowMs) {
    // Covers a release that was never reported: the still time then counts from now.
    if (hand.buttonHeld && !platform.mouseButtonDown()) {
        hand.buttonHeld = false;
        hand.lastMs = nowMs;
    }
    return hand.buttonHeld || (hand.moved && nowMs - hand.lastMs < handStillMs);
}
