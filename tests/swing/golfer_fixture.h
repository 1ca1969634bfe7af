// A test golfer for the shot view's tests: a solid 40 x 60 film from the one-swing catalogue,
// standing 10 m out at (320, 400). A fixture reads TestGolferSettings, writes each of
// TestGolferFiles (name below drive C:, bytes), then calls StandTestGolfer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/types.h"

std::vector<std::string> TestGolferSettings();
std::vector<std::pair<std::string, std::string>> TestGolferFiles();
// The catalogue and the swing loaded, the player hooks set, frame 0 drawn over a copy of the
// back buffer: that copy's block, for the caller to free after AnmFreeSwing.
MEMHANDLE StandTestGolfer();
