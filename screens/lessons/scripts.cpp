// The lesson scripts' rows and tables, and the engine that runs them (see scripts.h).
#include "screens/lessons/scripts.h"

#include <array>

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

// The rows' flags: the demonstration gauge, or the player's turn with the player's gauge.
enum LES_ROW_FLAGS : u8 { LES_PLAIN = 0, LES_GAUGE = 1, LES_TURN = 2 };

constexpr LESSON_SCRIPT_ROW LesScriptRow(u8 opcode, u32 parameter, u8 flags, const char* name) {
  LESSON_SCRIPT_ROW row{parameter, opcode, 0, 0, 0, {}};
  row.players_turn = row.player_gauge = (flags & LES_TURN) ? 1 : 0;
  row.demo_gauge = (flags & LES_GAUGE) ? 1 : 0;
  for (u16 i = 0; name[i]; ++i) {
    if (i + 1 >= LES_NAME_BYTES) throw "a row's name is longer than its field";
    row.name[i] = name[i];
  }
  return row;
}
constexpr LESSON_SCRIPT_ROW Section(u32 section) {
  return LesScriptRow(LES_OP_SECTION, section, LES_PLAIN, "");
}
constexpr LESSON_SCRIPT_ROW SetVar(u32 value) {
  return LesScriptRow(LES_OP_SETVAR, value, LES_PLAIN, "");
}
constexpr LESSON_SCRIPT_ROW Logo(u32 logo) { return LesScriptRow(LES_OP_LOGO, logo, LES_PLAIN, ""); }
constexpr LESSON_SCRIPT_ROW SetVideo(const char* clip) {
  return LesScriptRow(LES_OP_SETVIDEO, 0, LES_PLAIN, clip);
}
constexpr LESSON_SCRIPT_ROW Video(const char* text, u8 flags = LES_PLAIN) {
  return LesScriptRow(LES_OP_VIDEO, 0, flags, text);
}
constexpr LESSON_SCRIPT_ROW Say(const char* text, u8 flags = LES_GAUGE) {
  return LesScriptRow(LES_OP_SAY, 0, flags, text);
}
constexpr LESSON_SCRIPT_ROW DemoIntro(const char* swing, u8 flags = LES_GAUGE) {
  return LesScriptRow(LES_OP_DEMO_INTRO, 0, flags, swing);
}
constexpr LESSON_SCRIPT_ROW Demo(const char* swing) {
  return LesScriptRow(LES_OP_DEMO, 0, LES_GAUGE, swing);
}
constexpr LESSON_SCRIPT_ROW TryIntro() { return LesScriptRow(LES_OP_TRY_INTRO, 0, LES_TURN, ""); }
constexpr LESSON_SCRIPT_ROW Try() { return LesScriptRow(LES_OP_TRY, 0, LES_TURN, ""); }
constexpr LESSON_SCRIPT_ROW End() { return LesScriptRow(LES_OP_END, 0, LES_PLAIN, ""); }

// The swing lesson: the curve section's two demonstrations come in the order of the picture
// side, each after the gauge's pictogram of its pull (1 left, 2 right).
constexpr std::array<LESSON_SCRIPT_ROW, 84> LesSwingLesson(u32 first_pull, const char* first,
                                                           u32 second_pull, const char* second) {
  return {{
      // The swing as a whole.
      Section(0), Logo(0), SetVar(0), Say("DEMOSWING1", LES_PLAIN),
      DemoIntro("intro1", LES_PLAIN), Say("DEMOSWING2"), Say("DEMOSWING4"), Say("DEMOSWING5"),
      DemoIntro("introslo"), Say("DEMOSWING6"), DemoIntro("intro1"), Say("DEMOSWING7"),
      Say("DEMOSWING8"), DemoIntro("intro1"), Say("USERSWING"), Say("READY1"), TryIntro(),
      Say("MASTEREDHIT1", LES_PLAIN), Logo(1), Say("MASTEREDHIT2", LES_PLAIN), Logo(2),
      Say("MASTEREDHIT3", LES_PLAIN), Logo(3), Say("MASTEREDHIT4", LES_PLAIN),
      // Power.
      Section(1), Logo(1), Say("POWER1"), Say("TOHITBALL"), Say("POWER2"), Demo("powerlo"),
      Say("POWER3"), Demo("powerhi"), Say("POWER4"), Demo("powerslo"), Say("POWER5"),
      Say("POWER6"), Say("READY1"), Try(),
      // Overswing.
      Section(2), Logo(1), Say("OVERSWING1"), Demo("overswng"), Say("OVERSWING2"),
      Say("OVERSWING3"), Say("READY1"), Try(),
      // Curve.
      Section(3), Logo(2), Say("CURVATURE1"), Say("CURVATURE2"), SetVar(first_pull),
      Say("CURVATURE3"), Demo(first), Say("CURVATURE4"), SetVar(second_pull), Say("CURVATURE5"),
      Demo(second), SetVar(0), Say("CURVATURE6"), Say("CURVATURE7"), Say("CURVATURE8"),
      Say("CURVATURE9"), Say("READY1"), Try(),
      // Loft.
      Section(4), Logo(3), Say("LOFT1"), Say("LOFT2"), Say("LOFT3"), Demo("lofterly"),
      Say("LOFT4"), Demo("loftlate"), Say("LOFT5"), Say("LOFT6"), Say("LOFT7"), Say("LOFT8"),
      Say("READY1"), Try(),
      // The close.
      SetVideo("outtro.qvf"), Video("NEWOUTTRO"), Section(29), Logo(0), Try(), End(),
  }};
}
constexpr auto les_swing_side1 = LesSwingLesson(2, "curvergt", 1, "curvelft");
constexpr auto les_swing_side0 = LesSwingLesson(1, "curvelft", 2, "curvergt");

