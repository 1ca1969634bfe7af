// Pending lesson services (see pending.h).
#include "screens/lessons/pending.h"

#include <algorithm>

#include "gfx/toolkit/textbitmap.h"

namespace {
const u16 LES_FEEDBACK_KEPT = 64;
u16 les_feedback[LES_FEEDBACK_KEPT];
u16 les_feedback_count = 0;

struct LES_END_SCRIPTS {
  LESSON_SCRIPT_ROW rows[LES_SCRIPT_COUNT];
  LES_END_SCRIPTS() {
    for (LESSON_SCRIPT_ROW& row : rows) row = {0, LES_OP_END, 0, 0, 0, ""};
  }
};
const LES_END_SCRIPTS les_scripts;
}  // namespace

void LesGiveSwingFeedback(u16 code) {
  if (les_feedback_count == LES_FEEDBACK_KEPT) {
    std::copy(les_feedback + 1, les_feedback + LES_FEEDBACK_KEPT, les_feedback);
    --les_feedback_count;
  }
  les_feedback[les_feedback_count++] = code;
}
u16 LesPendingFeedbackCount() { return les_feedback_count; }
u16 LesPendingFeedbackCode(u16 index) {
  return index < les_feedback_count ? les_feedback[index] : 0;
}
void LesPendingReset() { les_feedback_count = 0; }

const LESSON_SCRIPT_ROW* LesScriptRows(LES_SCRIPT script) {
  return &les_scripts.rows[script < LES_SCRIPT_COUNT ? script : 0];
}

void LesClearFeedbackSpeech() {}
void LesResetFeedback() {}
void LesPreloadFeedbackSpeech() {}
void LesSetSwingDeadline() {}
void LesResetSwingSamples() {}
i16 LesPowerBarProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinBitmapProc(window, message, wparam, lparam);
}
