// The benchmarks' hole: the data kit's lined fairway (30 trees, pines and bushes beside the
// line of play, the flagstick) with extra object lines, installed as hole 1 of course 1 in a
// fresh process folder.
#pragma once

#include <string>

// Installs the hole's objects; false with the reason.
bool BenchInstallLinedFairway(const std::string& folder, const std::string& extra_objects,
                              std::string* error);
