// The lesson scripts' rows and tables, and the engine that runs them (see scripts.h).
#include "screens/lessons/scripts.h"

const LESSON_SCRIPT_ROW LES_IDLE_ROW = {0, LES_OP_IDLE, 0, 0, 0, "intro1"};
const LESSON_SCRIPT_ROW LES_INTRO_ROW = {0, LES_OP_VIDEO, 0, 0, 0, "NEWINTRO"};
const LESSON_SCRIPT_ROW LES_HANDED_ROW = {0, LES_OP_VIDEO, 0, 0, 0, "NEWHANDED"};

namespace {
// Sections 0 to 4 are the swing lesson's, 5 to 28 the course lessons' (the three putting
// kinds share columns 11 to 13), 29 the swing lesson's closing section.
const u8 les_section_columns[LES_SECTIONS] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                              10, 11, 12, 13, 11, 12, 13, 11, 12, 13,
                                              11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
const u16 les_column_titles[LES_COLUMNS] = {254, 255, 256, 257, 258, 259, 259, 259, 260, 260, 260,
                                            261, 261, 261, 262, 262, 262, 263, 263, 263, 267};

const LESSON_SCRIPT_ROW* les_current_row = &LES_IDLE_ROW;
const LESSON_SCRIPT_ROW* les_script_start = &LES_IDLE_ROW;
}  // namespace

u8 LesSectionColumn(u16 section) {
  return section < LES_SECTIONS ? les_section_columns[section] : u8{0};
}
u16 LesColumnTitle(u8 column) { return les_column_titles[column < LES_COLUMNS ? column : 0]; }

const LESSON_SCRIPT_ROW* LesGetCurrentRow() { return les_current_row; }
void LesSetCurrentRow(const LESSON_SCRIPT_ROW* row) { les_current_row = row; }
const LESSON_SCRIPT_ROW* LesGetScriptStart() { return les_script_start; }
void LesSetScriptStart(const LESSON_SCRIPT_ROW* row) { les_script_start = row; }
u8 LesGetCurrentOpcode() { return les_current_row->opcode; }

LES_SCRIPT LesSwingLessonScript(u16 picture_side) {
  return picture_side == 1 ? LES_SCRIPT_SWING_SIDE1 : LES_SCRIPT_SWING_SIDE0;
}

void LesScriptsResetModule() {
  les_current_row = &LES_IDLE_ROW;
  les_script_start = &LES_IDLE_ROW;
}

// ---- the engine ----

#include <cstdio>
#include <string>

#include "core/files.h"
#include "core/paths.h"
#include "course/scene/photo.h"
#include "game/aftershot.h"
#include "game/game.h"
#include "game/roundflow.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/media.h"
#include "screens/lessons/pending.h"
#include "screens/lessons/swingmeters.h"
#include "screens/setupwindows.h"

namespace {
enum : u16 {
  LES_WID_PLAY_WINDOW = 204,
  LES_CMD_TYPE = 3,        // the typewriter panel types on until the line is done
  LES_TYPE_DELAY_MS = 10,  // a line that types on under the rows after it
  LES_SHOT_ABANDONED = 1,  // the play window's result of a given-up swing
  LES_LOGOS = 4,
};
enum : u8 { LES_CHANNEL_LINES = 1, LES_CHANNEL_FEEDBACK = 2 };
const char* const les_logos[LES_LOGOS] = {"VDX_LOGO.TGA", "POWER.TGA", "CURVE.TGA", "LOFT.TGA"};

i16 les_row_counter = 0;
const char* les_video_name = "";

// A script row is current: neither one of the rows outside the scripts nor the END row.
bool LesInScript() {
  const LESSON_SCRIPT_ROW* row = LesGetCurrentRow();
  return row != &LES_IDLE_ROW && row != &LES_INTRO_ROW && row != &LES_HANDED_ROW &&
         row->opcode < LES_OP_END;
}

// The END row made current, the quit button hidden and the lesson left.
void LesLeaveAtEnd(const LESSON_SCRIPT_ROW* end) {
  LesSetCurrentRow(end);
  LesSendByID(LES_WID_QUIT, MSG_HIDE, 0, 0);
  GamGoBack();
}

void LesDemonstrate() {
  ScrHideCursor();
  LesApplyRowFlags();
  // Without its recording the play window would replay a stale or empty swing.
  if (u16 status = LesLoadDemoSwing(LesGetCurrentRow()->name)) {
    std::fprintf(stderr, "The demonstration swing \"%s\" cannot be loaded (%u): skipped\n",
                 LesGetCurrentRow()->name, static_cast<unsigned>(status));
    LesAdvanceRow();
    return;
  }
  LesResetFeedback();
  LesSendByID(LES_WID_PLAY_WINDOW, MSG_CLICK, 0, 0);
}

void LesGivePlayerTheTurn() {
  ScrHideCursor();
  LesApplyRowFlags();
  LesResetSwingSamples();
  LesShowLessonStep();
  WinRedrawAll();
}

void LesSayLine() {
  const LESSON_SCRIPT_ROW* row = LesGetCurrentRow();
  LesApplyRowFlags();
  WinRedrawAll();
  TypClearChannel(LES_CHANNEL_FEEDBACK);
  LesShowLessonStep();
  WinRedrawAll();
  LesLoadLessonText(LES_CHANNEL_LINES, row->name);
  LesSetLineSpeechLength(LesLoadLessonSpeech(TypGetSectionSound(), LesLineSpeechBlock()));
  LesPlayLessonSpeech(LesGetLineSpeechLength(), LesLineSpeechBlock());
  ScrShowCursor();
  // The panel clicks the next button once the line and its speech are done.
  if (row->parameter == 0)
    LesSendByID(LES_WID_LINES, MSG_COMMAND, LES_CMD_TYPE, 0);
  else if (const u16 lines = LesHandleOf(LES_WID_LINES))
    WinSetTimer(LES_TYPE_DELAY_MS, lines, MSG_COMMAND, LES_CMD_TYPE, 0);
  GamSetAimMarkerX(PhoDefaultAimX());
  if (row->parameter != 0) LesAdvanceRow();
}

void LesPlayVideoRow() {
  ScrHideCursor();
  if (LesPlayLessonVideo(les_video_name, 1) != 0) {
    GamGoBack();
    return;
  }
  LesResetFeedback();
  LesShowLessonStep();
  WinRedrawAll();
  LesAdvanceRow();
}

void LesStartSection() {
  LesSetSection(static_cast<u16>(LesGetCurrentRow()->parameter));
  MnuFatalUnlessZero(LesShowLessonTitles());
  TypClearChannel(LES_CHANNEL_LINES);
  LesPreloadFeedbackSpeech();
  LesResetFeedback();
  WinRedrawAll();
  LesAdvanceRow();
}

// A missing logo file leaves the picture as it was (the toolkit's load would be fatal).
void LesShowLessonLogo() {
  const u32 logo = LesGetCurrentRow()->parameter;
  if (logo < LES_LOGOS) {
    const std::string path = std::string(PthGetPath(PTH_DEFAULT)) + les_logos[logo];
    const u16 window = LesHandleOf(LES_WID_LOGO);
    if (!window || FilAccess(path.c_str(), 0) != 0) {
      LesAdvanceRow();
      return;
    }
    WinSetBitmapFromFile(window, PTH_DEFAULT, les_logos[logo], 1);
  }
  LesSendByID(LES_WID_QUIT, MSG_COMMAND, CMD_REFRESH, 1);
  LesResetFeedback();
  LesAdvanceRow();
}

// The rows that do not wait for a shot; any other gives the shot set up again.
void LesRunCommandRow() {
  const LESSON_SCRIPT_ROW* row = LesGetCurrentRow();
  switch (row->opcode) {
    case LES_OP_SAY: LesSayLine(); return;
    case LES_OP_VIDEO: LesPlayVideoRow(); return;
    case LES_OP_SETVIDEO:
      les_video_name = row->name;
      LesSetPanelMode(LES_PANEL_INTRO);  // the video's text on the small panel
      LesAdvanceRow();
      return;
    case LES_OP_SECTION: LesStartSection(); return;
    case LES_OP_SETVAR:
      LesSetLessonVariable(static_cast<u16>(row->parameter));
      LesResetFeedback();
      LesAdvanceRow();
      return;
    case LES_OP_LOGO: LesShowLessonLogo(); return;
    default: GamReplayAfterDrop(); return;
  }
}
}  // namespace

