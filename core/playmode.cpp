/*
 * Holds three independent play flags in one record; the pointer from PmdGet sees later changes
 * too.
 */
#include "core/playmode.h"

namespace {
PLAY_MODE pmd_mode{};
}  // namespace

const PLAY_MODE* PmdGet() { return &pmd_mode; }
void PmdSetLesson(u16 active) { pmd_mode.lesson = active; }
void PmdSetPractice(u16 active) { pmd_mode.practice = active; }
void PmdSetReplay(u16 active) { pmd_mode.replay = active; }

void PmdResetModule() { pmd_mode = PLAY_MODE{}; }
