// Pending lesson services (see pending.h).
#include "screens/lessons/pending.h"

#include <algorithm>

#include "game/roundflow.h"
#include "gfx/toolkit/textbitmap.h"

namespace {
const u16 LES_FEEDBACK_KEPT = 64;
u16 les_feedback[LES_FEEDBACK_KEPT];
u16 les_feedback_count = 0;

void LesLeave() {
  const LESSON_SCRIPT_ROW* row = LesGetScriptStart();
  while (row->opcode != LES_OP_END && row->opcode != LES_OP_IDLE) ++row;
  LesSetCurrentRow(row);
  GamGoBack();
}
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

void LesRunScriptFromStart() { LesLeave(); }
void LesAdvanceRow() { LesLeave(); }
void LesStepBackSections(u16 count) {
  (void)count;
  LesLeave();
}
void LesSkipToNextSection() { LesLeave(); }
void LesAfterShot(u16 result) { (void)result; }

void LesClearFeedbackSpeech() {}
void LesResetFeedback() {}
void LesPreloadFeedbackSpeech() {}
void LesSetSwingDeadline() {}
void LesResetSwingSamples() {}
i16 LesPowerBarProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinBitmapProc(window, message, wparam, lparam);
}
