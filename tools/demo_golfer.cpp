// The golfer model of the demo films: a skeleton sized from the golfer's height, posed from
// keyframes of the swing and drawn as capsules (a filled circle swept along each segment) in
// an orthographic view from behind the ball along the target line.
//
// The model is built as a right-handed golfer in metres: x to the right of the camera, y up,
// z along the target line away from the camera, the ball at the origin, the golfer left of it
// facing +x. The film mirrors x, so that it shows a left-handed golfer standing right of the
// ball, as the program expects its films.
#include <algorithm>
#include <cmath>

#include "core/display.h"
#include "swing/clubs.h"
#include "tools/demo_swing.h"

namespace {
const f64 DEMO_PI = 3.14159265358979;
const f64 DEMO_PIXELS_PER_METRE = 83;  // at 100 %
const f64 DEMO_PITCH = 5 * DEMO_PI / 180;
// The film frame: the ball's column near the left edge and a tall canvas cropped afterwards.
const i16 DEMO_FILM_WIDTH = 204, DEMO_FILM_BALL_X = 22;
const i32 DEMO_CANVAS_HEIGHT = 320, DEMO_CANVAS_BALL_Y = 300;
const u8 DEMO_SHIRT_LIT = 235, DEMO_SHIRT_SHADED = 150;
const f64 DEMO_BALL_RADIUS = 0.021;
// The arms at address lean this far from the vertical toward the ball, degrees.
const f64 DEMO_ARM_HANG = 18;

struct V3 {
  f64 x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, f64 k) { return {a.x * k, a.y * k, a.z * k}; }
f64 Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
f64 Length(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Unit(V3 a) { return a * (1 / Length(a)); }
// Turns v about a unit axis; with the axis up, a positive angle turns +x toward -z.
V3 Turn(V3 v, V3 axis, f64 degrees) {
  const f64 a = degrees * DEMO_PI / 180, c = std::cos(a), s = std::sin(a);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
}
const V3 X = {1, 0, 0}, Y = {0, 1, 0}, Z = {0, 0, 1};

// What a capsule is painted with: a flat colour lit and shaded, or the shirt's tint.
struct PAINT {
  u8 r, g, b;
  bool shirt;
};
struct CAPSULE {
  V3 a, b;
  f64 radius;
  PAINT paint;
};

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

struct CLUB_KIND {
  f64 length;                   // from the hands to the head's centre, m, for a golfer of 1.78 m
  f64 stance;                   // feet centres apart, share of the height
  f64 ball_forward;             // the ball ahead of the feet's middle toward the target, m
  f64 top_angle, finish_angle;  // the club's angle on the swing plane, degrees
  f64 head_length, head_radius;
  u8 head[3];
  u16 top, impact, last;  // frames
  const POSE* keys;
};
const CLUB_KIND demo_clubs[3] = {
    {1.04, 0.27, 0.12, 265, -255, 0.10, 0.032, {40, 40, 48}, 50, 68, 118, demo_full_swing},
    {0.86, 0.23, 0.0, 262, -250, 0.075, 0.018, {175, 175, 185}, 50, 68, 118, demo_full_swing},
    {0.80, 0.17, 0.03, 18, -22, 0.10, 0.014, {120, 120, 130}, 30, 45, 75, demo_putt},
};

// The body's measures, from the height.
struct BODY {
  f64 height, foot, ankle, shank, thigh, hip_half, spine, shoulder_half, head;
  f64 upper_arm, forearm, grip;
  f64 r_thigh, r_shank, r_foot, r_pelvis, r_torso, r_girdle, r_neck, r_upper_arm, r_forearm, r_hand;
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
  b.head = 0.055 * h;
  b.upper_arm = 0.186 * h;
  b.forearm = 0.146 * h;
  b.grip = 0.045 * h;
  b.r_thigh = 0.044 * h * k * hips;
  b.r_shank = 0.031 * h * k;
  b.r_foot = 0.022 * h;
  b.r_pelvis = 0.066 * h * k * hips;
  b.r_torso = 0.07 * h * k;
  b.r_girdle = 0.045 * h * k * chest;
  b.r_neck = 0.028 * h * k;
  b.r_upper_arm = 0.03 * h * k;
  b.r_forearm = 0.024 * h * k;
  b.r_hand = 0.022 * h;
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
  const f64 length = Length(d);
  const V3 dir = d * (1 / length);
  if (length >= a + b) return root + dir * (length * a / (a + b));
  const f64 along = (length * length + a * a - b * b) / (2 * length);
  const f64 across = std::sqrt(std::max(0.0, a * a - along * along));
  V3 side = pole - dir * Dot(pole, dir);
  side = Length(side) > 1e-9 ? Unit(side) : Unit(Cross(dir, Z));
  return root + dir * along + side * across;
}

// A plane of the swing: its direction at address (from the hub to the hands, or from the
// hands to the ball) and the direction in it toward the camera.
struct PLANE {
  V3 down, back;
};
PLANE DemoPlane(V3 down) {
  const V3 d = Unit(down), back = Z * -1;
  return {d, Unit(back - d * Dot(back, d))};
}
// A direction on a plane at an angle from its address direction, back positive.
V3 DemoOnPlane(const PLANE& plane, f64 degrees) {
  const f64 a = degrees * DEMO_PI / 180;
  return plane.down * std::cos(a) + plane.back * std::sin(a);
}

struct GOLFER {
  const DEMO_GOLFER_MODEL* model;
  const CLUB_KIND* club;
  BODY body;
  V3 lead_foot, trail_foot;  // centres on the ground
  V3 lead_dir, trail_dir;    // heel to toe
  V3 hub;                    // the middle of the shoulders at address, which the hands swing round
  PLANE hands_plane, club_plane;
  f64 reach;  // hub to the hands at address
  f64 club_length;
};

struct SKELETON {
  V3 pelvis, neck, lead_shoulder, trail_shoulder;
};

SKELETON DemoTrunk(const GOLFER& g, const POSE& p) {
  const BODY& b = g.body;
  const V3 middle = (g.lead_foot + g.trail_foot) * 0.5;
  const f64 leg = b.thigh + b.shank + b.ankle;
  SKELETON s;
  s.pelvis = {middle.x - 0.05 * b.height + p.shift_in, leg * 0.93 - p.drop,
              middle.z + p.shift_along};
  const f64 bend = p.spine_bend * DEMO_PI / 180, side = p.spine_side * DEMO_PI / 180;
  const V3 spine = Unit({std::sin(bend), std::cos(bend), std::sin(side)});
  s.neck = s.pelvis + spine * b.spine;
  V3 across = Unit(Z - spine * Dot(Z, spine));
  across = Turn(across, spine, p.shoulder_turn);
  const V3 base = s.neck - spine * (0.022 * b.height);
  s.lead_shoulder = base + across * b.shoulder_half;
  s.trail_shoulder = base - across * b.shoulder_half;
  return s;
}

GOLFER DemoPlaceGolfer(const DEMO_GOLFER_MODEL& model, const CLUB_KIND& club) {
  GOLFER g{};
  g.model = &model;
  g.club = &club;
  g.body = DemoBody(model);
  const BODY& b = g.body;
  g.club_length = club.length * (0.75 + 0.25 * model.height / 1.78);
  const f64 half = club.stance * model.height / 2;
  g.lead_foot = {0, 0, half - club.ball_forward};
  g.trail_foot = {0, 0, -half - club.ball_forward};
  g.lead_dir = Unit({std::cos(0.35), 0, std::sin(0.35)});  // the lead foot turned out
  g.trail_dir = Unit({1, 0, -0.08});
  // The arms hang slightly bent from the shoulders, a little toward the ball; the golfer
  // stands so that the club reaches from the hands to the ball.
  const SKELETON at_feet = DemoTrunk(g, club.keys[0]);
  const V3 hub = (at_feet.lead_shoulder + at_feet.trail_shoulder) * 0.5;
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

// A foot from the heel to the toe with its heel lifted; the ankle above the heel.
void DemoFoot(const GOLFER& g, V3 centre, V3 dir, f64 lift, V3* heel, V3* toe, V3* ankle) {
  const BODY& b = g.body;
  const f64 a = lift * DEMO_PI / 180;
  *toe = centre + dir * (b.foot / 2);
  const V3 along = dir * std::cos(a) - Y * std::sin(a), up = dir * std::sin(a) + Y * std::cos(a);
  *heel = *toe - along * b.foot;
  *ankle = *heel + along * (0.2 * b.foot) + up * b.ankle;
}

std::vector<CAPSULE> DemoGolferCapsules(const GOLFER& g, f64 progress) {
  const DEMO_GOLFER_MODEL& m = *g.model;
  const BODY& b = g.body;
  const POSE p = DemoPoseAt(g.club->keys, progress);
  const SKELETON s = DemoTrunk(g, p);
  const PAINT trousers{m.trousers[0], m.trousers[1], m.trousers[2], false};
  const PAINT shoes{m.shoes[0], m.shoes[1], m.shoes[2], false};
  const PAINT skin{m.skin[0], m.skin[1], m.skin[2], false};
  const PAINT hair{m.hair[0], m.hair[1], m.hair[2], false};
  const PAINT shirt{0, 0, 0, true};
  const PAINT glove{235, 235, 230, false};
  const PAINT shaft{165, 165, 172, false};
  const PAINT grip{30, 30, 30, false};
  const PAINT head_paint{g.club->head[0], g.club->head[1], g.club->head[2], false};
  std::vector<CAPSULE> out;

  // Legs and feet.
  const V3 hips = Turn(Z, Y, p.hip_turn) * b.hip_half;
  const V3 lead_hip = s.pelvis + hips, trail_hip = s.pelvis - hips;
  const f64 finish = std::clamp(progress - 2, 0.0, 1.0);
  struct LEG {
    V3 hip, centre, dir;
    f64 lift;
    V3 pole;
  } legs[2] = {{lead_hip, g.lead_foot, g.lead_dir, p.lead_heel, Unit({1, 0, 0.2})},
               {trail_hip, g.trail_foot, g.trail_dir, p.trail_heel,
                Unit(X * (1 - finish) + Z * (1.2 * finish))}};
  for (const LEG& leg : legs) {
    V3 heel, toe, ankle;
    DemoFoot(g, leg.centre, leg.dir, leg.lift, &heel, &toe, &ankle);
    const V3 knee = DemoBend(leg.hip, ankle, b.thigh, b.shank, leg.pole);
    out.push_back({leg.hip, knee, b.r_thigh, trousers});
    out.push_back({knee, ankle, b.r_shank, trousers});
    const V3 lift = Y * b.r_foot;
    out.push_back({heel + lift, toe + lift, b.r_foot, shoes});
  }
  out.push_back({lead_hip, trail_hip, b.r_pelvis, trousers});

  // Trunk, neck and head.
  const V3 spine = Unit(s.neck - s.pelvis);
  out.push_back(
      {s.pelvis + spine * (0.05 * b.height), s.neck - spine * (0.05 * b.height), b.r_torso, shirt});
  out.push_back({s.lead_shoulder, s.trail_shoulder, b.r_girdle, shirt});
  const V3 forward = Unit(X - spine * Dot(X, spine));
  const V3 look = Unit(forward * (1 - p.head_turn) + Z * p.head_turn);
  const V3 head = s.neck + spine * (0.06 * b.height) + look * (0.03 * b.height);
  out.push_back({s.neck, head, b.r_neck, skin});
  out.push_back({head, head, b.head, skin});
  const V3 crown = head + spine * (0.18 * b.head) - look * (0.3 * b.head);
  out.push_back({crown, crown, b.head * 0.98, hair});
  if (m.female)
    out.push_back({crown - look * (0.6 * b.head), crown - look * b.head - spine * (1.1 * b.head),
                   0.35 * b.head, hair});

  // The club and the arms that hold it.
  const V3 hands = g.hub + DemoOnPlane(g.hands_plane, p.hands_angle) * (g.reach * p.hands_reach);
  const V3 club_dir = DemoOnPlane(g.club_plane, DemoClubAngle(*g.club, progress));
  const V3 club_head = hands + club_dir * g.club_length;
  // The blade lies across the shaft, toward the toe, as the club's lie sets it at address.
  const V3 normal = Unit(Cross(g.club_plane.down, g.club_plane.back));
  const f64 lie = std::asin(std::clamp(-g.club_plane.down.y, -1.0, 1.0));
  const V3 toe_dir = club_dir * std::cos(lie) + normal * std::sin(lie);
  const V3 heel = club_head - toe_dir * (g.club->head_length * 0.45);
  const V3 toe = club_head + toe_dir * (g.club->head_length * 0.55);
  const f64 shaft_radius = std::max(0.0065, 0.65 / DEMO_PIXELS_PER_METRE);
  out.push_back({hands - club_dir * 0.06, heel, shaft_radius, shaft});
  out.push_back({hands - club_dir * 0.06, hands + club_dir * 0.2, 0.013, grip});
  out.push_back({heel, toe, g.club->head_radius, head_paint});
  struct ARM {
    V3 shoulder, hand;
    PAINT paint;
  } arms[2] = {{s.lead_shoulder, hands + club_dir * 0.03, glove},
               {s.trail_shoulder, hands + club_dir * (0.03 + 0.035 * b.height), skin}};
  const V3 elbow_pole = Unit(Y * -1 + X * -0.4);
  for (const ARM& arm : arms) {
    const f64 lower = b.forearm + b.grip;
    const V3 elbow = DemoBend(arm.shoulder, arm.hand, b.upper_arm, lower, elbow_pole);
    const V3 wrist = elbow + (arm.hand - elbow) * (b.forearm / lower);
    out.push_back({arm.shoulder, elbow, b.r_upper_arm, shirt});
    out.push_back({elbow, wrist, b.r_forearm, skin});
    out.push_back({wrist, arm.hand, b.r_hand, arm.paint});
  }
  return out;
}

u16 Demo565(u8 r, u8 g, u8 b) {
  const u16 p = static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
  // No literal pixel may be the colour key in either pixel layout.
  return DemoIsKeyInEitherLayout(p) ? static_cast<u16>(p & ~0x1Fu) : p;
}

struct CANVAS {
  std::vector<u16> pixels;
  std::vector<u8> shirt;
  std::vector<f64> depth;
};

// Projects a model point: film column (mirrored), row and depth, all in film pixels.
void DemoProject(V3 p, f64* x, f64* y, f64* depth) {
  *x = DEMO_FILM_BALL_X - p.x * DEMO_PIXELS_PER_METRE;
  *y = DEMO_CANVAS_BALL_Y -
       (p.y * std::cos(DEMO_PITCH) + p.z * std::sin(DEMO_PITCH)) * DEMO_PIXELS_PER_METRE;
  *depth = (p.z * std::cos(DEMO_PITCH) - p.y * std::sin(DEMO_PITCH)) * DEMO_PIXELS_PER_METRE;
}

void DemoDrawCapsule(CANVAS* c, const CAPSULE& k) {
  f64 ax, ay, ad, bx, by, bd;
  DemoProject(k.a, &ax, &ay, &ad);
  DemoProject(k.b, &bx, &by, &bd);
  const f64 r = k.radius * DEMO_PIXELS_PER_METRE;
  const i32 x0 = std::max(0, static_cast<i32>(std::floor(std::min(ax, bx) - r)));
  const i32 x1 =
      std::min<i32>(DEMO_FILM_WIDTH - 1, static_cast<i32>(std::ceil(std::max(ax, bx) + r)));
  const i32 y0 = std::max(0, static_cast<i32>(std::floor(std::min(ay, by) - r)));
  const i32 y1 =
      std::min(DEMO_CANVAS_HEIGHT - 1, static_cast<i32>(std::ceil(std::max(ay, by) + r)));
  const f64 dx = bx - ax, dy = by - ay, span = dx * dx + dy * dy;
  const u16 lit = Demo565(k.paint.r, k.paint.g, k.paint.b);
  const u16 shaded = Demo565(k.paint.r * 7 / 10, k.paint.g * 7 / 10, k.paint.b * 7 / 10);
  for (i32 y = y0; y <= y1; ++y)
    for (i32 x = x0; x <= x1; ++x) {
      const f64 qx = x + 0.5, qy = y + 0.5;
      const f64 t = span > 0 ? std::clamp(((qx - ax) * dx + (qy - ay) * dy) / span, 0.0, 1.0) : 0;
      const f64 ex = qx - (ax + t * dx), ey = qy - (ay + t * dy), d2 = ex * ex + ey * ey;
      if (d2 > r * r) continue;
      const f64 nz = std::sqrt(r * r - d2);
      const f64 depth = ad + t * (bd - ad) - nz;
      const size_t at = static_cast<size_t>(y) * DEMO_FILM_WIDTH + x;
      if (depth >= c->depth[at]) continue;
      c->depth[at] = depth;
      // Lit from the upper left, in front.
      const bool light = (-0.45 * ex - 0.55 * ey + 0.7 * nz) / r > 0.42;
      c->shirt[at] = k.paint.shirt;
      c->pixels[at] = k.paint.shirt ? (light ? DEMO_SHIRT_LIT : DEMO_SHIRT_SHADED)
                      : light       ? lit
                                    : shaded;
    }
}

f64 DemoProgress(const CLUB_KIND& club, u16 frame) {
  if (frame <= club.top) return (1 - std::cos(DEMO_PI * frame / club.top)) / 2;
  if (frame <= club.impact)
    return 1 + static_cast<f64>(frame - club.top) / (club.impact - club.top);
  return 2 + static_cast<f64>(frame - club.impact) / (club.last - club.impact);
}
}  // namespace

// A man of 1.80 m, a stockier man of 1.75 m and a woman of 1.66 m.
const DEMO_GOLFER_MODEL demo_golfer_models[3] = {
    {1, 1.80, 1.0, false, {40, 50, 80}, {235, 235, 230}, {225, 180, 145}, {70, 45, 30}},
    {2, 1.75, 1.18, false, {150, 130, 95}, {90, 60, 40}, {200, 150, 110}, {45, 45, 45}},
    {1 | SWG_FEMALE,
     1.66,
     0.92,
     true,
     {225, 225, 215},
     {240, 240, 240},
     {235, 195, 165},
     {205, 170, 95}},
};

DEMO_SWING DemoFilmSwing(const DEMO_GOLFER_MODEL& model, u8 kind) {
  const CLUB_KIND& club = demo_clubs[kind];
  const GOLFER g = DemoPlaceGolfer(model, club);
  DEMO_SWING swing{};
  swing.code[0] = kind == DEMO_PUTTER ? 'P' : kind == DEMO_DRIVER ? 'D' : 'I';
  swing.code[1] = kind == DEMO_PUTTER ? 'T' : 'R';
  swing.club_mask = kind == DEMO_PUTTER ? 1u << CLB_PUTT : (1u << CLB_PUTT) - 1;
  swing.reference_club = kind == DEMO_PUTTER ? CLB_PUTT : kind == DEMO_DRIVER ? CLB_1W : CLB_7I;
  swing.width = DEMO_FILM_WIDTH;
  swing.ball_x = DEMO_FILM_BALL_X;
  // The feet at address, as the lie matching measures them.
  swing.foot_across = -(g.lead_foot.x + g.trail_foot.x) / 2 * DEMO_PIXELS_PER_METRE;
  swing.foot_offset = g.lead_foot.z * DEMO_PIXELS_PER_METRE;
  swing.foot_spacing = (g.lead_foot.z - g.trail_foot.z) * DEMO_PIXELS_PER_METRE;

  const size_t area = static_cast<size_t>(DEMO_FILM_WIDTH) * DEMO_CANVAS_HEIGHT;
  i32 top = DEMO_CANVAS_HEIGHT, bottom = 0;
  CANVAS c{std::vector<u16>(area), std::vector<u8>(area), std::vector<f64>(area)};
  for (u16 f = 0; f <= club.last; ++f) {
    std::fill(c.pixels.begin(), c.pixels.end(), DspColourKey);
    std::fill(c.shirt.begin(), c.shirt.end(), 0);
    std::fill(c.depth.begin(), c.depth.end(), 1e30);
    const f64 progress = DemoProgress(club, f);
    for (const CAPSULE& k : DemoGolferCapsules(g, progress)) DemoDrawCapsule(&c, k);
    for (size_t i = 0; i < area; ++i) {
      if (c.depth[i] == 1e30) continue;
      top = std::min(top, static_cast<i32>(i / DEMO_FILM_WIDTH));
      bottom = std::max(bottom, static_cast<i32>(i / DEMO_FILM_WIDTH));
    }
    swing.frames.push_back({c.pixels, c.shirt, progress});
  }
  // Crop the rows no frame uses, keeping a margin of two.
  top = std::max(0, top - 2);
  bottom = std::min(DEMO_CANVAS_HEIGHT - 1, bottom + 2);
  swing.height = static_cast<i16>(bottom - top + 1);
  swing.ball_y = static_cast<i16>(DEMO_CANVAS_BALL_Y - top);
  for (DEMO_SWING_FRAME& frame : swing.frames) {
    frame.pixels.erase(frame.pixels.begin() + static_cast<size_t>(bottom + 1) * DEMO_FILM_WIDTH,
                       frame.pixels.end());
    frame.pixels.erase(frame.pixels.begin(),
                       frame.pixels.begin() + static_cast<size_t>(top) * DEMO_FILM_WIDTH);
    frame.shirt.erase(frame.shirt.begin() + static_cast<size_t>(bottom + 1) * DEMO_FILM_WIDTH,
                      frame.shirt.end());
    frame.shirt.erase(frame.shirt.begin(),
                      frame.shirt.begin() + static_cast<size_t>(top) * DEMO_FILM_WIDTH);
  }
  return swing;
}
