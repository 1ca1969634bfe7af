// The shot harness of the data kit as a test fixture: the test hole over the swing tests'
// set-up, shots played and measured, objects placed on the hole.
#pragma once

#include <string>

#include "swing_fixture.h"
#include "tools/harness/shot_harness.h"

namespace swing_test {

const i32 kMetre = DEMO_METRE;

// The match's dryness the harness's shots are played at (66 unless set).
inline void SetHarnessDryness(u16 dryness) { DemoSetShotDryness(dryness); }

class ShotHarnessTest : public SwingTest {
 protected:
  void SetUp() override;
  // Plays one shot of club from start (pin 700 m ahead along -z unless a pin is given) with
  // the player's hand and the lie at the start; a test failure when no shot is struck.
  SHOT_RESULT Play(u8 club, u16 lie, const i32 start[3], const SCRIPTED_SWING& swing,
                   u16 left_handed = 0, const i32* pin = nullptr);
  // Replaces the hole's objects by those of a description in the data kit's text.
  void PlaceObjects(const std::string& description);
  HOLE_INFO hole_info_{};
};

const HARNESS_AREA kGreen = DEMO_SHOT_GREEN;
const HARNESS_AREA kBunker = DEMO_SHOT_BUNKER;
const HARNESS_AREA kHeavyRough = DEMO_SHOT_HEAVY_ROUGH;
const HARNESS_AREA kWater = DEMO_SHOT_WATER;
const HARNESS_AREA kOutStrip = DEMO_SHOT_OUT_STRIP;
const HARNESS_AREA kOutBox = DEMO_SHOT_OUT_BOX;

}  // namespace swing_test
