// Tambrelune: aim the arrow at the section of the book that the definition names.

#include "Startup.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto app = CreateApplication(argc, argv);
    const CommandLine line = ReadCommandLine(argc, argv);
    if (line.Wrong) {
        std::fprintf(stderr, "%s\n", Usage);
        return 2;
    }
    return RunGame(line.Set);
}
