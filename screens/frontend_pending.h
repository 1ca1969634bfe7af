// Pending front-end screens, until their builders exist: each builder makes its screen's top
// window (hidden) with the window ids and classes of the screen framework's table, and plainly
// the windows the show routines and the navigation point at, enable, disable or hide. The
// services the screens will give do the least they promise.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_SYSOPTIONS = 730,
  MNU_WID_SYSOPTIONS_DONE = 738,
  MNU_WID_LESSONMENU = 1200,
};

// 0 or the first toolkit error.
u16 MnuBuildSystemOptions();
// This one also shows its screen and makes it current.
u16 LesBuildLessonsMenu();

