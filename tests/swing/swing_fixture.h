// Swing tests: the data kit's swing harness (the toolkit up on the demo data, a one-swing
// catalogue, the animation over a plain photo, a stand-in golfer window and the mouse fed one
// report per pass of the swing from a script of samples) over the test fixture.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "../gfx/toolkit/toolkit_fixture.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/ground.h"
#include "course/provider.h"
#include "gfx/toolkit/feedback.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/impact.h"
#include "swing/launch.h"
#include "swing/lie.h"
#include "swing/meter.h"
#include "swing/model.h"
#include "swing/mouse.h"
#include "swing/record.h"
#include "swing/rle.h"
#include "swing/shot.h"
#include "tools/harness/shot_harness.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/groundfx.h"
#include "tools/kit/golfer/swing.h"

namespace swing_test {
using toolkit_test::ToolkitTest;

enum : u16 { kGolferClass = DEMO_GOLFER_CLASS };

using STEP = DEMO_SWING_STEP;
using FEED = DEMO_SWING_FEED;
inline SWING_LINKAGE TestLinkage() { return DemoTestLinkage(); }
inline FEED& Feed() { return DemoSwingFeed(); }

inline void Add(std::vector<STEP>* steps, u32 count, STEP step) {
  steps->insert(steps->end(), count, step);
}

// The swing's player of a test: what the swing asks of its player unset (every attribute 0 but
// 7, 2000; right-handed, not recorded, club 0, facts dropped), then `edit` puts the test's own
// entries in.
template <class EDIT>
void UseSwingPlayer(EDIT edit) {
  PrvEditPlayerProvider([&](PRV_PLAYER_PROVIDER& p) {
    p.attribute = nullptr;
    p.is_recorded = p.is_left_handed = nullptr;
    p.club = nullptr;
    p.set_fact = nullptr;
    edit(p);
  });
}
// The shot's player of a test: the ball's lie, the stance and the counter unset (a ball in play
// on the fairway, the club's default stance, nothing counted), then the test's own.
template <class EDIT>
void UseShotPlayer(EDIT edit) {
  PrvEditPlayerProvider([&](PRV_PLAYER_PROVIDER& p) {
    p.ball_lie = p.stance_word = nullptr;
    p.add_to_counter = nullptr;
    edit(p);
  });
}

class SwingTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    std::string error;
    ASSERT_TRUE(DemoStartSwing(root_, FilmFrames(), &photo_, &hole_, &error)) << error;
  }
  void Script(const std::vector<STEP>& steps) { Feed().steps.assign(steps.begin(), steps.end()); }
  // The length of the film: one frame for each of the linkage's.
  virtual int FilmFrames() const { return TestLinkage().last_frame / 32 + 1; }
  i16 Swing(i16 mode = MOU_MODE_LIVE) {
    const i32 ball[3] = {0, 0, 0};
    const i16 result = MouControlSwing(ball, mode);
    MouSetSwingActive(0);
    return result;
  }
  MEMHANDLE photo_ = 0;
  HOLE_INFO hole_{};
};

// A full swing: the button pressed at address, the club taken back 50 a sample (within the
// tempo's limit) to exactly -2000, held there, then pulled through at full speed.
inline std::vector<STEP> FullSwing(u32 pause = 4, i16 forward = 250) {
  std::vector<STEP> s;
  Add(&s, 8, {0, 0, true});  // the press resets the swing; let it settle
  Add(&s, 40, {-50, 0, true});
  Add(&s, pause, {0, 0, true});
  Add(&s, 80, {forward, 0, true});
  return s;
}
}  // namespace swing_test
