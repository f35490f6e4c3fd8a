#pragma once

#include <sys/resource.h>

#include <cstdio>

// What frame_cost and frame_floor share with the script that measures them
// (measure-frames.sh): their own CPU time, and the lines they say on stdout
// ("start", "stop", the result) as soon as they say them.

// The process's CPU time so far, user and system, in milliseconds.
inline double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// One line to the measuring script, at once.
inline void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}
