/*
 * Plays whole games against a fake window, from NewGame and incr through GameTick after GameTick
 * until the window has ended. A scripted player launches when the swing reaches the angle its next
 * planned shot needs. The window records what the game asks of it as lines of text, and the tests
 * compare these with lists built from the rules of order and scoring. A separate test launches at
 * random and checks the counters after every tick.
 */
#include "Aim.h"
#include "FakeWindow.h"
#include "TeacherSet.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace game;

using Ops = std::vector<std::string>;

namespace {

// What one launch should do: stick in a target that answers the question, stick in another one, or
// leave the board.
enum class Shot { Right, Wrong, Out };

// A player who waits for the swing to reach a chosen angle, then launches.
struct Player {
    // Declared before the window, which is built from it: members are initialised in the order of
    // declaration.
    GameState state;
    FakeWindow window{state};
    // One entry per launch, across all questions and, after a replay, across games.
    std::vector<Shot> plan;
    std::size_t next = 0;
    std::map<int, int> angleForTarget; // the middle angle that reaches each target

    Player() {
        // The angles hold for the window's size at this moment. A test that resized the window
        // would have to work them out again.
        angleForTarget =
            aim::AngleForTarget(window.clientWidth, window.outerWidth, window.outerHeight);
        // The callback holds this object's address, so a Player must stay where it was built and
        // not be copied or moved.
        window.launch = [this] { return WantsToLaunch(); };
    }

    // Needs next to be inside the plan, which WantsToLaunch checks first.
    int WantedAngle() const {
        const Shot shot = plan[next];
        if (shot == Shot::Out)
            return 64;
        // Takes the first target that suits the shot. If target 1 is the right one, a Right shot
        // aims at 1 and a Wrong shot at 2. When two targets share the question's definition, the
        // lower number is used.
        for (int k = 1; k <= 6; ++k) {
            const bool right =
                state.TargetDefinitions[k - 1] == state.Definitions[state.QuestionNo];
            if (right == (shot == Shot::Right))
                return angleForTarget.at(k);
        }
        return 64;
    }

    bool WantsToLaunch() {
        // Only from the aiming place: the tick that settles a flight leaves the
        // arrow where it ended.
        const bool aiming = state.Launched == 0 && state.ArrowY == window.outerHeight - 200;
        // The order of the tests matters: the check on next comes before WantedAngle, which reads
        // plan[next]. Once the plan is used up there are no more launches.
        if (!aiming || next >= plan.size() || state.Angle != WantedAngle())
            return false;
        // Moves on only when a launch is granted, so each entry is spent once.
        ++next;
        return true;
    }

    void Play() {
        NewGame(state, window);
        incr(state, window);
        // The cap on ticks turns a game that does not end, as with too short a plan, into a
        // failure instead of a hang.
        for (int ticks = 0; !window.ended && ticks < 100000; ++ticks)
            GameTick(state, window);
        // A failed ASSERT leaves only this method. The calling test goes on to its own checks.
        ASSERT_TRUE(window.ended) << "the game did not end";
    }

    Ops Messages() const {
        Ops messages;
        // Searching backwards from position 0 can match only at the start, so this keeps the lines
        // that begin with either prefix, in their order.
        for (const auto& op : window.ops)
            if (op.rfind("message ", 0) == 0 || op.rfind("ask ", 0) == 0)
                messages.push_back(op);
        return messages;
    }
};

std::string Lower(std::string s) {
    // Writes an l whatever the first letter was, so it suits only non-empty questions that begin
    // with L.
    s[0] = 'l';
    return s;
}

// The interval of 25 belongs to games where the test queues no speed answer.
Ops NewGameOps() {
    return {"place2 596", "timer off", "welcome", "timer off", "speed", "interval 25"};
}

// The labels and the board come before the message, and the timer starts only after it, so the
// arrow does not swing while the box is open.
Ops QuestionStart(const GameState& s, int q, int score) {
    return {"label2 " + ScoreLabelText(q, score), "label1 " + s.Definitions[q], "board start",
            "message Vise la " + Lower(s.Definitions[q]) + " !", "timer on"};
}

void Append(Ops& ops, const Ops& more) {
    ops.insert(ops.end(), more.begin(), more.end());
}

std::string EndQuestion(int score) {
    return "ask Fini !\nScore final : " + std::to_string(score) +
           "/20\nMaintenant que voulez-vous faire ?";
}

} // namespace

TEST(WholeGame, EveryTargetCanBeReachedFromTheSwing) {
    Player player;
    // Key 0 gathers the angles that leave the board. The lookup in WantedAngle throws for a
    // missing target, so the other tests rest on this one.
    for (int k = 0; k <= 6; ++k)
        EXPECT_EQ(player.angleForTarget.count(k), 1u) << "target " << k;
}

