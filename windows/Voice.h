#pragma once

#include <QThread>

#include <atomic>
#include <string>

// What says the game's sentences aloud: speech-dispatcher on the desktop, a
// recorder in the tests.
class Voice {
public:
    virtual ~Voice() = default;
    // Says a sentence, cutting short the one being said.
    virtual void Say(const std::string& sentence) = 0;
    virtual void Stop() = 0;
};

// speech-dispatcher through Qt TextToSpeech, in French at a child's pace. The
// engine is made on a thread of its own, the first time a sentence comes: a
// dispatcher that must first be started takes over a second to answer, one
// that is missing some 0.2 s at each call, and the game's ticks go on
// meanwhile. Without speech-dispatcher, or without a French voice, it says
// why once on stderr and stays silent.
class DispatcherVoice final : public Voice {
public:
    DispatcherVoice();
    ~DispatcherVoice() override;
    DispatcherVoice(const DispatcherVoice&) = delete;
    DispatcherVoice& operator=(const DispatcherVoice&) = delete;

    void Say(const std::string& sentence) override;
    void Stop() override;

private:
    class Speaker;

    QThread thread_;
    Speaker* speaker_;
    // Only the latest request counts: a sentence asked for and then replaced
    // while the engine was busy is never said.
    std::atomic<int> latest_{0};
};
