// Pending swing services (see pending.h). The mouse needs no calibration until the input
// layer and the calibration screen exist.
#include "swing/pending.h"

#include <cstring>

#include "core/options.h"
#include "swing/clubs.h"
#include "swing/impact.h"

void WndSetActive(u16 active) { (void)active; }
u16 MouLoadCalibration() { return 0; }
u16 MouCalibrationScreen(u16 intro) {
  (void)intro;
  return 0;
}

namespace {
const u16 CLB_NONE = 0xFFFF;
const u16 clb_metric_notches[19] = {291,      315,      334,      348,      361,     374, 385,
                                    396,      406,      415,      424,      433,     441, CLB_NONE,
                                    CLB_NONE, CLB_NONE, CLB_NONE, CLB_NONE, CLB_NONE};
const u16 clb_imperial_notches[19] = {284,      313,      335,      354,      371,
                                      386,      400,      414,      CLB_NONE, CLB_NONE,
                                      CLB_NONE, CLB_NONE, CLB_NONE, CLB_NONE, CLB_NONE,
                                      CLB_NONE, CLB_NONE, CLB_NONE, CLB_NONE};
bool clb_scale_set = false;
f32 clb_scale_step = 0;
u16 clb_scale_positions[19];
}  // namespace

void ClbPuttScale(f32* step, u16 out[19]) {
  if (clb_scale_set) {
    *step = clb_scale_step;
    std::memcpy(out, clb_scale_positions, sizeof clb_scale_positions);
  } else if (OptGetOption(OPT_IMPERIAL_UNITS)) {
    *step = 10.0f;
    std::memcpy(out, clb_imperial_notches, sizeof clb_imperial_notches);
  } else {
    *step = 2.0f;  // the built-in putter reaches 26.13 m
    std::memcpy(out, clb_metric_notches, sizeof clb_metric_notches);
  }
}

void ClbPendingSetPuttScale(const f32* step, const u16* positions) {
  clb_scale_set = step && positions;
  if (!clb_scale_set) return;
  clb_scale_step = *step;
  std::memcpy(clb_scale_positions, positions, sizeof clb_scale_positions);
}

void PhyBounceOffObject(f64 velocity[3], f64 spin[3], u8 material) {
  (void)material;
  velocity[1] = -0.5 * velocity[1];
  for (u32 i = 0; i < 3; ++i) spin[i] *= 0.5;
}

namespace {
u16 flg_shown = 1;
}  // namespace

u16 FlgIsShown() { return flg_shown; }
void FlgPendingSetShown(u16 shown) { flg_shown = shown; }

namespace {
PHY_PENDING_BALL phy_ball;
u16 phy_facts[PHY_PENDING_FACTS];
}  // namespace

void PhySetBallStart(const i32 position[3]) {
  for (int i = 0; i < 3; ++i) phy_ball.start[i] = PhyGetBallState()->start[i] = position[i];
}

void PhyResetBallToStart() {
  ++phy_ball.resets;
  phy_ball.moving = 0;
}

void PhySetInPlay(u16 flag) { phy_ball.in_play = flag; }

u16 PhySimulateShot(u32 deadline) {
  (void)deadline;
  ++phy_ball.steps;
  return 0;
}

u16 PhyIsBallMoving() { return phy_ball.moving; }

void PhyRestartPlayback() {
  ++phy_ball.playbacks;
  phy_ball.moving = 1;
}

PHY_PENDING_BALL* PhyPendingBall() { return &phy_ball; }

void WndStepGusts(u16 mode) { (void)mode; }
void WndUpdateIndicator() {}
void WndSaveState(u8 out[28]) { std::memset(out, 0, 28); }
void WndRestoreState(const u8 in[28]) { (void)in; }

u16 MouCheckSampleFaults(const SWING_SAMPLE* sample) {
  (void)sample;
  return 0;
}

u16 MouChooseSwingTip(u16 force) {
  (void)force;
  return 0;
}

u16 MouGiveFeedback(u16 code) {
  if (MouLessonRuns()) MouLessons()->give_swing_feedback(code);
  return code;
}

u16 FlgWaveSpeed() { return 5; }
void FlgScaleFrame() {}

void MouPendingReset() {
  phy_ball = PHY_PENDING_BALL{};
  for (u16& fact : phy_facts) fact = 0;
}

u16 PhyGetShotFact(u32 index) { return index < PHY_PENDING_FACTS ? phy_facts[index] : 0; }
void PhyPendingSetShotFact(u32 index, u16 value) {
  if (index < PHY_PENDING_FACTS) phy_facts[index] = value;
}
