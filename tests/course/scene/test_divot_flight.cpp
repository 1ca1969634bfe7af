// The flying divot over the flight tests' ground: into the water with its sound and splash,
// stopping when slow, bouncing, and rebounding from an object.
#include <cmath>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/provider.h"
#include "course/scene/divot.h"
#include "course/solids.h"
#include "course/views.h"
#include "swing/clubs.h"
#include "swing/flight_fixture.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/pictures/divots.h"

namespace {
using flight_test::M;

struct SOUND {
  u32 sfx;
  i32 pan, volume, handle;
};
std::vector<SOUND> sounds;

class DivotFlightTest : public flight_test::FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    PthSetPath(PTH_CD, "DISC\\");
    CfgClearCourseInstalled(1);
    CrsSetCourseNumber(1);
    OptSetOption(OPT_DIVOTS, 1);
    OptSetOption(OPT_SPLASHES, 1);
    std::string packed, error;
    ASSERT_TRUE(DemoBuildPacked(DemoDivotMembers(DemoDivotGroups(1), 1), &packed, &error));
    WriteFile("DISC/course01/GENERAL/divot01.grp", packed);
    ASSERT_EQ(DivInit(), 1);
    PhyInitClubTable();
    sounds.clear();
    static const DIV_HOOKS hooks = {nullptr, [](u32 sfx, i32 pan, i32 volume, i32 handle) {
                                      sounds.push_back({sfx, pan, volume, handle});
                                      return i32{1};
                                    }};
    DivSetHooks(&hooks);
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.stance_swing = nullptr;
      p.is_left_handed = nullptr;
    });
  }
  void TearDown() override {
    DivStopAll();
    FlightTest::TearDown();
  }
  // A camera 30 m behind the point (metres), looking along -z at its height.
  static void LookAt(f64 x, f64 y, f64 z) {
    CamSetViewport(640, 480, 0, 0, 0);
    const CAMERA_VIEW view{static_cast<i32>(x * M),
                           static_cast<i32>(y * M),
                           static_cast<i32>((z + 30) * M),
                           0,
                           16384,
                           0,
                           16384,
                           640,
                           640};
    CamSetView(&view, 0);
  }
  // The divot thrown from the point with the velocity (m/s), seen from behind.
  static DIV_EFFECT* Throw(f64 x, f64 y, f64 z, f64 vx, f64 vy, f64 vz) {
    LookAt(x, y, z);
    const i32 ball[3] = {static_cast<i32>(x * M), 0, static_cast<i32>(z * M)};
    DivLaunchDivot(-1, 1, 0, CLB_7I, 0.8f, 0, ball);
    DIV_EFFECT* d = DivGetEffect(0);
    EXPECT_TRUE(d->active && d->flying);
    d->position[1] = static_cast<i32>(y * M);
    d->velocity[0] = static_cast<i32>(vx * M);
    d->velocity[1] = static_cast<i32>(vy * M);
    d->velocity[2] = static_cast<i32>(vz * M);
    DivSetFrameTime(1000);
    return d;
  }
  static f64 Metres(i32 v) { return v / static_cast<f64>(M); }
};

TEST_F(DivotFlightTest, ADivotLandingInWaterSplashesWithItsSound) {
  DIV_EFFECT* d = Throw(75, 0.5, -75, 0, -4, 0);
  DivSetFrameTime(1000 + 1193046 / 2);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sfx, DIV_SFX_SPLASH);
  EXPECT_EQ(sounds[0].handle, -2);
  // About 4.8 m/s in the step that meets the water (5.1 m/s at it): ten times that.
  EXPECT_GE(sounds[0].volume, 46);
  EXPECT_LE(sounds[0].volume, 51);
  // The slot is now the water splash of strength 100 where the divot met the water.
  EXPECT_TRUE(d->active && d->visible && d->animating);
  EXPECT_EQ(d->flying, 0);
  EXPECT_EQ(d->type, DIV_DIVOT_IN_WATER);
  EXPECT_EQ(d->group, DivGetGroup(DIV_WATER, 0, 0));
  EXPECT_EQ(d->scale, d->group->scale);
  EXPECT_EQ(d->sprite.wants_cached_mask, 1);
  EXPECT_NEAR(Metres(d->position[0]), 75, 1e-3);
  EXPECT_NEAR(Metres(d->position[1]), 0, 0.01);

  // Landing quietly, the same: the volume at least 20.
  sounds.clear();
  Throw(75, 0.01, -75, 0, -0.5, 0);
  DivSetFrameTime(1000 + 1193046 / 10);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].volume, 20);
}

