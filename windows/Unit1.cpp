#include "Unit1.h"

#include "Design.h"
#include "DrawArea.h"
#include "Foreground.h"
#include "FrameTimer.h"
#include "LaunchInput.h"
#include "MessageBoxes.h"
#include "Texts.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Voice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

void PaintText(QWidget* widget, game::design::Colour colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, design::ColourOf(colour));
    p.setColor(QPalette::ButtonText, design::ColourOf(colour));
    widget->setPalette(p);
}

} // namespace

TForm1::TForm1()
    : fleche_(drawing::LoadArrowPicture()) {
    design::DressWindow(this, game::text::MainCaption,
                        {game::design::ClientWidth, game::design::ClientHeight},
                        game::design::MainBackground);

    DXDraw1 = new DrawArea(this);
    DXDraw1->setAccessibleName(QString::fromUtf8(game::text::BoardName));
    DXDraw1->onResizeFailed = [this] {
        // Shown once the resize that failed has been handled. No tick comes
        // before it: a tick due meanwhile would find no surface and put its own
        // box up first, under this one.
        const bool was = DXTimer1->Enabled();
        DXTimer1->SetEnabled(false);
        QTimer::singleShot(0, this, [this, was] {
            ShowMessage(game::text::CannotCreateSurface);
            DXTimer1->SetEnabled(was);
        });
    };

    namespace panel = game::design::panel;
    Panel1 = new QFrame(this);
    QPalette background = Panel1->palette();
    background.setColor(QPalette::Window, design::ColourOf(panel::Background));
    Panel1->setPalette(background);
    Panel1->setAutoFillBackground(true);

    Label1 = new QLabel(QString::fromUtf8(game::text::DefinitionLabel), Panel1);
    Label1->setFont(design::FontOf(panel::Label1.font));
    PaintText(Label1, panel::Text);
    Label1->move(design::RectOf(panel::Label1.place).topLeft());
    Label1->installEventFilter(this); // a click on the definition says it aloud

    Label2 = new QLabel(QString::fromUtf8(game::text::ScoreLabel), Panel1);
    Label2->setFont(design::FontOf(panel::Label2.font));
    PaintText(Label2, panel::Text);
    Label2->move(design::RectOf(panel::Label2.place).topLeft());

    Button1 = new QPushButton(QString::fromUtf8(game::text::SpeedButton), Panel1);
    Button1->setFont(design::FontOf(panel::Button1.font));
    PaintText(Button1, panel::Text);
    Button1->setGeometry(design::RectOf(panel::Button1.place)); // its left edge follows the width
    Button1->setAutoDefault(true);                              // Enter presses it, as Space does
    Button1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    DXTimer1 = new FrameTimer([this] { DXTimer1Timer(); }, this);
    DXTimer1->SetInterval(game::design::TimerInterval);
    DXInput1 = new LaunchInput(this);
    foreground_ = new Foreground(this);
    DXTimer1->SetForeground([this] { return foreground_->ApplicationForeground(); });
    DXInput1->SetForeground([this] { return foreground_->MainWindowForeground(); });
    foreground_->onChange = [this] {
        if (!foreground_->ApplicationForeground())
            DXInput1->ReleaseKeys();
        DXTimer1->ForegroundChanged();
    };

    LayOut();
    FormResize(); // the score label and the button where the window's width puts them
}

TForm1::~TForm1() = default;

void TForm1::UseDialogs(TForm2* speedDialog, TForm3* welcomeDialog) {
    form2_ = speedDialog;
    form3_ = welcomeDialog;
    form2_->SetOwner(this);
    form3_->SetOwner(this);
}

void TForm1::UseVoice(std::unique_ptr<Voice> voice) {
    voice_ = std::move(voice);
}

void TForm1::Speak(const std::string& sentence) {
    if (!voice_)
        voice_ = std::make_unique<DispatcherVoice>();
    voice_->Say(sentence);
}

