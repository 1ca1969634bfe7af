// The move of a ball without a swing on the demo course's first hole: a position in play takes
// the ball, its ground height, its lie and a photo of it; the re-view keeps them.
#include <cmath>

#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/photo.h"
#include "game/aftershot.h"
#include "game/game.h"
#include "game/player.h"
#include "platform/clock.h"
#include "playwindow_fixture.h"

namespace {
const i32 M = 65536;

class MoveWithoutSwingTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    AddPlayer("Ann Example", 100);
    BuildScreen();
    LoadHole(1, &photo_);
    PlrGetBallPosition(tee_);
    PltClockSetVirtual(PltClockMs(), 1);  // so that a refusal's beep ends
  }
  // The point `metres` from the tee toward the pin, at height 0.
  void TowardThePin(f64 metres, i32 out[3]) const {
    i32 pin[3];
    CrsGetPinPosition(pin);
    const f64 dx = pin[0] - tee_[0], dz = pin[2] - tee_[2];
    const f64 length = std::sqrt(dx * dx + dz * dz);
    out[0] = tee_[0] + static_cast<i32>(dx / length * metres * M);
    out[1] = 0;
    out[2] = tee_[2] + static_cast<i32>(dz / length * metres * M);
  }
  BITMAP_INFO photo_{};
  i32 tee_[3]{};
};

TEST_F(MoveWithoutSwingTest, APositionInPlayTakesTheBallWithItsGroundAndLie) {
  i32 position[3];
  TowardThePin(40, position);
  const i32 x = position[0], z = position[2];
  ASSERT_EQ(GamPlayShotWithoutSwing(position, 0, 0), 0);
  i32 ball[3];
  PlrGetBallPosition(ball);
  EXPECT_EQ(ball[0], x);
  EXPECT_EQ(ball[2], z);
  EXPECT_EQ(ball[1], TerGroundHeight(ball));
  EXPECT_EQ(position[1], ball[1]);  // the caller gets the height back
  EXPECT_EQ(PlrGetBallLie(), TerLieAt(ball, 0));
  EXPECT_NE(PlrGetBallLie() & LIE_IN_PLAY, 0);
  EXPECT_EQ(GamGetAimMarkerX(), PhoDefaultAimX());
  EXPECT_TRUE(Shown(246));
}

TEST_F(MoveWithoutSwingTest, TheReviewKeepsTheBallAndItsLie) {
  const u16 lie = PlrGetBallLie();
  GamPanelCommand(WinGetWinHandleFromWindowID(GAM_CMD_REVIEW), MSG_CLICK);
  i32 ball[3];
  PlrGetBallPosition(ball);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ball[i], tee_[i]);
  EXPECT_EQ(PlrGetBallLie(), lie);
  EXPECT_EQ(GamGetAimMarkerX(), PhoDefaultAimX());
}
}  // namespace
