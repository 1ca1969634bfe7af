// The headless shot harness: a test hole of flat ground with a green, a bunker, heavy rough,
// water and an out-of-bounds strip, loaded through the ground loader with the course builder's
// materials file; scripted mouse swings played through the swing controller, the flight
// simulated to its evaluation and played back sample by sample to measure it.
#pragma once

#include <string>
#include <vector>

#include "swing_fixture.h"

namespace swing_test {

const i32 kMetre = 65536;

// What a played shot measured.
struct SHOT_RESULT {
  u16 motion;                                    // the end state before the evaluation
  u16 rest_lie;                                  // the evaluated rest lie
  f64 carry, rest, apex, landing_time, descent;  // metres, seconds, degrees
  f64 landing_side, rest_side;                   // metres right of the aim line (+x)
  f64 highest_above_start;                       // metres
  u16 samples, landings;
  bool bounced;                            // any landing after a roll began
  i32 carry_fact;                          // fact 48 (yards) from the commentary's record
  std::vector<std::pair<u16, u8>> events;  // (kind, value) in order
  std::vector<i32> track;                  // the playback positions, x y z per sample
};

// A swing: the meter target of the backswing (percent), the downswing speed per sample,
// the side motion per downswing sample, and the sample after the top at which the button is
// released (-1 held).
struct SCRIPTED_SWING {
  f64 target = 100;
  i16 forward = 250;
  i16 side = 0;
  i32 release = -1;
};

// The match's dryness the harness's shots are played at (66 unless set).
void SetHarnessDryness(u16 dryness);

class ShotHarnessTest : public SwingTest {
 protected:
  void SetUp() override;
  // Plays one shot of club from start (pin 700 m ahead along -z unless a pin is given) with
  // the player's hand and the lie at the start.
  SHOT_RESULT Play(u8 club, u16 lie, const i32 start[3], const SCRIPTED_SWING& swing,
                   u16 left_handed = 0, const i32* pin = nullptr);
  // Replaces the hole's objects by those of a description in the data kit's text (the
  // flagstick first, which every shot stands at its pin): the four lists and the silhouettes
  // written through the kit's writers into the hole's files, loaded again through the ground
  // loader.
  void PlaceObjects(const std::string& description);
  HOLE_INFO hole_info_{};
};

// The areas of the test hole (metres): the green, bunker, heavy rough and water squares, and
// the out-of-bounds strip and box.
struct HARNESS_AREA {
  f64 min_x, min_z, max_x, max_z;
};
const HARNESS_AREA kGreen = {100, -100, 200, 0};
const HARNESS_AREA kBunker = {-200, -100, -100, 0};
const HARNESS_AREA kHeavyRough = {-350, -100, -250, 0};
const HARNESS_AREA kWater = {280, -200, 320, -80};
const HARNESS_AREA kOutStrip = {-450, -330, 450, -290};
const HARNESS_AREA kOutBox = {-450, -450, 450, 100};

}  // namespace swing_test
