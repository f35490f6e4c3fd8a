/*
 * Stands between the game's rules and a front end: the rules call it as a GameWindow, and it
 * passes each call to a front-end hook, adding speech and the board's spoken description. Events
 * go the other way, from the front end into NewGame, GameTick and incr, which get state_ and this
 * window. EndApplication sets ended_, which the boxes, dialogs and timer check from then on. Boxes
 * speak through Say and Hush, which act only while voiceOn_ is set.
 */
#include "MainWindow.h"

#include "Spoken.h"
#include "Texts.h"

#include <chrono>

namespace game {

std::string BoardDescription(const std::string& definition,
                             const std::array<std::string, TargetCount>& names) {
    std::string list;
    for (const auto& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return "Définition : " + definition + ". Cibles de gauche à droite : " + list + ".";
}

std::string WindowCaption(const std::string& setTitle) {
    return setTitle.empty() ? text::MainCaption
                            : std::string(text::MainCaption) + text::BeforeSetTitle + setTitle;
}

bool StickPushedUp(double vertical) {
    // Up is negative: -0.6 counts, exactly -0.5 does not.
    return vertical < -0.5;
}

void ChangeSpeed(GameWindow& window) {
    window.SetTimerEnabled(false);
    if (const auto interval = IntervalForSpeed(window.ShowSpeedDialog()))
        window.SetTimerInterval(*interval);
    // Runs whether or not an interval came back; MainWindow still keeps the timer off if the game
    // has ended.
    window.SetTimerEnabled(true);
}

void MainWindow::UseSet(const TeacherSet& set) {
    game::UseSet(set, state_);
    setTitle_ = set.Title;
    setVoice_ = set.Voice;
    // A set can turn the voice on but not off, so a player's earlier choice stands.
    voiceOn_ = voiceOn_ || set.Voice;
}

void MainWindow::ReadAloud() {
    voiceOn_ = true;
    if (!definition_.empty())
        Speak(SpokenText(definition_));
}

void MainWindow::SetVoice(bool on) {
    // Hush does nothing once voiceOn_ is false, so it must run before the flag is cleared.
    if (!on)
        Hush();
    voiceOn_ = on;
}

void MainWindow::Say(const std::string& sentence) {
    if (voiceOn_)
        Speak(sentence);
}

void MainWindow::Hush() {
    if (voiceOn_)
        StopSpeaking();
}

void MainWindow::Start() {
    FormShow();
    if (!ended_)
        ShowWindow();
}

void MainWindow::InitializeSurface() {
    if (ended_)
        return;
    if (!CreateSurface()) {
        // No question starts and the timer stays off.
        ShowMessage(text::CannotCreateSurface);
        return;
    }
    DXDraw1Initialize();
    if (!ended_)
        ClearSurface();
}

void MainWindow::FormShow() {
    NewGame(state_, *this);
}

void MainWindow::FormResize() {
    PlaceScoreLabel(OuterWidth() - design::ScoreLabelFromRight);
    PlaceSpeedButton(OuterWidth() - design::SpeedButtonFromRight);
}

void MainWindow::DXDraw1Initialize() {
    incr();
}

void MainWindow::DXTimer1Timer() {
    GameTick(state_, *this);
}

void MainWindow::Button1Click() {
    ChangeSpeed(*this);
}

void MainWindow::incr() {
    game::incr(state_, *this);
}

void MainWindow::ShowMessage(const std::string& text) {
    if (ended_)
        return;
    Say(SpokenText(text));
    ShowMessageBox(text);
    Hush();
}

EndChoice MainWindow::AskEndOfGame(const std::string& text) {
    if (ended_)
        return EndChoice::Abandon;
    Say(SpokenText(text));
    const EndChoice choice = AskEndOfGameBox(text);
    Hush();
    return choice;
}

void MainWindow::SetDefinitionLabel(const std::string& text) {
    // Stored before Describe, which reads it; ReadAloud says it later.
    definition_ = text;
    ShowDefinition(text);
    Describe();
}

void MainWindow::SetScoreLabel(const std::string& text) {
    // A carriage return starts the label's second line.
    std::string lines = text;
    for (char& c : lines)
        if (c == '\r')
            c = '\n';
    ShowScore(lines);
}

void MainWindow::SetTimerEnabled(bool enabled) {
    // A request to start the timer after the end turns it off instead.
    EnableTimer(enabled && !ended_);
}

void MainWindow::ShowWelcomeDialog() {
    if (ended_)
        return;
    // Being said here takes both setVoice_ and, inside Say, voiceOn_: a voice the player turned on
    // is not enough.
    if (setVoice_)
        Say(SpokenWelcome());
    ShowWelcome();
    Hush();
}

int MainWindow::ShowSpeedDialog() {
    // The last choice stands, 0 if the dialog was never shown, so the caller still gets an index.
    if (ended_)
        return speedChoice_;
    if (setVoice_)
        Say(SpokenSpeedQuestion());
    speedChoice_ = ShowSpeed();
    Hush();
    return speedChoice_;
}

void MainWindow::DrawBoard(BoardForm form) {
    if (form == BoardForm::QuestionStart)
        Describe(); // a new question, maybe a new game with the targets moved
    PaintBoard(form);
}

void MainWindow::EndApplication() {
    // Set before Quit, so whatever Quit sets off already finds the game ended.
    ended_ = true;
    EnableTimer(false);
    Quit();
}

std::uint32_t MainWindow::MillisecondsOfDayUtc() const {
    return game::MillisecondsOfDayUtc(std::chrono::system_clock::now());
}

void MainWindow::Describe() {
    DescribeBoard(BoardDescription(definition_, state_.TargetNames));
}

} // namespace game
