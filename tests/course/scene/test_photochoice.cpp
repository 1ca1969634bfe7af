// Choosing the photo for a position on hand-made databases: cameras level with the ground
// around the point, looking straight at it along an axis, so that depths and screen columns
// are exact. The golfer spans are the player module's.
#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/occlusion.h"
#include "course/provider.h"
#include "course/scene/photochoice.h"
#include "course/views.h"
#include "game/player.h"
#include "support.h"
#include "swing/impact.h"
#include "swing/shot.h"

namespace {

// The last shot's facts the flight choice reads: 0 its distance, 1 the distance to the hole
// (yards), 2 the launch direction.
void SetShotFact(u32 index, u16 value) {
  BALL_STATE* b = PhyGetBallState();
  if (index == 0) b->shot_distance = value;
  if (index == 1) b->hole_distance = value;
  if (index == 2) b->launch_direction = value;
}
const i32 M = 65536;               // a metre
const i32 G = TER_OUTSIDE_HEIGHT;  // the ground height where no ground is loaded

// Where a camera stands from the point and which way it looks: behind it in +z looking -z, in
// -x looking +x, in -z looking +z, in +x looking -x.
enum Side { SOUTH, WEST, NORTH, EAST };
struct Cam {
  u16 photo;
  Side side;
  i32 distance;  // 16.16
  i32 aim;       // what the aim hook answers in this camera
  i32 scale = 640;
};

CAMERA_VIEW MakeCamera(const Cam& c, const i32 at[3]) {
  static const i16 sines[4][2] = {{0, 16384}, {16384, 0}, {0, -16384}, {-16384, 0}};
  static const i32 offsets[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  return {at[0] + offsets[c.side][0] * c.distance,
          G,
          at[2] + offsets[c.side][1] * c.distance,
          sines[c.side][0],
          sines[c.side][1],
          0,
          16384,
          c.scale,
          c.scale};
}

std::vector<Cam> cams;
i32 ball[3];
u16 left_handed = 0, current_photo = 0;
u32 allocations_in_span = 0;
i32 ball_seen_in_span[3];

void GetBall(i32 out[3]) { std::memcpy(out, ball, sizeof ball); }
void SetBall(const i32 p[3]) { std::memcpy(ball, p, sizeof ball); }
u16 Lie() { return 0x8204; }
u16 Photo() { return current_photo; }
u16 Left() { return left_handed; }
u16 Span(i16 body[3], i16 feet[3], const i16 screen[2], i32 depth) {
  std::memcpy(ball_seen_in_span, ball, sizeof ball);
  for (u32 i = 0; i < allocations_in_span; ++i) {
    MEMHANDLE h = 0;
    void* p;
    MemAllocateMemory(16, &h, &p, MID_DATA, 0);
  }
  const u16 g = CamGolferScale(static_cast<u16>(CamDepthToScale(depth)));
  return PlrGolferSpansAtScale(body, feet, screen[0], g, left_handed);
}
// The aim of the camera in view 0, found by its eye.
i32 Aim(const i32*, u16) {
  PHO_CANDIDATE c;
  for (u16 i = 0; PhoCandidateAt(i, &c); ++i)
    if (std::memcmp(&c.camera, CamGetView(0), sizeof c.camera) == 0) return cams[i].aim;
  ADD_FAILURE() << "no such camera";
  return 0;
}

// The player of these fakes, with an aim angle of its own or none.
void UsePlayer(i32 (*aim)(const i32*, u16)) {
  PrvEditPlayerProvider([aim](PRV_PLAYER_PROVIDER& p) {
    p.ball_position = GetBall;
    p.set_ball_position = SetBall;
    p.ball_lie = Lie;
    p.photo_number = Photo;
    p.is_left_handed = Left;
    p.golfer_span_at_ball = Span;
    p.aim_angle = aim;
  });
}

// The distance in front of a camera at which the golfer stands at g percent.
i32 DistanceForScale(u16 g) {
  for (i32 d = 2 * M; d < 60 * M; d += M / 100)
    if (CamGolferScale(static_cast<u16>(CamDepthToScale(-d))) == g) return d;
  ADD_FAILURE() << "no distance for " << g;
  return 0;
}

class PhotoChoiceTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    CamSetViewport(640, 480, 0, 0, 0);
    UsePlayer(Aim);
    left_handed = current_photo = 0;
    allocations_in_span = 0;
    SetBall(kBall);
    SetPin(200 * M, 0);
    SetShotFact(0, 0);
    SetShotFact(1, 100);
    SetShotFact(2, 0);
  }
  static void SetPin(i32 x, i32 z) {
    const i32 pin[3] = {x, G, z};
    CrsSetPinPosition(pin);
  }
  // The database of these cameras around the point, kept in the given order (by eye z).
  void Install(const std::vector<Cam>& list, const i32 at[3], u16 last_ordinary = 100) {
    cams = list;
    MEMHANDLE block = 0;
    void* p = nullptr;
    const u32 size = static_cast<u32>(list.size() * 34);
    ASSERT_EQ(MemAllocateMemory(size ? size : 1, &block, &p, MID_PHOTO, 0), 0);
    u8* bytes = static_cast<u8*>(p);
    i32 previous_z = INT32_MIN;
    for (const Cam& c : list) {
      const CAMERA_VIEW camera = MakeCamera(c, at);
      ASSERT_LE(previous_z, camera.eye_z) << "the fixture keeps eye z ascending";
      previous_z = camera.eye_z;
      BytPutU16(bytes, c.photo);
      BytPutU16(bytes + 2, 0);
      BytPutU16(bytes + 4, 320);
      CamWriteRecord(bytes + 6, &camera);
      bytes += 34;
    }
    CrsSetPhotoDatabase(block, static_cast<u16>(list.size()), last_ordinary);
  }
  static constexpr i32 kBall[3] = {0, G, 0};
};
constexpr i32 PhotoChoiceTest::kBall[3];

