// The sound floor as a whole: one reset of its modules, for tests.
#pragma once

// Back to the state at process start: the block cache empty (its blocks freed) and every
// sample record without data.
void SndResetLayer();
