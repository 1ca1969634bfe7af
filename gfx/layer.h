// The graphics layer as a whole: one reset of its modules, for tests.
#pragma once

// Back to the state at process start (screen, drawing set, fonts, JPEG decoding), every hook
// of the layer unset.
void GfxResetLayer();
