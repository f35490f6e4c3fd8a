// Counts the heap allocations of a frame while the arrow swings, in the real
// main window on the offscreen platform. The program answers the welcome,
// speed and "Vise la ..." boxes, warms up, then counts, per tick:
//  - the whole frame as the game runs it, frame timer and repaint included;
//  - the tick alone (game::GameTick: board, arrow, present, launch input),
//    called directly with the frame timer off;
//  - the repaint that tick asked for (the events it posted, processed);
//  - the tick with presenting off, which leaves only the game's own code.
// Every allocation on the main thread is counted: operator new (replaced
// here) and, apart, the malloc family called directly (Qt's strings, lists
// and images use it). Under each figure, where the allocations come from: the
// functions that called the allocator, most frequent first. With --trace N,
// the whole call stacks of the first N allocations of each part go to stderr.
// The exit status is 1 when the tick with presenting off allocated at all (or
// the arrow was not aiming at the end): ctest runs it so.
//
//   build/bench/tick_allocations [--ticks 300] [--trace 0]

#include "DrawArea.h"
#include "FrameTimer.h"
#include "QtDrawing.h"
#include "ScriptedPlayer.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QCommandLineParser>

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

// glibc's own allocator, under the names it keeps for programs that replace malloc.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

enum class Kind { New, Malloc };

constexpr int SiteDepth = 10;
constexpr std::size_t MaxSites = 1024;

// One call stack that allocated, and how often, in one part of the frame.
struct Site {
    std::array<void*, SiteDepth> frames{};
    int depth = 0;
    int part = 0;
    Kind kind = Kind::New;
    long count = 0;
};

// The counters and the call stacks, filled from inside the allocator, so in
// fixed storage: plain globals, since operator new runs before main too.
std::atomic<bool> counting{false};
std::atomic<long> newCalls{0};
std::atomic<long> mallocCalls{0};
std::atomic<long> otherThreadCalls{0};
int part = 0;
int tracesLeft = 0;
std::array<Site, MaxSites> sites;
std::size_t siteCount = 0;
long sitesLost = 0;
thread_local bool mainThread = false;
thread_local bool inside = false; // an allocation made by the counting itself

void Record(Kind kind) {
    std::array<void*, SiteDepth> frames{};
    const int depth = backtrace(frames.data(), SiteDepth);
    for (std::size_t i = 0; i < siteCount; ++i) {
        Site& s = sites[i];
        if (s.part == part && s.kind == kind && s.depth == depth && s.frames == frames) {
            ++s.count;
            return;
        }
    }
    if (siteCount == MaxSites) {
        ++sitesLost;
        return;
    }
    sites[siteCount++] = {frames, depth, part, kind, 1};
    if (tracesLeft > 0) {
        --tracesLeft;
        void* stack[64];
        std::fprintf(stderr, "--- allocation (%s) in part %d\n",
                     kind == Kind::New ? "operator new" : "malloc", part);
        backtrace_symbols_fd(stack, backtrace(stack, 64), 2);
    }
}

void Count(Kind kind) {
    if (!counting.load(std::memory_order_relaxed) || inside)
        return;
    if (!mainThread) {
        ++otherThreadCalls;
        return;
    }
    ++(kind == Kind::New ? newCalls : mallocCalls);
    inside = true;
    Record(kind);
    inside = false;
}