TEST(WholeGame, PerfectGameScoresTwenty) {
    Player player;
    player.plan.assign(4, Shot::Right);
    player.Play();
    const auto& s = player.state;
    Ops expected = NewGameOps();
    Append(expected, QuestionStart(s, 1, 0));
    // A right first try is worth 5, so question q opens with 5 * (q - 1) on its label: 5, 10, then
    // 15.
    for (int q = 2; q <= 4; ++q) {
        Append(expected, {"timer off", "message Juste !"});
        Append(expected, QuestionStart(s, q, 5 * (q - 1)));
    }
    Append(expected, {"timer off", "message Juste !", EndQuestion(20), "end"});
    EXPECT_EQ(player.window.ops, expected);
    EXPECT_EQ(s.Score, 20);
}

TEST(WholeGame, FourWrongAnswersOnEveryQuestionScoresMinusForty) {
    Player player;
    // Four tries on each of four questions.
    player.plan.assign(16, Shot::Wrong);
    player.Play();
    const auto& s = player.state;
    Ops expected = NewGameOps();
    int score = 0;
    Append(expected, QuestionStart(s, 1, 0));
    for (int q = 1; q <= 4; ++q) {
        for (int attempt = 1; attempt <= 4; ++attempt) {
            // A wrong try costs 4, 3, 2, then 1. That makes 10 a question and 40 over the game.
            score -= 5 - attempt;
            Append(expected, {"timer off", "label2 " + ScoreLabelText(q, score)});
            // After the fourth failure there is no "timer on" here, because the start of the next
            // question brings its own.
            if (attempt < 4)
                Append(expected, {"message Faux !\n" + AttemptText(attempt + 1), "timer on"});
            else
                Append(expected, {"message C'était ton dernier essai !\nRaté !"});
        }
        if (q < 4)
            Append(expected, QuestionStart(s, q + 1, score));
    }
    Append(expected, {EndQuestion(-40), "end"});
    EXPECT_EQ(player.window.ops, expected);
    EXPECT_EQ(s.Score, -40);
}

TEST(WholeGame, OutsRightsAndWrongsEachAnnounceTheNextTryAndTheScoreAddsUp) {
    Player player;
    // A right answer on try n earns 6 - n and a wrong one costs 5 - n, while an out costs nothing
    // but uses up a try. The questions give 4, -4, 0 and -7, so the total is -7.
    player.plan = {Shot::Out,   Shot::Right,                            // +4
                   Shot::Wrong, Shot::Wrong, Shot::Right,               // -4 -3 +3
                   Shot::Out,   Shot::Out,   Shot::Out,   Shot::Out,    // 0
                   Shot::Wrong, Shot::Wrong, Shot::Wrong, Shot::Right}; // -4 -3 -2 +2
    player.Play();
    const auto& s = player.state;
    // The try numbers are written out instead of taken from AttemptText, so their exact wording is
    // checked as well.
    const Ops expected = {
        "message Vise la " + Lower(s.Definitions[1]) + " !",
        "message Sorti !\n2ème essai ...",
        "message Juste !",
        "message Vise la " + Lower(s.Definitions[2]) + " !",
        "message Faux !\n2ème essai ...",
        "message Faux !\n3ème essai ...",
        "message Juste !",
        "message Vise la " + Lower(s.Definitions[3]) + " !",
        "message Sorti !\n2ème essai ...",
        "message Sorti !\n3ème essai ...",
        "message Sorti !\n4ème essai ...",
        "message C'était ton dernier essai !\nRaté !",
        "message Vise la " + Lower(s.Definitions[4]) + " !",
        "message Faux !\n2ème essai ...",
        "message Faux !\n3ème essai ...",
        "message Faux !\n4ème essai ...",
        "message Juste !",
        EndQuestion(-7),
    };
    EXPECT_EQ(player.Messages(), expected);
    EXPECT_EQ(s.Score, -7);
}

TEST(WholeGame, RetenterAfterALastFailedTryStartsTheNextGameInsideTheTick) {
    Player player;
    // The first game takes seven shots: three right for 15 points, then four outs on the last
    // question. The other four are the second game.
    player.plan = {Shot::Right, Shot::Right, Shot::Right, Shot::Out,   Shot::Out,  Shot::Out,
                   Shot::Out,   Shot::Right, Shot::Right, Shot::Right, Shot::Right};
    player.window.endAnswers = {EndChoice::Retenter, EndChoice::Abandon};
    // One answer per game. The second, 4, gives the interval of 1 expected below.
    player.window.speedAnswers = {2, 4};
    player.Play();
    const auto& ops = player.window.ops;
    // The last "Raté !" of the first game is followed by the end-of-game
    // question, the new game's dialogs and the first question's message.
    const auto last =
        std::find(ops.begin(), ops.end(), "message C'était ton dernier essai !\nRaté !");
    ASSERT_NE(last, ops.end());
    Ops expected = {EndQuestion(15)};
    Append(expected, {"place2 596", "timer off", "welcome", "timer off", "speed", "interval 1"});
    Append(expected, QuestionStart(player.state, 1, 0));
    // Guards the slice below against running past the end. The extra one stands for the message at
    // last itself.
    ASSERT_GE(ops.end() - last, static_cast<long>(expected.size()) + 1);
    EXPECT_EQ(Ops(last + 1, last + 1 + static_cast<long>(expected.size())), expected);
    // 20 and not 35: the second game starts again from a score of 0.
    EXPECT_EQ(*(ops.end() - 2), EndQuestion(20));
    EXPECT_EQ(ops.back(), "end");
}

