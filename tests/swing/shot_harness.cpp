/*
 * Passes set-up, object placing and shots on to the data kit's harness and turns its errors into
 * test failures. Set-up hands over hole_info_, which PlaceObjects passes on again.
 */
#include "shot_harness.h"

#include "tools/kit/course/builder.h"
#include "tools/kit/formats/scramble.h"

namespace swing_test {

void ShotHarnessTest::SetUp() {
  // Must come first: the hole is started in the base fixture's root_.
  SwingTest::SetUp();
  std::string materials, error;
  ASSERT_TRUE(DemoScramble(CbMaterialsText(), &materials, &error)) << error;
  ASSERT_TRUE(DemoStartShotHole(root_, materials, &hole_info_, &error)) << error;
}

void ShotHarnessTest::PlaceObjects(const std::string& description) {
  std::string error;
  ASSERT_TRUE(DemoPlaceShotObjects(root_, description, &hole_info_, &error)) << error;
}

SHOT_RESULT ShotHarnessTest::Play(u8 club, u16 lie, const i32 start[3], const SCRIPTED_SWING& swing,
                                  u16 left_handed, const i32* pin) {
  SHOT_RESULT r;
  EXPECT_TRUE(DemoPlayShot(club, lie, start, swing, left_handed, pin, &r))
      << "the swing ended without a shot";
  return r;
}

}  // namespace swing_test
