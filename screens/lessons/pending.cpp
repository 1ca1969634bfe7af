#include "screens/lessons/pending.h"

#include <algorithm>

#include "core/files.h"
#include "core/playmode.h"
#include "gfx/toolkit/typewriter.h"

namespace {
u16 les_video_window = 0;
MEMHANDLE les_speech = 0;
const u16 LES_FEEDBACK_KEPT = 64;
u16 les_feedback[LES_FEEDBACK_KEPT];
u16 les_feedback_count = 0;
u16 les_forgotten_player = 0;
}  // namespace

u16 LesButtonCommand(u16 window, u16 message) {
  (void)window;
  (void)message;
  return 0;
}
void LesExitLesson() {}
u16 LesBackFromLessonsMenu() { return 0; }

u16 LesIsLessonMarkerPresent() {
  FIL_STREAM* marker = nullptr;
  char name[] = "lesson.txt";
  if (FilFOpen(&marker, name, FIL_READ) != 0) return 0;
  FilFClose(marker);
  return 1;
}

u16 LesStartLessonMode() { return 0; }
void LesEnableSpeech() {}

u16 LesIsLessonActive() { return PmdGet()->lesson; }
void LesPendingSetLessonActive(u16 active) { PmdSetLesson(active); }
u16 LesGetPanelRect(i16 rectangle[4]) {
  if (!LesIsLessonActive()) return 0;
  const i16 panel[4] = {0, 368, 640, 480};
  std::copy(panel, panel + 4, rectangle);
  return 1;
}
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
u16 LesGetVideoWindow() { return les_video_window; }
void LesPendingSetVideoWindow(u16 window) { les_video_window = window; }
i16 LesStepTextChannels() {
  i16 state = TypStepChannel(1, &les_speech);
  if (state == 3) state = TypStepChannel(0, &les_speech);
  return state;
}
MEMHANDLE* LesPendingSpeechBlock() { return &les_speech; }
void LesForgetDeletedPlayer(u16 file_number) { les_forgotten_player = file_number; }
u16 LesPendingForgottenPlayer() { return les_forgotten_player; }

void LesPendingReset() {
  PmdSetLesson(0);
  les_feedback_count = 0;
  les_video_window = 0;
  les_speech = 0;
  les_forgotten_player = 0;
}

// ---- region: lesson hooks of the shot ----
namespace {
u8 les_opcode = 0;
u16 les_panel_hides = 0;
}  // namespace
u8 LesGetCurrentOpcode() { return les_opcode; }
void LesHideLessonPanel() { ++les_panel_hides; }
void LesPendingSetCurrentOpcode(u8 opcode) { les_opcode = opcode; }
u16 LesPendingPanelHides() { return les_panel_hides; }
void LesShotHooksReset() {
  les_opcode = 0;
  les_panel_hides = 0;
}
// ---- end of region: lesson hooks of the shot ----

// ---- region: lesson hooks of the play window ----
u16 LesIsPracticeActive() { return PmdGet()->practice; }
void LesPendingSetPracticeActive(u16 active) { PmdSetPractice(active); }
void LesPrepareShot() {}
void LesPrepareNextShot() {}
void LesShowPanelAfterShot() {}
void LesWaitForKeyIfPending() {}
void LesAfterBallStops(i32 rest[3]) { (void)rest; }
void LesAfterShot(u16 result) { (void)result; }
// ---- end of region: lesson hooks of the play window ----
