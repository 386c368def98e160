// The --pole option of the writing aids' commands (synonyms, polewords).
#pragma once

#include "options.h"

#include <string>

namespace cli {

inline const OptionSpec PoleOption{"--pole", "POLE"};

// The pole (0 to 49) that --pole names, in any letter case. False with the
// reason in *problem when the option is missing or names no pole.
bool readPole(const Arguments &args, int *pole, std::string *problem);

} // namespace cli
