#pragma once

#include "TeacherSet.h"

#include <optional>
#include <string>

// Where a teacher's set comes from on the desktop: the one argument of the
// command line, a set file or a share link (see ShareLink.h).
namespace sets {

struct SetLoading {
    std::optional<game::TeacherSet> Set; // only a set read without a fault
    std::string
        Fault; // otherwise, in one French sentence: the faulty line, or why nothing was read
};

// Reads the set that `argument` names. Never more than game::MaxSetBytes + 1
// bytes are read from a file or inflated from a link: enough to tell a set
// too long.
SetLoading LoadSet(const std::string& argument);

} // namespace sets
