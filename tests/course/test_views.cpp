// The views: the projection with its clip codes and the rule for points behind the camera,
// the slot scales, its inverses and the ray angles as round trips, the look-at camera, the pin
// through the pending course, and the golfer's scale.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/error.h"
#include "core/maths.h"
#include "course/course.h"
#include "course/occlusion.h"
#include "course/views.h"
#include "support.h"

namespace {
const i32 M = 65536;  // a metre

class ViewsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    CamSetViewport(640, 480, 0, 0, 0);
  }
  // A camera at the origin looking along -z, level, with one scale for both axes.
  static CAMERA_VIEW Level(i32 scale) { return {0, 0, 0, 0, 16384, 0, 16384, scale, scale}; }
  // A camera turned and tilted, away from the origin.
  static CAMERA_VIEW Turned() {
    const f64 heading = 0.7, pitch = -0.12;
    auto sine = [](f64 v) { return static_cast<i16>(std::lround(v * 16384)); };
    return {12 * M,
            3 * M,
            -40 * M,
            sine(std::sin(heading)),
            sine(std::cos(heading)),
            sine(std::sin(pitch)),
            sine(std::cos(pitch)),
            700,
            700};
  }
};

TEST_F(ViewsTest, ProjectionEdgeCases) {
  const CAMERA_VIEW level = Level(640);
  CamSetView(&level, 0);
  // At 10 m the quotient is -x / 1024: screen x = 320 + x / 1024, screen y = 240 - y / 1024.
  const struct {
    i32 x, y, z;
    i32 code;
    i16 sx, sy;
  } cases[] = {
      {0, 0, -M, CAM_BEHIND, 320, 479},           // exactly 1 m in front
      {0, 0, 5 * M, CAM_BEHIND, 320, 479},        // behind
      {0, 0, -M - 1, 0, 320, 240},                // just in front
      {-327680, 0, -10 * M, 0, 0, 240},           // the left edge pixel
      {-328704, 0, -10 * M, CAM_LEFT, -1, 240},   // one beyond
      {326656, 0, -10 * M, 0, 639, 240},          // the right edge pixel
      {327680, 0, -10 * M, CAM_RIGHT, 640, 240},  // one beyond
      {0, 245760, -10 * M, 0, 320, 0},            // the top row
      {-328704, 246784, -10 * M, CAM_LEFT | CAM_ABOVE, -1, -1},
      {327680, -245760, -10 * M, CAM_RIGHT | CAM_BELOW, 640, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    const i32 point[3] = {c.x, c.y, c.z};
    i16 screen[2];
    EXPECT_EQ(CamProjectPoint(point, screen, 0), c.code);
    EXPECT_EQ(screen[0], c.sx);
    EXPECT_EQ(screen[1], c.sy);
    EXPECT_EQ(CamPointOnScreen(point, 0), c.code == 0 ? 1 : 0);
    EXPECT_EQ(CamLastDepth(), c.code == CAM_BEHIND ? CAM_BEHIND_DEPTH : c.z);
    EXPECT_EQ(CamLastX(), c.x);
  }
}

TEST_F(ViewsTest, FarToTheSideDoesNotWrapOntoTheScreen) {
  // At scale 764, 1.2 m in front and about 103 m to the right the quotient is 65,536 pixels:
  // cut to 16 bits the point would stand at the centre with code 0.
  const CAMERA_VIEW camera = Level(764);
  CamSetView(&camera, 0);
  const i32 right[3] = {6746010, 0, -78643};
  i16 screen[2];
  EXPECT_EQ(CamProjectPoint(right, screen, 0), CAM_RIGHT);
  EXPECT_EQ(screen[0], INT16_MAX);
  const i32 left[3] = {-6746010, 200 * M, -78643};
  EXPECT_EQ(CamProjectPoint(left, screen, 0), CAM_LEFT | CAM_ABOVE);
  EXPECT_EQ(screen[0], INT16_MIN);
  EXPECT_EQ(screen[1], INT16_MIN);
  // A quotient that fits keeps the 16-bit projection of the maths module.
  const i32 near[3] = {3 * M, -M, -7 * M};
  CamProjectPoint(near, screen, 0);
  i32 p[3];
  CamWorldToCamera(p, near, 0);
  i16 expected[2];
  const i16 centre[2] = {320, 240};
  MthProjectPoint(p, expected, &camera, centre);
  EXPECT_EQ(screen[0], expected[0]);
  EXPECT_EQ(screen[1], expected[1]);
}

TEST_F(ViewsTest, SlotsViewportsAndScales) {
  CAMERA_VIEW record = Level(600);
  record.scale_y = 601;
  CamSetView(&record, 1);
  EXPECT_EQ(CamGetView(1)->scale_x, 1200);
  EXPECT_EQ(CamGetView(1)->scale_y, 1200);
  CamSetView(&record, 4);
  EXPECT_EQ(CamGetView(4)->scale_y, 601);

  CamSetViewport(200, 101, 30, 40, 2);
  const VIEWPORT* v = CamGetViewport(2);
  EXPECT_EQ(std::vector<i16>({v->centre_x, v->centre_y, v->left, v->right, v->top, v->bottom}),
            std::vector<i16>({130, 90, 30, 229, 40, 140}));
  std::vector<VIEWPORT> before;
  for (i16 view = 0; view < CAM_VIEWS; ++view) before.push_back(*CamGetViewport(view));
  CamSetViewport(100, 100, 5, 5, 7);
  CamSetViewport(100, 100, 5, 5, -1);
  for (i16 view = 0; view < CAM_VIEWS; ++view)
    EXPECT_EQ(std::memcmp(&before[view], CamGetViewport(view), sizeof(VIEWPORT)), 0) << view;
  EXPECT_EQ(CamGetViewport(7), nullptr);
  EXPECT_EQ(CamGetView(7), nullptr);

  // A stored camera reads back field by field, little-endian.
  u8 bytes[CAM_RECORD_BYTES];
  const CAMERA_VIEW turned = Turned();
  CamWriteRecord(bytes, &turned);
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[6], 3);  // eye y = 3 m: 0x00030000
  CAMERA_VIEW back;
  CamReadRecord(bytes, &back);
  EXPECT_EQ(std::memcmp(&back, &turned, sizeof back), 0);

  EXPECT_NE(FatalText([] {
              i16 screen[2];
              const i32 point[3] = {0, 0, 0};
              CamProjectPoint(point, screen, 9);
            }).find("View 9 does not exist"),
            std::string::npos);
}