void TForm1::StopSpeaking() {
    if (voice_)
        voice_->Stop();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Held down, L says the definition once, not again at each repeat.
    constexpr auto Chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_L && !(event->modifiers() & Chords)) {
        if (!event->isAutoRepeat())
            ReadAloud();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::ShowWindow() {
    // The panel's labels take their sizes only now: their bold and italic
    // faces are fonts the welcome dialog does not use, loaded once it is up.
    Label1->adjustSize();
    Label2->adjustSize();
    design::CentreOnScreen(this);
    show();
    activateWindow();
}

void TForm1::FormActivate() {
    FormResize();
    Button1->setFocus();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (surfaceRequested_)
        return;
    // Ticks never come faster than the display of the window's screen refreshes.
    if (QWindow* window = windowHandle()) {
        window->installEventFilter(this);
        const auto follow = [this](QScreen* screen) {
            if (screen)
                DXTimer1->SetRefreshRate(screen->refreshRate());
        };
        follow(window->screen());
        connect(window, &QWindow::screenChanged, this, follow);
    }
    // The surface comes once the window is on screen, then the first question.
    surfaceRequested_ = true;
    QTimer::singleShot(0, this, [this] { InitializeSurface(); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
    FormResize(); // the score label and the button where the window's width puts them
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    DXInput1->ResyncKeys();
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
    BringBackTheOpenBox();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Enter held down on a box closes it, then repeats into the main window:
    // the speed button takes a press, not a key's repeats (or the speed
    // dialog would open and close for as long as a child leans on Enter).
    if (watched == Button1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
    }
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        ReadAloud();
    // The window system lost part of what the window showed (a box over it
    // moved or closed): that part shows the back surface as it is now, which
    // may be a board no tick has presented yet.
    if (event->type() == QEvent::Expose && watched == windowHandle())
        DXDraw1->update();
    return QWidget::eventFilter(watched, event);
}

void TForm1::BringBackTheOpenBox() {
    // The player activated the main window (or its task-bar entry) while a box
    // of the game is open, maybe minimised: the box comes back in front, so
    // that the game never looks frozen with nothing to click.
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box == this)
        return;
    if (box->isMinimized())
        box->showNormal();
    // Once the main window's activation is handled: Qt then moves the focus
    // into it, and on Wayland each move asks the compositor, a round trip
    // away, to activate the main window. Asked first, the box would lose to
    // those requests (mutter then even maps a new box without the keyboard).
    QTimer::singleShot(0, box, [box] {
        if (QApplication::activeModalWidget() != box || box->isActiveWindow())
            return;
        box->raise();
        box->activateWindow();
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program, as "&Abandon" does.
    EndApplication();
    QWidget::closeEvent(event);
}

void TForm1::LayOut() {
    const int panel = game::design::PanelHeight;
    DXDraw1->setGeometry(0, 0, width(), game::design::BoardHeight(height()));
    Panel1->setGeometry(0, height() - panel, width(), panel);
}

void TForm1::ShowMessageBox(const std::string& text) {
    {
        GameMessageBox box(text, this);
        box.exec();
    }
    ComeBackToFront();
}

game::EndChoice TForm1::AskEndOfGameBox(const std::string& text) {
    const auto choice = EndOfGameBox(text, this).Ask();
    ComeBackToFront();
    return choice;
}

void TForm1::ComeBackToFront() {
    // A closed box hands the keyboard back to the main window, as the window
    // system does for a box's owner; not every window manager (or none at all)
    // does it by itself, and some say so late. The game counts its main window
    // as the foreground window at once.
    if (!isVisible() || Ended() || QApplication::activeModalWidget())
        return;
    foreground_->BoxClosed();
    activateWindow();
}

void TForm1::ShowWelcome() {
    form3_->ShowModal();
    ComeBackToFront();
}

int TForm1::ShowSpeed() {
    form2_->ShowModal();
    ComeBackToFront();
    return form2_->SpeedChoice;
}

void TForm1::SetText(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
    label->adjustSize();
}

void TForm1::DrawArrow(int x, int y, int angle) {
    if (fleche_)
        DXDraw1->Surface().DrawArrowAt(x, y, angle, *fleche_);
}
