// The pending lessons menu, until its builder exists: its top window with the window id and
// class of the screen framework's table, its back button and the lessons' install button.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_LESSONMENU = 1200,
};

// The menu shown and made current; 0 or the first toolkit error.
u16 LesBuildLessonsMenu();