void LesRunRow() {
  switch (LesGetCurrentRow()->opcode) {
    case LES_OP_DEMO_INTRO:
    case LES_OP_DEMO: LesDemonstrate(); return;
    case LES_OP_TRY_INTRO:
    case LES_OP_TRY: LesGivePlayerTheTurn(); return;
    default: LesRunCommandRow(); return;
  }
}

void LesAdvanceRow() {
  if (!LesInScript()) return;
  ++les_row_counter;
  const LESSON_SCRIPT_ROW* next = LesGetCurrentRow() + 1;
  if (next->opcode == LES_OP_END) {
    LesLeaveAtEnd(next);
    return;
  }
  LesSetMayAdvance();
  LesSetCurrentRow(next);
  LesRunRow();
}

void LesStepBackSections(u16 count) {
  if (!LesInScript()) return;
  TypClearChannel(LES_CHANNEL_LINES);
  for (u16 n = 0; n < count; ++n) {
    do {
      if (--les_row_counter < 0) {
        les_row_counter = 0;
        LesSetCurrentRow(LesGetScriptStart());
        LesRunScriptFromStart();
        return;
      }
      LesSetCurrentRow(LesGetCurrentRow() - 1);
    } while (LesGetCurrentRow()->opcode != LES_OP_SECTION);
  }
  LesRunRow();
}

void LesSkipToNextSection() {
  if (!LesInScript()) return;
  while (LesGetCurrentRow()->opcode != LES_OP_SECTION) {
    ++les_row_counter;
    const LESSON_SCRIPT_ROW* next = LesGetCurrentRow() + 1;
    if (next->opcode == LES_OP_END) {
      LesLeaveAtEnd(next);
      return;
    }
    LesSetCurrentRow(next);
  }
  LesRunRow();
}

void LesRunScriptFromStart() {
  les_row_counter = 0;
  LesFinishTextAndRunRow();
}

void LesFinishTextAndRunRow() {
  WinUnlockFlip();
  while (LesStepTextChannels() != TYP_ALL_DONE) {
  }
  LesRunCommandRow();
}

void LesAfterShot(u16 result) {
  LesRefreshLessonPanel();
  LesFinishTextAndRunRow();
  if (result == LES_SHOT_ABANDONED) {
    GamGoBack();
    return;
  }
  switch (LesGetCurrentOpcode()) {
    case LES_OP_DEMO_INTRO:
    case LES_OP_DEMO: LesAdvanceRow(); return;
    case LES_OP_TRY_INTRO:
    case LES_OP_TRY:
      LesShowLessonStep();
      WinRedrawAll();
      LesApplyRowFlags();
      LesResetSwingSamples();
      return;
    default: return;
  }
}

i16 LesGetRowCounter() { return les_row_counter; }
const char* LesGetVideoName() { return les_video_name; }

void LesEngineResetModule() {
  les_row_counter = 0;
  les_video_name = "";
}
