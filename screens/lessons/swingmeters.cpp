// The lesson's swing meters (see swingmeters.h).
#include "screens/lessons/swingmeters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/maths.h"
#include "core/memory.h"
#include "gfx/draw.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/scripts.h"

namespace {
enum : u8 { LES_CHANNEL_FEEDBACK = 2 };
enum : u16 {
  LES_CURVE_DEAD_BAND = 5,
  LES_CURVE_BAND = 12,
  LES_CURVE_POINTS = 3,  // pictograms of each gauge: 0, 1, 2
  LES_PANEL_X = 10,
  LES_PANEL_Y = 368,
  LES_DEMO_MOUSE_SWING = 1245,
  LES_PLAYER_MOUSE_SWING = 1255,
  LES_DEMO_MOUSE_Y = 387,
  LES_POWER_BAR_X = 188,
};

// The shared state of both gauges. The plot and classify hooks write columns and classes here, and
// the draw functions and the power bar's paint read them back, so a value has to be stored before
// its gauge is drawn.
LES_SWING_METERS les_meters{};

// Signed difference of two tick times, so that the wrap of the clock does not matter.
i32 LesTicksPast(u32 now, u32 then) { return static_cast<i32>(now - then); }

void LesShowID(u16 wid) { LesSendByID(wid, MSG_SHOW, 0, 0); }
void LesHideID(u16 wid) { LesSendByID(wid, MSG_HIDE, 0, 0); }
void LesPaintID(u16 wid) {
  if (u16 window = LesHandleOf(wid)) WinRedrawWindow(window);
}
// The current position is read first so that a null y keeps the window on its row. A window id
// without a handle is skipped.
void LesMoveID(u16 wid, i16 x, const i16* y = nullptr) {
  const u16 window = LesHandleOf(wid);
  if (!window) return;
  WIN_POINT at{};
  WinGetPosition(window, &at);
  at.x = x;
  if (y) at.y = *y;
  WinSetPosition(window, &at);
}

// The lesson panel's picture put back under a window (the panel's origin is 10, 368).
void LesRestorePanelUnder(u16 wid) {
  const u16 window = LesHandleOf(wid), panel = LesHandleOf(LES_WID_PANEL);
  BITMAP_INFO* picture = nullptr;
  void* pixels = nullptr;
  if (!window || !panel || WinGetBitmapInfo(panel, &picture) != 0 ||
      MemGetPointerFromID(picture->pixels, &pixels) != 0)
    return;
  i16 x, y;
  u16 w, h;
  WinGetRect(window, &x, &y, &w, &h);
  // Screen position turned into a place in the panel's picture: a window at 188, 387 starts at
  // picture column 178, row 19. An origin outside the picture is skipped, since its offset would
  // address pixels the picture does not have.
  const i32 sx = x - LES_PANEL_X, sy = y - LES_PANEL_Y;
  if (sx < 0 || sy < 0 || sx >= picture->width || sy >= picture->height) return;
  const i16 src[3] = {static_cast<i16>(sx), static_cast<i16>(sy), static_cast<i16>(picture->width)};
  // The size is cut at the picture's right and bottom edges so that the copy does not read past
  // the pixels.
  const i16 dst[4] = {x, y, static_cast<i16>(std::min<i32>(w, picture->width - sx)),
                      static_cast<i16>(std::min<i32>(h, picture->height - sy))};
  ScrDrawImageRect(static_cast<const u16*>(pixels), src, dst);
}

// One of a gauge's three pictograms shown (before or during the swing), the others hidden:
// the one shown.
u16 LesShowPictogram(u16 before, u16 during, u16 index, u16 swinging) {
  // Both sets are hidden, not just the current one, so that going from before the swing to during
  // it leaves no pictogram of the other set on the screen.
  for (u16 i = 0; i < LES_CURVE_POINTS; ++i) {
    LesHideID(static_cast<u16>(before + i));
    LesHideID(static_cast<u16>(during + i));
  }
  // An index above 2 shows the last pictogram; without the cap it would address a window id beyond
  // the three.
  const u16 shown = static_cast<u16>((swinging ? during : before) + std::min<u16>(index, 2));
  LesShowID(shown);
  return shown;
}

// The arrow of a gauge moved to its marker column over the panel's own pixels.
void LesMoveArrow(u16 arrow, i16 x) {
  // The panel is put back before the move because the area to restore is read from the arrow's
  // present position.
  LesRestorePanelUnder(arrow);
  LesMoveID(arrow, x);
}
}  // namespace

