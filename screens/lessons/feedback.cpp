// The professional's feedback and the shot's read-out of lesson mode (see feedback.h).
#include "screens/lessons/feedback.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "core/maths.h"
#include "core/memory.h"
#include "course/course.h"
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
#include "screens/lessons/swingmeters.h"
#include "swing/faults.h"
#include "swing/shot.h"

namespace {
enum : u8 { LES_CHANNEL_FEEDBACK = 2 };
enum : u16 {
  LES_STYLE_GREEN = 4,
  LES_STYLE_SHOT = 8,
  LES_DISTANCE_FLAGS = 0x800,
  LES_LIE_MATERIAL = 0xFF,
};
i32 les_measure[3] = {0, 0, 0};
i32 les_shot_start[3] = {0, 0, 0};

// ---- the table of remarks ----

// A remark's weights as runs of columns: first to last inclusive at one weight.
struct LES_WEIGHT_RUN {
  u8 first, last, weight;
};
struct LES_WEIGHTS {
  u8 column[LES_FEEDBACK_COLUMNS];
};
constexpr LES_WEIGHTS LesRuns(std::initializer_list<LES_WEIGHT_RUN> runs) {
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
constexpr LES_WEIGHTS LES_W_PRAISE = LesRuns({{0, 1, 10}, {3, 16, 10}, {20, 20, 10}});
constexpr LES_WEIGHTS LES_W_EXCELLENT = LesRuns({{3, 3, 10}, {5, 7, 10}});
constexpr LES_WEIGHTS LES_W_HANDLING = LesRuns({{0, 16, 50}, {20, 20, 50}});
constexpr LES_WEIGHTS LES_W_BUTTON = LesRuns({{1, 16, 10}, {20, 20, 10}});
constexpr LES_WEIGHTS LES_W_RHYTHM = LesRuns({{0, 16, 10}, {20, 20, 10}});
constexpr LES_WEIGHTS LES_W_SLOWER = LesRuns({{5, 7, 10}});
constexpr LES_WEIGHTS LES_W_BACKSWING = LesRuns({{0, 16, 60}, {20, 20, 60}});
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

LESSON_FEEDBACK_ROW les_feedback[LES_FEEDBACK_ROWS];

// The table as the program starts: every mark, cool-down and speech block clear.
void LesBuildFeedbackTable() {
  for (u16 i = 0; i < LES_FEEDBACK_ROWS; ++i) {
    const LES_FEEDBACK_DEF& def = LES_FEEDBACK_DEFS[i];
    LESSON_FEEDBACK_ROW& row = les_feedback[i];
    row = LESSON_FEEDBACK_ROW{};
    std::snprintf(row.name, sizeof row.name, "%s", def.name);
    row.repeat_gap = def.gap;
    std::memcpy(row.weight, def.weights.column, sizeof row.weight);
  }
}

// ---- the feedback's state ----
enum : u16 {
  LES_TIP_CLEARS = 0xFFFF,  // a tip that marks nothing and is forgotten
  LES_MAX_TIP = 20,
  LES_FAULT_FIRST_CURVE = 10,
  LES_FAULT_LAST_CURVE = 15,
};
enum : u8 { LES_GND_HOLED = 13 };
constexpr i32 LES_METRE = 65536;

LES_FEEDBACK_STATE les_state{};
MTH_RANDOM les_random = {0};

bool LesIsBefore(u32 now, u32 then) { return static_cast<i32>(now - then) < 0; }

// The swing controller's tips: the entries each marks, and whether a choice follows at once.
struct LES_TIP {
  const char* marks[4];
  u16 chooses;
};
const LES_TIP LES_TIPS[LES_MAX_TIP + 1] = {
    {{}, 0},
    {{"MOUSECLICK", "BUTTONS1"}, 1},
    {{"MOUSEDIR"}, 1},
    {{"MOUSEUPDOWN"}, 1},
    {{"RECAL1", "RECAL2"}, 1},
    {{"RECAL1", "RECAL2"}, 1},
    {{"MOREBACKSWING"}, 1},
    {{"TOHITBALL"}, 1},
    {{"TOHITBALL", "BUTTONLETGO1"}, 1},
    {{"TOHITBALL", "BUTTONLETGO2"}, 1},
    {{"CURVEFADE"}, 0},
    {{"CURVEDRAW"}, 0},
    {{"WIDEOPEN", "CLUBOPEN1", "CLUBOPEN"}, 0},
    {{"VERYCLOSED", "CLUBCLOSED1", "CLUBCLOSED"}, 0},
    {{"WRISTSLOCKED", "EXPLAINMOVE1", "TEE3A"}, 0},
    {{"WRISTSLOCKED", "EXPLAINMOVE1", "TEE3A"}, 0},
    {{}, LES_TIP_CLEARS},
    {{"JERKY1", "JERKY2", "JERKY3", "NORHYTHM"}, 1},
    {{"JERKY1", "JERKY2", "JERKY3", "NORHYTHM"}, 1},
    {{"TOHITBALL", "BUTTONLETGO2"}, 1},
    {{}, 0},
};

void LesMarkAll(std::initializer_list<const char*> names) {
  for (const char* name : names) LesMarkFeedback(name);
}

// What the analyses read of the shot just played.
struct LES_SHOT {
  LES_SHOT_DISTANCES d;
  i16 x;  // the player's marker column
  bool holed, green, clean;
};
LES_SHOT LesReadShot() {
  const u16 lie = PhyGetRestLie();
  const u16 fault = MouLastSwingFault();
  return {LesGetShotDistances(), LesPlayerMarkerX(), PlrLieGround(lie) == LES_GND_HOLED,
          PlrLieMaterial(lie) == MAT_GREEN,
          fault < LES_FAULT_FIRST_CURVE || fault > LES_FAULT_LAST_CURVE};
}
bool LesIsShort(const LES_SHOT& s) { return s.d.start > s.d.length + LES_METRE; }
bool LesIsLong(const LES_SHOT& s) { return s.d.start + LES_METRE < s.d.length; }
bool LesIsPathFaultOver10() {
  const u16 fault = MouLastSwingFault();
  return fault == 10 || fault == 14;
}

u32 LesRhythmOfSamples() {
  const LES_SWING_METERS* m = LesGetSwingMeters();
  if (m->sample_count <= 2) return 0;
  i16 i = 0;
  while (i < m->sample_count && m->samples[i] >= 0) ++i;
  i32 sign = -1, changes = 0;
  for (++i; i < m->sample_count; ++i) {
    const i32 now = m->samples[i] < 0 ? -1 : 1;
    if (now != sign) ++changes;
    sign = now;
  }
  if (changes >= 5) return 3;
  if (changes >= 2) return 2;
  return m->gauge_position < 200 ? 1 : 0;
}

void LesAnalyseSwingStrength() {
  const LES_SWING_METERS* m = LesGetSwingMeters();
  if (m->largest_step >= 1 && m->largest_step <= 4) LesMarkAll({"FEEBLE", "SLOW"});
  if (m->peak_value > 0.05f && m->peak_value < 0.5f)
    LesMarkFeedback("MOREBACKSWING");
  else if (m->peak_value > 0.5f && m->gauge_position > 220 && m->gauge_position < 240)
    LesMarkAll({"SWINGTHRU", "HITTHRU", "FOLLOWTHRU1", "FOLLOWTHRU2"});
}

void LesAnalyseRhythm() {
  const u32 result = LesRhythmOfSamples();
  if (result == 1) {
    if (LesGetRhythmResult(0) < 2) {
      LesMarkPraise();
      if (++les_state.good_swings > 0) LesSetMayAdvance();
    } else {
      LesMarkAll({"BETTER", "WELLDONE"});
    }
  }
  if (result == 3 && LesGetSwingMeters()->largest_step > 0) LesMarkFeedback("NORHYTHM");
  les_state.rhythm[les_state.rhythm_index] = result;
  les_state.rhythm_index = static_cast<u16>((les_state.rhythm_index + 1) % LES_RHYTHM_RESULTS);
  LesAnalyseSwingStrength();
}

void LesAnalyseLongDrive(const LES_SHOT& s) {
  if (s.d.length <= 200 * LES_METRE || !s.clean) return;
  LesMarkPraise();
  LesMarkFeedback("POWERLONG");
  LesSetMayAdvance();
}

void LesAnalysePower(const LES_SHOT& s) {
  const i16 largest = LesGetSwingMeters()->largest_position;
  if (largest > 420 && s.d.length > 200 * LES_METRE && s.clean) {
    LesMarkAll({"POWERLONG", "POWERGREAT", "TEE3C"});
    LesMarkPraise();
    LesSetMayAdvance();
  }
  if (largest > 400)
    LesMarkFeedback("TEE3B");
  else if (largest < 400)
    LesMarkFeedback("POWERBACKSWING");
}

void LesAnalyseDistance(const LES_SHOT& s) {
  if (!s.clean || s.d.length <= 100 * LES_METRE) return;
  LesMarkPraise();
  LesSetMayAdvance();
}

void LesAnalyseTeeShot(const LES_SHOT& s) {
  const i16 x = LesShownColumn(s.x);
  if (x > 400) {
    LesMarkAll({"TEE2A", "LOFTEARLY"});
  } else if (x < 215) {
    LesMarkAll({"TEE2D", "LOFTLATE"});
  } else {
    if (s.d.length > 200 * LES_METRE) {
      LesMarkFeedback("TEE2B");
      if (x > 300) LesMarkFeedback("TEE2C");
    }
    LesSetMayAdvance();
  }
}

void LesAnalyseChipIn(const LES_SHOT& s) {
  if (s.holed)
    LesMarkFeedback("APPROACH1F");
  else if (s.d.percent < 8)
    LesMarkAll({"APPROACH1D", "APPROACH1E"});
}

void LesAnalyseRough() {
  const f32 timing = MouGetSwingMeasure(0);
  LesMarkFeedback(timing > 0.065f ? "ROUGH2C" : timing > 0 ? "ROUGH2A" : "ROUGH2B");
}

void LesAnalyseDeepRough(const LES_SHOT& s) {
  if (PhyGetShotFact(3) > 23 && s.d.length > 140 * LES_METRE) LesMarkFeedback("ROUGH3A");
}

void LesAnalysePutt(const LES_SHOT& s) {
  if (s.d.remaining == s.d.start) return;
  if (s.holed)
    LesMarkAll({"APPROACH1D", "APPROACH1E", "APPROACH1F"});
  else if (!s.clean)
    LesMarkFeedback("PUTTING1A");
  if (LesIsShort(s)) {
    const f32 speed = MouGetSwingMeasure(1);
    const f32 ratio = speed != 0 ? MouGetSwingMeasure(2) / speed : 1.0f;
    if (ratio > 1.5f)
      LesMarkAll({"PUTTING1D", "PUTTING1E"});
    else
      LesMarkFeedback("PUTTING1C");
  } else if (LesIsLong(s)) {
    LesMarkFeedback("PUTTING1B");
  }
}

void LesAnalyseApproach1(const LES_SHOT& s) {
  if (s.holed)
    LesMarkFeedback("APPROACH1F");
  else if (s.d.percent < 8 && s.green)
    LesMarkAll({"APPROACH1D", "APPROACH1E"});
  else if (LesIsShort(s) && s.x >= 271)
    LesMarkFeedback("APPROACH1A");
  else if (s.x < 230)
    LesMarkAll({"APPROACH1C", "TEE2D", "LOFTLATE"});
}

void LesAnalyseApproach2(const LES_SHOT& s) {
  if (s.holed) {
    LesMarkFeedback("APPROACH1F");
  } else if (s.x < 240 && s.green) {
    if (s.d.percent < 3) LesMarkFeedback("APPROACH2A");
    if (s.d.percent < 8) LesMarkAll({"APPROACH1D", "APPROACH1E"});
  } else if (s.x > 240) {
    LesMarkFeedback("APPROACH2B");
  }
}

void LesAnalyseApproach3(const LES_SHOT& s) {
  if (s.holed) {
    LesMarkFeedback("APPROACH1F");
  } else if (s.x >= 271 && s.green && LesIsPathFaultOver10()) {
    if (s.d.percent < 3) LesMarkAll({"APPROACH1D", "APPROACH1E"});
    if (s.d.percent < 8) LesMarkAll({"PUTTING2A", "APPROACH1B"});
  } else if (LesIsShort(s) && s.x >= 271) {
    LesMarkAll({"PUTTING2B", "APPROACH1A"});
  } else if (s.x < 230) {
    LesMarkFeedback("APPROACH1C");
  }
}

void LesAnalyseBunker(const LES_SHOT& s) {
  if (s.holed)
    LesMarkFeedback("APPROACH1F");
  else if (s.d.remaining < LES_METRE)
    LesMarkAll({"APPROACH1D", "APPROACH1E"});
  else if (s.d.remaining < 3 * LES_METRE && s.x >= 271)
    LesMarkAll({"BUNKER1A", "BUNKER3A"});
  else if (s.d.remaining < 3 * LES_METRE)
    LesMarkAll({"BUNKER1B", "BUNKER3B"});
  else if (LesIsShort(s) && s.x >= 271)
    LesMarkFeedback("BUNKERSHORT");
  else if (LesIsLong(s) && s.x >= 271)
    LesMarkFeedback("BUNKERFAR");
  else if (s.x < 230)
    LesMarkAll({"TEE2D", "BUNKER3D"});
}

void LesFreeBlock(LESSON_FEEDBACK_ROW& row) {
  if (row.speech) {
    MemUnLockMemoryBlock(row.speech);
    MemFreeMemory(&row.speech);
  }
  row.speech = 0;
  row.speech_length = 0;
}
}  // namespace

const LESSON_FEEDBACK_ROW* LesGetFeedbackRow(u16 entry) {
  return entry < LES_FEEDBACK_ROWS ? &les_feedback[entry] : nullptr;
}

i16 LesFindFeedbackEntry(const char* name) {
  for (u16 i = 0; i < LES_FEEDBACK_ROWS; ++i)
    if (std::strcmp(les_feedback[i].name, name) == 0) return static_cast<i16>(i);
  return -1;
}

const LES_FEEDBACK_STATE* LesGetFeedbackState() { return &les_state; }

void LesMarkFeedback(const char* name) {
  const i16 entry = LesFindFeedbackEntry(name);
  if (entry >= 0) les_feedback[entry].mark = 1;
}

void LesMarkPraise() {
  LesMarkAll({"GREAT", "NICE", "GOOD", "EXCELLENT", "NICE1", "LIKESWING", "STRIKEWELL"});
}

void LesGiveSwingFeedback(u16 code) {
  const u8 opcode = LesGetCurrentOpcode();
  if (opcode != LES_OP_TRY_INTRO && opcode != LES_OP_TRY) {
    les_state.tip = 0;
    return;
  }
  les_state.tip = code;
  const u8 column = LesGetFeedbackColumn();
  LesMarkSwingTip(column);
  LesChooseFeedback(column);
  for (;;) {
    const i16 state = LesStepFeedbackText();
    if (state == TYP_TEXT_DONE || state == TYP_ALL_DONE) break;
  }
}

void LesMarkSwingTip(u8 column) {
  if (les_state.tip == 0 || LesStepFeedbackText() != TYP_ALL_DONE) return;
  if (les_state.tip > LES_MAX_TIP || LES_TIPS[les_state.tip].chooses == LES_TIP_CLEARS) {
    les_state.tip = 0;
    return;
  }
  const LES_TIP& tip = LES_TIPS[les_state.tip];
  for (const char* name : tip.marks)
    if (name) LesMarkFeedback(name);
  if (tip.chooses) LesChooseFeedback(column);
}

void LesAnalyseShot(u8 column) {
  if (les_state.pending != -1) {
    les_state.pending = -1;
    return;
  }
  if (LesStepFeedbackText() != TYP_ALL_DONE) return;
  LesAnalyseColumn(column);
  LesChooseFeedback(column);
  les_state.tip = 0;
  LesClearSwingMeasures();
}

void LesChooseFeedback(u8 column) {
  if (!les_state.may_speak && LesIsBefore(TimGetTicks(), les_state.earliest_next)) {
    les_state.pending = -1;
    return;
  }
  les_state.may_speak = 1;
  const u8 c = column < LES_FEEDBACK_COLUMNS ? column : 0;
  u8 best = 0;
  i16 chosen = -1;
  i16 ties[LES_FEEDBACK_ROWS];
  u16 tie_count = 0;
  for (u16 i = 0; i < LES_FEEDBACK_ROWS; ++i) {
    LESSON_FEEDBACK_ROW& row = les_feedback[i];
    if (row.cooldown == 0 && row.mark) {
      const u8 w = row.weight[c];
      if (w > best) {
        best = w;
        chosen = static_cast<i16>(i);
        tie_count = 0;
        ties[tie_count++] = chosen;
      } else if (w == best && w != 0) {
        ties[tie_count++] = static_cast<i16>(i);
      }
    }
    row.mark = 0;
  }
  if (chosen >= 0) {
    chosen = ties[(MthRandomNext(&les_random) >> 16) % tie_count];
    les_state.recent[les_state.recent_index] = chosen;
    les_state.recent_index = static_cast<u16>((les_state.recent_index + 1) % LES_RECENT_FEEDBACK);
    LesSpeakFeedback(static_cast<u16>(chosen));
    les_feedback[chosen].cooldown = les_feedback[chosen].repeat_gap;
  }
  const i16 latest =
      les_state.recent[(les_state.recent_index + LES_RECENT_FEEDBACK - 1) % LES_RECENT_FEEDBACK];
  for (u16 i = 0; i < LES_FEEDBACK_ROWS; ++i)
    if (les_feedback[i].cooldown > 0 && i != latest) --les_feedback[i].cooldown;
  les_state.pending = chosen;
}

void LesSpeakFeedback(u16 entry) {
  if (entry >= LES_FEEDBACK_ROWS) return;
  LESSON_FEEDBACK_ROW& row = les_feedback[entry];
  LesLoadLessonText(LES_CHANNEL_FEEDBACK, row.name);
  const u32 duration = LesPlayLessonSpeech(row.speech_length, &row.speech);
  les_state.earliest_next = TimGetTicks() + duration + LES_FEEDBACK_GAP_TICKS;
  les_state.may_speak = 0;
}

void LesClearPendingFeedback() { les_state.pending = -1; }

void LesResetFeedback() {
  les_state.tip = 0;
  for (LESSON_FEEDBACK_ROW& row : les_feedback) row.cooldown = 0;
  std::fill(std::begin(les_state.recent), std::end(les_state.recent), i16{-1});
  les_state.recent_index = 0;
}

u32 LesGetRhythmResult(u16 back) {
  const u16 at =
      static_cast<u16>(les_state.rhythm_index + LES_RHYTHM_RESULTS - 1 - back % LES_RHYTHM_RESULTS);
  return les_state.rhythm[at % LES_RHYTHM_RESULTS];
}

void LesClearRhythmResults() {
  std::fill(std::begin(les_state.rhythm), std::end(les_state.rhythm), 0u);
  les_state.rhythm_index = 0;
  les_state.good_swings = 0;
}

void LesPreloadFeedbackSpeech() {
  const u8 column = LesGetFeedbackColumn();
  for (LESSON_FEEDBACK_ROW& row : les_feedback) {
    if (column >= LES_FEEDBACK_COLUMNS || row.weight[column] == 0) {
      LesFreeBlock(row);
    } else if (!row.speech) {
      LesLoadLessonText(LES_CHANNEL_FEEDBACK, row.name);
      row.speech_length = LesLoadLessonSpeech(TypGetSectionSound(), &row.speech);
    }
  }
  // The look-ups loaded each text to learn its sample: none of them is a remark to type.
  TypClearChannel(LES_CHANNEL_FEEDBACK);
}

void LesClearFeedbackSpeech() {
  for (LESSON_FEEDBACK_ROW& row : les_feedback) {
    row.speech = 0;
    row.speech_length = 0;
  }
}

void LesFreeFeedbackSpeech() {
  for (LESSON_FEEDBACK_ROW& row : les_feedback) LesFreeBlock(row);
}

void LesSeedFeedbackRandom(u32 seed) { MthRandomSeed(&les_random, seed); }
u32 LesGetFeedbackRandomState() { return les_random.state; }

LES_SHOT_DISTANCES LesGetShotDistances() {
  i32 pin[3];
  CrsGetPinPosition(pin);
  LES_SHOT_DISTANCES d{};
  d.length = MthDistance3D(les_measure, les_shot_start);
  d.start = MthDistance3D(pin, les_shot_start);
  d.remaining = MthDistance3D(les_measure, pin);
  d.percent = d.start == 0 ? 100 : static_cast<i32>(i64{d.remaining} * 100 / d.start);
  return d;
}

void LesKeepShot(const i32 rest[3]) {
  PlrGetBallPosition(les_shot_start);
  std::memcpy(les_measure, rest, sizeof les_measure);
}

// Every analysis but the first section's shows the shot's length.
void LesAnalyseColumn(u8 column) {
  if (column == 0) {
    LesAnalyseRhythm();
    return;
  }
  LesShowShotDistance(les_shot_start);
  const LES_SHOT s = LesReadShot();
  switch (column) {
    case 1: LesAnalyseLongDrive(s); break;
    case 2:
    case 7: LesAnalysePower(s); break;
    case 3:
    case 5: LesAnalyseDistance(s); break;
    case 4:
    case 6:
    case 20: LesAnalyseTeeShot(s); break;
    case 8: LesAnalyseChipIn(s); break;
    case 9: LesAnalyseRough(); break;
    case 10: LesAnalyseDeepRough(s); break;
    case 11:
    case 12:
    case 13: LesAnalysePutt(s); break;
    case 14: LesAnalyseApproach1(s); break;
    case 15: LesAnalyseApproach2(s); break;
    case 16: LesAnalyseApproach3(s); break;
    case 17:
    case 18:
    case 19: LesAnalyseBunker(s); break;
    default: break;
  }
}

void LesSetMeasurePosition(const i32 position[3]) {
  std::memcpy(les_measure, position, sizeof les_measure);
}
const i32* LesGetMeasurePosition() { return les_measure; }
const i32* LesGetShotStart() { return les_shot_start; }

i32 LesShowShotDistance(const i32 point[3]) {
  const i32 d = MthDistance3D(les_measure, point);
  char text[GAM_DISTANCE_TEXT_BYTES];
  const bool green = (PlrGetBallLie() & LES_LIE_MATERIAL) == MAT_GREEN;
  GamFormatDistance(text, d, green ? LES_STYLE_GREEN : LES_STYLE_SHOT);
  if (WinIsWindowIDInUse(LES_WID_DISTANCE))
    WinSetTextString(LesHandleOf(LES_WID_DISTANCE), text, LES_DISTANCE_FLAGS);
  return d;
}

void LesAfterBallStops(i32 rest[3]) {
  switch (LesGetCurrentOpcode()) {
    case LES_OP_TRY:
      LesFinishFeedbackText();
      LesKeepShot(rest);
      LesAnalyseShot(LesGetFeedbackColumn());
      LesFinishFeedbackText();
      return;
    case LES_OP_DEMO_INTRO:
      while (LesStepTextChannels() != TYP_ALL_DONE) {
      }
      return;
    default:
      if (!LesIsPracticeActive()) return;
      LesKeepShot(rest);
      LesShowShotDistance(les_shot_start);
  }
}

void LesFeedbackResetModule() {
  std::memset(les_measure, 0, sizeof les_measure);
  std::memset(les_shot_start, 0, sizeof les_shot_start);
  LesBuildFeedbackTable();
  les_state = LES_FEEDBACK_STATE{};
  les_state.pending = -1;
  les_state.may_speak = 1;
  std::fill(std::begin(les_state.recent), std::end(les_state.recent), i16{-1});
  les_random = {0};
}
