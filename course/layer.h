// The terrain floor: one reset of its modules, for tests.
#pragma once

// Back to the state at process start.
void TerResetLayer();
