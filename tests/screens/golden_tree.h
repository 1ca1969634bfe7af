// Window trees against golden files in tests/screens/golden/. The golden files are written by
// hand from the screens' tables (never printed by the program and pasted back); a value the
// tables leave to a picture or a text (a window of size 0 x 0) is written as {name} and given
// by the test, or, for a text window sized by its own text, as {fit}: the line's text measured
// in the line's font with the margins of its flags. A line that is a {name} alone and given ""
// is left out.
#pragma once

#include <map>
#include <string>

#include "core/types.h"

// The tree under the window, as the harness dumps it, against the golden file of that name
// with its {name} fields filled in: "" when they agree, else the lines that differ.
std::string GoldenTreeDifference(u16 window, const std::string& golden,
                                 const std::map<std::string, std::string>& values = {});
