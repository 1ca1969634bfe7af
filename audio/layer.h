// The sound floor as a whole: one reset of its modules, for tests.
#pragma once

// Back to the state at process start: sound not started and unavailable, the block cache
// empty (its blocks freed), every sample record without data, the effect table as built.
// The device and the sound services are the lower floors' to reset.
void SndResetLayer();
