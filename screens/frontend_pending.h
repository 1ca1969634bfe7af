// The pending lessons menu, until its builder exists: its top window with the window id and
// class of the screen framework's table, its back button and the lessons' install button. The
// system options' window ids stay here beside it.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_SYSOPTIONS = 730,
  MNU_WID_SYSOPTIONS_DONE = 738,
  MNU_WID_LESSONMENU = 1200,
};

// The menu shown and made current; 0 or the first toolkit error.
u16 LesBuildLessonsMenu();

