// The window toolkit as a whole: one reset of its modules, for tests.
#pragma once

// Back to the state at process start (windows, classes, loops, timers, controls, message box,
// typewriter), every hook of the toolkit unset.
void WinResetLayer();