// The course lessons, each its lesson's section. The tee shot's two curves come in the order
// of the picture side, as in the swing lesson.
constexpr std::array<LESSON_SCRIPT_ROW, 17> LesTee1(u32 first_pull, const char* first,
                                                    u32 second_pull, const char* second) {
  return {{Section(5), SetVar(0), SetVideo("G03.qvf"), Video("TEE1"), Say("TEE1A"),
           DemoIntro("intro1"), Say("TEE1B"), SetVar(first_pull), Demo(first), Say("TEE1C"),
           SetVar(second_pull), Demo(second), SetVar(0), Say("TEE1D"), Say("READY1"), Try(),
           End()}};
}
constexpr auto les_tee1_side1 = LesTee1(2, "curvergt", 1, "curvelft");
constexpr auto les_tee1_side0 = LesTee1(1, "curvelft", 2, "curvergt");
constexpr LESSON_SCRIPT_ROW les_tee2[] = {
    Section(6), SetVar(0), SetVideo("G04.qvf"), Video("TEE2"), Say("TEE2A"), Demo("lofterly"),
    Say("TEE1D"), Say("READY1"), Try(), End()};
constexpr LESSON_SCRIPT_ROW les_tee3[] = {
    Section(7), SetVar(0), SetVideo("G20.qvf"), Video("TEE3"), Say("TEE3A"), Demo("overswng"),
    Say("TEE3B"), Say("READY1"), Try(), End()};
// The rough's first lesson names the hand that plays it.
constexpr std::array<LESSON_SCRIPT_ROW, 9> LesRough1(const char* hand) {
  return {{Section(8), SetVar(0), Say("ROUGH1"), Say(hand), Demo("rough1"), Say("ROUGH1A"),
           Say("READY1"), Try(), End()}};
}
constexpr auto les_rough1_right = LesRough1("ROUGH1RIGHT");
constexpr auto les_rough1_left = LesRough1("ROUGH1LEFT");
constexpr LESSON_SCRIPT_ROW les_rough2[] = {
    Section(9), SetVar(0), SetVideo("G07.qvf"), Video("ROUGH2"), Demo("rough2"), Say("ROUGH2A"),
    Say("TEE1D"), Say("READY1"), Try(), SetVideo("G08.qvf"), Video("ROUGH2B", LES_GAUGE),
    End()};
constexpr LESSON_SCRIPT_ROW les_rough3[] = {
    Section(10), SetVar(0), SetVideo("G19.qvf"), Video("ROUGH3"), Say("ROUGH3A"), Demo("rough3"),
    Say("ROUGH1A"), Say("READY1"), Try(), End()};
// The putting lessons: three kinds, each from the four starts.
constexpr std::array<LESSON_SCRIPT_ROW, 10> LesPutting(u32 section, const char* clip,
                                                       const char* video, const char* text,
                                                       const char* swing) {
  return {{Section(section), SetVar(0), SetVideo(clip), Video(video), Say(text), Demo(swing),
           Say("TEE1D"), Say("READY1"), Try(), End()}};
}
constexpr std::array<LESSON_SCRIPT_ROW, 8> LesPutting3(u32 section) {
  return {{Section(section), SetVar(0), SetVideo("G15.qvf"), Video("PUTTING3"),
           Say("PUTTING3A"), Say("APPROACH1B"), Try(), End()}};
}
constexpr auto les_putting1a = LesPutting(11, "G11.qvf", "PUTTING1", "PUTTING1A", "putt1A");
constexpr auto les_putting1b = LesPutting(14, "G11.qvf", "PUTTING1", "PUTTING1A", "putt1B");
constexpr auto les_putting1c = LesPutting(17, "G11.qvf", "PUTTING1", "PUTTING1A", "putt1C");
constexpr auto les_putting1d = LesPutting(20, "G11.qvf", "PUTTING1", "PUTTING1A", "putt1D");
constexpr auto les_putting2a = LesPutting(12, "G17.qvf", "PUTTING2", "PUTTING2A", "putt2A");
constexpr auto les_putting2b = LesPutting(15, "G17.qvf", "PUTTING2", "PUTTING2A", "putt2B");
constexpr auto les_putting2c = LesPutting(18, "G17.qvf", "PUTTING2", "PUTTING2A", "putt2C");
constexpr auto les_putting2d = LesPutting(21, "G17.qvf", "PUTTING2", "PUTTING2A", "putt2D");
constexpr auto les_putting3a = LesPutting3(13);
constexpr auto les_putting3b = LesPutting3(16);
constexpr auto les_putting3c = LesPutting3(19);
constexpr auto les_putting3d = LesPutting3(22);
constexpr LESSON_SCRIPT_ROW les_approach1[] = {
    Section(23), SetVar(0), SetVideo("G05.qvf"), Video("APPROACH1"), Say("APPROACH1A"),
    Demo("apprch1"), Say("APPROACH1B"), Try(), SetVideo("G06.qvf"),
    Video("APPROACH1C", LES_GAUGE), End()};
