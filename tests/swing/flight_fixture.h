// The flight, cup and driver tests' ground: a plane (flat unless a height is given) over
// x -512..512 m and z -512..512 m, fairway by default, with a bunker, a water area, a path
// a bare patch and an out-of-bounds strip; the response tables set directly; the ball placed by
// hand.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/maths.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "shot_fakes.h"
#include "support.h"
#include "swing/flight.h"
#include "swing/impact.h"
#include "swing/shot.h"
#include "tools/kit/course/files.h"

namespace flight_test {
const i32 M = 65536;
const u8 kSand = 8, kPath = 9;

// Areas (metres): the bunker, the water, the path and the out-of-bounds strip (its box the
// map).
const f64 kBunker[4] = {-100, -100, -50, -50};
const f64 kWater[4] = {50, -100, 100, -50};
const f64 kPathArea[4] = {-100, 50, -50, 100};
const f64 kOutStrip[4] = {200, -512, 250, 512};
const f64 kBare[4] = {-100, -300, -50, -250};  // material 0: no random lie offsets

class FlightTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    TerBuildSplineTable();
    LoadGround([](i32, i32) { return 0; });
    PHY_RESPONSE_TABLES* t = PhyResponseTables();
    for (u16 m = 0; m < PHY_MATERIALS; ++m) {
      t->restitution[m] = 320;
      t->sliding[m] = 450;
      t->rolling[m] = 220;
    }
    t->restitution[kSand] = 80;
    t->sliding[kSand] = 900;
    t->rolling[kSand] = 1000;
    PhyGetBallState()->plug_hardness = 1.0;
    const i32 pin[3] = {0, 0, -400 * M};
    CrsSetPinPosition(pin);
    fakes_ = &InstallShotFakes();
  }
  void LoadGround(const DEMO_HEIGHT& height) {
    std::string land, error;
    ASSERT_TRUE(DemoEncodeLnd({{-512 * M, -512 * M, 4, 4, 24, 24}}, height, &land, &error))
        << error;
    auto square = [](const f64 a[4], u8 material, u8 kind) {
      const i32 x0 = static_cast<i32>(a[0] * M), z0 = static_cast<i32>(a[1] * M);
      const i32 x1 = static_cast<i32>(a[2] * M), z1 = static_cast<i32>(a[3] * M);
      return DEMO_AREA{material, kind, {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, {}};
    };
    DEMO_AREA out = square(kOutStrip, MAT_FAIRWAY, GND_FLIGHT_END);
    out.box = {-512 * M, -512 * M, 512 * M, 512 * M};
    const std::string areas = DemoEncodeAreaList(
        MAT_FAIRWAY, GND_REGION | 0x80,
        {square(kBunker, kSand, GND_REGION | 0x80), square(kWater, MAT_FAIRWAY, 18),
         square(kPathArea, kPath, GND_REGION | 0x80), square(kBare, 0, GND_REGION | 0x80), out});
    for (const DEMO_FILE& f : DemoPracticeGroundFiles()) {
      const bool ground = f.name.find(".LND") != std::string::npos;
      const bool list = f.name.find(".BRD") != std::string::npos;
      WriteFile("DATA/" + f.name, ground ? land : list ? areas : f.bytes);
    }
    ASSERT_EQ(TerLoadGroundData(0, &hole_), 1);
  }
  // A fresh flight from the position (metres) with the velocity and spin.
  static BALL_STATE& Place(f64 x, f64 y, f64 z, f64 vx, f64 vy, f64 vz,
                           const f64 spin[3] = nullptr) {
    BALL_STATE& b = *PhyGetBallState();
    const i32 p[3] = {static_cast<i32>(x * M), static_cast<i32>(y * M), static_cast<i32>(z * M)};
    PhySetBallStart(p);
    std::memcpy(b.position, p, sizeof p);
    b.position[3] = TerGroundHeight(p);
    std::memcpy(b.last_sample, b.position, sizeof b.last_sample);
    std::memcpy(b.first_contact, p, sizeof p);
    b.velocity[0] = vx;
    b.velocity[1] = vy;
    b.velocity[2] = vz;
    for (u16 i = 0; i < 3; ++i) b.spin[i] = spin ? spin[i] : 0;
    b.speed = std::sqrt(vx * vx + vy * vy + vz * vz);
    b.spin_rate = std::sqrt(b.spin[0] * b.spin[0] + b.spin[1] * b.spin[1] + b.spin[2] * b.spin[2]);
    b.motion = 0;
    b.in_play = 1;
    b.lie = LIE_IN_PLAY | GND_REGION << 8;
    b.closest_pin_squared = 1.0e10;
    b.near_pin_sample = PHY_NO_SAMPLE;
    b.sample_count = b.played_sample = b.event_count = b.fired_event = 0;
    b.first_contact_sample = b.first_landing_sample = PHY_NO_CONTACT;
    b.landing_count = b.slow_steps = 0;
    b.carry = 0;
    b.lip = 0;
    b.depth = 0;
    return b;
  }
  // One step as the driver makes it, without the recording.
  static void Step() {
    BALL_STATE& b = *PhyGetBallState();
    PhyFlightStep(b.position, 0, 0.025, 1.0);
    ++b.sample_count;
  }
  static void SimulateToTheEnd() {
    for (u32 i = 0; i < 2000 && !PhySimulateShot(0); ++i) {
    }
  }
  HOLE_INFO hole_{};
  SHOT_FAKES* fakes_ = nullptr;
};
}  // namespace flight_test
