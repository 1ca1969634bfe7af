// The platform layer as a whole: one reset of its modules, for tests.
#pragma once

// Back to the state at process start: window, display, devices, message boxes, system facts,
// sound device, clock, drives and input script (headless or not stays as set).
void PltResetLayer();
