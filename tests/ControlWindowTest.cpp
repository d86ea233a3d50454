/*
 * Drives the control window through a fake one and checks that its three views of the pace agree:
 * milliseconds as text, seconds as text, and the slider's thumb. The milliseconds text leads;
 * typing, pasting, slider moves, the fastest button and writes by the program all end in the same
 * update of the other two. The timer is tested apart from that, through the test button and
 * through setTimerPeriod directly.
 */
#include "control/ControlWindow.h"

#include <gtest/gtest.h>

#include "Harness.h"

namespace {
struct PaceCase {
    std::string ms;  // what 编辑框2 ends up holding
    enum How { typed, pasted } how;
    std::string seconds;  // 编辑框1
    int thumb;            // 滑块条1
};

// The seconds keep the full value, while the thumb takes the whole number held to 1..1000: 9999
// shows 9.999 with the thumb at 1000, and -5 shows -0.005 with it at 1. The two also read
// exponents differently: 1e3 is 1000 ms for the seconds, but the thumb stops at the e and gets 1.
const PaceCase paceCases[] = {
    {"1", PaceCase::typed, "0.001", 1},
    {"50", PaceCase::typed, "0.05", 50},
    {"999", PaceCase::typed, "0.999", 999},
    {"1500", PaceCase::typed, "1.5", 1000},
    {"9999", PaceCase::typed, "9.999", 1000},
    {"", PaceCase::typed, "0", 1},
    {"0", PaceCase::typed, "0", 1},
    {"-", PaceCase::typed, "0", 1},
    {"-5", PaceCase::typed, "-0.005", 1},
    {"12-3", PaceCase::typed, "0.012", 12},
    {"1e3", PaceCase::pasted, "1", 1},
    {"\xA3\xB1\xA3\xB2", PaceCase::pasted, "0.012", 12},  // full-width 12
    {"1e99", PaceCase::pasted, "1e+096", 1},
};
}  // namespace

TEST(ControlWindow, StartsConsistent) {
    Harness h;
    EXPECT_EQ(h.fake.caption, "Morvane");
    EXPECT_EQ(h.fake.texts[Control::paceBox], "1000");
    EXPECT_EQ(h.fake.texts[Control::secondsBox], "1");
    EXPECT_EQ(h.fake.slider, 1000);
    EXPECT_TRUE(h.fake.checked);
    EXPECT_EQ(timerPeriod(h.state), 0);
    EXPECT_TRUE(paceControlsLocked(h.fake, false));
}

TEST(ControlWindow, PaceTextLeadsSecondsAndThumb) {
    for (const PaceCase& c : paceCases) {
        Harness h;
        // The box starts with 1000, already its limit of four characters, so without clearing it
        // typed digits would be refused.
        h.fake.clearPaceText();
        if (c.how == PaceCase::typed)
            h.fake.type(c.ms);
        else
            h.fake.paste(c.ms);
        EXPECT_EQ(h.fake.texts[Control::paceBox], c.ms);
        EXPECT_EQ(h.fake.texts[Control::secondsBox], c.seconds) << "typed/pasted " << c.ms;
        EXPECT_EQ(h.fake.slider, c.thumb) << "typed/pasted " << c.ms;

        // A write by the program leads to the same place.
        Harness w;
        writeEditText(w.state, Control::paceBox, c.ms);
        EXPECT_EQ(w.fake.texts[Control::secondsBox], c.seconds) << "written " << c.ms;
        EXPECT_EQ(w.fake.slider, c.thumb) << "written " << c.ms;
    }
}