const LES_SWING_METERS* LesGetSwingMeters() { return &les_meters; }

i16 LesGaugeColumn(f32 value) {
  // The two scales make 1 land on column 444 and -1 on 188, the limits of the demonstration
  // marker. A value of 0.5 gives 240 + 102 = 342, and -0.5 gives 240 - 26 = 214.
  const f32 scale = value > 0 ? 204.0f : 52.0f;
  return static_cast<i16>(LES_GAUGE_MID + MthTruncToI32(scale * value));
}

i16 LesShownColumn(i16 x) {
  // Column 342 shows at 290 on the mirrored side, and the centre 240 at 392. Stored positions stay
  // unmirrored, so this belongs at the point of drawing.
  return LesGetPictureSide() == 1 ? x : static_cast<i16>(LES_GAUGE_MIRROR - x);
}

// The gauge centre in the positions' own columns is 240 whatever the side it shows on.
void LesResetSwingSamples() {
  les_meters.gauge_position = LES_GAUGE_MID;
  les_meters.sample_count = 0;
}

void LesSetSwingSampleIndex(u16 index) { les_meters.sample_index = index; }
void LesCentreDemoGauge() { les_meters.live_position = LES_GAUGE_MID; }

void LesPlotSwingGauge(u16 phase, f32 value) {
  (void)phase;
  les_meters.live_position = LesGaugeColumn(value);
  LesDrawDemoGauge();
}

void LesPlotSwingGaugePeak(u16 phase, f32 value) {
  (void)phase;
  LES_SWING_METERS& m = les_meters;
  m.peak_value = std::max(m.peak_value, value);
  const i16 column = LesGaugeColumn(value);
  m.largest_position = std::max(m.largest_position, column);
  // The step is taken against the previous column, so it must come before gauge_position is
  // overwritten. From 240, a value of 0.1 gives column 260 and a step of 20; a movement too small
  // to change the column leaves the step at 0.
  m.largest_step = std::max(m.largest_step, static_cast<i16>(std::abs(m.gauge_position - column)));
  m.gauge_position = column;
  LesDrawPlayerGauge();
}

void LesClassifySwing(u16 button, i16 forward, i16 sideways) {
  LES_SWING_METERS& m = les_meters;
  // Stored ahead of the early return, because the player's gauge picks its pictogram set by this
  // flag in the early sections too.
  m.in_swing = button;
  if (LesIsEarlySection()) {
    m.curve_class = 0;
    return;
  }
  // The sideways sign is turned round when the forward component is 0 or more. With picture side
  // 1, forward 20 and sideways -15 give side 15 and class 1, while forward -20 with the same
  // sideways gives -15 and class 2.
  const i32 side = forward >= 0 ? -i32{sideways} : i32{sideways};
  const u16 side1 = LesGetPictureSide() == 1;
  // Sizes 6 to 12 match no branch and keep the previous class, so small changes around one limit
  // do not switch the pictogram to and fro.
  if (std::abs(side) <= LES_CURVE_DEAD_BAND)
    m.curve_class = 0;
  else if (side > LES_CURVE_BAND)
    m.curve_class = side1 ? 1 : 2;
  else if (side < -LES_CURVE_BAND)
    m.curve_class = side1 ? 2 : 1;
}