constexpr LESSON_SCRIPT_ROW les_approach2[] = {
    Section(24), SetVar(0), SetVideo("G12.qvf"), Video("APPROACH2"), Say("APPROACH2A"),
    Demo("apprch2"), Say("APPROACH1B"), Say("READY1"), Try(), End()};
// The third approach's line and swing by the picture side.
constexpr std::array<LESSON_SCRIPT_ROW, 12> LesApproach3(const char* text, const char* swing) {
  return {{Section(25), SetVar(0), SetVideo("G18.qvf"), Video("APPROACH3"), Say(text),
           Demo(swing), Say("APPROACH3A"), Say("APPROACH1B"), Say("READY1"), Try(), End()}};
}
constexpr auto les_approach3_side1 = LesApproach3("APPROACH3R", "apprch3r");
constexpr auto les_approach3_side0 = LesApproach3("APPROACH3L", "apprch3l");
constexpr LESSON_SCRIPT_ROW les_bunker1[] = {
    Section(26), SetVar(0), SetVideo("G09.qvf"), Video("BUNKER1"), Say("BUNKER1A"),
    Demo("bunker1"), Say("TEE1D"), Say("READY1"), Try(), SetVideo("G10.qvf"),
    Video("BUNKER1B", LES_GAUGE), End()};
constexpr LESSON_SCRIPT_ROW les_bunker2[] = {
    Section(27), SetVar(0), SetVideo("G16.qvf"), Video("BUNKER2"), Say("BUNKER2A"),
    Demo("bunker2"), Say("APPROACH1B"), Say("READY1"), Try(), End()};
constexpr LESSON_SCRIPT_ROW les_bunker3_side1[] = {
    Section(28), SetVar(0), SetVideo("G14.qvf"), Video("BUNKER3"), Say("BUNKER3RIGHT"),
    Demo("bunker3r"), Say("BUNKER3ARIGHT"), Say("ROUGH1A"), Say("READY1"), Try(), End()};
constexpr LESSON_SCRIPT_ROW les_bunker3_side0[] = {
    Section(28), SetVar(0), SetVideo("G14.qvf"), Video("BUNKER3"), Say("BUNKER3LEFT"),
    Demo("bunker3l"), Say("BUNKER3ALEFT"), Say("READY1"), Try(), End()};

// By LES_SCRIPT.
const LESSON_SCRIPT_ROW* const les_scripts[] = {
    les_swing_side1.data(),     les_swing_side0.data(),     les_tee1_side1.data(),
    les_tee1_side0.data(),      les_tee2,                   les_tee3,
    les_rough1_right.data(),    les_rough1_left.data(),     les_rough2,
    les_rough3,                 les_putting1a.data(),       les_putting1b.data(),
    les_putting1c.data(),       les_putting1d.data(),       les_putting2a.data(),
    les_putting2b.data(),       les_putting2c.data(),       les_putting2d.data(),
    les_putting3a.data(),       les_putting3b.data(),       les_putting3c.data(),
    les_putting3d.data(),       les_approach1,              les_approach2,
    les_approach3_side1.data(), les_approach3_side0.data(), les_bunker1,
    les_bunker2,                les_bunker3_side1,          les_bunker3_side0,
};
static_assert(sizeof les_scripts / sizeof les_scripts[0] == LES_SCRIPT_COUNT,
              "a script for every LES_SCRIPT");

const LESSON_SCRIPT_ROW* les_current_row = &LES_IDLE_ROW;
const LESSON_SCRIPT_ROW* les_script_start = &LES_IDLE_ROW;
}  // namespace

u8 LesSectionColumn(u16 section) {
  return section < LES_SECTIONS ? les_section_columns[section] : u8{0};
}
u16 LesColumnTitle(u8 column) { return les_column_titles[column < LES_COLUMNS ? column : 0]; }

const LESSON_SCRIPT_ROW* LesScriptRows(LES_SCRIPT script) {
  return les_scripts[script < LES_SCRIPT_COUNT ? script : 0];
}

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
