/*
 * Creates the application, ties termination signals to its event loop and runs the game through to
 * its exit status. The application must exist first, since the signal notifier and the forms
 * depend on it. A signal travels through a pipe: the handler writes a byte, and the notifier wakes
 * in the event loop and calls quit there, where ordinary code may run.
 */
#include "Startup.h"

#include "QtDrawing.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QSocketNotifier>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString firstProblem;

// While the application starts, Qt's warnings are kept back; when it cannot
// reach a display it would abort with a core dump, so the fatal message is
// turned into one clear line and exit status 1 instead.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        const QString reason = firstProblem.isEmpty() ? message : firstProblem;
        std::fprintf(stderr, "tambrelune: impossible d'ouvrir l'écran (%s)\n",
                     reason.simplified().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg && firstProblem.isEmpty())
        firstProblem = message;
}

int signalPipe[2] = {-1, -1};

// Can interrupt the program anywhere, so it calls only write, which is async-signal-safe. If the
// pipe is full the byte is dropped, but those already waiting still wake the notifier.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}

} // namespace

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
    // Installed for the constructor only; warnings held back during a successful start are never
    // printed.
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

void QuitOnSignals(std::function<void()> quit) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [quit = std::move(quit)] {
        char byte;
        // Empties the pipe, so three signals waiting together give one quit; the non-blocking read
        // then returns -1 and ends the loop.
        while (read(signalPipe[0], &byte, 1) > 0) {
        }
        quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int RunGame(const std::function<void(TForm1&, TForm2&)>& player) {
    drawing::InstallFontSubstitutions();
    TForm1 form1;
    if (!form1.Ready()) {
        std::fprintf(stderr, "tambrelune: l'image de la flèche manque au programme\n");
        return 1;
    }
    TForm2 form2;
    TForm3 form3;
    form1.UseDialogs(&form2, &form3);
    QuitOnSignals([&form1] { form1.EndApplication(); });
    if (player)
        player(form1, form2);

    form1.Start();
    // A quit requested before exec() begins would not stop it, so it is checked for here.
    if (form1.Ended()) // a signal came while the first dialogs were up
        return 0;
    return QApplication::exec();
}