TEST_F(ViewsTest, ZoomedTestUsesScaleXTimes100OverPercentForBothScales) {
  CAMERA_VIEW record = Level(600);
  record.scale_y = 601;
  CamSetView(&record, 0);
  // 10 m ahead: 279500 across is pixel 639 at a scale of 750 and 640 at 751; 209500 down is
  // row 479 at 750 and 480 at 751; 300000 across is on the screen at 600, off it at 750.
  const i32 right[3] = {279500, 0, -10 * M}, down[3] = {0, -209500, -10 * M},
            wide[3] = {300000, 0, -10 * M};
  EXPECT_EQ(CamPointOnScreenZoomed(right, 0, 80), 1);
  EXPECT_EQ(CamPointOnScreenZoomed(down, 0, 80), 1);
  EXPECT_EQ(CamPointOnScreen(wide, 0), 1);
  EXPECT_EQ(CamPointOnScreenZoomed(wide, 0, 80), 0);
  EXPECT_EQ(CamGetView(0)->scale_x, 600);
  EXPECT_EQ(CamGetView(0)->scale_y, 601);
  EXPECT_EQ(CamPointOnScreenZoomed(wide, 0, 0), 1);  // no percent: the scales as they are
}

TEST_F(ViewsTest, ScreenToWorldAndBackWithinAPixel) {
  const CAMERA_VIEW camera = Turned();
  CamSetView(&camera, 0);
  std::mt19937 random(17);
  for (int i = 0; i < 500; ++i) {
    const i16 pixel[2] = {static_cast<i16>(random() % 640), static_cast<i16>(random() % 480)};
    const i32 depth = -static_cast<i32>(2 * M + random() % (500u * M));
    i32 point[3] = {0, 0, depth};
    CamScreenToWorld(pixel, point, 0);
    i16 back[2];
    ASSERT_EQ(CamProjectPoint(point, back, 0), 0) << pixel[0] << "," << pixel[1];
    EXPECT_NEAR(back[0], pixel[0], 1);
    EXPECT_NEAR(back[1], pixel[1], 1);
    // The 2.14 sines are not exactly of length 1: the depth comes back within 0.01 %.
    EXPECT_NEAR(CamLastDepth(), depth, -depth * 1e-4);
  }
}

