// Pending swing services (see pending.h). The mouse needs no calibration until the input
// layer and the calibration screen exist.
#include "swing/pending.h"

#include <cstring>

#include "core/memory.h"
#include "core/options.h"
#include "swing/clubs.h"

void ClbLoadGroundEffects() {}
void ClbStartup() {}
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

namespace {
MEMHANDLE sol_lists[SOL_LIST_BLOCKS];
}  // namespace

void SolLoadObjectModels(MEMHANDLE coll_list, MEMHANDLE bmap_list, MEMHANDLE coll_hidden,
                         MEMHANDLE bmap_hidden) {
  SolFreeHole();
  sol_lists[0] = coll_list;
  sol_lists[1] = bmap_list;
  sol_lists[2] = coll_hidden;
  sol_lists[3] = bmap_hidden;
}

void SolFreeHole() {
  for (MEMHANDLE& block : sol_lists) MemFreeMemory(&block);
}

const MEMHANDLE* SolPendingLists() { return sol_lists; }

void SolPendingReset() {
  for (MEMHANDLE& block : sol_lists) block = 0;
}

void MouDefaultStance(u16* stance, u8 club, u8 ground) {
  const u8 GROUND_TEE = 0;
  const u16 CHIP_MODE = 0x8000, TEE_HEIGHT_3 = 3 << 12;
  *stance &= CHIP_MODE;
  if (club != CLB_PUTT && ground == GROUND_TEE) *stance |= TEE_HEIGHT_3;
}

namespace {
MOU_LIE mou_lie;
MOU_PENDING_LAUNCH mou_launch;
PHY_PENDING_BALL phy_ball;
}  // namespace

void MouLieAndSlope(f64 aim_bearing) {
  (void)aim_bearing;
  const u8 club = MouPlayerClub();
  const f64 reach = PhyGetClub(club).reach, wood = PhyGetClub(CLB_1W).reach,
            putter = PhyGetClub(CLB_PUTT).reach;
  mou_lie = MOU_LIE{};
  mou_lie.club = club;
  mou_lie.ground = MOU_GROUND_FAIRWAY;
  mou_lie.slope_power = 1.0;
  mou_lie.stance_power = 1.0;
  mou_lie.cw = (reach - putter) / (wood - putter);
  mou_lie.cw2 = (reach - wood) / (putter - wood);
  mou_lie.club_weight = 1 - 0.67 * (wood - reach) / (wood - putter);
  mou_lie.tc = MOU_PENDING_TC;
  mou_lie.spin_step = 1.0;
}

MOU_LIE* MouGetLie() { return &mou_lie; }

void MouImpactLaunch(f64 power, f64 slice, f64 fade, f64 direction, f64 timing) {
  ++mou_launch.launches;
  mou_launch.power = power;
  mou_launch.slice = slice;
  mou_launch.fade = fade;
  mou_launch.direction = direction;
  mou_launch.timing = timing;
  phy_ball.moving = 1;
}

void MouImpactEffects(f64 power, f64 timing) {
  (void)power;
  (void)timing;
  ++mou_launch.effects;
}

void MouFollowThroughEffects() {}

const MOU_PENDING_LAUNCH* MouPendingLaunch() { return &mou_launch; }

void PhySetBallStart(const i32 position[3]) {
  for (int i = 0; i < 3; ++i) phy_ball.start[i] = position[i];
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
  mou_lie = MOU_LIE{};
  mou_launch = MOU_PENDING_LAUNCH{};
  phy_ball = PHY_PENDING_BALL{};
}
