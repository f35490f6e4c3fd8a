/*
 * Checks one step of the arrow's flight, the aiming swing and the whole game tick against a
 * scripted window. Tests put the arrow, angle, attempts and random seed into a GameState, call
 * FlightStep, AimStep or GameTick, then compare the state and the window's recorded ops.
 * FlightStep moves the arrow, judges it, and on a hit or an exit settles the try with the timer
 * off while its message is up. GameTick wraps that step: it draws the board, aims or flies, draws
 * the arrow, presents, and samples the launch key last. The expected positions rest on a tip 144
 * pixels from the arrow's centre and 8 pixels per step.
 */
#include "FakeWindow.h"
#include "Geometry.h"

#include <gtest/gtest.h>

using namespace game;

using Ops = std::vector<std::string>;

namespace {

// A game at question 2 (deck in start order, targets in start order), the
// arrow pointing straight up and flying. At design size target 1 ("Bibliographie")
// has its centre at (102, 54), target 2 ("Index", the right answer) at (197, 54),
// both of radius 34.
struct Flight : ::testing::Test {
    // Declared before window because window keeps a reference to it: state is built first and
    // destroyed last.
    GameState state;
    FakeWindow window{state};

    void SetUp() override {
        state.QuestionNo = 2;
        state.Launched = 1;
        state.Angle = 0;
    }

    // Places the arrow so that after its next advance of 8 pixels its tip is
    // at (x, tipY); straight up, the tip is 144 pixels above the centre.
    void AimTipAt(double x, double tipY) {
        state.ArrowX = x;
        // FlightStep moves the arrow before it judges the tip, so the 8 pixels of that move are
        // added here. For tipY = 22 the centre starts at 174, moves to 166, and the tip lies at
        // 166 - 144 = 22.
        state.ArrowY = tipY + 144 + 8;
    }

    // A seed whose next draw below 9 is (or is not) zero.
    static std::uint32_t SeedDrawing(bool zero) {
        // Tries seeds upwards from 0 on a throwaway generator, so the game's own generator is not
        // advanced. The result is the seed as it stands before the draw, ready to be assigned to
        // state.Random.RandomSeed.
        for (std::uint32_t seed = 0;; ++seed) {
            GameRandom r{seed};
            if ((r.Below(9) == 0) == zero)
                return seed;
        }
    }
};

} // namespace

// The disc's edge does not belong to it: the centre is at y = 54 and the radius is 34, so a tip at
// y = 88 is exactly one radius away and misses. The seed is one that would give a zero, so a
// wrongly made draw would stick the arrow as well as change the seed.
TEST_F(Flight, TipExactlyOnTheCircleIsOutsideAndDrawsNothing) {
    AimTipAt(102, 88); // the bottom of target 1's circle
    state.Random.RandomSeed = SeedDrawing(true);
    const auto seed = state.Random.RandomSeed;
    EXPECT_EQ(FlightStep(state, window), StepResult::Continue);
    EXPECT_TRUE(window.ops.empty());
    EXPECT_EQ(state.Random.RandomSeed, seed);
    EXPECT_DOUBLE_EQ(state.ArrowY, 88 + 144);
}

// The tip at y = 22 is 32 pixels from the centre at y = 54, inside the radius of 34; one step on,
// at y = 14, it would be 40 away. This is the last position inside the disc, so the arrow must
// stick here whatever the generator holds. The seed is chosen to draw non-zero, which would let
// the arrow pass if the draw were consulted.
TEST_F(Flight, TipInsideWithTheNextTipOutsideSticksForSure) {
    AimTipAt(102, 22); // next tip at y = 14, above the disc
    state.Random.RandomSeed = SeedDrawing(false);
    const auto seed = state.Random.RandomSeed;
    FlightStep(state, window);
    ASSERT_FALSE(window.ops.empty());
    // Index 2 because a wrong hit first records "timer off" and the new score label.
    EXPECT_EQ(window.ops[2], "message Faux !\n2ème essai ...");
    EXPECT_EQ(state.Random.RandomSeed, seed) << "a sure hit draws no random number";
}

