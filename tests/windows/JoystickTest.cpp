// The joystick through SDL's virtual joysticks, which need no hardware: what
// counts as pushed up, and joysticks plugged in and out while the game runs.
#include "Joystick.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

// Long enough for a joystick plugged in to be noticed, several times over.
constexpr Uint64 NoticeWithinMs = 4 * Joystick::DetectionPeriodMs;

// A virtual joystick with two axes and a hat, plugged in for the test's length
// (or until Unplug), and held open by the test to move its controls.
class VirtualStick {
public:
    explicit VirtualStick(int axes = 2, int hats = 1) {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, 0, hats);
        if (index_ >= 0)
            stick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualStick() { Unplug(); }
    VirtualStick(const VirtualStick&) = delete;
    VirtualStick& operator=(const VirtualStick&) = delete;

    bool Plugged() const { return stick_ != nullptr; }
    void Axis(Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, 1, value); }
    void Hat(Uint8 value) { SDL_JoystickSetVirtualHat(stick_, 0, value); }

    void Unplug() {
        if (!stick_)
            return;
        // Its device index now, which changes as joysticks before it leave.
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
    }

private:
    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

// Whether the joystick reads pushed up at some point before the time is out,
// as the ticks would see it.
bool PushedUpWithin(Joystick& joystick, Uint64 ms) {
    const Uint64 end = SDL_GetTicks64() + ms;
    do {
        if (joystick.PushedUp())
            return true;
        SDL_Delay(5);
    } while (SDL_GetTicks64() < end);
    return false;
}

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
};

} // namespace

// The axis counts past half its travel up, not at it; the hat counts when it
// points up, diagonals included.
TEST_F(JoystickTest, PushedUpPastHalfTheAxisTravelOrHatUp) {
    struct Case {
        Sint16 axis;
        Uint8 hat;
        bool pushed;
    };
    const Case cases[] = {
        {0, SDL_HAT_CENTERED, false},     {-16384, SDL_HAT_CENTERED, false},
        {-16385, SDL_HAT_CENTERED, true}, {-32768, SDL_HAT_CENTERED, true},
        {32767, SDL_HAT_CENTERED, false}, {0, SDL_HAT_UP, true},
        {0, SDL_HAT_LEFTUP, true},        {0, SDL_HAT_RIGHTUP, true},
        {0, SDL_HAT_LEFT, false},         {0, SDL_HAT_DOWN, false},
        {32767, SDL_HAT_UP, true},        {-32768, SDL_HAT_DOWN, true},
    };
    VirtualStick stick;
    ASSERT_TRUE(stick.Plugged()) << SDL_GetError();
    Joystick joystick;
    for (const auto& c : cases) {
        stick.Axis(c.axis);
        stick.Hat(c.hat);
        // The joystick is open: each reading is the state of that moment.
        EXPECT_EQ(joystick.PushedUp(), c.pushed)
            << "axis " << c.axis << ", hat " << static_cast<int>(c.hat);
    }
}

// A joystick without a vertical axis or a hat is opened but never pushed up.
TEST_F(JoystickTest, JoystickWithOneAxisAndNoHatNeverCounts) {
    VirtualStick stick(1, 0);
    ASSERT_TRUE(stick.Plugged()) << SDL_GetError();
    Joystick joystick;
    EXPECT_FALSE(PushedUpWithin(joystick, 50));
}

// Plugged in while the game runs, the joystick counts; pulled out while
// pushed up, it reads "not pushed" at once, and again when plugged back.
TEST_F(JoystickTest, PluggedInAfterStartCountsAndPulledOutReadsNotPushed) {
    Joystick joystick;
    EXPECT_FALSE(PushedUpWithin(joystick, 50)) << "no joystick yet";
    for (int round = 0; round < 2; ++round) {
        VirtualStick stick;
        ASSERT_TRUE(stick.Plugged()) << SDL_GetError();
        stick.Axis(-32768);
        EXPECT_TRUE(PushedUpWithin(joystick, NoticeWithinMs)) << "round " << round;
        stick.Unplug();
        EXPECT_FALSE(joystick.PushedUp()) << "round " << round;
        EXPECT_FALSE(PushedUpWithin(joystick, 50)) << "round " << round;
    }
}

// Only the first joystick counts; when it leaves, the next one becomes first.
TEST_F(JoystickTest, OnlyTheFirstJoystickCountsAndTheNextTakesOverWhenItLeaves) {
    VirtualStick first;
    VirtualStick second;
    ASSERT_TRUE(first.Plugged() && second.Plugged()) << SDL_GetError();
    Joystick joystick;
    second.Axis(-32768);
    EXPECT_FALSE(PushedUpWithin(joystick, 50));
    first.Hat(SDL_HAT_UP);
    EXPECT_TRUE(joystick.PushedUp());
    first.Unplug();
    EXPECT_FALSE(joystick.PushedUp()) << "the first one is gone";
    // The second is already plugged in: it is taken at the next reading.
    EXPECT_TRUE(joystick.PushedUp());
}

// Starting SDL's joystick drivers looks through the system's devices: the
// game leaves it to the first reading, in the first tick, so that the first
// windows come up without it.
TEST(Joystick, SdlStartsAtTheFirstReadingNotBefore) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "another test left SDL running";
    {
        Joystick joystick;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
        EXPECT_FALSE(joystick.PushedUp());
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "stopped with the last reader";
}
