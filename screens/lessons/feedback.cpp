// The shot's read-out of lesson mode (see feedback.h).
#include "screens/lessons/feedback.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/maths.h"
#include "course/materials.h"
#include "game/distance.h"
#include "game/player.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/media.h"
#include "screens/lessons/scripts.h"

namespace {
// Turns a finished lesson or practice shot into a distance read-out and holds the table of
// feedback remarks. Two positions carry the read-out: the measure position is set when a ball is
// placed and replaced by its rest after a shot, while the shot start is taken from the player's
// stored ball. LesShowShotDistance measures from the first, so the same call gives the way to the
// pin before a shot and the shot's length after it. The remarks are written as compact constant
// runs and expanded into les_feedback by LesFeedbackResetModule, which has to run before a remark
// is looked up.
enum : u16 {
  LES_STYLE_GREEN = 4,
  LES_STYLE_SHOT = 8,
  LES_DISTANCE_FLAGS = 0x800,
  LES_LIE_MATERIAL = 0xFF,
};
// Positions are x, height and z in 16.16 metres, so 65536 is one metre.
i32 les_measure[3] = {0, 0, 0};
i32 les_shot_start[3] = {0, 0, 0};

// The ball's start and rest of the shot just played.
void LesKeepShot(const i32 rest[3]) {
  // The start is read from the player's stored ball and the rest comes from the caller. This
  // relies on the stored ball still being at the shot's start; with the rest already stored there,
  // both points would be equal and the length 0.
  PlrGetBallPosition(les_shot_start);
  std::memcpy(les_measure, rest, sizeof les_measure);
}

// ---- the table of remarks ----

// A remark's weights as runs of columns: first to last inclusive at one weight.
struct LES_WEIGHT_RUN {
  // Both ends must be below LES_FEEDBACK_COLUMNS, since LesRuns uses them directly as indexes.
  u8 first, last, weight;
};
struct LES_WEIGHTS {
  // The array sits in a struct because a function cannot return a bare array.
  u8 column[LES_FEEDBACK_COLUMNS];
};
// Expands the runs at compile time. Where runs overlap, the later one wins. For the constexpr
// constants below, a run past the last column fails to compile, because writing outside the array
// is not a constant expression.
constexpr LES_WEIGHTS LesRuns(std::initializer_list<LES_WEIGHT_RUN> runs) {
  // The empty braces zero all the columns first, which is what gives a column outside the runs its
  // weight 0.
  LES_WEIGHTS w{};
  for (const LES_WEIGHT_RUN& run : runs)
    for (u8 c = run.first; c <= run.last; ++c) w.column[c] = run.weight;
  return w;
}
struct LES_FEEDBACK_DEF {
  const char* name;
  u32 gap;
  LES_WEIGHTS weights;
};

// Weights that several remarks share.
constexpr LES_WEIGHTS LES_W_NONE = LesRuns({});
// Expands to 10 in columns 0, 1, 3 to 16 and 20; columns 2 and 17 to 19 stay 0, so these remarks
// are never given there.
constexpr LES_WEIGHTS LES_W_PRAISE = LesRuns({{0, 1, 10}, {3, 16, 10}, {20, 20, 10}});
constexpr LES_WEIGHTS LES_W_EXCELLENT = LesRuns({{3, 3, 10}, {5, 7, 10}});
constexpr LES_WEIGHTS LES_W_HANDLING = LesRuns({{0, 16, 50}, {20, 20, 50}});
constexpr LES_WEIGHTS LES_W_BUTTON = LesRuns({{1, 16, 10}, {20, 20, 10}});
constexpr LES_WEIGHTS LES_W_RHYTHM = LesRuns({{0, 16, 10}, {20, 20, 10}});
constexpr LES_WEIGHTS LES_W_SLOWER = LesRuns({{5, 7, 10}});
constexpr LES_WEIGHTS LES_W_BACKSWING = LesRuns({{0, 16, 60}, {20, 20, 60}});
// Column 6 has its own run because its weight is 9 where its neighbours have 20.
constexpr LES_WEIGHTS LES_W_CLUB =
    LesRuns({{3, 5, 20}, {6, 6, 9}, {7, 10, 20}, {14, 15, 20}, {20, 20, 20}});
constexpr LES_WEIGHTS LES_W_THROUGH = LesRuns({{0, 10, 50}, {14, 16, 50}, {20, 20, 50}});
constexpr LES_WEIGHTS LES_W_POWER = LesRuns({{1, 1, 10}, {2, 2, 20}, {3, 16, 10}, {20, 20, 10}});
constexpr LES_WEIGHTS LES_W_POWER_FAULT = LesRuns({{1, 16, 50}, {20, 20, 50}});
constexpr LES_WEIGHTS LES_W_CURVE = LesRuns({{3, 3, 100}, {5, 5, 50}, {20, 20, 50}});
constexpr LES_WEIGHTS LES_W_LOFT = LesRuns({{4, 4, 60}, {5, 10, 50}, {13, 16, 50}, {20, 20, 50}});
constexpr LES_WEIGHTS LES_W_HIT_BALL = LesRuns({{1, 16, 20}, {20, 20, 20}});
constexpr LES_WEIGHTS LES_W_STRIKE = LesRuns({{1, 3, 10}, {5, 7, 10}});
constexpr LES_WEIGHTS LES_W_LIKE = LesRuns({{0, 3, 10}, {5, 7, 10}});
constexpr LES_WEIGHTS LES_W_MOUSE = LesRuns({{5, 7, 50}});
constexpr LES_WEIGHTS LES_W_WIDE = LesRuns({{3, 3, 20}, {5, 5, 20}, {6, 6, 9}, {7, 7, 20}});
constexpr LES_WEIGHTS LES_W_JERKY = LesRuns({{0, 0, 10}});
constexpr LES_WEIGHTS LES_W_TEE_FAULT = LesRuns({{4, 4, 60}, {6, 6, 50}});
constexpr LES_WEIGHTS LES_W_TEE_GOOD = LesRuns({{4, 4, 10}, {6, 6, 10}});
constexpr LES_WEIGHTS LES_W_TEE3 = LesRuns({{7, 7, 50}});
constexpr LES_WEIGHTS LES_W_ROUGH2 = LesRuns({{9, 9, 50}});
constexpr LES_WEIGHTS LES_W_PUTT = LesRuns({{11, 11, 50}});
constexpr LES_WEIGHTS LES_W_APPROACH1 = LesRuns({{14, 14, 50}, {16, 16, 20}});
constexpr LES_WEIGHTS LES_W_NEAR = LesRuns({{8, 8, 20}, {11, 16, 20}, {17, 19, 10}});
constexpr LES_WEIGHTS LES_W_BUNKER1 = LesRuns({{17, 18, 20}});
constexpr LES_WEIGHTS LES_W_BUNKER_LENGTH = LesRuns({{17, 18, 50}});
constexpr LES_WEIGHTS LES_W_BUNKER3 = LesRuns({{19, 19, 20}});

// The order fixes the entry numbers that LesFindFeedbackEntry returns. The row count must match
// LES_FEEDBACK_ROWS: a missing row would leave a null name, which the copy with "%s" must not be
// given. A gap of 1000, as for CURVEFADE, keeps a remark out for the next 1000 choices.
const LES_FEEDBACK_DEF LES_FEEDBACK_DEFS[LES_FEEDBACK_ROWS] = {
    {"BETTER", 3, LES_W_PRAISE},
    {"GREAT", 3, LES_W_PRAISE},
    {"NICE", 3, LES_W_PRAISE},
    {"GOOD", 3, LES_W_PRAISE},
    {"WELLDONE", 3, LES_W_PRAISE},
    {"EXCELLENT", 3, LES_W_EXCELLENT},
    {"NOTHING", 3, LES_W_HANDLING},
    {"NOBUTTON1", 3, LES_W_BUTTON},
    {"NORHYTHM", 3, LES_W_RHYTHM},
    {"BUTTONS1", 3, LES_W_HANDLING},
    {"MOUSEUPDOWN", 3, LES_W_HANDLING},
    {"MOUSEDIR", 3, LES_W_HANDLING},
    {"SLOWERSWING", 3, LES_W_SLOWER},
    {"MOREBACKSWING", 3, LES_W_BACKSWING},
    {"NOBUTTON2", 3, LES_W_BUTTON},
    {"CLUBOPEN", 10, LES_W_CLUB},
    {"CLUBCLOSED", 10, LES_W_CLUB},
    {"DIRCHANGE", 3, LES_W_NONE},
    {"FIRE1", 3, LES_W_NONE},
    {"SWINGRUSHED", 3, LES_W_NONE},
    {"BUTTONLETGO1", 3, LES_W_BUTTON},
    {"FEEBLE", 3, LES_W_HANDLING},
    {"SLOW", 3, LES_W_HANDLING},
    {"SWINGTHRU", 3, LES_W_THROUGH},
    {"FOLLOWTHRU1", 3, LES_W_THROUGH},
    {"FOLLOWTHRU2", 3, LES_W_THROUGH},
    {"RECAL1", 3, LES_W_NONE},
    {"RECAL2", 3, LES_W_NONE},
    {"MOUSECLICK", 3, LES_W_HANDLING},
    {"BUTTONLETGO2", 3, LES_W_BUTTON},
    {"EXPLAINMOVE", 7, LES_W_NONE},
    {"FIRE2", 3, LES_W_NONE},
    {"NORHYTHM2", 3, LES_W_BUTTON},
    {"POWERGREAT", 3, LES_W_POWER},
    {"POWERLONG", 3, LES_W_POWER},
    {"POWERBACKSWING", 3, LES_W_POWER_FAULT},
    {"POWERFAST1", 3, LES_W_POWER_FAULT},
    {"POWERFAST2", 3, LES_W_POWER_FAULT},
    {"CURVEFADE", 1000, LES_W_CURVE},
    {"CURVEDRAW", 1000, LES_W_CURVE},
    {"LOFTEARLY", 3, LES_W_LOFT},
    {"LOFTLATE", 3, LES_W_LOFT},
    {"TOHITBALL", 3, LES_W_HIT_BALL},
    {"NICE1", 3, LES_W_STRIKE},
    {"LIKESWING", 3, LES_W_LIKE},
    {"STRIKEWELL", 3, LES_W_STRIKE},
    {"SLOWERSWING1", 3, LES_W_NONE},
    {"SLOWERSWING2", 3, LES_W_NONE},
    {"HANDSFAST", 3, LES_W_NONE},
    {"MOUSECLICK1", 3, LES_W_MOUSE},
    {"MOUSEDIR1", 3, LES_W_MOUSE},
    {"CLUBOPEN1", 3, LES_W_NONE},
    {"CLUBCLOSED1", 3, LesRuns({{16, 16, 20}})},
    {"WIDEOPEN", 3, LES_W_WIDE},
    {"VERYCLOSED", 3, LesRuns({{3, 3, 20}, {5, 5, 20}, {6, 6, 9}, {7, 7, 20}, {16, 16, 20}})},
    {"EXPLAINMOVE1", 3, LES_W_WIDE},
    {"CHANGEANGLE", 3, LES_W_NONE},
    {"WRISTSLOCKED", 3, LesRuns({{3, 3, 20}, {5, 5, 20}, {7, 7, 20}})},
    {"JERKY1", 3, LES_W_JERKY},
    {"JERKY2", 3, LES_W_JERKY},
    {"JERKY3", 3, LES_W_JERKY},
    {"BUTTONLETGO3", 3, LES_W_NONE},
    {"TIMID", 3, LES_W_JERKY},
    {"HITTHRU", 3, LesRuns({{0, 0, 10}, {1, 10, 50}, {14, 16, 50}, {20, 20, 50}})},
    {"TEE2A", 3, LES_W_TEE_FAULT},
    {"TEE2B", 3, LES_W_TEE_GOOD},
    {"TEE2C", 3, LES_W_TEE_GOOD},
    {"TEE2D", 3, LesRuns({{4, 4, 60}, {6, 6, 50}, {14, 14, 50}, {17, 19, 50}})},
    {"TEE3A", 3, LES_W_TEE3},
    {"TEE3B", 2, LES_W_TEE3},
    {"TEE3C", 3, LesRuns({{7, 7, 20}})},
    {"ROUGH2A", 3, LesRuns({{9, 9, 20}})},
    {"ROUGH2B", 3, LES_W_ROUGH2},
    {"ROUGH2C", 3, LES_W_ROUGH2},
    {"ROUGH3A", 3, LesRuns({{10, 10, 20}})},
    {"PUTTING1A", 3, LesRuns({{11, 11, 10}})},
    {"PUTTING1B", 3, LES_W_PUTT},
    {"PUTTING1C", 3, LES_W_PUTT},
    {"PUTTING1D", 3, LES_W_PUTT},
    {"PUTTING1E", 3, LES_W_PUTT},
    {"PUTTING2A", 3, LesRuns({{12, 12, 20}, {16, 16, 20}})},
    {"PUTTING2B", 3, LesRuns({{12, 12, 50}, {16, 16, 20}})},
    {"APPROACH1A", 3, LES_W_APPROACH1},
    {"APPROACH1B", 3, LesRuns({{14, 14, 20}, {16, 16, 20}})},
    {"APPROACH1C", 3, LES_W_APPROACH1},
    {"APPROACH1D", 3, LES_W_NEAR},
    {"APPROACH1E", 3, LES_W_NEAR},
    {"APPROACH1F", 3, LES_W_NEAR},
    {"APPROACH2A", 3, LesRuns({{15, 15, 30}})},
    {"APPROACH2B", 3, LesRuns({{15, 15, 50}})},
    {"BUNKER1A", 3, LES_W_BUNKER1},
    {"BUNKER1B", 3, LES_W_BUNKER1},
    {"BUNKERSHORT", 3, LES_W_BUNKER_LENGTH},
    {"BUNKERFAR", 3, LES_W_BUNKER_LENGTH},
    {"BUNKER3A", 3, LES_W_BUNKER3},
    {"BUNKER3B", 3, LES_W_BUNKER3},
    {"BUNKER3C", 3, LesRuns({{19, 19, 50}})},
    {"BUNKER3D", 3, LesRuns({{14, 14, 50}, {17, 19, 50}})},
};

// The working copy, holding what a lesson keeps beside the constant weights. Static storage starts
// it zeroed, so its names are empty until LesBuildFeedbackTable has run.
LESSON_FEEDBACK_ROW les_feedback[LES_FEEDBACK_ROWS];

// The table as the program starts: every mark, cool-down and speech block clear.
void LesBuildFeedbackTable() {
  for (u16 i = 0; i < LES_FEEDBACK_ROWS; ++i) {
    const LES_FEEDBACK_DEF& def = LES_FEEDBACK_DEFS[i];
    LESSON_FEEDBACK_ROW& row = les_feedback[i];
    // Clearing the whole row also forgets its speech handle without freeing the block, so loaded
    // speech has to be released beforehand.
    row = LESSON_FEEDBACK_ROW{};
    // Names may have 14 characters, as POWERBACKSWING has, plus the end mark. A longer one would
    // be cut here without notice, and a search for its full spelling would then fail.
    std::snprintf(row.name, sizeof row.name, "%s", def.name);
    row.repeat_gap = def.gap;
    std::memcpy(row.weight, def.weights.column, sizeof row.weight);
  }
}
}  // namespace

