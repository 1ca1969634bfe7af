// The golfer model of the demo films: a skeleton sized from the golfer's height, posed from
// keyframes of the swing or of a clip, dressed in capsules, ellipsoids and boxes and drawn by
// the golfer renderer, with its shadow cast on the ground.
//
// The model is posed as a right-handed golfer in metres: x to the right of the camera, y up,
// z along the target line away from the camera, the ball at the origin, the golfer left of it
// facing +x. Turned half round the vertical and seen from behind the ball, that is a
// left-handed golfer standing right of the ball: the film shows him, as the program expects
// its films. The stance of a swing (its angle and slopes) then turns and tilts the figure
// about the ball in the camera's frame.
#include <algorithm>
#include <cmath>

#include "swing/clubs.h"
#include "tools/kit/golfer/render.h"
#include "tools/kit/golfer/shade.h"
#include "tools/kit/golfer/swing.h"

namespace {
typedef GOL_VEC V3;
const f64 DEMO_PI = 3.14159265358979;
const f64 DEMO_PIXELS_PER_METRE = 83;  // at 100 %
const f64 DEMO_PITCH = 5;              // degrees the film's camera looks down
// The film frame: the ball's column near the left edge and a tall canvas cropped afterwards.
const i16 DEMO_FILM_WIDTH = 204, DEMO_FILM_BALL_X = 22;
const i32 DEMO_CANVAS_HEIGHT = 320, DEMO_CANVAS_BALL_Y = 300;
// The stills: 1.75 m of height is 100 pixels, seen from an eye 1.7 m high about 8 m away.
const f64 DEMO_STILL_PIXELS_PER_METRE = 100 / 1.75, DEMO_STILL_PITCH = 12;
const i16 DEMO_STILL_WIDTH = 230, DEMO_STILL_HEIGHT = 200, DEMO_STILL_BALL_X = 115,
          DEMO_STILL_BALL_Y = 170;
const f64 DEMO_BALL_RADIUS = 0.021;
// The arms at address lean this far from the vertical toward the ball, degrees.
const f64 DEMO_ARM_HANG = 18;
// The share of a slope the upper body follows: the rest it leans against the hill.
const f64 DEMO_BODY_ON_SLOPE = 0.55;
// A clip lasts 1.6 s.
const u16 DEMO_CLIP_FRAMES = 120;

const V3 X = {1, 0, 0}, Y = {0, 1, 0}, Z = {0, 0, 1};

// One pose of the body, interpolated between keyframes.
struct POSE {
  f64 hip_turn, shoulder_turn;      // degrees, positive turning away from the target
  f64 spine_bend, spine_side;       // degrees toward the ball, and toward the target
  f64 shift_along, shift_in, drop;  // the pelvis toward the target, toward the ball, down (m)
  f64 hands_angle;  // degrees of the hands round the hub on the swing plane, back positive
  f64 hands_reach;  // their distance from the hub, a share of that at address
  f64 trail_heel, lead_heel;  // degrees of heel lift
  f64 head_turn;              // 0 eyes on the ball, 1 toward the target
};
const u32 DEMO_POSE_VALUES = sizeof(POSE) / sizeof(f64);

// Keyframes at the progress 0, 0.5, 1 (top), 1.5, 2 (impact), 2.5, 3 (finish).
const POSE demo_full_swing[7] = {
    {0, 0, 38, 0, 0, 0, 0, 0, 1, 0, 0, 0},
    {25, 50, 38, 0, -0.02, 0, 0, 80, 0.96, 0, 0, 0},
    {45, 90, 35, 6, -0.04, 0, 0, 140, 0.78, 0, 6, 0},
    {15, 45, 37, -4, 0.03, 0, 0.01, 80, 0.96, 0, 0, 0},
    {-35, -15, 37, -10, 0.05, 0.01, 0, 0, 1, 12, 0, 0},
    {-70, -88, 28, -14, 0.09, 0.02, -0.01, -85, 0.9, 45, 0, 0.7},
    {-90, -120, 8, -8, 0.13, 0.02, -0.03, -150, 0.68, 72, 0, 1},
};
// The putter swings as a pendulum of the shoulders: still wrists, no weight shift.
const POSE demo_putt[7] = {
    {0, 0, 46, 0, 0, 0, 0, 0, 1, 0, 0, 0},     {0, 4, 46, 0, 0, 0, 0, 9, 1, 0, 0, 0},
    {0, 8, 46, 0, 0, 0, 0, 18, 1, 0, 0, 0},    {0, 4, 46, 0, 0, 0, 0, 9, 1, 0, 0, 0},
    {0, 0, 46, 0, 0, 0, 0, 0, 1, 0, 0, 0},     {0, -5, 46, 0, 0, 0, 0, -11, 1, 0, 0, 0},
    {0, -10, 46, 0, 0, 0, 0, -22, 1, 0, 0, 0},
};

enum : u8 { DEMO_HEAD_DRIVER, DEMO_HEAD_IRON, DEMO_HEAD_PUTTER };
struct CLUB_KIND {
  f64 length;                   // from the hands to the head's centre, m, for a golfer of 1.78 m
  f64 stance;                   // feet centres apart, share of the height
  f64 ball_forward;             // the ball ahead of the feet's middle toward the target, m
  f64 top_angle, finish_angle;  // the club's angle on the swing plane, degrees
  u8 head_kind;
  f64 head[3];  // the head's half length (heel to toe), depth (face to back) and height, m
  u8 colour[3];
  u16 top, impact, last;  // frames
  const POSE* keys;
};
const CLUB_KIND demo_clubs[3] = {
    {1.04,
     0.27,
     0.12,
     265,
     -255,
     DEMO_HEAD_DRIVER,
     {0.058, 0.05, 0.03},
     {45, 45, 55},
     50,
     68,
     118,
     demo_full_swing},
    {0.86,
     0.23,
     0.0,
     262,
     -250,
     DEMO_HEAD_IRON,
     {0.038, 0.008, 0.024},
     {190, 190, 200},
     50,
     68,
     118,
     demo_full_swing},
    {0.80,
     0.17,
     0.03,
     18,
     -22,
     DEMO_HEAD_PUTTER,
     {0.055, 0.014, 0.014},
     {150, 150, 160},
     30,
     45,
     75,
     demo_putt},
};

// The body's measures, from the height.
struct BODY {
  f64 height, foot, ankle, shank, thigh, hip_half, spine, shoulder_half, head;
  f64 upper_arm, forearm, grip;
  f64 r_thigh, r_shank, r_foot, r_pelvis, r_torso, r_chest, r_neck, r_upper_arm, r_forearm, r_hand;
};
BODY DemoBody(const DEMO_GOLFER_MODEL& m) {
  const f64 h = m.height, k = m.build, hips = m.female ? 1.12 : 1.0, chest = m.female ? 0.9 : 1.0;
  BODY b{};
  b.height = h;
  b.foot = 0.15 * h;
  b.ankle = 0.04 * h;
  b.shank = 0.246 * h;
  b.thigh = 0.245 * h;
  b.hip_half = 0.052 * h * hips;
  b.spine = 0.31 * h;
  b.shoulder_half = 0.112 * h * chest * (0.9 + 0.1 * k);
  b.head = 0.062 * h;
  b.upper_arm = 0.186 * h;
  b.forearm = 0.146 * h;
  b.grip = 0.045 * h;
  b.r_thigh = 0.042 * h * k * hips;
  b.r_shank = 0.03 * h * k;
  b.r_foot = 0.02 * h;
  b.r_pelvis = 0.06 * h * k * hips;
  b.r_torso = 0.062 * h * k;
  b.r_chest = 0.075 * h * k * chest;
  b.r_neck = 0.025 * h * k;
  b.r_upper_arm = 0.027 * h * k;
  b.r_forearm = 0.021 * h * k;
  b.r_hand = 0.02 * h;
  return b;
}

POSE DemoPoseAt(const POSE* keys, f64 progress) {
  // Catmull-Rom through the keys, half a phase apart.
  const f64 at = std::clamp(progress, 0.0, 3.0) * 2;
  const i32 i = std::min<i32>(static_cast<i32>(at), 5);
  const f64 t = at - i;
  const f64* k[4];
  for (i32 j = 0; j < 4; ++j) k[j] = &keys[std::clamp(i - 1 + j, 0, 6)].hip_turn;
  POSE out;
  f64* o = &out.hip_turn;
  for (u32 v = 0; v < DEMO_POSE_VALUES; ++v) {
    const f64 p0 = k[0][v], p1 = k[1][v], p2 = k[2][v], p3 = k[3][v];
    o[v] = 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                  (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
  }
  return out;
}

// The club's angle on its plane: even in each phase, so that the progress is the arc covered.
f64 DemoClubAngle(const CLUB_KIND& club, f64 progress) {
  if (progress <= 1) return club.top_angle * progress;
  if (progress <= 2) return club.top_angle * (2 - progress);
  return club.finish_angle * (progress - 2);
}

// Two bones from a root to a target, bending toward the pole; the joint. A target beyond
// reach stretches both bones straight.
V3 DemoBend(V3 root, V3 target, f64 a, f64 b, V3 pole) {
  const V3 d = target - root;
  const f64 length = GolLength(d);
  const V3 dir = d * (1 / length);
  if (length >= a + b) return root + dir * (length * a / (a + b));
  const f64 along = (length * length + a * a - b * b) / (2 * length);
  const f64 across = std::sqrt(std::max(0.0, a * a - along * along));
  V3 side = pole - dir * GolDot(pole, dir);
  side = GolLength(side) > 1e-9 ? GolUnit(side) : GolUnit(GolCross(dir, Z));
  return root + dir * along + side * across;
}

// A plane of the swing: its direction at address (from the hub to the hands, or from the
// hands to the ball) and the direction in it toward the camera.
struct PLANE {
  V3 down, back;
};
PLANE DemoPlane(V3 down) {
  const V3 d = GolUnit(down), back = Z * -1;
  return {d, GolUnit(back - d * GolDot(back, d))};
}
// A direction on a plane at an angle from its address direction, back positive.
V3 DemoOnPlane(const PLANE& plane, f64 degrees) {
  const f64 a = degrees * DEMO_PI / 180;
  return plane.down * std::cos(a) + plane.back * std::sin(a);
}

// The figure's stance in the camera's frame: the model point p is at m (p.x, p.y, p.z) for
// the feet, at body (p) for the rest.
struct STANCE {
  V3 feet[3], body[3];
};
// Turns the rotation's columns by a rotation of the program's lie matching: (a, b) by degrees
// means a' = a cos - b sin, b' = a sin + b cos, for the components a and b (0 x, 1 y, 2 z).
void DemoRotate(V3 m[3], i32 a, i32 b, f64 degrees) {
  const f64 r = degrees * DEMO_PI / 180, c = std::cos(r), s = std::sin(r);
  for (i32 i = 0; i < 3; ++i) {
    f64 v[3] = {m[i].x, m[i].y, m[i].z};
    const f64 va = v[a], vb = v[b];
    v[a] = va * c - vb * s;
    v[b] = va * s + vb * c;
    m[i] = {v[0], v[1], v[2]};
  }
}
// The half turn from the model to the camera's frame, then the stance angle about the
// vertical (x, z), the first slope (y, x) and the second (y, z), all about the ball.
void DemoStanceRotation(const DEMO_STANCE& st, f64 share, V3 m[3]) {
  m[0] = {-1, 0, 0};
  m[1] = {0, 1, 0};
  m[2] = {0, 0, -1};
  DemoRotate(m, 0, 2, st.angle);
  DemoRotate(m, 1, 0, st.across * share);
  DemoRotate(m, 1, 2, st.along * share);
}
STANCE DemoStance(const DEMO_STANCE& st) {
  STANCE s;
  DemoStanceRotation(st, 1, s.feet);
  DemoStanceRotation(st, DEMO_BODY_ON_SLOPE, s.body);
  return s;
}
V3 DemoApply(const V3 m[3], V3 p) { return m[0] * p.x + m[1] * p.y + m[2] * p.z; }

struct GOLFER {
  const DEMO_GOLFER_MODEL* model;
  const CLUB_KIND* club;
  DEMO_STANCE stance;
  STANCE placed;
  BODY body;
  V3 lead_foot, trail_foot;  // centres on the ground
  V3 lead_dir, trail_dir;    // heel to toe
  V3 hub;                    // the middle of the shoulders at address, which the hands swing round
  PLANE hands_plane, club_plane;
  f64 reach;  // hub to the hands at address
  f64 club_length;
  V3 slope_fix;  // how far a slope's posture moves the pelvis to keep the shoulders in place
};

struct SKELETON {
  V3 pelvis, neck, lead_shoulder, trail_shoulder;
};

// The posture on a slope: weight toward the low foot, the spine upright against the hill.
// The shoulders, and so the hands and the club, stay where the level stance has them: the
// feet stand as on the level, and the hill moves the pelvis.
POSE DemoOnSlope(const GOLFER& g, POSE p) {
  p.shift_along -= 0.0025 * g.stance.along;
  p.spine_bend -= 0.6 * g.stance.across;
  p.drop += 0.002 * std::fabs(g.stance.along) + 0.003 * std::max<f64>(0, -g.stance.across);
  p.shift_in += g.slope_fix.x;
  p.drop -= g.slope_fix.y;
  return p;
}

SKELETON DemoTrunk(const GOLFER& g, const POSE& p) {
  const BODY& b = g.body;
  const V3 middle = (g.lead_foot + g.trail_foot) * 0.5;
  const f64 leg = b.thigh + b.shank + b.ankle;
  SKELETON s;
  s.pelvis = {middle.x - 0.05 * b.height + p.shift_in, leg * 0.93 - p.drop,
              middle.z + p.shift_along};
  const f64 bend = p.spine_bend * DEMO_PI / 180, side = p.spine_side * DEMO_PI / 180;
  const V3 spine = GolUnit({std::sin(bend), std::cos(bend), std::sin(side)});
  s.neck = s.pelvis + spine * b.spine;
  V3 across = GolUnit(Z - spine * GolDot(Z, spine));
  across = GolTurn(across, spine, p.shoulder_turn);
  const V3 base = s.neck - spine * (0.022 * b.height);
  s.lead_shoulder = base + across * b.shoulder_half;
  s.trail_shoulder = base - across * b.shoulder_half;
  return s;
}

GOLFER DemoPlaceGolfer(const DEMO_GOLFER_MODEL& model, const CLUB_KIND& club,
                       const DEMO_STANCE& stance) {
  GOLFER g{};
  g.model = &model;
  g.club = &club;
  g.stance = stance;
  g.placed = DemoStance(stance);
  g.body = DemoBody(model);
  const BODY& b = g.body;
  g.club_length = club.length * (0.75 + 0.25 * model.height / 1.78);
  const f64 half = club.stance * model.height / 2;
  g.lead_foot = {0, 0, half - club.ball_forward};
  g.trail_foot = {0, 0, -half - club.ball_forward};
  g.lead_dir = GolUnit({std::cos(0.35), 0, std::sin(0.35)});  // the lead foot turned out
  g.trail_dir = GolUnit({1, 0, -0.08});
  // The arms hang slightly bent from the shoulders, a little toward the ball; the golfer
  // stands so that the club reaches from the hands to the ball.
  const SKELETON at_feet = DemoTrunk(g, club.keys[0]);
  const V3 hub = (at_feet.lead_shoulder + at_feet.trail_shoulder) * 0.5;
  const SKELETON on_slope = DemoTrunk(g, DemoOnSlope(g, club.keys[0]));
  g.slope_fix = hub - (on_slope.lead_shoulder + on_slope.trail_shoulder) * 0.5;
  const f64 arm = 0.9 * (b.upper_arm + b.forearm + b.grip);
  g.reach = std::sqrt(arm * arm - b.shoulder_half * b.shoulder_half) - 0.03;
  const f64 hang = DEMO_ARM_HANG * DEMO_PI / 180;
  const V3 arms = {std::sin(hang), -std::cos(hang), 0};
  const V3 hands = hub + arms * g.reach, head = {0, DEMO_BALL_RADIUS, 0};
  const f64 up = hands.y - head.y, along = hands.z - head.z;
  const f64 out = std::sqrt(std::max(0.0, g.club_length * g.club_length - up * up - along * along));
  const f64 shift = head.x - out - hands.x;
  g.lead_foot.x = g.trail_foot.x = shift;
  g.hub = hub + X * shift;
  g.hands_plane = DemoPlane(arms);
  g.club_plane = DemoPlane(head - (hands + X * shift));
  return g;
}

// What a frame shows: the body's pose, both hands and the club. The club hangs from the grip
// (its top) toward its head.
struct FIGURE {
  POSE pose;
  V3 hands[2];  // lead, trail
  bool fist[2];
  V3 grip, club_dir;
};

// The body's frame at a pose: the way the shoulders face, the way toward the target across
// them, and up.
void DemoBodyFrame(const GOLFER& g, const POSE& p, V3 frame[3], V3* origin) {
  const SKELETON s = DemoTrunk(g, p);
  frame[0] = GolTurn(X, Y, p.shoulder_turn);
  frame[1] = GolTurn(Z, Y, p.shoulder_turn);
  frame[2] = Y;
  *origin = s.neck;
}

FIGURE DemoSwingFigure(const GOLFER& g, f64 progress) {
  FIGURE f{};
  f.pose = DemoOnSlope(g, DemoPoseAt(g.club->keys, progress));
  const V3 hands =
      g.hub + DemoOnPlane(g.hands_plane, f.pose.hands_angle) * (g.reach * f.pose.hands_reach);
  f.club_dir = DemoOnPlane(g.club_plane, DemoClubAngle(*g.club, progress));
  f.grip = hands - f.club_dir * 0.06;
  f.hands[0] = hands + f.club_dir * 0.03;
  f.hands[1] = hands + f.club_dir * (0.03 + 0.035 * g.body.height);
  return f;
}

// A keyframe of a clip, in the body's frame (toward its front, toward the target, up, from
// the neck, metres for a golfer of 1.8 m); the club hangs from the lead hand.
struct CLIP_KEY {
  u16 frame;
  POSE pose;
  f64 lead[3], trail[3], club[3];
  bool trail_fist;
};
const POSE DEMO_UPRIGHT = {0, 0, 12, 0, 0, 0, 0, 0, 1, 0, 0, 0.6};
POSE DemoClipPose(f64 hip, f64 shoulder, f64 bend, f64 head) {
  POSE p = DEMO_UPRIGHT;
  p.hip_turn = hip;
  p.shoulder_turn = shoulder;
  p.spine_bend = bend;
  p.head_turn = head;
  return p;
}
// B1, after a near miss: he leans back, a hand to his cap, the putter's head dropping to the
// grass; he holds it, then lets the hand fall.
const CLIP_KEY demo_clip_miss[] = {
    {28,
     DemoClipPose(-10, -15, -6, 0.5),
     {0.22, 0.1, -0.62},
     {0.12, -0.05, 0.12},
     {0.3, 0.15, -1},
     false},
    {75,
     DemoClipPose(-10, -15, -6, 0.5),
     {0.22, 0.1, -0.62},
     {0.12, -0.05, 0.12},
     {0.3, 0.15, -1},
     false},
    {119,
     DemoClipPose(-8, -12, 4, 0.4),
     {0.25, 0.08, -0.6},
     {0.2, -0.12, -0.3},
     {0.35, 0.1, -1},
     false},
};
// G1, after a holed putt: turned to the hole, a fist pumped twice and held.
const CLIP_KEY demo_clip_pump[] = {
    {20,
     DemoClipPose(-30, -40, 14, 1),
     {0.22, 0.15, -0.58},
     {0.3, -0.08, 0.02},
     {0.35, 0.1, -1},
     true},
    {34,
     DemoClipPose(-32, -44, 18, 1),
     {0.22, 0.15, -0.58},
     {0.34, -0.05, -0.3},
     {0.35, 0.1, -1},
     true},
    {48,
     DemoClipPose(-30, -40, 14, 1),
     {0.22, 0.15, -0.58},
     {0.3, -0.08, 0.04},
     {0.35, 0.1, -1},
     true},
    {62,
     DemoClipPose(-32, -44, 18, 1),
     {0.22, 0.15, -0.58},
     {0.34, -0.05, -0.3},
     {0.35, 0.1, -1},
     true},
    {92,
     DemoClipPose(-32, -44, 18, 1),
     {0.22, 0.15, -0.58},
     {0.34, -0.05, -0.3},
     {0.35, 0.1, -1},
     true},
    {119,
     DemoClipPose(-28, -36, 12, 1),
     {0.22, 0.15, -0.6},
     {0.3, -0.1, -0.38},
     {0.35, 0.1, -1},
     true},
};
// G2, after a holed putt: both arms raised, the putter held high, then lowered a little.
const CLIP_KEY demo_clip_arms[] = {
    {26,
     DemoClipPose(-25, -30, 2, 1),
     {0.12, 0.28, 0.55},
     {0.12, -0.28, 0.55},
     {0.2, 0.35, 1},
     true},
    {95,
     DemoClipPose(-25, -30, 2, 1),
     {0.12, 0.28, 0.55},
     {0.12, -0.28, 0.55},
     {0.2, 0.35, 1},
     true},
    {119, DemoClipPose(-24, -30, 6, 1), {0.16, 0.3, 0.42}, {0.16, -0.3, 0.42}, {0.3, 0.4, 1}, true},
};
struct CLIP_KIND {
  const CLIP_KEY* keys;
  u32 count;
};
const CLIP_KIND demo_clip_kinds[3] = {
    {demo_clip_miss, 3}, {demo_clip_pump, 6}, {demo_clip_arms, 3}};

// A key's values as a list, the hands and club in the model's frame.
struct CLIP_STATE {
  POSE pose;
  V3 lead, trail, club;
};
CLIP_STATE DemoClipState(const GOLFER& g, const CLIP_KEY& k) {
  V3 frame[3], origin;
  DemoBodyFrame(g, k.pose, frame, &origin);
  const f64 scale = g.body.height / 1.8;
  auto place = [&](const f64 v[3]) {
    return origin + (frame[0] * v[0] + frame[1] * v[1] + frame[2] * v[2]) * scale;
  };
  return {k.pose, place(k.lead), place(k.trail),
          GolUnit(frame[0] * k.club[0] + frame[1] * k.club[1] + frame[2] * k.club[2])};
}

f64 DemoEase(f64 t) { return t * t * (3 - 2 * t); }

FIGURE DemoClipFigure(const GOLFER& g, const CLIP_KIND& clip, u16 frame) {
  // From the putt's last frame through the keys, eased between each two.
  const FIGURE finish = DemoSwingFigure(g, 3);
  CLIP_STATE from{finish.pose, finish.hands[0], finish.hands[1], finish.club_dir};
  u16 from_frame = 0;
  bool fist = false;
  for (u32 i = 0; i < clip.count; ++i) {
    const CLIP_KEY& k = clip.keys[i];
    const CLIP_STATE to = DemoClipState(g, k);
    if (frame <= k.frame || i + 1 == clip.count) {
      const f64 t = DemoEase(
          std::clamp(static_cast<f64>(frame - from_frame) / (k.frame - from_frame), 0.0, 1.0));
      FIGURE f{};
      const f64* a = &from.pose.hip_turn;
      const f64* b = &to.pose.hip_turn;
      f64* o = &f.pose.hip_turn;
      for (u32 v = 0; v < DEMO_POSE_VALUES; ++v) o[v] = a[v] + (b[v] - a[v]) * t;
      f.pose.lead_heel = f.pose.trail_heel = 0;
      f.hands[0] = from.lead + (to.lead - from.lead) * t;
      f.hands[1] = from.trail + (to.trail - from.trail) * t;
      f.club_dir = GolUnit(from.club + (to.club - from.club) * t);
      f.grip = f.hands[0] - f.club_dir * 0.09;  // where the swing holds it
      f.fist[1] = (fist || k.trail_fist) && t > 0.3;
      return f;
    }
    from = to;
    from_frame = k.frame;
    fist = k.trail_fist;
  }
  return finish;
}

// A foot from the heel to the toe with its heel lifted; the ankle above the heel.
void DemoFoot(const GOLFER& g, V3 centre, V3 dir, f64 lift, V3* heel, V3* toe, V3* ankle) {
  const BODY& b = g.body;
  const f64 a = lift * DEMO_PI / 180;
  *toe = centre + dir * (b.foot / 2);
  const V3 along = dir * std::cos(a) - Y * std::sin(a), up = dir * std::sin(a) + Y * std::cos(a);
  *heel = *toe - along * b.foot;
  *ankle = *heel + along * (0.2 * b.foot) + up * b.ankle;
}

GOL_PAINT DemoPaint(const u8 c[3]) { return {c[0], c[1], c[2], false}; }

// An ellipsoid about an axis from a to b, radius r across it, and one across that.
GOL_SHAPE DemoSpheroid(V3 a, V3 b, f64 r, f64 r2, V3 side, GOL_PAINT paint) {
  const V3 along = (b - a) * 0.5, d = GolUnit(along);
  V3 s = GolUnit(side - d * GolDot(side, d));
  if (GolLength(s) < 1e-9) s = GolUnit(GolCross(d, std::fabs(d.y) < 0.9 ? Y : X));
  const V3 t = GolCross(d, s);
  return GolEllipsoid((a + b) * 0.5, along, s * r, t * r2, paint);
}

// The club's head at the end of the shaft, shaped by its kind.
void DemoClubHead(const GOLFER& g, const FIGURE& f, V3 end, std::vector<GOL_SHAPE>* out) {
  const CLUB_KIND& k = *g.club;
  const GOL_PAINT paint = DemoPaint(k.colour);
  // The blade lies across the shaft, toward the toe, as the club's lie sets it at address.
  const V3 normal = GolUnit(GolCross(g.club_plane.down, g.club_plane.back));
  const f64 lie = std::asin(std::clamp(-g.club_plane.down.y, -1.0, 1.0));
  const V3 toe = GolUnit(f.club_dir * std::cos(lie) + normal * std::sin(lie));
  const V3 up = GolUnit(f.club_dir * -1 - toe * GolDot(f.club_dir * -1, toe));
  const V3 face = GolCross(up, toe);
  const V3 centre = end + toe * (k.head[0] * 0.8) - up * (k.head[2] * 0.3);
  if (k.head_kind == DEMO_HEAD_DRIVER) {
    out->push_back(GolEllipsoid(centre - face * (k.head[1] * 0.6), toe * k.head[0],
                                face * k.head[1], up * k.head[2], paint));
  } else if (k.head_kind == DEMO_HEAD_IRON) {
    // A blade deeper at the toe, with its loft leaning the face back.
    const V3 lofted = GolTurn(up, toe, 24);
    out->push_back(GolBox(centre, toe * k.head[0], GolCross(lofted, toe) * -k.head[1],
                          lofted * k.head[2], paint));
  } else {
    out->push_back(GolBox(centre, toe * k.head[0], face * k.head[1], up * k.head[2], paint));
  }
}

// The shapes of the figure, in the model's frame.
void DemoDressFigure(const GOLFER& g, const FIGURE& f, f64 pixel, bool feet_only,
                     std::vector<GOL_SHAPE>* feet, std::vector<GOL_SHAPE>* body) {
  const DEMO_GOLFER_MODEL& m = *g.model;
  const BODY& b = g.body;
  const POSE& p = f.pose;
  const SKELETON s = DemoTrunk(g, p);
  const GOL_PAINT trousers = DemoPaint(m.trousers), shoes = DemoPaint(m.shoes);
  const GOL_PAINT skin = DemoPaint(m.skin), hair = DemoPaint(m.hair);
  const GOL_PAINT hat = DemoPaint(m.hat), shirt{0, 0, 0, true};
  const GOL_PAINT glove{240, 240, 235, false}, shaft{170, 170, 178, false};
  const GOL_PAINT grip{35, 35, 35, false}, belt{45, 35, 30, false};

  // The feet stand on the ground; the legs reach them from the pelvis.
  const V3 hips = GolTurn(Z, Y, p.hip_turn) * b.hip_half;
  const V3 lead_hip = s.pelvis + hips, trail_hip = s.pelvis - hips;
  const f64 finish = std::clamp(p.trail_heel / 72, 0.0, 1.0);
  struct LEG {
    V3 hip, centre, dir;
    f64 lift;
    V3 pole;
  } legs[2] = {{lead_hip, g.lead_foot, g.lead_dir, p.lead_heel, GolUnit({1, 0, 0.2})},
               {trail_hip, g.trail_foot, g.trail_dir, p.trail_heel,
                GolUnit(X * (1 - finish) + Z * (1.2 * finish))}};
  V3 ankles[2];
  for (i32 i = 0; i < 2; ++i) {
    const LEG& leg = legs[i];
    V3 heel, toe;
    DemoFoot(g, leg.centre, leg.dir, leg.lift, &heel, &toe, &ankles[i]);
    const V3 up = GolUnit(GolCross(toe - heel, GolCross(Y, toe - heel)));
    const V3 sole = heel + (toe - heel) * 0.5 + up * b.r_foot;
    const V3 side = GolUnit(GolCross(up, toe - heel));
    feet->push_back(
        GolBox(sole, (toe - heel) * 0.5, side * (b.r_foot * 1.25), up * b.r_foot, shoes));
  }
  if (feet_only) return;
  // The legs join the pelvis, which the upper body carries, to the ankles, which the feet
  // carry: the joint is placed in the camera's frame and brought back for both.
  for (i32 i = 0; i < 2; ++i) {
    const V3 hip = DemoApply(g.placed.body, legs[i].hip);
    const V3 ankle = DemoApply(g.placed.feet, ankles[i]);
    const V3 knee = DemoBend(hip, ankle, b.thigh, b.shank, DemoApply(g.placed.body, legs[i].pole));
    feet->push_back(GolCapsule(knee, ankle, b.r_shank, trousers));
    feet->push_back(GolCapsule(hip, knee, b.r_thigh, trousers));
  }

  // Trunk: pelvis, belt, waist and chest.
  const V3 spine = GolUnit(s.neck - s.pelvis);
  const V3 facing = GolTurn(X, Y, p.hip_turn), chest_facing = GolTurn(X, Y, p.shoulder_turn);
  body->push_back(GolEllipsoid(s.pelvis, hips * 1.45, spine * (b.r_pelvis * 0.95),
                               GolUnit(GolCross(hips, spine)) * (b.r_pelvis * 0.85), trousers));
  body->push_back(DemoSpheroid(s.pelvis + spine * (0.03 * b.height),
                               s.pelvis + spine * (0.05 * b.height), b.r_pelvis * 1.02,
                               b.r_pelvis * 0.9, facing, belt));
  body->push_back(GolCapsule(s.pelvis + spine * (0.06 * b.height),
                             s.neck - spine * (0.12 * b.height), b.r_torso, shirt));
  const V3 across = GolUnit(s.lead_shoulder - s.trail_shoulder);
  const V3 front = GolUnit(chest_facing - spine * GolDot(chest_facing, spine));
  body->push_back(GolEllipsoid(s.neck - spine * (0.1 * b.height), across * (b.shoulder_half * 1.05),
                               spine * (0.11 * b.height), front * b.r_chest, shirt));
  for (const V3& shoulder : {s.lead_shoulder, s.trail_shoulder})
    body->push_back(GolCapsule(shoulder, shoulder, b.r_upper_arm * 1.2, shirt));

  // Neck, head, hair and headwear.
  const V3 look = GolUnit(GolUnit(X - spine * GolDot(X, spine)) * (1 - p.head_turn) +
                          GolUnit(Z + X * 0.3) * p.head_turn);
  const V3 head = s.neck + spine * (0.065 * b.height) + look * (0.025 * b.height);
  const V3 head_up = GolUnit(spine + look * -0.2), head_side = GolUnit(GolCross(head_up, look));
  body->push_back(
      GolCapsule(s.neck - spine * 0.02, head - head_up * (0.5 * b.head), b.r_neck, skin));
  body->push_back(GolEllipsoid(head, look * (b.head * 1.0), head_up * (b.head * 1.18),
                               head_side * (b.head * 0.86), skin));
  body->push_back(GolEllipsoid(head + look * (0.95 * b.head) - head_up * (0.1 * b.head),
                               look * (0.22 * b.head), head_up * (0.2 * b.head),
                               head_side * (0.16 * b.head), skin));  // the nose
  const V3 crown = head + head_up * (0.25 * b.head) - look * (0.12 * b.head);
  body->push_back(GolEllipsoid(crown, look * (b.head * 0.98), head_up * (b.head * 1.0),
                               head_side * (b.head * 0.93), hair));
  if (m.headwear == DEMO_CAP) {
    const V3 cap = head + head_up * (0.45 * b.head);
    body->push_back(GolEllipsoid(cap, look * (b.head * 1.04), head_up * (b.head * 0.8),
                                 head_side * (b.head * 0.97), hat));
    body->push_back(GolBox(cap + look * (1.1 * b.head) - head_up * (0.15 * b.head),
                           look * (0.5 * b.head), head_side * (0.75 * b.head),
                           head_up * (0.06 * b.head), hat));
  } else if (m.headwear == DEMO_VISOR) {
    const V3 band = head + head_up * (0.42 * b.head);
    body->push_back(GolEllipsoid(band, look * (b.head * 1.07), head_up * (b.head * 0.16),
                                 head_side * (b.head * 0.98), hat));
    body->push_back(GolBox(band + look * (1.15 * b.head) - head_up * (0.08 * b.head),
                           look * (0.5 * b.head), head_side * (0.8 * b.head),
                           head_up * (0.05 * b.head), hat));
  }
  if (m.ponytail) {
    const V3 knot = crown - look * (0.95 * b.head) + head_up * (0.1 * b.head);
    body->push_back(GolCapsule(knot, knot - look * (0.4 * b.head) - spine * (1.4 * b.head),
                               0.28 * b.head, hair));
  }

  // The club and the arms.
  const f64 shaft_radius = std::max(0.0065, 0.8 * pixel);
  const V3 end = f.grip + f.club_dir * (g.club_length + 0.06);
  body->push_back(GolCapsule(f.grip, end, shaft_radius, shaft));
  body->push_back(GolCapsule(f.grip, f.grip + f.club_dir * 0.26, std::max(0.011, pixel), grip));
  DemoClubHead(g, f, end, body);
  const V3 elbow_pole = GolUnit(Y * -1 + X * -0.4);
  const V3 shoulders[2] = {s.lead_shoulder, s.trail_shoulder};
  for (i32 i = 0; i < 2; ++i) {
    const f64 lower = b.forearm + b.grip;
    const V3 out_side = GolUnit(shoulders[i] - (s.lead_shoulder + s.trail_shoulder) * 0.5);
    const V3 pole = f.hands[i].y > s.neck.y - 0.1 ? GolUnit(out_side + Y * -0.5) : elbow_pole;
    const V3 elbow = DemoBend(shoulders[i], f.hands[i], b.upper_arm, lower, pole);
    const V3 wrist = elbow + (f.hands[i] - elbow) * (b.forearm / lower);
    body->push_back(GolCapsule(shoulders[i], elbow, b.r_upper_arm, shirt));
    body->push_back(GolCapsule(elbow, wrist, b.r_forearm, skin));
    const GOL_PAINT hand = i == 0 ? glove : skin;
    if (f.fist[i])
      body->push_back(GolCapsule(f.hands[i], f.hands[i], b.r_hand * 1.15, hand));
    else
      body->push_back(GolCapsule(wrist, f.hands[i], b.r_hand, hand));
  }
}

// The figure's shapes in the camera's frame: the feet and legs placed with the ground, the
// rest with the upper body.
std::vector<GOL_SHAPE> DemoFigureShapes(const GOLFER& g, const FIGURE& f, f64 pixel) {
  std::vector<GOL_SHAPE> feet, body, out;
  DemoDressFigure(g, f, pixel, false, &feet, &body);
  const V3 origin{0, 0, 0};
  for (size_t i = 0; i < feet.size(); ++i)
    out.push_back(i < 2 ? GolPlaceShape(feet[i], g.placed.feet, origin) : feet[i]);
  for (const GOL_SHAPE& s : body) out.push_back(GolPlaceShape(s, g.placed.body, origin));
  return out;
}

f64 DemoProgress(const CLUB_KIND& club, u16 frame) {
  if (frame <= club.top) return (1 - std::cos(DEMO_PI * frame / club.top)) / 2;
  if (frame <= club.impact)
    return 1 + static_cast<f64>(frame - club.top) / (club.impact - club.top);
  return 2 + static_cast<f64>(frame - club.impact) / (club.last - club.impact);
}

// A view looking along forward (with pitch degrees down), its columns to the right, the ball
// at pixel (bx, by).
GOL_VIEW DemoView(f64 heading, f64 pitch, f64 ppm, i32 width, i32 height, f64 bx, f64 by) {
  const f64 h = heading * DEMO_PI / 180, p = pitch * DEMO_PI / 180;
  GOL_VIEW v;
  v.forward = {std::sin(h) * std::cos(p), -std::sin(p), -std::cos(h) * std::cos(p)};
  v.right = GolUnit(GolCross(v.forward, Y));
  v.down = GolCross(v.forward, v.right);
  v.corner = v.right * (-bx / ppm) + v.down * (-by / ppm);
  v.pixels_per_metre = ppm;
  v.width = width;
  v.height = height;
  return v;
}

// The film's frames from a figure per frame, cropped to the rows any frame uses, each with its
// shade map; the ball's place in the frame.
template <class FIGURE_AT>
void DemoFilm(const GOLFER& g, u16 frames, FIGURE_AT figure_at, DEMO_SWING* swing) {
  const GOL_VIEW view = DemoView(0, DEMO_PITCH, DEMO_PIXELS_PER_METRE, DEMO_FILM_WIDTH,
                                 DEMO_CANVAS_HEIGHT, DEMO_FILM_BALL_X, DEMO_CANVAS_BALL_Y);
  i32 top = DEMO_CANVAS_HEIGHT, bottom = 0;
  std::vector<std::vector<GOL_SHAPE>> figures;
  GOL_PICTURE picture;
  for (u16 f = 0; f < frames; ++f) {
    f64 progress = 0;
    figures.push_back(DemoFigureShapes(g, figure_at(f, &progress), 1 / DEMO_PIXELS_PER_METRE));
    if (f == 0 || !GolSameShapes(figures[f], figures[f - 1])) GolRender(view, figures[f], &picture);
    if (picture.box[2] >= 0) {
      top = std::min(top, picture.box[1]);
      bottom = std::max(bottom, picture.box[3]);
    }
    swing->frames.push_back({picture.pixels, picture.shirt, progress});
  }
  top = std::max(0, top - 2);
  bottom = std::min(DEMO_CANVAS_HEIGHT - 1, bottom + 2);
  swing->width = DEMO_FILM_WIDTH;
  swing->ball_x = DEMO_FILM_BALL_X;
  swing->height = static_cast<i16>(bottom - top + 1);
  swing->ball_y = static_cast<i16>(DEMO_CANVAS_BALL_Y - top);
  for (DEMO_SWING_FRAME& frame : swing->frames) {
    const size_t from = static_cast<size_t>(top) * DEMO_FILM_WIDTH;
    const size_t to = static_cast<size_t>(bottom + 1) * DEMO_FILM_WIDTH;
    frame.pixels = std::vector<u16>(frame.pixels.begin() + from, frame.pixels.begin() + to);
    frame.shirt = std::vector<u8>(frame.shirt.begin() + from, frame.shirt.begin() + to);
  }
  // The shadows on the golfer's ground, laid out so that the whole of them fits the map.
  V3 ground[3];
  DemoStanceRotation(g.stance, 1, ground);
  GolShadeFilm(figures, ground[1], &swing->shade);
}

u16 DemoKindFrames(const CLUB_KIND& club) { return static_cast<u16>(club.last + 1); }
}  // namespace

// A man of 1.80 m in a white cap, a stockier grey-haired man of 1.75 m and a woman of 1.66 m
// with a ponytail and a visor.
const DEMO_GOLFER_MODEL demo_golfer_models[3] = {
    {1,
     1.80,
     1.0,
     false,
     {40, 48, 75},
     {235, 235, 230},
     {225, 180, 145},
     {70, 45, 30},
     DEMO_CAP,
     {245, 245, 245},
     false},
    {2,
     1.75,
     1.2,
     false,
     {200, 185, 150},
     {80, 50, 35},
     {195, 145, 105},
     {165, 165, 160},
     DEMO_BARE,
     {0, 0, 0},
     false},
    {1 | SWG_FEMALE,
     1.66,
     0.9,
     true,
     {235, 235, 225},
     {240, 240, 240},
     {240, 205, 180},
     {200, 165, 90},
     DEMO_VISOR,
     {40, 110, 170},
     true},
};

DEMO_SWING DemoSwingRecord(const DEMO_GOLFER_MODEL& model, u8 kind, const DEMO_STANCE& stance) {
  const GOLFER g = DemoPlaceGolfer(model, demo_clubs[kind], stance);
  DEMO_SWING swing{};
  swing.code[0] = kind == DEMO_PUTTER ? 'P' : kind == DEMO_DRIVER ? 'D' : 'I';
  swing.code[1] = kind == DEMO_PUTTER ? 'T' : 'R';
  swing.stance_angle = stance.angle;
  swing.slope_across = stance.across;
  swing.slope_along = stance.along;
  swing.club_mask = kind == DEMO_PUTTER   ? 1u << CLB_PUTT
                    : kind == DEMO_DRIVER ? (1u << CLB_1I) - 1
                                          : (1u << CLB_PUTT) - (1u << CLB_1I);
  swing.reference_club = kind == DEMO_PUTTER ? CLB_PUTT : kind == DEMO_DRIVER ? CLB_1W : CLB_7I;
  // The feet at address, as the lie matching takes them before it turns and tilts them by
  // the stance: the posed shoes' centres brought back through the stance's rotations.
  V3 posed[2];
  DemoPosedFeet(model, kind, stance, posed);
  V3 level[2];
  for (i32 i = 0; i < 2; ++i) {
    const V3* m = g.placed.feet;  // its inverse is its transpose
    const V3 model_point{GolDot(posed[i], m[0]), GolDot(posed[i], m[1]), GolDot(posed[i], m[2])};
    level[i] = {-model_point.x, model_point.y, -model_point.z};  // in the level camera frame
  }
  swing.foot_across = (level[0].x + level[1].x) / 2 * DEMO_PIXELS_PER_METRE;
  swing.foot_offset = -level[0].z * DEMO_PIXELS_PER_METRE;
  swing.foot_spacing = (level[1].z - level[0].z) * DEMO_PIXELS_PER_METRE;
  return swing;
}

void DemoPosedFeet(const DEMO_GOLFER_MODEL& model, u8 kind, const DEMO_STANCE& stance,
                   GOL_VEC out[2]) {
  const GOLFER g = DemoPlaceGolfer(model, demo_clubs[kind], stance);
  std::vector<GOL_SHAPE> feet, body;
  DemoDressFigure(g, DemoSwingFigure(g, 0), 1 / DEMO_PIXELS_PER_METRE, true, &feet, &body);
  for (i32 i = 0; i < 2; ++i) out[i] = DemoApply(g.placed.feet, feet[i].a);
}

DEMO_SWING DemoFilmSwing(const DEMO_GOLFER_MODEL& model, u8 kind, const DEMO_STANCE& stance) {
  const CLUB_KIND& club = demo_clubs[kind];
  const GOLFER g = DemoPlaceGolfer(model, club, stance);
  DEMO_SWING swing = DemoSwingRecord(model, kind, stance);
  DemoFilm(
      g, DemoKindFrames(club),
      [&](u16 f, f64* progress) {
        *progress = DemoProgress(club, f);
        return DemoSwingFigure(g, *progress);
      },
      &swing);
  return swing;
}

DEMO_SWING DemoFilmClip(const DEMO_GOLFER_MODEL& model, u8 clip) {
  const GOLFER g = DemoPlaceGolfer(model, demo_clubs[DEMO_PUTTER], {});
  DEMO_SWING swing{};
  swing.code[0] = 'P';
  swing.code[1] = 'T';
  DemoFilm(
      g, DEMO_CLIP_FRAMES,
      [&](u16 f, f64* progress) {
        *progress = 3;
        return DemoClipFigure(g, demo_clip_kinds[clip], f);
      },
      &swing);
  return swing;
}

DEMO_SWING DemoFilmStill(const DEMO_GOLFER_MODEL& model, u8 kind, f64 angle) {
  return DemoFilmPose(model, kind, angle, 3);
}

DEMO_SWING DemoFilmPose(const DEMO_GOLFER_MODEL& model, u8 kind, f64 angle, f64 progress) {
  const CLUB_KIND& club = demo_clubs[kind];
  const GOLFER g = DemoPlaceGolfer(model, club, {});
  // The still of angle a is seen from the heading -a, the target's heading being 0.
  const GOL_VIEW view =
      DemoView(-angle, DEMO_STILL_PITCH, DEMO_STILL_PIXELS_PER_METRE, DEMO_STILL_WIDTH,
               DEMO_STILL_HEIGHT, DEMO_STILL_BALL_X, DEMO_STILL_BALL_Y);
  GOL_PICTURE picture;
  GolRender(view,
            DemoFigureShapes(g, DemoSwingFigure(g, progress), 1 / DEMO_STILL_PIXELS_PER_METRE),
            &picture);
  // Cropped to the figure and the ball, with a margin of two.
  const i32 x0 = std::max(0, std::min<i32>(picture.box[0], DEMO_STILL_BALL_X) - 2);
  const i32 y0 = std::max(0, picture.box[1] - 2);
  const i32 x1 =
      std::min(DEMO_STILL_WIDTH - 1, std::max<i32>(picture.box[2], DEMO_STILL_BALL_X) + 2);
  const i32 y1 =
      std::min(DEMO_STILL_HEIGHT - 1, std::max<i32>(picture.box[3], DEMO_STILL_BALL_Y) + 2);
  DEMO_SWING swing{};
  swing.width = static_cast<i16>(x1 - x0 + 1);
  swing.height = static_cast<i16>(y1 - y0 + 1);
  swing.ball_x = static_cast<i16>(DEMO_STILL_BALL_X - x0);
  swing.ball_y = static_cast<i16>(DEMO_STILL_BALL_Y - y0);
  DEMO_SWING_FRAME frame{{}, {}, progress};
  for (i32 y = y0; y <= y1; ++y) {
    const size_t at = static_cast<size_t>(y) * DEMO_STILL_WIDTH;
    frame.pixels.insert(frame.pixels.end(), picture.pixels.begin() + at + x0,
                        picture.pixels.begin() + at + x1 + 1);
    frame.shirt.insert(frame.shirt.end(), picture.shirt.begin() + at + x0,
                       picture.shirt.begin() + at + x1 + 1);
  }
  swing.frames.push_back(frame);
  return swing;
}

f64 DemoStillFilmAngle(u8 golfer, u32 index) {
  const f64 turn = golfer == 2 ? 15 : golfer == (1 | SWG_FEMALE) ? 5 : 0;
  return index * 30.0 + turn;
}

DEMO_SWING_SET DemoFilmSet(const DEMO_GOLFER_MODEL& model, bool quick) {
  // The catalogue's order: the woods level, open and closed; the irons likewise, then on both
  // first and both second slopes; the putter.
  const struct {
    u8 kind;
    DEMO_STANCE stance;
  } swings[] = {{DEMO_DRIVER, {0, 0, 0}}, {DEMO_DRIVER, {15, 0, 0}}, {DEMO_DRIVER, {-15, 0, 0}},
                {DEMO_IRON, {0, 0, 0}},   {DEMO_IRON, {15, 0, 0}},   {DEMO_IRON, {-15, 0, 0}},
                {DEMO_IRON, {0, 8, 0}},   {DEMO_IRON, {0, -8, 0}},   {DEMO_IRON, {0, 0, 8}},
                {DEMO_IRON, {0, 0, -8}},  {DEMO_PUTTER, {0, 0, 0}}};
  DEMO_SWING_SET set;
  for (const auto& s : swings) {
    const bool level = !s.stance.angle && !s.stance.across && !s.stance.along;
    if (level || !quick) set.swings.push_back(DemoFilmSwing(model, s.kind, s.stance));
  }
  for (u8 clip = 0; clip < DEMO_CLIPS; ++clip) set.clips.push_back(DemoFilmClip(model, clip));
  for (u32 a = 0; a < DEMO_STILL_ANGLES; ++a) {
    set.stills[0].push_back(DemoFilmStill(model, DEMO_IRON, DemoStillFilmAngle(model.golfer, a)));
    set.stills[1].push_back(DemoFilmStill(model, DEMO_PUTTER, DemoStillFilmAngle(model.golfer, a)));
  }
  return set;
}
