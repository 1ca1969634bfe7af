// Window trees against golden files in tests/screens/golden/. The golden files are written by
// hand from the screens' tables (never printed by the program and pasted back); a value the
// tables leave to a picture or a text (a window of size 0 x 0) is written as {name} and given
// by the test. Two fields stand for what the toolkit makes of a line's own text, font and flags
// (a text window of 0 x 0 grown to its text; the text by id or as the literal written): "size
// {fit}", that size; "at {end:N},y", the x at which the text, in its font, ends at N (a value
// right-aligned at N). A line that is a {name} alone and given "" is left out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/types.h"

// The tree under the window, as the harness dumps it, against the golden file of that name
// with its {name} fields filled in: "" when they agree, else the lines that differ.
std::string GoldenTreeDifference(u16 window, const std::string& golden,
                                 const std::map<std::string, std::string>& values = {});
// The same for the trees of several windows, one after the other.
std::string GoldenTreeDifference(const std::vector<u16>& windows, const std::string& golden,
                                 const std::map<std::string, std::string>& values = {});
// The dump of the tree under the window of that wid, without the window itself, its depths moved
// so that its children stand at `depth` (a golden file's {name} for a control's own parts).
std::string GoldenSubtree(u16 wid, u16 depth);
