// Data paths (the stored folders of the settings, and the two derived cases) and the game text,
// the lines of "GOLFTXT.<language>" that every text shown to the user comes from.
#pragma once

#include "core/types.h"

// 1 at process start; 0 after "-j" on the command line: loose course data in the course data
// path instead of the CD path, and no drive scan.
extern u16 SysCourseDataSwitch;

enum : u16 {
  PTH_DEFAULT = 0,
  PTH_HARDDRIVE_DATA = 1,
  PTH_COURSE_DATA = 2,
  PTH_SWING_DATA = 3,
  PTH_PLAYERS = 4,
  PTH_LESSONS = 5,
  PTH_SOUND = 6,
  PTH_CD = 7,
  PTH_COUNT = 8,
};

// The folder for a path index, ending with '\' (or empty). A derived result (the data folder
// on the CD while the data set is not installed; under "-j" the folder that holds the course
// data for PTH_CD) is valid only until the next call: copy it at once.
const char* PthGetPath(u16 index);
// Stores a path; an index of PTH_COUNT or more is ignored.
void PthSetPath(u16 index, const char* text);

// Game-text lines hold at most this many characters; a longer line gives several texts.
enum : u32 { TXT_LINE_MAX = 119 };

// Loads the game text of the language setting from the PTH_DEFAULT folder: a block of every text
// with its NUL, a block of u32 offsets of the texts in it, and the number of texts (a text id
// is its position). Always 0; a missing or empty file is a fatal error.
u16 TxtLoadGameText(MEMHANDLE* text, MEMHANDLE* index, u16* count);
// The text of an id; an id at or beyond the count gives the last text.
const char* TxtGetTextByID(MEMHANDLE text, MEMHANDLE index, u16 count, u16 id);