// Thousands of games with random launch timing and random answers: the
// counters stay within their ranges after every tick.
TEST(WholeGame, RandomGamesKeepTheCountersInRange) {
    // The fixed seed makes a run repeatable with the same standard library.
    std::mt19937 rng(20261215);
    GameState state;
    FakeWindow window(state);
    int games = 0;
    std::vector<int> finals;
    // About one chance in 31 each time the window is asked.
    window.launch = [&] { return std::uniform_int_distribution<int>(0, 30)(rng) == 0; };
    window.onAsk = [&] {
        ++games;
        finals.push_back(state.Score);
        // An answer is queued each time the question comes up, so the list does not run dry. The
        // count is raised first, so the 20,000th game is the one that ends.
        window.endAnswers.push_back(games < 20000 ? EndChoice::Retenter : EndChoice::Abandon);
        window.clock = static_cast<std::uint32_t>(rng() % 86400000);
        // Gives -1 to 5. The cast comes before the subtraction, as an unsigned 0 minus 1 would
        // wrap round.
        window.speedAnswers.push_back(static_cast<int>(rng() % 7) - 1);
    };
    window.onMessage = [&](const std::string&) {
        if (rng() % 500 == 0) { // now and then the window changes size under a box
            static constexpr int widths[] = {9, 100, 688, 1376};
            window.clientWidth = widths[rng() % 4];
            window.outerWidth = window.clientWidth + 8;
            window.outerHeight = 484;
        }
    };
    NewGame(state, window);
    incr(state, window);
    long ticks = 0;
    // There is no cap on ticks here: the loop ends through the Abandon answer queued above.
    while (!window.ended) {
        GameTick(state, window);
        ++ticks;
        ASSERT_GE(state.Angle, -64);
        ASSERT_LE(state.Angle, 64);
        ASSERT_GE(state.Attempts, 0);
        ASSERT_LE(state.Attempts, 4);
        ASSERT_TRUE(state.AngleStep == 1 || state.AngleStep == -1);
        ASSERT_TRUE(state.Launched == 0 || state.Launched == 1);
        // Once the game has ended, the question number is no longer held to 1 to 4.
        if (!window.ended) {
            ASSERT_GE(state.QuestionNo, 1);
            ASSERT_LE(state.QuestionNo, 4);
        }
    }
    EXPECT_EQ(games, 20000);
    // The bounds are four questions failed at 4 + 3 + 2 + 1 each, and four answered at first try
    // for 5 each.
    for (const int score : finals) {
        ASSERT_GE(score, -40);
        ASSERT_LE(score, 20);
    }
    RecordProperty("ticks", std::to_string(ticks));
}

// A teacher's set changes the words only: the first game asks its questions
// in the set's order, each box reads "Vise la " and the question in lower
// case, and a perfect game still scores 20.
TEST(WholeGame, ATeachersSetPlaysItsOwnWordsByTheSameRules) {
    // Fleur and Graine share a definition, so the third question has two right targets. The
    // questions also follow another order than the targets: the fourth is answered by the second
    // target.
    const auto reading = ReadSet("Titre : Les parties d'une plante\n"
                                 "Racine = Partie qui puise l'eau dans le sol\n"
                                 "Tige = Partie qui porte les feuilles\n"
                                 "Feuille = Partie qui capte la lumière\n"
                                 "Fleur = Partie qui devient un fruit\n"
                                 "Fruit = Partie qui protège les graines\n"
                                 "Graine = Partie qui devient un fruit\n"
                                 "? Partie qui puise l'eau dans le sol\n"
                                 "? Partie qui capte la lumière\n"
                                 "? Partie qui devient un fruit\n"
                                 "? Partie qui porte les feuilles\n");
    ASSERT_TRUE(reading.Set);
    Player player;
    // The words go in before Play, so this also checks that NewGame keeps them.
    UseSet(*reading.Set, player.state);
    player.plan.assign(4, Shot::Right);
    player.Play();
    // The parentheses round the list keep the macro from taking its commas as separators between
    // arguments.
    EXPECT_EQ(player.Messages(),
              (Ops{"message Vise la partie qui puise l'eau dans le sol !", "message Juste !",
                   "message Vise la partie qui capte la lumière !", "message Juste !",
                   "message Vise la partie qui devient un fruit !", "message Juste !",
                   "message Vise la partie qui porte les feuilles !", "message Juste !",
                   EndQuestion(20)}));
    EXPECT_EQ(player.state.Score, 20);
}