void* New(std::size_t size) {
    Count(Kind::New);
    if (void* p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* NewAligned(std::size_t size, std::align_val_t alignment) {
    Count(Kind::New);
    if (void* p = __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

// The replaceable allocation functions, under the names the language gives them.
// NOLINTBEGIN
void* operator new(std::size_t size) {
    return New(size);
}
void* operator new[](std::size_t size) {
    return New(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(Kind::New);
    return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count(Kind::New);
    return __libc_malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return NewAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return NewAligned(size, a);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}

extern "C" {
void* malloc(std::size_t size) {
    Count(Kind::Malloc);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Count(Kind::Malloc);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    Count(Kind::Malloc);
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
}
// NOLINTEND

namespace {

struct Counts {
    long news = 0;
    long mallocs = 0;
};

// Runs `work` as part `which` with the counters on, and adds what it allocated.
template <typename Work> void Counted(int which, int traces, Counts& counts, Work&& work) {
    const long news0 = newCalls, mallocs0 = mallocCalls;
    part = which;
    tracesLeft = traces;
    counting = true;
    work();
    counting = false;
    counts.news += newCalls - news0;
    counts.mallocs += mallocCalls - mallocs0;
}

// A frame's function name without its arguments, or the library and offset.
std::string FunctionOf(const char* symbol) {
    const char* open = std::strchr(symbol, '(');
    const char* plus = open ? std::strchr(open, '+') : nullptr;
    if (!open || !plus || plus == open + 1) {
        const char* slash = std::strrchr(symbol, '/');
        const std::string where = slash ? slash + 1 : symbol;
        return where.substr(0, where.find(' ')); // without the address after
    }
    const std::string mangled(open + 1, plus);
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    std::size_t cut = name.find('(');
    if (cut != std::string::npos && cut >= 8 && name.compare(cut - 8, 8, "operator") == 0)
        cut = name.find('(', cut + 2); // "operator()": its arguments come after
    return name.substr(0, cut);
}

bool IsAllocator(const std::string& function) {
    return function.rfind("operator new", 0) == 0 || function == "malloc" || function == "calloc" ||
           function == "realloc";
}

// Where a part's allocations come from: the allocator's callers, three
// frames deep, most frequent first.
void ReportSites(int which, int ticks) {
    std::map<std::string, long> byCaller;
    for (std::size_t i = 0; i < siteCount; ++i) {
        const Site& s = sites[i];
        if (s.part != which)
            continue;
        char** symbols = backtrace_symbols(s.frames.data(), s.depth);
        std::vector<std::string> names(symbols, symbols + s.depth);
        std::free(symbols);
        for (auto& n : names)
            n = FunctionOf(n.c_str());
        // The frames up to the allocator's entry point are the counting's own.
        int first = 0;
        for (int f = 0; f < s.depth; ++f)
            if (IsAllocator(names[f]))
                first = f + 1;
        std::string where = s.kind == Kind::New ? "new    " : "malloc ";
        for (int f = first; f < std::min(s.depth, first + 3); ++f)
            where += (f == first ? "" : " < ") + names[f];
        byCaller[where] += s.count;
    }
    std::vector<std::pair<std::string, long>> sorted(byCaller.begin(), byCaller.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [where, count] : sorted)
        std::printf("    %6.2f  %s\n", static_cast<double>(count) / ticks, where.c_str());
}

void Report(int which, const char* what, const Counts& counts, int ticks) {
    std::printf("%-55s %6.2f operator new, %6.2f malloc per tick\n", what,
                static_cast<double>(counts.news) / ticks,
                static_cast<double>(counts.mallocs) / ticks);
    ReportSites(which, ticks);
}

// Lets the game's own frame timer run until `ticks` more ticks have passed.
void RunTicks(const FrameTimer& timer, std::uint64_t ticks) {
    const std::uint64_t end = timer.TickCount() + ticks;
    while (timer.TickCount() < end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

enum Part { Whole = 1, Tick, Repaint, Own };

} // namespace

int main(int argc, char** argv) {
    mainThread = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    {
        std::array<void*, 1> frame{};
        backtrace(frame.data(), 1); // loads the unwinder now rather than while counting
    }
    const auto app = CreateApplication(argc, argv);
    if (!app)
        return 1;
    drawing::InstallFontSubstitutions();

    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption ticksOption("ticks", "Ticks counted in each part.", "n", "300");
    const QCommandLineOption traceOption(
        "trace", "Whole call stacks of the first n allocations of each part, on stderr.", "n", "0");
    options.addOptions({ticksOption, traceOption});
    options.process(*app);
    const int ticks = options.value(ticksOption).toInt();
    const int traces = options.value(traceOption).toInt();
    if (ticks <= 0) {
        std::fprintf(stderr, "tick_allocations: --ticks must be positive\n");
        return 2;
    }

    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
    form1.UseDialogs(&form2, &form3);

    // Every box is answered with Enter ("Moyenne" for the speed).
    ScriptedPlayer player(form1);
    player.onPlay = [&] {
        if (!form1.isActiveWindow())
            return;
        player.Stop();
        auto& timer = *form1.DXTimer1;
        RunTicks(timer, 100); // warm-up: caches drawn, first frames shown

        Counts whole, tick, repaint;
        Counted(Whole, traces, whole, [&] { RunTicks(timer, ticks); });
        timer.SetEnabled(false);
        for (int i = 0; i < ticks; ++i) {
            Counted(Tick, i == 0 ? traces : 0, tick, [&] { form1.DXTimer1Timer(); });
            Counted(Repaint, i == 0 ? traces : 0, repaint,
                    [] { QCoreApplication::processEvents(); });
        }
        // Without presenting, no Qt call is left in the tick: what remains is ours.
        Counts own;
        form1.DXDraw1->SetPresenting(false);
        for (int i = 0; i < ticks; ++i)
            Counted(Own, i == 0 ? traces : 0, own, [&] { form1.DXTimer1Timer(); });
        const bool aiming = form1.State().Launched == 0;

        Report(Whole, "whole frame as the game runs (frame timer included)", whole, ticks);
        Report(Tick, "tick (GameTick: board, arrow, present, launch input)", tick, ticks);
        Report(Repaint, "repaint (the events the tick posted, processed)", repaint, ticks);
        Report(Own, "tick with presenting off (the game's own code)", own, ticks);
        if (otherThreadCalls > 0)
            std::printf("allocations on other threads meanwhile: %ld\n", otherThreadCalls.load());
        if (sitesLost > 0)
            std::printf("call stacks not kept (table full): %ld\n", sitesLost);
        const bool allocated = own.news + own.mallocs > 0;
        if (allocated)
            std::printf("FAIL: the game's own tick allocated\n");
        if (!aiming)
            std::printf("FAIL: the arrow was not aiming at the end\n");
        QCoreApplication::exit(aiming && !allocated ? 0 : 1);
    };
    player.Start(10);
    form1.Start();
    return QApplication::exec();
}