TEST(ControlWindow, KeyboardFilterAndLengthLimit) {
    Harness h;
    h.fake.clearPaceText();
    h.fake.type("a.5x");
    EXPECT_EQ(h.fake.texts[Control::paceBox], "5");
    h.fake.type("12345");
    EXPECT_EQ(h.fake.texts[Control::paceBox], "5123");  // the fifth character is refused
    h.fake.type("\b");
    EXPECT_EQ(h.fake.texts[Control::paceBox], "512");  // control characters pass
    EXPECT_EQ(h.fake.texts[Control::secondsBox], "0.512");

    struct Key { std::uint32_t ch; bool passes; };
    // 3 and 22 are the characters of Ctrl+C and Ctrl+V; refusing them would break copy and paste
    // from the keyboard. The filter judges typed characters only, which is why pasted text can
    // still hold an e or full-width digits.
    for (Key k : {Key{'0', true}, Key{'9', true}, Key{'-', true}, Key{'\b', true}, Key{3, true},
                  Key{22, true}, Key{'a', false}, Key{'.', false}, Key{' ', false}, Key{'+', false},
                  Key{0xFF11, false}})  // full-width 1, typed
        EXPECT_EQ(acceptPaceChar(k.ch), k.passes) << k.ch;
}

TEST(ControlWindow, SliderMovesUpdateBothTexts) {
    Harness h;
    // 27 steps of 37 make 999, so the loop runs from 1000 down to exactly 1 and meets both ends of
    // the range.
    for (int p = 1000; p >= 1; p -= 37) {
        h.fake.moveSlider(p);
        EXPECT_EQ(h.fake.texts[Control::paceBox], std::to_string(p));
        EXPECT_EQ(h.fake.slider, p);
    }
    h.fake.moveSlider(1);
    EXPECT_EQ(h.fake.texts[Control::paceBox], "1");
    EXPECT_EQ(h.fake.texts[Control::secondsBox], "0.001");
    h.fake.moveSlider(1000);
    h.fake.moveSlider(900);  // Page Up from 1000
    EXPECT_EQ(h.fake.texts[Control::paceBox], "900");
    EXPECT_EQ(h.fake.texts[Control::secondsBox], "0.9");
}

TEST(ControlWindow, FastestRunsTheChainEvenWhenAlreadyFastest) {
    Harness h;
    h.fake.click(Control::fastestButton);
    EXPECT_EQ(h.fake.texts[Control::paceBox], "1");
    EXPECT_EQ(h.fake.texts[Control::secondsBox], "0.001");
    EXPECT_EQ(h.fake.slider, 1);
    // Put straight into the fake, behind the program's back. The milliseconds text is already 1,
    // so only a full rerun of the update can replace this.
    h.fake.texts[Control::secondsBox] = "stale";
    h.fake.click(Control::fastestButton);
    EXPECT_EQ(h.fake.texts[Control::secondsBox], "0.001");
}

TEST(ControlWindow, TestButtonTogglesTheTimerOnly) {
    Harness h;
    h.fake.click(Control::testButton);
    EXPECT_EQ(timerPeriod(h.state), 1000);
    EXPECT_EQ(h.fake.timerRunningPeriod, 1000);
    EXPECT_EQ(h.fake.caption, "Morvane");
    EXPECT_TRUE(paceControlsLocked(h.fake, false));
    h.fake.click(Control::testButton);
    EXPECT_EQ(timerPeriod(h.state), 0);
    EXPECT_EQ(h.fake.timerRunningPeriod, 0);
}

TEST(ControlWindow, TimerPeriodRules) {
    Harness h;
    setTimerPeriod(h.state, 40);
    const int schedules = h.fake.timerSchedules;
    h.fake.advance(25);
    setTimerPeriod(h.state, 40);  // same value: the rhythm goes on
    EXPECT_EQ(h.fake.timerSchedules, schedules);
    // 25 ms have passed, so a restart would have moved this from 0.
    EXPECT_EQ(h.fake.timerStartedAt, 0);
    setTimerPeriod(h.state, -5);  // stored as 0: stopped
    EXPECT_EQ(timerPeriod(h.state), 0);
    EXPECT_EQ(h.fake.timerRunningPeriod, 0);
    setTimerPeriod(h.state, -1);  // 0 again: nothing to do
    // The one extra schedule is the stop made by -5; -1 also becomes 0, equals the stored period
    // and adds none.
    EXPECT_EQ(h.fake.timerSchedules, schedules + 1);
}