void LesRecordSwingSample(i16 forward) {
  LES_SWING_METERS& m = les_meters;
  // The count check keeps the write inside the array. Storing the 3000th sample also gives the
  // swing up on the next line.
  if (!m.aborted && m.sample_count < LES_SWING_SAMPLES) m.samples[m.sample_count++] = forward;
  if (m.sample_count >= LES_SWING_SAMPLES) m.aborted = 1;
  if (m.sample_count > LES_UNBEGUN_SAMPLES) {
    // From the 375th sample on, a gauge that has not moved by a column counts as a swing not
    // begun. Raising the flag along with the zeroed count stops further samples from being stored.
    if (m.largest_step == 0) {
      LesMarkFeedback("NOTHING");
      LesChooseFeedback(LesGetFeedbackColumn());
      m.sample_count = 0;
      m.aborted = 1;
    }
  } else if (forward < 1 && m.gauge_position < LES_GAUGE_MID) {
    // Up to 374 samples, a sample without forward movement gives the swing up while the gauge is
    // below its centre.
    m.aborted = 1;
  }
  LesStepFeedbackText();
}

u16 LesIsSwingAborted() { return les_meters.aborted; }

u16 LesCheckSwingTimeout() {
  // A late swing that has not been given up carries on, and the exact deadline tick does not yet
  // count as passed. The signed difference works across the clock's wrap: now 5 against then
  // 0xFFFFFFFB gives 10.
  if (LesTicksPast(TimGetTicks(), les_meters.deadline) <= 0 || !les_meters.aborted) return 0;
  LesFinishFeedbackText();
  return 1;
}

void LesWaitAfterSwing() {
  LesCentreDemoGauge();
  // The analysis runs before the count and the flag are cleared, so both still describe this swing
  // while it works.
  LesAnalyseShot(0);
  les_meters.sample_count = 0;
  les_meters.aborted = 0;
  const u32 start = TimGetTicks();
  // This loop holds the caller for the whole second and keeps the text typing meanwhile.
  while (LesTicksPast(TimGetTicks(), start) < static_cast<i32>(LES_AFTER_SWING_TICKS)) {
    LesStepFeedbackText();
  }
  LesFinishFeedbackText();
}

void LesEndSwingFeedback() {
  // Setting the deadline also empties the typing channel, so the finishing call below types
  // nothing left over from the ended swing.
  LesSetSwingDeadline();
  LesResetFeedback();
  LesFinishFeedbackText();
  LesPaintID(LES_WID_FEEDBACK);
}

void LesSetSwingDeadline() {
  les_meters.deadline = TimGetTicks() + LES_SWING_DEADLINE_TICKS;
  LesClearRhythmResults();
  TypClearChannel(LES_CHANNEL_FEEDBACK);
}

i16 LesStepFeedbackText() {
  // The remarks' speech stays loaded for the section: the typing frees no block of theirs.
  MEMHANDLE none = 0;
  const i16 state = TypStepChannel(LES_CHANNEL_FEEDBACK, &none);
  if (state == TYP_TEXT_DONE || state == TYP_ALL_DONE) LesPaintID(LES_WID_FEEDBACK);
  return state;
}

void LesFinishFeedbackText() {
  // The work is done in the condition, and the caller is held until the channel reports that all
  // its text is done.
  while (LesStepFeedbackText() != TYP_ALL_DONE) {
  }
}

i16 LesDemoMarkerX() {
  // Clamped before mirroring, because the limits are in unmirrored columns: 460 becomes 444, shown
  // at 188 on the mirrored side.
  const i16 x = std::clamp<i16>(les_meters.live_position, LES_DEMO_MARKER_MIN, LES_DEMO_MARKER_MAX);
  return LesShownColumn(x);
}

// Not clamped, unlike the demonstration marker: a value of 1.1 gives column 464, or 168 when
// mirrored.
i16 LesPlayerMarkerX() { return LesShownColumn(les_meters.gauge_position); }

