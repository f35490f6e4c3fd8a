#include "PlantSet.h"
#include "Session.h"

#include "Startup.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

// The game started with a teacher's set, as main starts it with the one
// argument of its command line, played through the real windows.
namespace {

const std::string Plant = PlantSet;

// The plant set as a share link: raw DEFLATE in base64url, made by Python's
// zlib as the page's CompressionStream("deflate-raw") would.
const std::string PlantLink =
    "file:///home/prof/tambrelune/index.html#serie="
    "jY8xDoMwDEX3nMIbd6hUsdGlQ1VxAQsMspQmqRNzJu7BxZpAFxgQS-wkT_b7LSchuMGTIgSUxLn2lTqCYNElMm_s"
    "ON_u8Fp_4asMQTkS2IpQoUcXwRJEb03L45H0kjKZhw6kbHNjmq3Zcx2GwiFY_fAyC5nGksoe6mlicgnUwSDKyTTl"
    "PCwUn5Z53HaOgtk9msdaD8O8y08lqPM6UTH6J66vRK3P7etT7_qayA8";

// A file in the temporary folder, removed with it.
struct SetFile {
    explicit SetFile(const std::string& text)
        : path(std::filesystem::temp_directory_path() /
               ("tambrelune-session-" + std::to_string(getpid()) + ".tambrelune")) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~SetFile() { std::filesystem::remove(path); }
    SetFile(const SetFile&) = delete;
    SetFile& operator=(const SetFile&) = delete;
    std::filesystem::path path;
};

// Plays from the start to the first question's box, which ends the session;
// returns what the player saw. `checkFirstBox` looks at the windows then.
std::vector<std::string> UpToTheFirstQuestion(const std::string& argument,
                                              const std::function<void(Session&)>& checkFirstBox,
                                              std::string* said = nullptr) {
    Session session;
    QPointer<QWidget> setBox;
    QElapsedTimer setBoxShown;
    session.onModal = [&](QWidget* modal, const std::string& what) {
        if (what.rfind("message Vise", 0) == 0) {
            EXPECT_EQ(modal->windowTitle(), "Vortamise");
            checkFirstBox(session);
            session.Quit();
            return;
        }
        if (session.seen.size() == 1 && what.rfind("message", 0) == 0) {
            EXPECT_FALSE(session.form1.isVisible()) << "the set's box comes first, alone";
            EXPECT_EQ(modal->windowTitle(), "Vortamise");
            setBox = modal; // answered below, at a child's pace
            setBoxShown.start();
            return;
        }
        session.Answer(modal);
    };
    // The set's box is read for a few intervals of the frame timer: the game
    // stands still meanwhile, and no tick comes to a board not there yet.
    session.whileModal = [&](QWidget*) {
        if (setBox && setBoxShown.elapsed() > qint64{5} * game::design::TimerInterval) {
            Session::Press(setBox, Qt::Key_Return);
            setBox = nullptr;
        }
    };
    // The player is there from the first box on: a set that cannot be read
    // is said before the game starts.
    session.Start(2);
    testing::internal::CaptureStderr();
    UseSetFrom(session.form1, argument);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    if (said)
        *said = stderrText;
    EXPECT_EQ(session.Run(), 0);
    return session.seen;
}

} // namespace

TEST(SetSession, ASetFileOrLinkPlaysItsWordsWithItsTitleInTheCaption) {
    const SetFile file(Plant);
    for (const std::string& argument : {file.path.string(), PlantLink}) {
        std::string said;
        const auto seen = UpToTheFirstQuestion(
            argument,
            [](Session& s) {
                EXPECT_EQ(s.form1.windowTitle(), "Tambrelune – Les parties d'une plante");
                EXPECT_EQ(s.form2.windowTitle(), "Tambrelune") << "the dialogs keep their caption";
                EXPECT_EQ(s.form3.windowTitle(), "Tambrelune");
                EXPECT_EQ(s.form1.Label1->text(), "Partie qui puise l'eau dans le sol");
                auto names = s.State().TargetNames;
                std::sort(names.begin(), names.end());
                EXPECT_EQ(names, (std::array<std::string, game::TargetCount>{
                                     "Feuille", "Fleur", "Fruit", "Graine", "Racine", "Tige"}));
            },
            &said);
        EXPECT_EQ(seen,
                  (std::vector<std::string>{
                      "welcome", "speed", "message Vise la partie qui puise l'eau dans le sol !"}))
            << argument;
        EXPECT_EQ(said, "") << argument;
    }
}

// A set that cannot be read is named once, in the game's box and on stderr,
// then the book's own game plays, untouched: nothing of the set is kept.
TEST(SetSession, AFaultySetIsNamedThenTheBooksGamePlays) {
    std::string faulty = Plant;
    faulty.replace(faulty.find("? Partie qui devient"), 5, "? Partie qui pousse");
    const SetFile file(faulty);
    const struct {
        std::string argument;
        std::string fault;
    } cases[] = {
        {file.path.string(), "Ligne 10 : la question 3 n'est la définition d'aucune cible."},
        {PlantLink.substr(0, PlantLink.size() - 12),
         "Lien illisible : la série ne peut pas être lue."},
    };
    for (const auto& c : cases) {
        std::string said;
        const auto seen = UpToTheFirstQuestion(
            c.argument,
            [](Session& s) {
                EXPECT_EQ(s.form1.windowTitle(), "Tambrelune");
                EXPECT_EQ(s.form1.Label1->text(), "Liste des écrits publiés sur le même sujet");
                auto names = s.State().TargetNames;
                auto book = game::GameState().TargetNames;
                std::sort(names.begin(), names.end());
                std::sort(book.begin(), book.end());
                EXPECT_EQ(names, book);
            },
            &said);
        EXPECT_EQ(seen, (std::vector<std::string>{
                            "message " + c.fault, "welcome", "speed",
                            "message Vise la liste des écrits publiés sur le même sujet !"}))
            << c.argument;
        // The offscreen platform may add its own lines after it.
        EXPECT_EQ(said.substr(0, said.find('\n') + 1), "tambrelune: " + c.fault + "\n");
    }
}
