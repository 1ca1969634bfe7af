// What kind of play runs besides a round: a lesson, practice, or the replay of a saved shot.
// One record that whoever starts and stops each sets, and that every floor reads.
#pragma once

#include "core/types.h"

struct PLAY_MODE {
  u16 lesson;    // 1 while a lesson runs
  u16 practice;  // 1 while practice runs
  u16 replay;    // 1 while a saved shot is replayed
};
const PLAY_MODE* PmdGet();
void PmdSetLesson(u16 active);
void PmdSetPractice(u16 active);
void PmdSetReplay(u16 active);

void PmdResetModule();  // tests: none runs, as at process start