void LesDrawDemoGauge() {
  if (!LesGetDemoGauge()) return;
  const u16 swinging = les_meters.sample_index != 0;
  const u16 shown =
      LesShowPictogram(LES_WID_DEMO_MOUSE, LES_DEMO_MOUSE_SWING, LesGetLessonVariable(), swinging);
  const i16 x = LesDemoMarkerX(), y = LES_DEMO_MOUSE_Y;
  // Before the swing the arrow is repainted where it stands; the pictogram is moved in both cases.
  if (swinging) LesMoveArrow(LES_WID_DEMO_ARROW, x);
  LesPaintID(LES_WID_DEMO_ARROW);
  LesMoveID(shown, x, &y);
  LesPaintID(LES_WID_PLAY_PLATE);
}

void LesDrawPlayerGauge() {
  if (!LesGetCurrentRow()->player_gauge) return;
  // The bar's window is shown just for the length of this function and hidden again at its end.
  LesShowID(LES_WID_POWER_BAR);
  const u16 swinging = les_meters.in_swing != 0;
  const u16 shown = LesShowPictogram(LES_WID_PLAYER_MOUSE, LES_PLAYER_MOUSE_SWING,
                                     les_meters.curve_class, swinging);
  const i16 x = LesPlayerMarkerX();
  if (swinging) LesMoveArrow(LES_WID_PLAYER_ARROW, x);
  LesPaintID(LES_WID_PLAYER_ARROW);
  LesMoveID(shown, x);
  LesPaintID(LES_WID_FEED_PLATE);
  LesHideID(LES_WID_POWER_BAR);
}

i16 LesPowerBarProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_PAINT) return WinBitmapProc(window, message, wparam, lparam);
  if (LesGetCurrentOpcode() != LES_OP_TRY) return 0;
  BITMAP_INFO* picture = nullptr;
  void* pixels = nullptr;
  if (WinGetBitmapInfo(window, &picture) != 0 || MemGetPointerFromID(picture->pixels, &pixels) != 0)
    return 0;
  // Between column 240 and the gauge position, as shown for the picture side; only the columns
  // the picture has (an overswing reaches past its end).
  const i32 position = les_meters.gauge_position;
  i32 from = std::min<i32>(LES_GAUGE_MID, position), to = std::max<i32>(LES_GAUGE_MID, position);
  // Mirroring swaps the ends, so the new start comes from the old end: 240 to 342 becomes 290 to
  // 392, still in rising order.
  if (LesGetPictureSide() != 1) {
    const i32 mirrored = LES_GAUGE_MIRROR - to;
    to = LES_GAUGE_MIRROR - from;
    from = mirrored;
  }
  from = std::max<i32>(from, LES_POWER_BAR_X);
  to = std::min<i32>(to, LES_POWER_BAR_X + i32{picture->width});
  // A gauge at its centre gives an empty span, and nothing is drawn.
  if (to <= from) return 0;
  i16 x, y;
  u16 w, h;
  WinGetRect(window, &x, &y, &w, &h);
  // The picture's first column belongs to screen column 188, so a span starting at 240 reads from
  // picture column 52.
  const i16 src[3] = {static_cast<i16>(from - LES_POWER_BAR_X), 0,
                      static_cast<i16>(picture->width)};
  const i16 dst[4] = {static_cast<i16>(from), y, static_cast<i16>(to - from),
                      static_cast<i16>(std::min<u16>(h, picture->height))};
  ScrDrawImageRect(static_cast<const u16*>(pixels), src, dst);
  return 0;
}

void LesClearSwingMeasures() {
  // The step must return to 0 between swings, as LesRecordSwingSample takes 0 to mean not begun.
  // The gauge columns are left alone.
  les_meters.largest_position = 0;
  les_meters.largest_step = 0;
  les_meters.peak_value = 0;
}

void LesMetersResetModule() {
  les_meters = LES_SWING_METERS{};
  // A zeroed column would lie left of the gauge, so both positions are set to the centre after the
  // clearing.
  les_meters.live_position = LES_GAUGE_MID;
  les_meters.gauge_position = LES_GAUGE_MID;
}
