#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

// What the measuring programs share with the scripts that run them
// (measure-frames.sh, measure-desktop.sh): their own CPU time, a process's
// peak memory, and the lines they say on stdout ("start", "stop", the
// result) as soon as they say them.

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

// A process's peak memory (VmHWM) in kB, from its /proc status file; -1 when
// it cannot be read.
inline long PeakKb(const std::string& statusFile = "/proc/self/status") {
    std::ifstream status(statusFile);
    for (std::string key; status >> key;) {
        if (key == "VmHWM:") {
            long kb = -1;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}
