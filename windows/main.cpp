// Tambrelune: aim the arrow at the section of the book that the definition names.

#include "Startup.h"

int main(int argc, char** argv) {
    const auto app = CreateApplication(argc, argv);
    return RunGame();
}
