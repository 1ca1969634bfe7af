// The photo database's default aim column: the pin's column where the photo shows the pin, else
// that of the line of play ahead, else the centre.
#include <gtest/gtest.h>

#include <vector>

#include "course/views.h"
#include "tools/kit/course/hole_photos.h"

namespace {
const i32 kMetre = 65536;

TEST(HolePhotosTest, TheDefaultAimIsThePinsColumnWhereThePhotoShowsIt) {
  // A level camera at the origin looking along -z; 640 pixels of scale, so a point d metres
  // ahead and s metres to the right stands 640 s / d pixels right of the centre.
  const CAMERA_VIEW camera = {0, 0, 0, 0, 16384, 0, 16384, 640, 640};
  std::vector<std::vector<i32>> line;
  for (i32 m = 0; m <= 300; ++m) line.push_back({20 * kMetre, 0, -m * kMetre});
  const struct {
    i32 pin_x, pin_z;  // metres
    bool with_line;
    u16 aim;
  } cases[] = {
      {0, -100, true, 320},     // straight ahead
      {10, -100, true, 384},    // ahead and to the right
      {-10, -100, true, 256},   // ahead and to the left
      {0, 100, true, 405},      // behind the eye: the line 150 m ahead, 20 m right
      {0, 100, false, 320},     // behind, and no line
      {400, -100, false, 320},  // far off the photo's side, no line
  };
  for (const auto& c : cases) {
    const i32 pin[3] = {c.pin_x * kMetre, 0, c.pin_z * kMetre};
    EXPECT_EQ(DemoDefaultAimX(camera, pin, c.with_line ? line : std::vector<std::vector<i32>>{}),
              c.aim)
        << "pin at " << c.pin_x << ", " << c.pin_z;
  }
}
}  // namespace
