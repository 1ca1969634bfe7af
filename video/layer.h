// The video floor: one reset of its modules, for tests.
#pragma once

// Back to the state at process start, the hooks unset.
void VidResetLayer();
