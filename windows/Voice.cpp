#include "Voice.h"

#include <QLocale>
#include <QTextToSpeech>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// A young child's pace: a little slower than the voice's own (-1 is slowest).
constexpr double ChildRate = -0.25;
// How long the program's end waits for an engine still starting.
constexpr int EndWaitMs = 3000;

// A French voice, France's if there is one.
std::optional<QLocale> French(const QList<QLocale>& locales) {
    std::optional<QLocale> found;
    for (const QLocale& locale : locales)
        if (locale.language() == QLocale::French &&
            (!found || locale.territory() == QLocale::France))
            found = locale;
    return found;
}

} // namespace

// Lives on the voice's thread, with the engine.
class DispatcherVoice::Speaker : public QObject {
public:
    explicit Speaker(const std::atomic<int>& latest)
        : latest_(latest) {}

    void Say(const QString& sentence, int request) {
        // Asked again while the engine was being made: that sentence is stale.
        if (!Ready() || request != latest_)
            return;
        engine_->stop();
        engine_->say(sentence);
    }

    void Stop(int request) {
        if (request == latest_ && engine_)
            engine_->stop();
    }

private:
    // The engine, made at the first sentence; false when the game stays silent.
    bool Ready() {
        if (engine_ || silent_)
            return engine_ != nullptr;
        silent_ = true;
        if (!QTextToSpeech::availableEngines().contains(QLatin1String("speechd"))) {
            Tell("Qt TextToSpeech n'a pas son greffon speechd (qt6-speech-speechd-plugin)");
            return false;
        }
        // Right after it is made, the engine may report an error about its
        // default voice and still speak: it is judged by the voices it offers.
        engine_ = new QTextToSpeech(QStringLiteral("speechd"), this);
        const QList<QLocale> locales = engine_->availableLocales();
        const std::optional<QLocale> french = French(locales);
        if (!french) {
            Tell(locales.isEmpty()
                     ? "speech-dispatcher ne répond pas (" + engine_->errorString() + ")"
                     : QStringLiteral("speech-dispatcher n'a pas de voix française"));
            delete engine_;
            engine_ = nullptr;
            return false;
        }
        silent_ = false;
        engine_->setLocale(*french);
        engine_->setRate(ChildRate);
        connect(engine_, &QTextToSpeech::errorOccurred, this,
                [this](QTextToSpeech::ErrorReason, const QString& reason) {
                    Tell("speech-dispatcher ne parle pas (" + reason + ")");
                });
        return true;
    }

    // Why the game is silent, once in a run.
    void Tell(const QString& why) {
        if (told_)
            return;
        told_ = true;
        std::fprintf(stderr, "tambrelune: le jeu reste muet : %s\n", why.toLocal8Bit().constData());
        std::fflush(stderr);
    }

    const std::atomic<int>& latest_;
    QTextToSpeech* engine_ = nullptr;
    bool silent_ = false;
    bool told_ = false;
};

DispatcherVoice::DispatcherVoice()
    : speaker_(new Speaker(latest_)) {
    speaker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, speaker_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("voice"));
    thread_.start();
}

DispatcherVoice::~DispatcherVoice() {
    thread_.quit();
    // An engine still waiting on the dispatcher does not hold the program's
    // end (nor may its thread be destroyed while it runs).
    if (!thread_.wait(EndWaitMs)) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

void DispatcherVoice::Say(const std::string& sentence) {
    const int request = ++latest_;
    QMetaObject::invokeMethod(speaker_,
                              [speaker = speaker_, text = QString::fromStdString(sentence),
                               request] { speaker->Say(text, request); });
}

void DispatcherVoice::Stop() {
    const int request = ++latest_;
    QMetaObject::invokeMethod(speaker_, [speaker = speaker_, request] { speaker->Stop(request); });
}