TEST_F(DivotFlightTest, ADivotStopsWhenSlowAndBouncesOtherwise) {
  // Slower than 1 m/s vertically at its first contact: it lies there.
  DIV_EFFECT* d = Throw(0, 0.01, -20, 3, -0.6, 0);
  DivSetFrameTime(1000 + 29826);
  EXPECT_TRUE(d->active);
  EXPECT_EQ(d->flying, 0);
  EXPECT_EQ(d->animating, 0);
  EXPECT_NEAR(Metres(d->position[1]), 0, 1e-3);
  const i32 rest[3] = {d->position[0], d->position[1], d->position[2]};
  DivSetFrameTime(1000 + 10 * 29826);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d->position[i], rest[i]) << "stays";
  EXPECT_TRUE(sounds.empty());

  // Faster: it bounces up, keeping 0.7 of its horizontal speed (less a little drag).
  d = Throw(0, 0.05, -20, 10, -5, 0);
  DivSetFrameTime(1000 + 29826);
  EXPECT_TRUE(d->active && d->flying);
  EXPECT_GT(Metres(d->velocity[0]), 10 * 0.7 * 0.98);
  EXPECT_LE(Metres(d->velocity[0]), 10 * 0.7);
  EXPECT_GT(d->velocity[1], 0) << "thrown back up";
  EXPECT_LT(Metres(d->velocity[1]), 5 * 0.3 / std::sqrt(5.0));
  EXPECT_NEAR(Metres(d->position[1]), 0, 1e-3);
  // It comes down again, about 0.6 m on, below 1 m/s vertically, and rests on the fairway.
  for (u32 frame = 2; frame < 200 && d->flying; ++frame) DivSetFrameTime(1000 + frame * 29826);
  EXPECT_EQ(d->flying, 0);
  EXPECT_TRUE(d->active);
  EXPECT_GT(Metres(d->position[0]), 0.7);
  EXPECT_LT(Metres(d->position[0]), 1.0);
}

// A 2 m box at (10, 1, -20): the divot flying into it along x comes back at half the speed
// the rebound gives.
TEST_F(DivotFlightTest, ADivotReboundsFromAnObject) {
  const i32 far_pin[3] = {1000 * M, 0, 1000 * M};
  const DEMO_SHAPE box = {1, SHP_BOX, {M / 5, M / 5, M / 5}, {0, 0, 0}, 17, {10 * M, M, -20 * M}};
  SolFreeHole();
  SolLoadObjectModels(BlockHolding(DemoEncodeCollisionList(
                          {DemoEncodeShapeRecord(DemoFlagstick(far_pin[0], far_pin[1], far_pin[2])),
                           DemoEncodeShapeRecord(box)},
                          {})),
                      BlockHolding(DemoEncodeObjectList({})),
                      BlockHolding(DemoEncodeHiddenList({})),
                      BlockHolding(DemoEncodeHiddenList({})));
  DIV_EFFECT* d = Throw(5, 1, -20, 10, 0, 0);
  for (u32 frame = 1; frame <= 40 && d->velocity[0] > 0; ++frame)
    DivSetFrameTime(1000 + frame * 29826);
  EXPECT_LT(d->velocity[0], 0) << "back from the box";
  EXPECT_GT(Metres(d->velocity[0]), -10 * 0.5);
  EXPECT_LT(Metres(d->position[0]), 9.0);
  EXPECT_TRUE(d->active && d->flying);
  SolFreeHole();
}
}  // namespace