// The pointer leads to the live row, not a copy, so its lesson fields can change while it is held.
const LESSON_FEEDBACK_ROW* LesGetFeedbackRow(u16 entry) {
  return entry < LES_FEEDBACK_ROWS ? &les_feedback[entry] : nullptr;
}

// Compares names exactly, case included, and the first match wins. A result of -1 cast to u16 is
// 65535, for which LesGetFeedbackRow gives null.
i16 LesFindFeedbackEntry(const char* name) {
  for (u16 i = 0; i < LES_FEEDBACK_ROWS; ++i)
    if (std::strcmp(les_feedback[i].name, name) == 0) return static_cast<i16>(i);
  return -1;
}

void LesSetMeasurePosition(const i32 position[3]) {
  std::memcpy(les_measure, position, sizeof les_measure);
}
const i32* LesGetMeasurePosition() { return les_measure; }
const i32* LesGetShotStart() { return les_shot_start; }

// Measures in three dimensions from the measure position, so that has to be set first. The style
// follows the lie the player's ball has at the time of the call, not the point's.
i32 LesShowShotDistance(const i32 point[3]) {
  const i32 d = MthDistance3D(les_measure, point);
  char text[GAM_DISTANCE_TEXT_BYTES];
  // The material is the low byte of the lie; the upper bits are masked off before the comparison.
  const bool green = (PlrGetBallLie() & LES_LIE_MATERIAL) == MAT_GREEN;
  GamFormatDistance(text, d, green ? LES_STYLE_GREEN : LES_STYLE_SHOT);
  // Without the read-out window nothing is drawn, but the distance is still returned.
  if (WinIsWindowIDInUse(LES_WID_DISTANCE))
    WinSetTextString(LesHandleOf(LES_WID_DISTANCE), text, LES_DISTANCE_FLAGS);
  return d;
}

// Chooses by the script's current opcode: a try keeps its two positions without showing them, a
// demonstration intro finishes its text, and other opcodes matter in practice alone.
void LesAfterBallStops(i32 rest[3]) {
  switch (LesGetCurrentOpcode()) {
    case LES_OP_TRY: LesKeepShot(rest); return;
    case LES_OP_DEMO_INTRO:
      // Blocks until the text channels report that all are done; the loop needs no body because
      // the call itself moves them on. The shot's positions are left as they were.
      while (LesStepTextChannels() != TYP_ALL_DONE) {
      }
      return;
    default:
      if (!LesIsPracticeActive()) return;
      LesKeepShot(rest);
      // Has to follow LesKeepShot: the measure position is now the rest, so its distance to the
      // start is the shot's length. In the other order it would be measured between the positions
      // kept before.
      LesShowShotDistance(les_shot_start);
  }
}

// Besides zeroing the positions this fills the remark table, and nothing else here does.
void LesFeedbackResetModule() {
  std::memset(les_measure, 0, sizeof les_measure);
  std::memset(les_shot_start, 0, sizeof les_shot_start);
  LesBuildFeedbackTable();
}