TEST_F(PhotoChoiceTest, EdgeCasesOfTheChoice) {
  const i32 r8 = 8 * M;                  // the golfer at 110 %: a score of 0 before the aim terms
  const i32 r50 = DistanceForScale(50);  // 50 %: 120
  const struct {
    const char* what;
    std::vector<Cam> cams;
    u32 mode;
    u16 current, last_ordinary;
    u16 status, photo;
    int view;  // -1: not looked at
    int tried;
  } cases[] = {
      {"more than 32 m beyond every eye: no projection",
       {{1, NORTH, 40 * M, 0}, {2, NORTH, 32 * M + 1, 0}},
       2,
       0,
       100,
       54,
       0,
       -1,
       0},
      {"32 m from an eye in z is a candidate",
       {{1, NORTH, 40 * M, 0}, {2, NORTH, 32 * M, 0}},
       2,
       0,
       100,
       0,
       2,
       -1,
       1},
      {"mode 8 with one photo: that photo, no other view",
       {{4, WEST, r8, 0}},
       8,
       4,
       100,
       0,
       4,
       0,
       1},
      {"mode 8, current second, the third at 121: the first",
       {{1, NORTH, r50, 10}, {2, WEST, r8, 10}, {3, EAST, r8, 0}},
       8,
       2,
       100,
       0,
       3,
       1,
       3},
      {"mode 8, current second, the third at 120: the third",
       {{1, NORTH, r50, 0}, {2, WEST, r8, 10}, {3, EAST, r8, 0}},
       8,
       2,
       100,
       0,
       1,
       3,
       3},
      {"mode 8, current first: the second",
       {{1, NORTH, r8, 20}, {2, WEST, r8, 10}, {3, EAST, r8, 0}},
       8,
       3,
       100,
       0,
       2,
       2,
       3},
      {"mode 16, current not among the first two: the third",
       {{1, NORTH, r8, 20}, {2, WEST, r8, 10}, {3, EAST, r8, 0}},
       16,
       1,
       100,
       0,
       1,
       3,
       3},
      {"mode 16, current first, the second there: view 1",
       {{1, NORTH, r8, 20}, {2, WEST, r8, 10}, {3, EAST, r8, 0}},
       16,
       3,
       100,
       0,
       3,
       1,
       3},
      {"mode 16, current first and alone: view 0", {{3, EAST, r8, 0}}, 16, 3, 100, 0, 3, 0, 1},
      {"equal scores keep database order",
       {{7, WEST, r8, 10}, {5, EAST, r8, 10}},
       2,
       0,
       100,
       0,
       7,
       -1,
       2},
      {"a flight view in mode 1", {{9, WEST, r8, 0}}, 1, 0, 5, 54, 0, -1, 0},
      {"a flight view in mode 2", {{9, WEST, r8, 0}}, 2, 0, 5, 54, 0, -1, 0},
      {"a flight view in mode 8", {{9, WEST, r8, 0}}, 8, 9, 5, 54, 0, -1, 0},
      {"a flight view in mode 16", {{9, WEST, r8, 0}}, 16, 9, 5, 54, 0, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install(c.cams, kBall, c.last_ordinary);
    current_photo = c.current;
    i32 point[3] = {kBall[0], kBall[1], kBall[2]};
    u16 photo = 0;
    EXPECT_EQ(PhoChoosePhoto(point, &photo, c.mode, 4), c.status);
    if (c.status == 0) {
      EXPECT_EQ(photo, c.photo);
    }
    if (c.view >= 0) {
      EXPECT_EQ(PhoCurrentViewNumber(), c.view);
    }
    EXPECT_EQ(PhoCandidatesTried(), c.tried);
  }
  // The view number of the current player's ball and lie.
  Install({{1, NORTH, r8, 20}, {2, WEST, r8, 10}, {3, EAST, r8, 0}}, kBall);
  current_photo = 2;
  EXPECT_EQ(PhoReselectForCurrentPlayer(), 2);
}

TEST_F(PhotoChoiceTest, FlightThresholdFollowsTheCurrentPhotosSight) {
  // 25 m in front of an ordinary photo a flight scores |D >> 14| = 100.
  SetPin(40 * M, 0);
  SetShotFact(2, 32768);  // straight across the picture
  const struct {
    const char* what;
    bool current_sees_it;
    u8 material;
    u16 status;
  } cases[] = {
      {"seen in the current photo", true, 4, 0},
      {"hidden on the fairway", false, 4, 54},
      {"hidden on the green", false, 1, 54},
      {"hidden on the tee", false, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install({{6, SOUTH, 25 * M, 0}}, kBall);
    const CAMERA_VIEW current =
        MakeCamera({1, SOUTH, c.current_sees_it ? 10 * M : -10 * M, 0}, kBall);
    CamSetView(&current, 0);
    i32 point[3] = {kBall[0], kBall[1], kBall[2]};
    u16 photo = 0;
    EXPECT_EQ(PhoChoosePhoto(point, &photo, 4, c.material), c.status);
    EXPECT_EQ(PhoBestThree()[0].score, 100);
    EXPECT_EQ(PhoFlightThreshold(), c.current_sees_it || c.material == 3 ? 150 : 75);
    if (c.status == 0) {
      EXPECT_EQ(photo, 6);
    }
  }
}

TEST_F(PhotoChoiceTest, ScoringDetails) {
  const i32 r8 = 8 * M;
  // Ball offsets across a camera looking -z from 10 m: screen x = 320 + x / 1024.
  struct Case {
    const char* what;
    std::vector<Cam> cams;
    i32 dx, dz;  // the point's offset from the cameras' aim point
    u32 mode;
    u16 left, last_ordinary;
    i32 pin[2];  // from the point
    u16 status;
    i32 score;  // -1: not looked at
  };
  const i32 far[2] = {200 * M, 0};
  // The pin at a screen column of 270 in a south camera 8 m away, on the ground dz beyond the
  // ball: inside the right-handed golfer's window, below his head.
  auto hidden = [](i32 beyond) {
    const i32 px = static_cast<i32>(-50.0 * (8 * M + beyond) / 640);
    return std::vector<i32>{px, -beyond};
  };
  const std::vector<i32> p5 = hidden(5 * M), p15 = hidden(15 * M), p25 = hidden(25 * M),
                         p40 = hidden(40 * M);
  const Case cases[] = {
      {"exactly 4 m in front fails",
       {{1, SOUTH, 4 * M, 0}},
       0,
       0,
       1,
       0,
       100,
       {far[0], far[1]},
       54,
       -1},
      {"just over 4 m in front",
       {{1, SOUTH, 4 * M + 1, 0}},
       0,
       0,
       1,
       0,
       100,
       {far[0], far[1]},
       0,
       66},
      {"10 pixels from the left edge",
       {{1, SOUTH, 10 * M, 0}},
       -317440,
       0,
       1,
       0,
       100,
       {far[0], far[1]},
       54,
       -1},
      {"11 pixels from the left edge",
       {{1, SOUTH, 10 * M, 0}},
       -316416,
       0,
       1,
       0,
       100,
       {far[0], far[1]},
       0,
       -1},
      {"10 pixels from the right edge",
       {{1, SOUTH, 10 * M, 0}},
       316416,
       0,
       1,
       0,
       100,
       {far[0], far[1]},
       54,
       -1},
      {"11 pixels from the right edge",
       {{1, SOUTH, 10 * M, 0}},
       315392,
       0,
       1,
       0,
       100,
       {far[0], far[1]},
       0,
       -1},
      // At 8 m and screen x 150 the right-handed body reaches left of the picture.
      {"body off the left edge, right-handed",
       {{1, SOUTH, r8, 0}},
       -170 * M / 80,
       0,
       2,
       0,
       100,
       {far[0], far[1]},
       54,
       -1},
      {"body inside, left-handed",
       {{1, SOUTH, r8, 0}},
       -170 * M / 80,
       0,
       2,
       1,
       100,
       {far[0], far[1]},
       0,
       0},
      {"pin hidden 5 m beyond", {{1, SOUTH, r8, 0}}, 0, 0, 2, 0, 100, {p5[0], p5[1]}, 0, 100},
      {"pin hidden 15 m beyond", {{1, SOUTH, r8, 0}}, 0, 0, 2, 0, 100, {p15[0], p15[1]}, 0, 70},
      {"pin hidden 25 m beyond", {{1, SOUTH, r8, 0}}, 0, 0, 2, 0, 100, {p25[0], p25[1]}, 0, 40},
      {"pin hidden 40 m beyond", {{1, SOUTH, r8, 0}}, 0, 0, 2, 0, 100, {p40[0], p40[1]}, 0, 10},
      {"pin on the other side of a left-hander",
       {{1, SOUTH, r8, 0}},
       0,
       0,
       2,
       1,
       100,
       {p5[0], p5[1]},
       0,
       0},
      {"aim 50 kept", {{1, SOUTH, r8, 50}}, 0, 0, 2, 0, 100, {far[0], far[1]}, 0, 25},
      {"aim -50 kept", {{1, SOUTH, r8, -50}}, 0, 0, 2, 0, 100, {far[0], far[1]}, 0, 25},
      {"aim 51 dropped", {{1, SOUTH, r8, 51}}, 0, 0, 2, 0, 100, {far[0], far[1]}, 54, -1},
      {"aim 30 near the pin adds the cube",
       {{1, SOUTH, r8, 30}},
       0,
       0,
       2,
       0,
       100,
       {far[0] / 20, 0},
       0,
       9 + 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    left_handed = c.left;
    const i32 aim_at[3] = {kBall[0], kBall[1], kBall[2]};
    Install(c.cams, aim_at, c.last_ordinary);
    i32 point[3] = {c.dx, G, c.dz};
    SetPin(point[0] + c.pin[0], point[2] + c.pin[1]);
    u16 photo = 0;
    EXPECT_EQ(PhoChoosePhoto(point, &photo, c.mode, 4), c.status);
    if (c.status == 0) {
      EXPECT_EQ(photo, 1);
    }
    if (c.score >= 0 && c.status == 0) {
      EXPECT_EQ(PhoBestThree()[0].score, c.score);
    }
  }
}

TEST_F(PhotoChoiceTest, FlightScoring) {
  // A camera 25 m behind the point, looking at it: screen x = 320 + dx x 640 / 25 m.
  auto across = [](i32 x) { return (x - 320) * 25 * M / 640; };
  const struct {
    const char* what;
    u16 photo;  // 9 is a flight view
    i32 x;      // the point's screen column
    i32 pin;    // metres beyond the point
    u16 left;   // yards left to the hole
    u16 shot;   // yards of the shot
    i32 diff;   // launch direction against the camera's heading
    u16 status;
    i32 score;  // 0: no candidate
  } cases[] = {
      {"ordinary photo", 1, 320, 40, 100, 0, 0, 0, 100},
      {"under 20 yards left", 1, 320, 40, 15, 0, 0, 0, 120},
      {"under 10 yards left: above the threshold", 1, 320, 40, 5, 0, 0, 54, 240},
      {"over 50 m from the pin: above the threshold", 1, 320, 55, 100, 0, 0, 54, 200},
      {"an ordinary photo over 60 m from the pin", 1, 320, 61, 100, 0, 0, 54, 0},
      {"flight view", 9, 320, 40, 100, 0, 0, 0, 101},
      {"flight view of a long shot", 9, 320, 40, 100, 200, 0, 0, 82},
      {"flight view over 100 m from the pin", 9, 320, 101, 100, 0, 0, 54, 401},
      {"right of centre, flying too far right", 1, 320, 40, 100, 0, 8026, 54, 0},
      {"right of centre, just inside", 1, 320, 40, 100, 0, 8025, 0, 100},
      {"right of centre, flying left", 1, 320, 40, 100, 0, -10239, 0, 100},
      {"right of centre, too far left", 1, 320, 40, 100, 0, -10240, 54, 0},
      {"left of centre, flying straight", 1, 100, 40, 100, 0, 296, 54, 0},
      {"left of centre, flying right", 1, 100, 40, 100, 0, 297, 0, 100},
      {"left of centre, too far right", 1, 100, 40, 100, 0, 10240, 54, 0},
      {"near the left edge", 1, 20, 40, 100, 0, 5000, 0, 130},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install({{c.photo, SOUTH, 25 * M, 0}}, kBall, 5);
    SetShotFact(0, c.shot);
    SetShotFact(1, c.left);
    SetShotFact(2, static_cast<u16>(32768 + c.diff));
    i32 point[3] = {across(c.x), G, 0};
    SetPin(point[0], -c.pin * M);
    u16 photo = 0;
    EXPECT_EQ(PhoChoosePhoto(point, &photo, 4, 3), c.status);
    if (c.status == 0) {
      EXPECT_EQ(photo, c.photo);
    }
    EXPECT_EQ(PhoBestThree()[0].score, c.score ? c.score : PHO_EMPTY_SCORE);
  }
}

TEST_F(PhotoChoiceTest, FarToTheSideOfAFlightViewIsNotACandidate) {
  // A flight view at scale 764 with the point just over 4 m in front and so far to the side
  // that the quotient is 65,536 pixels: cut to 16 bits it would stand at the centre.
  SetPin(0, -30 * M);
  SetShotFact(2, 32768);
  const i32 depth = 4 * M + 655;
  const struct {
    const char* what;
    i32 side;
    u16 status;
  } cases[] = {
      {"a 65,536-pixel quotient", static_cast<i32>(static_cast<i64>(65536) * depth / 764), 54},
      {"a point in the picture", M, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const i32 at[3] = {-c.side, G, 0};  // the cameras look at this point
    Install({{9, SOUTH, depth, 0, 764}}, at, 5);
    i32 point[3] = {0, G, 0};
    u16 photo = 0;
    EXPECT_EQ(PhoChoosePhoto(point, &photo, 4, 3), c.status);
    EXPECT_EQ(PhoCandidatesTried(), 1);
    if (c.status == 0) {
      EXPECT_EQ(photo, 9);
    }
  }
}

TEST_F(PhotoChoiceTest, TheCallersBallAndViewComeBackAndScoringMayNotAllocate) {
  Install({{1, NORTH, 8 * M, 0}, {2, SOUTH, 8 * M, 0}}, kBall);
  const CAMERA_VIEW before = MakeCamera({1, EAST, 12 * M, 0}, kBall);
  CamSetView(&before, 0);
  const i32 kept[3] = {5 * M, G, 7 * M};
  SetBall(kept);
  i32 point[3] = {0, G + 3 * M, 0};
  PHOTO_KEY key = 0;
  CrsSetCurrentHole(7);
  ASSERT_EQ(PhoSelectForPosition(point, &key, 2, 4), 0);
  EXPECT_EQ(key & 0xFFFF, 1u);
  EXPECT_EQ(key >> 16 & 31, 7u);
  EXPECT_EQ(point[1], G);  // set to the ground
  EXPECT_EQ(ball_seen_in_span[0], 0);
  EXPECT_EQ(ball_seen_in_span[2], 0);
  EXPECT_EQ(std::memcmp(ball, kept, sizeof kept), 0);
  EXPECT_EQ(std::memcmp(CamGetView(0), &before, sizeof before), 0);

  allocations_in_span = 1;
  const std::string text = FatalText([&] {
    i32 again[3] = {0, G, 0};
    u16 photo;
    PhoChoosePhoto(again, &photo, 2, 4);
  });
  EXPECT_NE(text.find("allocation has been disabled"), std::string::npos) << text;
}

TEST_F(PhotoChoiceTest, TheDefaultAimIsMeasuredInViewZero) {
  UsePlayer(nullptr);
  const CAMERA_VIEW camera = MakeCamera({1, SOUTH, 8 * M, 0}, kBall);
  CamSetView(&camera, 0);
  const struct {
    i32 pin_x, pin_z;
    i32 angle;
  } cases[] = {
      {0, -50 * M, 0},          // straight on
      {50 * M, -50 * M, 45},    // to the right
      {-50 * M, -50 * M, -45},  // to the left
      {0, 50 * M, 180},         // behind the camera, shown at its column
  };
  for (const auto& c : cases) {
    SetPin(c.pin_x, c.pin_z);
    const i32 a = PhoViewAimAngle(kBall, static_cast<u16>(CamPinScreenX(0)));
    EXPECT_NEAR(a < 0 && c.angle == 180 ? -a : a, c.angle, 1) << c.pin_x << " " << c.pin_z;
  }
}

u16 Hide(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 kind) {
  EXPECT_EQ(rectangle[0], rectangle[2]);
  EXPECT_EQ(rectangle[1], rectangle[3]);
  EXPECT_EQ(depth, -8.0 * M);
  EXPECT_EQ(view, 0);
  EXPECT_EQ(kind, 2);
  void* p = nullptr;
  MemGetPointerFromID(mask, &p);
  *static_cast<u8*>(p) = 0;
  return 0;
}

TEST_F(PhotoChoiceTest, APointIsVisibleOnlyInsideTheViewAndUnhidden) {
  const CAMERA_VIEW camera = MakeCamera({1, SOUTH, 8 * M, 0}, kBall);
  CamSetView(&camera, 0);
  EXPECT_EQ(PhoPointVisible(kBall, 0), 1);
  const i32 beside[3] = {40 * M, G, 0};
  EXPECT_EQ(PhoPointVisible(beside, 0), 0);
  OccSetMaskFake(Hide);
  EXPECT_EQ(PhoPointVisible(kBall, 0), 0);
}
}  // namespace

namespace {
TEST_F(PhotoChoiceTest, RecordsAreReadOnlyWithinTheBlock) {
  Install({{3, WEST, 8 * M, 0}, {4, EAST, 8 * M, 0}}, kBall);
  ASSERT_EQ(PhoCandidateCount(), 2);
  PHO_CANDIDATE c;
  ASSERT_TRUE(PhoCandidateAt(1, &c));
  EXPECT_EQ(c.photo, 4);
  EXPECT_EQ(c.camera.eye_x, 8 * M);
  EXPECT_FALSE(PhoCandidateAt(2, &c));
  // A count beyond the block is cut to the records it holds.
  MEMHANDLE block = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(34 * 2 + 20, &block, &p, MID_PHOTO, 0), 0);
  std::memset(p, 0, 34 * 2 + 20);
  CrsSetPhotoDatabase(block, 40, 100);
  EXPECT_EQ(PhoCandidateCount(), 2);
  EXPECT_FALSE(PhoCandidateAt(2, &c));
  CrsSetPhotoDatabase(0, 5, 100);
  EXPECT_EQ(PhoCandidateCount(), 0);
}
}  // namespace