// The tip at y = 60 is 6 pixels from the centre and the next one, at y = 52, is 2 away, so both
// are inside and the draw decides. On a non-zero draw the arrow flies on, with no message and no
// try used up.
TEST_F(Flight, TipAndNextTipInsideStickOnlyOnADrawOfZero) {
    for (const bool zero : {true, false}) {
        SCOPED_TRACE(zero ? "draw 0" : "draw not 0");
        window.ops.clear();
        state.Launched = 1;
        state.Attempts = 0;
        AimTipAt(102, 60);
        state.Random.RandomSeed = SeedDrawing(zero);
        // A second generator started from the same seed makes the single draw that is expected.
        // Equal seeds afterwards show that FlightStep drew once, neither skipping the draw nor
        // making a second one.
        GameRandom expected{state.Random.RandomSeed};
        expected.Below(9);
        FlightStep(state, window);
        EXPECT_EQ(state.Random.RandomSeed, expected.RandomSeed) << "exactly one draw";
        EXPECT_EQ(state.Attempts, zero ? 1 : 0);
        EXPECT_EQ(state.Launched, zero ? 0 : 1);
        EXPECT_EQ(window.ops.empty(), !zero);
    }
}

// An exit is judged by the tip after the move, not by the arrow's centre. Upwards, the centre goes
// from 150 to 142 and the tip to -2. To the right, the centre goes from 549 to 557 and the tip to
// 701, past the outer width of 696. To the left, it goes from 147 to 139 and the tip to -5.
TEST_F(Flight, FliesOutAtTheTopAndAtBothSides) {
    struct Case {
        int angle;
        double x, y;
    };
    // Straight up past the top; horizontally past the right and the left edges.
    const Case cases[] = {{0, 300, 150}, {64, 696 - 144 - 3, 300}, {-64, 144 + 3, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        window.ops.clear();
        state.Attempts = 0;
        state.Launched = 1;
        state.Angle = c.angle;
        state.ArrowX = c.x;
        state.ArrowY = c.y;
        FlightStep(state, window);
        // No score label is recorded between the timer going off and the message, since flying out
        // costs a try but no points.
        EXPECT_EQ(window.ops, (Ops{"timer off", "message Sorti !\n2ème essai ...", "timer on"}));
    }
}

// After the step the tip is at 5000 - 8 - 144 = 4848, far below the outer height of 484, and the
// flight still goes on.
TEST_F(Flight, NoTestAtTheBottom) {
    state.Angle = 0;
    state.ArrowX = 300;
    state.ArrowY = 5000;
    EXPECT_EQ(FlightStep(state, window), StepResult::Continue);
    EXPECT_TRUE(window.ops.empty());
}

TEST_F(Flight, FlyingStraightUpMovesEightPixelsAndKeepsTheAngle) {
    state.ArrowX = 348;
    state.ArrowY = 284;
    FlightStep(state, window);
    // The horizontal part comes from the cosine table, whose entry for a quarter turn need not be
    // exactly zero, hence the tolerance. The vertical part uses a sine of exactly 1, so y can be
    // compared without one.
    EXPECT_NEAR(state.ArrowX, 348, 1e-9);
    EXPECT_DOUBLE_EQ(state.ArrowY, 276);
    EXPECT_EQ(state.Angle, 0);
}

// At a client width of 9 the targets have size 0, and no tip can be strictly inside a circle of
// radius 0. The loop sweeps the tip down the column x = 4 from y = 200 to y = 1, resetting
// Launched each time so that each step is a flight.
TEST_F(Flight, TargetsBelowTenPixelsWideCannotBeHit) {
    window.clientWidth = 9;
    window.outerWidth = 17;
    for (double y = 200; y > 0; y -= 1) {
        state.Launched = 1;
        AimTipAt(4, y);
        FlightStep(state, window);
    }
    for (const auto& op : window.ops) {
        // rfind with start position 0 returns 0 only when op begins with the text, so this is a
        // prefix test.
        EXPECT_NE(op.rfind("message Juste", 0), 0u) << op;
        EXPECT_NE(op.rfind("message Faux", 0), 0u) << op;
    }
}

// Each outcome on each try: the score change, the message and what comes next.
TEST_F(Flight, SettlingTable) {
    enum class Outcome { Right, Wrong, Out };
    struct Case {
        Outcome outcome;
        int attemptsBefore;
        int scoreChange;
        const char* message;
        bool nextQuestion;
    };
    // A right answer earns 5 less the attempts already made, a wrong one costs 4 less those
    // attempts, and flying out changes nothing. With two attempts behind it, a right answer takes
    // the score from 6 to 9 and a wrong one takes it to 4. The fourth failure, with attemptsBefore
    // at 3, moves on to the next question as a right answer does.
    const Case cases[] = {
        {Outcome::Right, 0, +5, "Juste !", true},
        {Outcome::Right, 1, +4, "Juste !", true},
        {Outcome::Right, 2, +3, "Juste !", true},
        {Outcome::Right, 3, +2, "Juste !", true},
        {Outcome::Wrong, 0, -4, "Faux !\n2ème essai ...", false},
        {Outcome::Wrong, 1, -3, "Faux !\n3ème essai ...", false},
        {Outcome::Wrong, 2, -2, "Faux !\n4ème essai ...", false},
        {Outcome::Wrong, 3, -1, "C'était ton dernier essai !\nRaté !", true},
        {Outcome::Out, 0, 0, "Sorti !\n2ème essai ...", false},
        {Outcome::Out, 1, 0, "Sorti !\n3ème essai ...", false},
        {Outcome::Out, 2, 0, "Sorti !\n4ème essai ...", false},
        {Outcome::Out, 3, 0, "C'était ton dernier essai !\nRaté !", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " after " + std::to_string(c.attemptsBefore));
        // These locals hide the fixture's members on purpose: each row needs its own score,
        // attempts and empty ops, and targets in start order, untouched by the row before.
        GameState state;
        state.QuestionNo = 2;
        state.Score = 6;
        state.Attempts = c.attemptsBefore;
        state.Launched = 1;
        FakeWindow window(state);
        switch (c.outcome) {
        case Outcome::Right:
            state.ArrowX = 197;
            // 22 + 152 puts the tip at y = 22 after the move, where a hit is sure, so the random
            // seed plays no part in the table.
            state.ArrowY = 22 + 152;
            break;
        case Outcome::Wrong:
            state.ArrowX = 102;
            state.ArrowY = 22 + 152;
            break;
        case Outcome::Out:
            state.ArrowX = 300;
            state.ArrowY = 150;
            break;
        }
        const auto result = FlightStep(state, window);

        ASSERT_GE(window.ops.size(), 2u);
        EXPECT_EQ(window.ops[0], "timer off");
        const auto message =
            std::find(window.ops.begin(), window.ops.end(), std::string("message ") + c.message);
        ASSERT_NE(message, window.ops.end());
        const int scoreAfter = 6 + c.scoreChange;
        if (c.outcome == Outcome::Wrong) {
            // The label still carries question 2, even on the last failed try: the move to
            // question 3 comes only after this try has been settled.
            EXPECT_EQ(window.ops[1], "label2 " + ScoreLabelText(2, scoreAfter))
                << "the label shows the penalty before the message";
        }
        EXPECT_EQ(state.Score, scoreAfter);
        EXPECT_EQ(state.Launched, 0);
        EXPECT_TRUE(window.timerEnabled);
        if (c.nextQuestion) {
            EXPECT_EQ(state.QuestionNo, 3);
            EXPECT_EQ(state.Attempts, 0);
            EXPECT_EQ(window.ops.back(), "timer on");
            // The announcement comes just before the closing "timer on", so it is the last op but
            // one. The definition's first letter is expected in lower case because incr lowers
            // capitals in the message.
            EXPECT_EQ(*(window.ops.end() - 2), "message Vise la " + std::string("l") +
                                                   state.Definitions[3].substr(1) + " !");
            // A right answer lets the tick go on; a last failed try ends it.
            EXPECT_EQ(result,
                      c.outcome == Outcome::Right ? StepResult::Continue : StepResult::EndTick);
        } else {
            EXPECT_EQ(state.QuestionNo, 2);
            EXPECT_EQ(state.Attempts, c.attemptsBefore + 1);
            EXPECT_EQ(window.ops.back(), "timer on");
            EXPECT_EQ(result, StepResult::Continue);
        }
    }
}

TEST_F(Flight, AStuckArrowIsSettledOnceEvenIfTheBoardMovesUnderIt) {
    // The player widens the window while "Faux !" is up: the tip now lies in
    // another disc, but that arrow has already been judged.
    AimTipAt(102, 22);
    // The hook runs inside FlightStep, while the message is open. The window reports its size from
    // these fields at each call, so anything measured after the message already sees the wider
    // board.
    window.onMessage = [this](const std::string&) {
        window.clientWidth = 1000;
        window.outerWidth = 1008;
    };
    FlightStep(state, window);
    EXPECT_EQ(std::count_if(window.ops.begin(), window.ops.end(),
                            [](const std::string& op) { return op.rfind("message", 0) == 0; }),
              1);
    EXPECT_EQ(state.Attempts, 1);
}

// AngleStep turns round on reaching a limit, so 64 and -64 are each shown for one step and not
// repeated. The first half relies on the starting AngleStep of 1; the second sets it to -1 to
// approach the left limit. The arrow's centre stays at half the outer width and 200 pixels above
// the outer height.
TEST(Aiming, SwingsBetweenMinusAndPlus64AboutTheBottomOfTheBoard) {
    GameState state;
    FakeWindow window(state);
    state.Angle = 62;
    const int expected[] = {63, 64, 63, 62};
    for (const int angle : expected) {
        AimStep(state, window);
        EXPECT_EQ(state.Angle, angle);
    }
    state.Angle = -62;
    state.AngleStep = -1;
    const int expectedLeft[] = {-63, -64, -63};
    for (const int angle : expectedLeft) {
        AimStep(state, window);
        EXPECT_EQ(state.Angle, angle);
    }
    EXPECT_DOUBLE_EQ(state.ArrowX, 348);
    EXPECT_DOUBLE_EQ(state.ArrowY, 284);
}

// The front end works out the aiming arrow ahead of the ticks at this centre:
// it must be where a tick draws it, odd sizes (a half pixel rounded to even)
// included.
TEST(Aiming, TheTickDrawsTheArrowAboutTheAimingCentre) {
    struct Case {
        int outerWidth, outerHeight, x, y;
    };
    // x is half the outer width with halves rounded to even: 701 gives 350.5 and so 350, while 703
    // gives 351.5 and so 352. y is the outer height less 200, as in 485 - 200 = 285.
    for (const Case c : {Case{696, 484, 348, 284}, Case{701, 484, 350, 284},
                         Case{703, 485, 352, 285}, Case{2560, 1578, 1280, 1378}}) {
        SCOPED_TRACE(std::to_string(c.outerWidth) + "x" + std::to_string(c.outerHeight));
        GameState state;
        state.QuestionNo = 1;
        FakeWindow window(state);
        window.outerWidth = c.outerWidth;
        window.outerHeight = c.outerHeight;
        GameTick(state, window);
        ASSERT_EQ(window.arrows, 1);
        EXPECT_EQ(window.lastArrow.x, c.x);
        EXPECT_EQ(window.lastArrow.y, c.y);
        const Point centre = AimingCentre(window);
        EXPECT_EQ(centre.x, c.x);
        EXPECT_EQ(centre.y, c.y);
    }
}

// The key is sampled last, so a launch takes the angle just drawn and the flight starts with the
// next tick. The key is sampled in flight too, which is why two ticks give two samples.
TEST(Tick, DrawsAimsPresentsThenSamplesTheLaunchKey) {
    GameState state;
    state.QuestionNo = 1;
    FakeWindow window(state);
    bool held = true;
    window.launch = [&] { return held; };
    GameTick(state, window);
    EXPECT_EQ(state.Angle, 1) << "aimed before the launch was sampled";
    EXPECT_EQ(state.Launched, 1);
    EXPECT_EQ(window.arrows, 1);
    EXPECT_EQ(window.presents, 1);
    // Holding the key during the flight changes nothing; the angle stays.
    GameTick(state, window);
    EXPECT_EQ(state.Angle, 1);
    // Angle 1 is one unit off vertical, and 64 units make a quarter turn, so the climb is the sine
    // of 65 units times 8 pixels.
    EXPECT_DOUBLE_EQ(state.ArrowY, 284 - SinAngle(65) * 8);
    EXPECT_EQ(window.launchSamples, 2);
}

// The launch script says yes, yet the sample count stays 0: the tick returns before aiming and
// before reading the key. The timer is off only while the message is open.
TEST(Tick, CannotDrawShowsTheErrorWithTheTimerOffAndSkipsTheFrame) {
    GameState state;
    FakeWindow window(state);
    window.canDraw = false;
    window.launch = [] { return true; };
    GameTick(state, window);
    EXPECT_EQ(window.ops,
              (Ops{"timer off", "message Erreur ! je ne peut pas dessiner !", "timer on"}));
    EXPECT_EQ(window.tickBoards + window.arrows + window.presents + window.launchSamples, 0);
    EXPECT_EQ(state.Angle, 0);
}

// The board is drawn before the flight step, so it is counted once; the EndTick result then cuts
// the rest of the tick. The held key therefore cannot launch an arrow at the new question within
// the same tick.
TEST(Tick, LastFailedTryEndsTheTickWithoutArrowPresentOrLaunch) {
    GameState state;
    state.QuestionNo = 1;
    state.Attempts = 3;
    state.Launched = 1;
    state.ArrowX = 300;
    state.ArrowY = 150;
    FakeWindow window(state);
    window.launch = [] { return true; };
    GameTick(state, window);
    EXPECT_EQ(state.QuestionNo, 2);
    EXPECT_EQ(window.tickBoards, 1);
    EXPECT_EQ(window.arrows + window.presents + window.launchSamples, 0);
    EXPECT_EQ(state.Launched, 0);
}

// A right answer returns Continue, so the tick goes on to draw and present although the question
// has already changed. The centre stays at 166, which keeps the tip at y = 22.
TEST(Tick, RightAnswerStillDrawsTheArrowWhereItStuck) {
    GameState state;
    state.QuestionNo = 2;
    state.Launched = 1;
    state.ArrowX = 197;
    state.ArrowY = 22 + 152;
    FakeWindow window(state);
    GameTick(state, window);
    EXPECT_EQ(state.QuestionNo, 3);
    EXPECT_EQ(window.arrows, 1);
    EXPECT_EQ(window.presents, 1);
    EXPECT_DOUBLE_EQ(state.ArrowY, 22 + 144) << "not reset until the next aiming tick";
}

// Settling clears Launched, but the same tick then samples the held key and sets it again. Since
// only an aiming step puts the arrow back at the bottom, the next tick moves it on from 142 to
// 134.
TEST(Tick, HoldingTheKeyThroughAMessageLaunchesAgainFromWhereTheFlightEnded) {
    GameState state;
    state.QuestionNo = 2;
    state.Launched = 1;
    state.ArrowX = 300;
    state.ArrowY = 150;
    FakeWindow window(state);
    window.launch = [] { return true; };
    GameTick(state, window); // out: "Sorti !", tries left
    EXPECT_EQ(state.Launched, 1) << "launched again at the end of the settling tick";
    EXPECT_EQ(state.Attempts, 1);
    GameTick(state, window); // no aiming step: the flight goes on from y = 142
    EXPECT_DOUBLE_EQ(state.ArrowY, 134);
}
