// The core layer as a whole: one reset of its modules, for tests.
#pragma once

// Back to the state at process start, every hook of the layer unset (the modules' own resets
// keep the hooks).
void CoreResetLayer();