TEST_F(ViewsTest, LookAtCentresTheTarget) {
  const struct {
    i32 eye[3], target[3];
    f32 fov;
    i16 view;
  } cases[] = {
      {{0, 2 * M, 0}, {30 * M, 0, -200 * M}, 0.6f, 0},
      {{-50 * M, 40 * M, 10 * M}, {-80 * M, 0, 300 * M}, 1.0f, 2},
      {{5 * M, M, 5 * M}, {5 * M + 100, M, 5 * M - 300 * M}, 0.3f, 5},
  };
  CamSetViewport(300, 200, 100, 50, 2);
  CamSetViewport(200, 400, 0, 0, 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    CamLookAt(c.eye, c.target, c.fov, c.view);
    const VIEWPORT* v = CamGetViewport(c.view);
    const CAMERA_VIEW* camera = CamGetView(c.view);
    const i32 scale = static_cast<i32>((v->bottom - v->top) * 33100 /
                                       std::tan(static_cast<f64>(c.fov / 2)) / 65536);
    EXPECT_EQ(camera->scale_x, scale);
    EXPECT_EQ(camera->scale_y, scale);
    i32 eye[3];
    CamGetEye(eye, c.view);
    EXPECT_EQ(std::vector<i32>(eye, eye + 3), std::vector<i32>(c.eye, c.eye + 3));
    i16 screen[2];
    EXPECT_EQ(CamProjectPoint(c.target, screen, c.view), 0);
    EXPECT_NEAR(screen[0], v->centre_x, 1);
    EXPECT_NEAR(screen[1], v->centre_y, 1);
  }
  // Its heading from the sines: 30 m right over 200 m ahead.
  EXPECT_NEAR(CamViewHeading(0), std::atan2(30.0, 200.0) * 32768 / M_PI, 2);
}

TEST_F(ViewsTest, PinColumnsAndBearings) {
  const CAMERA_VIEW camera = Turned();
  CamSetView(&camera, 0);
  i32 pin[3] = {0, 0, 0};
  i32 ahead[3] = {0, 0, -60 * M};
  i32 seen[3];
  CamCameraToWorld(seen, ahead, 0);  // the point 60 m straight ahead
  pin[0] = seen[0] + 4 * M;
  pin[1] = seen[1] - 3 * M;
  pin[2] = seen[2];
  CrsSetPinPosition(pin);
  i16 screen[2];
  ASSERT_EQ(CamProjectPoint(pin, screen, 0), 0);
  EXPECT_EQ(CamPinScreenX(0), screen[0]);
  EXPECT_EQ(CamPinScreenY(0), screen[1]);
  EXPECT_EQ(CamPointScreenX(0, pin), screen[0]);

  const i32 from[3] = {camera.eye_x, 0, camera.eye_z};
  EXPECT_DOUBLE_EQ(CamBearingToScreenColumn(from, screen[0], 0),
                   std::atan2(pin[0] - from[0], static_cast<f64>(from[2] - pin[2])));
  f32 bearing;
  CamBearingBetween(&bearing, pin, from);
  EXPECT_FLOAT_EQ(bearing, static_cast<f32>(CamBearingToScreenColumn(from, screen[0], 0)));
  // Another column from the eye: the bearing of the ray through it.
  f32 ray_bearing, elevation;
  const i16 column = static_cast<i16>(screen[0] + 90);
  CamRayBearingElevation(&ray_bearing, &elevation, static_cast<i16>(column - 320),
                         static_cast<i16>(screen[1] - 240), &camera);
  const i32 eye[3] = {camera.eye_x, camera.eye_y, camera.eye_z};
  EXPECT_NEAR(CamBearingToScreenColumn(eye, column, 0), ray_bearing, 0.002);
}

TEST_F(ViewsTest, RayAnglesAgreeWithTheProjection) {
  const CAMERA_VIEW camera = Turned();
  CamSetView(&camera, 0);
  f32 across, up;
  CamRayCameraAngles(&across, &up, 700, 0, &camera);
  EXPECT_FLOAT_EQ(across, static_cast<f32>(M_PI / 4));
  EXPECT_FLOAT_EQ(up, 0.0f);
  f32 elevation;
  CamRayElevation(&elevation, 0, 0, &camera);  // the centre ray has the camera's pitch
  EXPECT_NEAR(elevation, -0.12, 1e-4);
  f32 offset;
  CamRayHeadingOffset(&offset, 0, 0, &camera);
  EXPECT_FLOAT_EQ(offset, 0.0f);

  // The direction of the ray through a pixel projects back onto that pixel.
  for (i16 dx : {-300, -41, 0, 77, 310})
    for (i16 dy : {-230, -5, 0, 120, 235}) {
      SCOPED_TRACE(testing::Message() << dx << "," << dy);
      f32 bearing, tilt;
      CamRayBearingElevation(&bearing, &tilt, dx, dy, &camera);
      f32 bearing2;
      const f32 tangent = CamRayBearingAndTan(&bearing2, dx, dy, &camera);
      EXPECT_EQ(bearing2, bearing);
      EXPECT_NEAR(tangent, std::tan(tilt), 1e-6);
      EXPECT_EQ(CamRayElevationTan(dx, dy, &camera), tangent);
      i32 x, y;
      EXPECT_EQ(CamProjectDirection(bearing, tilt, &x, &y, 0), 0);
      EXPECT_NEAR(x, 320 + dx, 1);
      EXPECT_NEAR(y, 240 + dy, 1);
    }
}

TEST_F(ViewsTest, GolferScale) {
  EXPECT_EQ(CamDepthToScale(-655360), 114);
  EXPECT_EQ(CamDepthToScale(-6553600), 11);
  EXPECT_EQ(CamDepthToScale(0), 0);
  EXPECT_EQ(CamGolferScale(72), 70);    // t = 50
  EXPECT_EQ(CamGolferScale(215), 150);  // t = 150
  EXPECT_EQ(CamGolferScale(143), 110);  // t = 100, half way

  const CAMERA_VIEW camera = Level(600);
  CamSetView(&camera, 0);
  const i32 near[3] = {0, 0, -10 * M};
  EXPECT_DOUBLE_EQ(CamGolferScaleRatio(near), 93.0 / 114);
  // Beyond about 1,144 m the cut scale is 0: taken as 1, t = 0.
  const i32 far[3] = {0, 0, -2000 * M};
  EXPECT_DOUBLE_EQ(CamGolferScaleRatio(far), 30.0);
}

TEST_F(ViewsTest, GolferHeightInTheInset) {
  const CAMERA_VIEW camera = Level(600);
  CamSetView(&camera, 2);
  CamSetViewport(200, 100, 100, 100, 2);  // centre (200, 150), rows 100 to 199
  // 20 m ahead: 1.75 m rises about 52 rows.
  const struct {
    i32 ground_y;
    u16 status;
    i16 row, height;
  } cases[] = {
      {-3 * M, EC_POSITION_NOT_IN_PHOTO, 240, 53},  // the ground point below the inset
      {-98304, 0, 195, 52},                         // both inside
      {0, EC_POSITION_NOT_IN_PHOTO, 150, 52},       // the top leaves through the top row
  };
  for (const auto& c : cases) {
    const i32 ground[3] = {0, c.ground_y, -20 * M};
    i16 screen[2], height = 0;
    const u16 status = CamGolferHeightPixels(ground, screen, &height);
    SCOPED_TRACE(c.ground_y);
    EXPECT_EQ(screen[1], c.row);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(ViewsTest, MaskingPollsTheSoundAndHandsOnToTheOcclusion) {
  static int polls = 0;
  polls = 0;
  SetPollHook([] { ++polls; });
  static f64 depth = 0;
  static u16 kind = 0;
  OccSetMaskFake([](MEMHANDLE, const i16 rectangle[4], f64 d, i16 view, u16 k) -> u16 {
    depth = d, kind = k;
    return static_cast<u16>(rectangle[0] + view);
  });
  const i16 rectangle[4] = {10, 10, 15, 15};
  EXPECT_EQ(OccMaskSprite(0, rectangle, -10 * M, 2, 1), 12);
  EXPECT_EQ(depth, -10.0 * M);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(polls, 1);
  SetPollHook(nullptr);
}
}  // namespace
