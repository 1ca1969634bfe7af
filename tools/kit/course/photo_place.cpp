// The course builder's cameras: the rest positions sampled from the lies, the photo choice run
// on a database of the builder's cameras, the greedy cover and its re-check rounds, the flight
// views, and the proof over every rest position.
#include "tools/kit/course/photo_place.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/provider.h"
#include "course/scene/photochoice.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "course/zbuffer.h"
#include "game/player.h"
#include "platform/process.h"

namespace {
const f64 CP_UNIT = 65536.0;
const f64 CP_DEGREE = 3.14159265358979 / 180;
const f64 CP_EYE = 1.7;                       // metres above the ground
const f64 CP_BALL = 0.02;                     // the ball's point above the ground
const f64 cp_behind[3] = {9.5, 7.0, 12.0};    // metres behind the sample, first tried first
const f64 cp_turns[5] = {0, -8, 8, -16, 16};  // degrees off the line from the pin
// Where none of those stands or sees the ball (below a tee's bank, say): nearer, and wider.
const f64 cp_wide_behind[8] = {9.5, 7.0, 12.0, 6.5, 5.5, 15.0, 18.0, 22.0};
const f64 cp_wide_turns[13] = {0, -8, 8, -16, 16, -24, 24, -32, 32, -40, 40, -48, 48};
const f64 CP_BALL_ROW = 340;               // where a camera shows its sample
const f64 CP_REACH = 46.0;                 // no photo shows a ball farther (the eye band)
const f64 CP_NEAR = 4.0;                   // nor one nearer
const f64 CP_HALF_FIELD = 25 * CP_DEGREE;  // wider than half the picture
const f64 CP_BANK = 2.0;                   // no ground this near the eye rises above it
const f64 CP_MAP_MARGIN = 5.0;             // metres inside the map's edge
const f64 CP_TREE_CLEAR = 5.0;             // metres from a trunk to a camera
const f64 CP_CROWN_CLEAR = 1.0;            // metres beyond a crown's half width
const f64 CP_IN_VIEW_WIDTHS = 1.5;         // half widths farther for a tree in the picture
const f64 CP_PICTURE_HALF = std::atan(f64{CP_CENTRE_X} / CP_SCALE);  // half the width
const u32 CP_NEIGHBOURS = 3;                // whose candidates a sample's cover also tries
const f64 CP_NEIGHBOUR_REACH = 8.0;         // metres
const i32 CP_HIDDEN_WEIGHT = 4;             // covered samples a hidden one costs
const u32 CP_NAMED = 8;                     // uncovered points named in an error
const u32 CP_REPLACE_TRIES = 8;             // tries to replace the photos that hide a sample
const u32 CP_HIDERS = 3;                    // photos taken away in a try, at most
const f64 CP_REPLACE_REACH = 3 * CP_REACH;  // metres from the sample such a change can touch
const u16 CP_SCREEN_CENTRE = 320;
// Flight views: beside the landing zone and behind the green looking back down the hole.
const f64 CP_LANDING = 230.0, CP_LANDING_SHARE = 0.6;  // metres along the line, at most
const f64 CP_BESIDE = 45.0, CP_BESIDE_HEIGHT = 14.0;
const f64 CP_BEHIND_GREEN = 35.0, CP_BEHIND_HEIGHT = 10.0;

// The players' hooks of the builder's choice: its own ball, the hand under test.
i32 cp_ball[3];
u16 cp_left_handed = 0;
void CpGetBall(i32 out[3]) { std::memcpy(out, cp_ball, sizeof cp_ball); }
void CpSetBall(const i32 position[3]) { std::memcpy(cp_ball, position, sizeof cp_ball); }
u16 CpNoLie() { return 0; }
u16 CpNoPhoto() { return 0; }
u16 CpLeftHanded() { return cp_left_handed; }
u16 CpGolferSpan(i16 body[3], i16 feet[3], const i16 screen[2], i32 depth) {
  const u16 scale = CamGolferScale(static_cast<u16>(CamDepthToScale(depth)));
  return PlrGolferSpansAtScale(body, feet, screen[0], scale, cp_left_handed);
}
PRV_PLAYER_PROVIDER cp_kept{};

i32 CpFixed(f64 metres) { return static_cast<i32>(std::lround(metres * CP_UNIT)); }
f64 CpMetres(i32 v) { return v / CP_UNIT; }
f64 CpGround(f64 x, f64 z) {
  const i32 p[3] = {CpFixed(x), 0, CpFixed(z)};
  return CpMetres(TerGroundHeight(p));
}
// The same from the grid's table of the ground's patches (bit for bit, and much faster).
f64 CpGround(const CP_GRID& grid, f64 x, f64 z) {
  return grid.surface ? CpSurfaceMetres(*grid.surface, x, z) : CpGround(x, z);
}

bool CpRestLie(u16 lie) {
  const u16 code = lie >> 8 & 0x7F;
  return (lie & LIE_IN_PLAY) && code != CB_WATER && code != CB_OUT_OF_BOUNDS;
}
// The rest lie's material at a point (from the loaded areas, or their index when given); false
// outside the in-play region.
bool CpRestMaterial(f64 x, f64 z, u8* material, const CP_AREA_INDEX* areas = nullptr) {
  const i32 p[3] = {CpFixed(x), 0, CpFixed(z)};
  const u16 lie = areas ? CpIndexedLie(*areas, p) : TerLieAt(p, 0);
  u16 current = lie;
  const u16 tracked = areas ? CpIndexedLieTracked(*areas, p) : TerLieAtTracked(p, &current, 0);
  if (!CpRestLie(lie) && !CpRestLie(tracked)) return false;
  *material = static_cast<u8>((CpRestLie(lie) ? lie : tracked) & 0xFF);
  return true;
}
bool CpFine(u8 material) { return material == CB_GREEN || material == CB_APRON; }

// The pin on the ground.
void CpPin(const CB_HOLE& hole, i32 pin[3]) {
  pin[0] = CpFixed(hole.positions[CB_PIN][0]);
  pin[2] = CpFixed(hole.positions[CB_PIN][1]);
  pin[1] = TerGroundHeight(pin);
}

// The ball's point of a sample, in metres.
void CpBallPoint(const CP_GRID& grid, const CP_SAMPLE& s, f64 out[3]) {
  out[0] = CpMetres(s.x);
  out[2] = CpMetres(s.z);
  out[1] = CpGround(grid, out[0], out[2]) + CP_BALL;
}

// The ball's point of a sample, 16.16.
const i32* CpBallFixed(const CP_GRID& grid, const CP_SAMPLE& s, i32 out[3]) {
  out[0] = s.x;
  out[1] = CpFixed(CpGround(grid, CpMetres(s.x), CpMetres(s.z)) + CP_BALL);
  out[2] = s.z;
  return out;
}

// The segment from the camera's eye to the ball meets no ground before the ball.
bool CpSegmentClear(const CP_GRID& grid, const CAMERA_VIEW& camera, const f64 ball[3]) {
  const f64 eye[3] = {CpMetres(camera.eye_x), CpMetres(camera.eye_y), CpMetres(camera.eye_z)};
  f64 ray[3] = {ball[0] - eye[0], ball[1] - eye[1], ball[2] - eye[2]};
  const f64 length = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
  for (f64& v : ray) v /= length;
  f64 hit = 0;
  return !CpRayHit(grid, eye, ray, &hit) || hit > length - CP_BALL;
}

// Whether the ball can be in the camera's picture at all: the choice's reach and the picture's
// width, with room to spare. The heading is the camera's, in radians.
bool CpWithinReach(const CAMERA_VIEW& c, f64 heading, const CP_SAMPLE& s) {
  const f64 dx = CpMetres(s.x - c.eye_x), dz = CpMetres(s.z - c.eye_z);
  const f64 r = std::sqrt(dx * dx + dz * dz);
  if (r < CP_NEAR || r > CP_REACH) return false;
  const f64 along = (dx * std::sin(heading) - dz * std::cos(heading)) / r;
  return along >= std::cos(CP_HALF_FIELD);
}
f64 CpHeading(const CAMERA_VIEW& c) { return std::atan2(c.sin_heading, c.cos_heading); }

// The camera at an eye looking so that the target shows at column 320 and the row.
CAMERA_VIEW CpCameraLooking(const f64 eye[3], const f64 target[3], f64 row) {
  const f64 dx = target[0] - eye[0], dz = target[2] - eye[2];
  const f64 heading = std::atan2(dx, -dz);
  const f64 down = std::atan2(eye[1] - target[1], std::sqrt(dx * dx + dz * dz));
  return CpCameraFacing(eye, heading, -(down - std::atan((row - CP_CENTRE_Y) / CP_SCALE)));
}

// The loaded hole's trees round a camera's eye (metres from it), each with how far from a line
// of sight it reaches: those that can stand across a sight line no longer than the reach.
struct CP_TREES_ROUND {
  f64 ex, ez;
  std::vector<std::array<f64, 3>> trees;  // x and z from the eye, reach
};
CP_TREES_ROUND CpTreesRound(const CAMERA_VIEW& c, f64 reach) {
  CP_TREES_ROUND out{CpMetres(c.eye_x), CpMetres(c.eye_z), {}};
  i32 count = 0;
  const SOLID_OBJECT* trees = SolList(1, &count);
  for (i32 i = 0; trees && i < count; ++i) {
    i32 at[3];
    SolGetPosition(&trees[i], at);
    const f64 tx = CpMetres(at[0]) - out.ex, tz = CpMetres(at[2]) - out.ez;
    const f64 across = CpMetres(SolGetI32(&trees[i], SOL_AT_HALF_WIDTH)) + 0.5;
    // (A metre to spare over the sight line's length, its 0.3 m beyond the point and the reach.)
    const f64 within = reach + across + 1.3;
    if (tx * tx + tz * tz <= within * within) out.trees.push_back({tx, tz, across});
  }
  return out;
}
// Whether a tree of those stands across the line of sight from the eye to a point, nearer than
// the point: only such a tree can hide it.
bool CpTreeAcross(const CP_TREES_ROUND& round, const i32 point[3]) {
  const f64 sx = CpMetres(point[0]) - round.ex, sz = CpMetres(point[2]) - round.ez;
  const f64 length = std::hypot(sx, sz);
  if (!(length > 0)) return false;
  for (const auto& t : round.trees) {
    const f64 along = (t[0] * sx + t[1] * sz) / length;
    const f64 off = std::fabs(t[0] * sz - t[1] * sx) / length;
    // (A tree up to 0.3 m behind the point counts: the masks allow a sprite 0.25 m.)
    if (along > 0 && along < length + 0.3 && off <= t[2]) return true;
  }
  return false;
}
bool CpTreeAcross(const CAMERA_VIEW& c, const i32 point[3]) {
  const f64 dx = CpMetres(point[0] - c.eye_x), dz = CpMetres(point[2] - c.eye_z);
  return CpTreeAcross(CpTreesRound(c, std::hypot(dx, dz)), point);
}

// Whether the trees of the loaded hole leave a point visible from a photo's camera: the
// program's own test in view 0, the hole's objects selected for the photo and seen from its
// camera (the view table built again only for another camera).
bool CpTreesLeaveVisible(const CP_CAMERAS& cameras, size_t k, const i32 point[3]) {
  static CAMERA_VIEW built{};
  static const SOLID_OBJECT* built_for = nullptr;
  if (!CpTreeAcross(cameras.views[k], point)) return true;
  i32 count = 0;
  const SOLID_OBJECT* trees = SolList(1, &count);
  const CAMERA_VIEW kept = *CamGetView(0);
  CamSetView(&cameras.views[k], 0);
  if (built_for != trees || std::memcmp(&built, &cameras.views[k], sizeof built) != 0) {
    SolSelectForPhoto(static_cast<u16>(k + 1));
    SolBuildViewObjectTable(0);
    built = cameras.views[k];
    built_for = trees;
  }
  const bool visible = PhoPointVisible(point, 0) == 1;
  CamSetView(&kept, 0);
  return visible;
}

// Inside the map, clear of banks (no ground within 2 m of the eye rises above it) and of trees
// (beside: only of their trunks and crowns).
bool CpCameraStands(const CP_GRID& grid, const CAMERA_VIEW& camera, bool beside = false) {
  const f64 eye[3] = {CpMetres(camera.eye_x), CpMetres(camera.eye_y), CpMetres(camera.eye_z)};
  if (eye[0] < grid.min_x + CP_MAP_MARGIN || eye[0] > grid.max_x - CP_MAP_MARGIN ||
      eye[2] < grid.min_z + CP_MAP_MARGIN || eye[2] > grid.max_z - CP_MAP_MARGIN ||
      !CpClearOfTrees(camera, beside))
    return false;
  for (f64 r = 0.5; r <= CP_BANK; r += 0.5)
    for (int k = 0; k < 8; ++k) {
      const f64 a = k * 45 * CP_DEGREE;
      if (CpGround(grid, eye[0] + r * std::sin(a), eye[2] + r * std::cos(a)) >= eye[1])
        return false;
    }
  return true;
}

// How far candidates reach: near the line from the pin; wider turns and farther back; the same
// beside the trees, nearer to a tree in the picture; beside the trees at the distance the choice
// scores best, in finer turns, to outscore a photo that is chosen for a sample but cannot see it.
enum CP_SPREAD : u8 { CP_NARROW, CP_WIDE, CP_BESIDE_TREES, CP_AT_TARGET };
const f64 CP_TARGET_TURN = 4;  // degrees between the turns of cameras at the target scale

// The sample's depth in a picture (metres) at which the golfer stands at the scale the golfer
// mode scores best: the middle of the depths that give that scale.
f64 CpTargetDepth() {
  static f64 depth = 0;
  if (depth > 0) return depth;
  f64 best_off = 1e9, first = CP_NEAR, last = CP_NEAR;
  for (f64 d = CP_NEAR; d <= CP_REACH; d += 0.005) {
    const u16 g = CamGolferScale(static_cast<u16>(CamDepthToScale(-CpFixed(d))));
    const f64 off = std::fabs(static_cast<f64>(g) - PHO_TARGET_SCALE);
    if (off < best_off) best_off = off, first = d;
    if (off <= best_off) last = d;
  }
  depth = (first + last) / 2;
  return depth;
}

// The candidate cameras for a sample: behind it on the line from the pin (from the line of
// play's last stretch for a sample at the pin), a few degrees either side.
std::vector<CAMERA_VIEW> CpCandidates(const CB_HOLE& hole, const CP_GRID& grid, const CP_SAMPLE& s,
                                      CP_SPREAD spread) {
  const bool wide = spread != CP_NARROW;
  const bool at_target = spread == CP_AT_TARGET;
  f64 ball[3];
  CpBallPoint(grid, s, ball);
  f64 ux = ball[0] - hole.positions[CB_PIN][0], uz = ball[2] - hole.positions[CB_PIN][1];
  if (std::hypot(ux, uz) < 0.5) {
    const auto& back = hole.line[hole.line.size() > 20 ? hole.line.size() - 21 : 0];
    ux = back.first - hole.positions[CB_PIN][0];
    uz = back.second - hole.positions[CB_PIN][1];
  }
  const f64 n = std::hypot(ux, uz);
  ux /= n, uz /= n;
  std::vector<CAMERA_VIEW> out;
  std::vector<f64> behind =
      wide ? std::vector<f64>(std::begin(cp_wide_behind), std::end(cp_wide_behind))
           : std::vector<f64>(std::begin(cp_behind), std::end(cp_behind));
  std::vector<f64> turns =
      wide ? std::vector<f64>(std::begin(cp_wide_turns), std::end(cp_wide_turns))
           : std::vector<f64>(std::begin(cp_turns), std::end(cp_turns));
  if (at_target) {
    static const f64 target = CpTargetDistance();
    behind = {target};
    turns = {0};
    const f64 widest = cp_wide_turns[std::size(cp_wide_turns) - 1];
    for (f64 t = CP_TARGET_TURN; t <= widest; t += CP_TARGET_TURN)
      turns.insert(turns.end(), {-t, t});
  }
  const f64 target[3] = {ball[0], ball[1] - CP_BALL, ball[2]};
  const i32 ground[3] = {CpFixed(target[0]), CpFixed(target[1]), CpFixed(target[2])};
  const CAMERA_VIEW kept = *CamGetView(0);
  for (f64 behind_by : behind)
    for (f64 t : turns) {
      const f64 a = t * CP_DEGREE;
      CAMERA_VIEW camera{};
      // At the target, the distance corrected until the sample's depth in the picture (which
      // the golfer's scale follows) is the target depth, whatever the ground's slope.
      f64 d = behind_by;
      for (u32 pass = 0; pass < (at_target ? 3u : 1u); ++pass) {
        const f64 x = ball[0] + d * (ux * std::cos(a) - uz * std::sin(a));
        const f64 z = ball[2] + d * (ux * std::sin(a) + uz * std::cos(a));
        const f64 eye[3] = {x, CpGround(grid, x, z) + CP_EYE, z};
        camera = CpCameraLooking(eye, target, CP_BALL_ROW);
        if (!at_target) break;
        i32 seen[3];
        CamSetView(&camera, 0);
        CamWorldToCamera(seen, ground, 0);
        d += CpTargetDepth() - CpMetres(-seen[2]);
      }
      if (CpCameraStands(grid, camera, spread >= CP_BESIDE_TREES)) out.push_back(camera);
    }
  CamSetView(&kept, 0);
  return out;
}

// The cameras with one more ordinary camera after the others (no depth buffer yet).
CP_CAMERAS CpWith(const CP_CAMERAS& cameras, const CAMERA_VIEW& camera) {
  CP_CAMERAS out = cameras;
  out.views.insert(out.views.begin() + out.ordinary, camera);
  if (!out.depth.empty()) out.depth.insert(out.depth.begin() + out.ordinary, 0);
  ++out.ordinary;
  return out;
}

// The cameras without an ordinary one (numbered from 1); its depth buffer, if any, is the
// caller's to free.
CP_CAMERAS CpWithout(const CP_CAMERAS& cameras, u16 photo) {
  CP_CAMERAS out = cameras;
  out.views.erase(out.views.begin() + (photo - 1));
  if (!out.depth.empty()) out.depth.erase(out.depth.begin() + (photo - 1));
  --out.ordinary;
  return out;
}

bool CpListed(const std::vector<CAMERA_VIEW>& list, const CAMERA_VIEW& camera) {
  return std::any_of(list.begin(), list.end(),
                     [&](const CAMERA_VIEW& c) { return std::memcmp(&c, &camera, sizeof c) == 0; });
}

// A record of plain bytes for each sample, from work(k), in copies of the process for many
// samples (the database installed before the copies start).
const size_t CP_SAMPLES_AN_ITEM = 256;
template <typename T, typename WORK>
std::vector<T> CpForEachSample(size_t count, const WORK& work) {
  std::vector<T> out(count);
  const u32 items = static_cast<u32>((count + CP_SAMPLES_AN_ITEM - 1) / CP_SAMPLES_AN_ITEM);
  std::vector<std::string> results;
  const bool parted =
      items > 1 && PltForEachInCopies(
                       items, PltDataJobs(),
                       [&](u32 i) {
                         std::string bytes;
                         for (size_t k = i * CP_SAMPLES_AN_ITEM;
                              k < count && k < (i + 1) * CP_SAMPLES_AN_ITEM; ++k) {
                           const T t = work(k);
                           bytes.append(reinterpret_cast<const char*>(&t), sizeof t);
                         }
                         return bytes;
                       },
                       &results);
  for (size_t k = 0; k < count; ++k) {
    const std::string* r = parted ? &results[k / CP_SAMPLES_AN_ITEM] : nullptr;
    const size_t at = (k % CP_SAMPLES_AN_ITEM) * sizeof(T);
    if (r && r->size() >= at + sizeof(T))
      std::memcpy(&out[k], r->data() + at, sizeof(T));
    else
      out[k] = work(k);
  }
  return out;
}

// The samples by square cells of the ground, to find those round a point.
const f64 CP_CELL = 8.0;  // metres
struct CP_SAMPLE_CELLS {
  i64 x0 = 0, z0 = 0, columns = 0, rows = 0;
  std::vector<std::vector<u32>> cells;
};
i64 CpCellOf(i32 v) { return static_cast<i64>(std::floor(CpMetres(v) / CP_CELL)); }
CP_SAMPLE_CELLS CpSampleCells(const std::vector<CP_SAMPLE>& samples) {
  CP_SAMPLE_CELLS c;
  if (samples.empty()) return c;
  i64 x1 = CpCellOf(samples[0].x), z1 = CpCellOf(samples[0].z);
  c.x0 = x1, c.z0 = z1;
  for (const CP_SAMPLE& s : samples) {
    c.x0 = std::min(c.x0, CpCellOf(s.x)), x1 = std::max(x1, CpCellOf(s.x));
    c.z0 = std::min(c.z0, CpCellOf(s.z)), z1 = std::max(z1, CpCellOf(s.z));
  }
  c.columns = x1 - c.x0 + 1, c.rows = z1 - c.z0 + 1;
  c.cells.resize(static_cast<size_t>(c.columns * c.rows));
  for (size_t k = 0; k < samples.size(); ++k)
    c.cells[static_cast<size_t>((CpCellOf(samples[k].z) - c.z0) * c.columns +
                                CpCellOf(samples[k].x) - c.x0)]
        .push_back(static_cast<u32>(k));
  return c;
}
// Calls each(k) for every sample in the cells that meet the square of half side `reach`
// (metres) round a point (16.16): a superset of those within the reach.
template <typename EACH>
void CpSamplesRound(const CP_SAMPLE_CELLS& c, i32 x, i32 z, f64 reach, const EACH& each) {
  const i64 left = std::max(c.x0, CpCellOf(x - CpFixed(reach)) - 1);
  const i64 right = std::min(c.x0 + c.columns - 1, CpCellOf(x + CpFixed(reach)) + 1);
  const i64 low = std::max(c.z0, CpCellOf(z - CpFixed(reach)) - 1);
  const i64 high = std::min(c.z0 + c.rows - 1, CpCellOf(z + CpFixed(reach)) + 1);
  for (i64 r = low; r <= high; ++r)
    for (i64 q = left; q <= right; ++q)
      for (u32 k : c.cells[static_cast<size_t>((r - c.z0) * c.columns + q - c.x0)]) each(k);
}

// A sample's ball point in metres and in 16.16.
struct CP_BALL_AT {
  f64 metres[3];
  i32 fixed[3];
};
CP_BALL_AT CpBallOf(const CP_GRID& grid, const CP_SAMPLE& s) {
  CP_BALL_AT b;
  CpBallPoint(grid, s, b.metres);
  CpBallFixed(grid, s, b.fixed);
  return b;
}

// What photo k's camera shows of a ball: all of it, or the ground or a tree hides it.
CP_SEEN CpPhotoSees(const CP_GRID& grid, const CP_CAMERAS& cameras, size_t k,
                    const CP_BALL_AT& ball) {
  bool ground_clear;
  if (k < cameras.depth.size() && cameras.depth[k]) {
    MEMHANDLE* slot = ZbfSlot(0);
    *slot = cameras.depth[k];
    ground_clear = ZbfPointVisible(ball.fixed, 0) == 1;
    *slot = 0;
  } else {
    ground_clear = CpSegmentClear(grid, cameras.views[k], ball.metres);
  }
  if (!ground_clear) return CP_GROUND_HIDES;
  if (!CpTreesLeaveVisible(cameras, k, ball.fixed)) return CP_TREE_HIDES;
  return CP_SEEN_BY_BOTH;
}

// One hand's answer of a database for a sample: the photo chosen (0: none) with its score, and
// what its camera shows of the ball (CP_SEEN_BY_BOTH: all of it).
struct CP_HAND_ANSWER {
  u16 photo = 0;
  i32 score = PHO_EMPTY_SCORE;
  CP_SEEN seen = CP_NO_PHOTO;
};
using CP_ANSWER = std::array<CP_HAND_ANSWER, 2>;

// The photo the installed database chooses for a hand at a sample, with its score; false for
// none.
bool CpChooseFor(const CP_SAMPLE& sample, u16 hand, const CP_BALL_AT& ball, u16* photo,
                 i32* score) {
  cp_left_handed = hand;
  i32 point[3] = {sample.x, ball.fixed[1], sample.z};
  *photo = 0;
  const u16 status = PhoChoosePhoto(point, photo, PHO_MODE_GOLFER, sample.material);
  cp_left_handed = 0;
  *score = PhoBestThree()[0].score;
  return status == 0 && *photo != 0;
}

// `other`, when given, is the other hand's answer: what its photo shows is not asked again.
CP_HAND_ANSWER CpHandAnswer(const CP_GRID& grid, const CP_CAMERAS& cameras, const CP_SAMPLE& sample,
                            u16 hand, const CP_BALL_AT& ball,
                            const CP_HAND_ANSWER* other = nullptr) {
  CP_HAND_ANSWER a;
  u16 photo = 0;
  i32 score = 0;
  if (!CpChooseFor(sample, hand, ball, &photo, &score) || photo > cameras.views.size()) return a;
  a.photo = photo;
  a.score = score;
  a.seen =
      other && other->photo == photo ? other->seen : CpPhotoSees(grid, cameras, photo - 1u, ball);
  return a;
}

// A sample seen by both hands' photos, or why not: the first hand's fault first (the second
// hand's photo then not named).
CP_SEEN CpSeenOf(const CP_ANSWER& answer, u16 chosen[2]) {
  chosen[0] = answer[0].photo;
  chosen[1] = 0;
  if (answer[0].seen != CP_SEEN_BY_BOTH) return answer[0].seen;
  chosen[1] = answer[1].photo;
  return answer[1].seen;
}

// The cameras' answers for every sample, both hands asked (the database installed here).
std::vector<CP_ANSWER> CpAnswers(const CB_HOLE& hole, const CP_GRID& grid,
                                 const CP_CAMERAS& cameras, const std::vector<CP_SAMPLE>& samples) {
  CpInstallChoice(hole, cameras);
  return CpForEachSample<CP_ANSWER>(samples.size(), [&](size_t k) {
    const CP_BALL_AT ball = CpBallOf(grid, samples[k]);
    CP_ANSWER answer{};
    answer[0] = CpHandAnswer(grid, cameras, samples[k], 0, ball);
    answer[1] = CpHandAnswer(grid, cameras, samples[k], 1, ball, &answer[0]);
    return answer;
  });
}

// A camera alone as the database.
CP_CAMERAS CpAlone(const CAMERA_VIEW& camera) { return CP_CAMERAS{{camera}, 1, {}}; }

// The answer for a sample of the cameras with one more, photo `own` of the trial cameras
// (installed alone as the database), from their answer without it: the choice scores each photo
// on its own and keeps the lowest score, on a tie the first in the database's order (by eye z),
// so the new photo is chosen for a hand where it scores less, or as much from an eye of less z.
CP_ANSWER CpWithCandidate(const CP_GRID& grid, const CP_CAMERAS& trial, u16 own,
                          const CP_SAMPLE& sample, const CP_ANSWER& before) {
  const CP_BALL_AT ball = CpBallOf(grid, sample);
  CP_ANSWER out = before;
  const i32 z = trial.views[own - 1u].eye_z;
  for (u16 hand = 0; hand < 2; ++hand) {
    u16 photo = 0;
    i32 score = 0;
    if (!CpChooseFor(sample, hand, ball, &photo, &score)) continue;
    const CP_HAND_ANSWER& b = before[hand];
    if (b.photo && (score > b.score || (score == b.score && trial.views[b.photo - 1u].eye_z <= z)))
      continue;
    // (What a camera shows of the ball is the same for either hand.)
    const CP_SEEN seen =
        hand == 1 && out[0].photo == own ? out[0].seen : CpPhotoSees(grid, trial, own - 1u, ball);
    out[hand] = {own, score, seen};
  }
  return out;
}

// The answers after the newest ordinary camera (photo `ordinary`) joined the cameras: changed
// only within the choice's eye band round it (32 m each way, a metre to spare).
const f64 CP_EYE_BAND = 33.0;
void CpJoinAnswers(const CB_HOLE& hole, const CP_GRID& grid, const CP_CAMERAS& cameras,
                   const std::vector<CP_SAMPLE>& samples, const CP_SAMPLE_CELLS& cells,
                   std::vector<CP_ANSWER>* answers) {
  const u16 own = cameras.ordinary;
  const CAMERA_VIEW& camera = cameras.views[own - 1u];
  CpInstallChoice(hole, CpAlone(camera));
  CpSamplesRound(cells, camera.eye_x, camera.eye_z, CP_EYE_BAND, [&](u32 k) {
    (*answers)[k] = CpWithCandidate(grid, cameras, own, samples[k], (*answers)[k]);
  });
}

// The answers of the cameras without ordinary photo `gone` (numbered from 1), from theirs with
// it: the photos after it numbered one less, and where it was chosen the choice asked again of
// the cameras left (installed here when so).
std::vector<CP_ANSWER> CpWithoutAnswers(const CB_HOLE& hole, const CP_GRID& grid,
                                        const CP_CAMERAS& without, u16 gone,
                                        const std::vector<CP_SAMPLE>& samples,
                                        std::vector<CP_ANSWER> answers) {
  bool installed = false;
  for (size_t k = 0; k < samples.size(); ++k)
    for (u16 hand = 0; hand < 2; ++hand) {
      CP_HAND_ANSWER& a = answers[k][hand];
      if (a.photo > gone) {
        --a.photo;
      } else if (a.photo == gone) {
        if (!installed) CpInstallChoice(hole, without);
        installed = true;
        a = CpHandAnswer(grid, without, samples[k], hand, CpBallOf(grid, samples[k]));
      }
    }
  return answers;
}

// The samples the answers leave uncovered, marked.
std::vector<u8> CpMarksOf(const std::vector<CP_ANSWER>& answers) {
  std::vector<u8> out(answers.size());
  for (size_t k = 0; k < answers.size(); ++k) {
    u16 photos[2];
    out[k] = CpSeenOf(answers[k], photos) != CP_SEEN_BY_BOTH;
  }
  return out;
}

// A candidate weighed for the greedy cover: whether it covers the sample it stands for, what
// it covers, and how many positions it would be chosen for but not see (behind trees, of them).
struct CP_WEIGHED {
  bool covered = false;
  std::vector<size_t> covers;
  i32 hidden = 0, behind_trees = 0;
};
const size_t CP_POOL_IN_COPIES = 8;  // candidates worth weighing in copies of the process
// The answers are the cameras' for the samples (none alone).
std::vector<CP_WEIGHED> CpWeighCandidates(
    const CB_HOLE& hole, const CP_GRID& grid, const std::vector<CP_SAMPLE>& samples,
    const CP_SAMPLE_CELLS& cells, size_t i, bool alone, const CP_CAMERAS& cameras,
    const std::vector<CP_ANSWER>& answers, const std::vector<u8>& uncovered,
    const std::vector<CAMERA_VIEW>& pool, const std::vector<CAMERA_VIEW>& banned) {
  auto weigh = [&](size_t c) {
    CP_WEIGHED w;
    const CAMERA_VIEW& candidate = pool[c];
    if (CpListed(banned, candidate)) return w;
    const CP_CAMERAS trial = CpWith(alone ? CP_CAMERAS{} : cameras, candidate);
    const u16 own = static_cast<u16>(trial.ordinary);
    CpInstallChoice(hole, CpAlone(candidate));
    auto seen = [&](size_t k, u16 photos[2]) {
      return CpSeenOf(
          CpWithCandidate(grid, trial, own, samples[k], alone ? CP_ANSWER{} : answers[k]), photos);
    };
    u16 photos[2];
    if (seen(i, photos) != CP_SEEN_BY_BOTH) return w;
    w.covered = true;
    // What it covers, less the rest positions it would be chosen for but cannot see (behind a
    // tree or a crest), which would have to be won back by a photo scoring better there: seldom
    // possible beside a tree, whose clearance keeps cameras away.
    w.covers = {i};
    const f64 heading = CpHeading(candidate);
    const CP_TREES_ROUND round = CpTreesRound(candidate, CP_REACH);
    CpSamplesRound(cells, candidate.eye_x, candidate.eye_z, CP_REACH, [&](size_t k) {
      if (k == i || !CpWithinReach(candidate, heading, samples[k])) return;
      i32 ball[3];
      if (!uncovered[k] && !CpTreeAcross(round, CpBallFixed(grid, samples[k], ball))) return;
      const CP_SEEN got = seen(k, photos);
      if (got == CP_SEEN_BY_BOTH && uncovered[k]) w.covers.push_back(k);
      if ((got == CP_TREE_HIDES || got == CP_GROUND_HIDES) &&
          (photos[0] == own || photos[1] == own))
        ++w.hidden, w.behind_trees += got == CP_TREE_HIDES;
    });
    return w;
  };
  std::vector<CP_WEIGHED> out(pool.size());
  std::vector<std::string> results;
  const bool parted = pool.size() >= CP_POOL_IN_COPIES &&
                      PltForEachInCopies(
                          static_cast<u32>(pool.size()), PltDataJobs(),
                          [&](u32 c) {
                            const CP_WEIGHED w = weigh(c);
                            std::string bytes(3 * sizeof(i32), '\0');
                            const i32 head[3] = {w.covered, w.hidden, w.behind_trees};
                            std::memcpy(&bytes[0], head, sizeof head);
                            for (size_t k : w.covers) {
                              const u32 index = static_cast<u32>(k);
                              bytes.append(reinterpret_cast<const char*>(&index), sizeof index);
                            }
                            return bytes;
                          },
                          &results);
  for (size_t c = 0; c < pool.size(); ++c) {
    if (!parted || results[c].size() < 3 * sizeof(i32)) {
      out[c] = weigh(c);
      continue;
    }
    i32 head[3];
    std::memcpy(head, results[c].data(), sizeof head);
    out[c].covered = head[0] != 0;
    out[c].hidden = head[1];
    out[c].behind_trees = head[2];
    for (size_t at = sizeof head; at + sizeof(u32) <= results[c].size(); at += sizeof(u32)) {
      u32 index;
      std::memcpy(&index, results[c].data() + at, sizeof index);
      out[c].covers.push_back(index);
    }
  }
  return out;
}

// The greedy cover of the samples marked uncovered: alone, a candidate covers what it covers as
// the only photo; else as one more photo of the whole database (before the flight views). Each
// sample's own candidates are tried (and its neighbours'); the one covering most, less what it
// would be chosen for but not see, is kept. Alone, the samples left uncovered stay marked; else
// the marks become those the whole database then leaves uncovered.
// `known`, when given, holds the database's answers for the samples.
void CpGreedy(const CB_HOLE& hole, const CP_GRID& grid, const std::vector<CP_SAMPLE>& samples,
              bool alone, CP_CAMERAS* cameras, std::vector<u8>* uncovered,
              const std::vector<CAMERA_VIEW>& banned = {},
              const std::vector<CP_ANSWER>* known = nullptr) {
  // The database's answers, followed as cameras join it.
  std::vector<CP_ANSWER> answers;
  if (!alone) answers = known ? *known : CpAnswers(hole, grid, *cameras, samples);
  const CP_SAMPLE_CELLS cells = CpSampleCells(samples);
  std::vector<u8> tried(samples.size(), 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    if (!(*uncovered)[i] || tried[i]) continue;
    tried[i] = 1;
    std::vector<size_t> best;
    i32 best_value = 0, best_behind_trees = 0;
    CAMERA_VIEW chosen{};
    // The sample's own candidates and those of a few uncovered neighbours, which may show it
    // nearer the picture's edge and more beyond it.
    std::vector<CAMERA_VIEW> pool = CpCandidates(hole, grid, samples[i], CP_NARROW);
    u32 neighbours = 0;
    for (size_t k = i + 1; k < samples.size() && neighbours < CP_NEIGHBOURS; ++k) {
      if (!(*uncovered)[k] ||
          std::hypot(CpMetres(samples[k].x - samples[i].x), CpMetres(samples[k].z - samples[i].z)) >
              CP_NEIGHBOUR_REACH)
        continue;
      const std::vector<CAMERA_VIEW> more = CpCandidates(hole, grid, samples[k], CP_NARROW);
      pool.insert(pool.end(), more.begin(), more.end());
      ++neighbours;
    }
    for (CP_SPREAD spread : {CP_NARROW, CP_WIDE, CP_BESIDE_TREES, CP_AT_TARGET}) {
      // Wider turns, then cameras nearer the trees (to see past a trunk what lies just behind
      // it), then cameras at the best-scoring distance (where a photo that cannot see the
      // sample outscores the others), only when nothing yet covers the sample (below a bank,
      // say) or all that does would hide rest positions behind a tree.
      if (spread != CP_NARROW && !best.empty() && best_behind_trees == 0) break;
      if (spread != CP_NARROW) pool = CpCandidates(hole, grid, samples[i], spread);
      // Each candidate weighed on its own (in copies of the process for a large pool), then the
      // best taken in the pool's order.
      const std::vector<CP_WEIGHED> weighed = CpWeighCandidates(
          hole, grid, samples, cells, i, alone, *cameras, answers, *uncovered, pool, banned);
      for (size_t c = 0; c < pool.size(); ++c) {
        const CP_WEIGHED& w = weighed[c];
        if (!w.covered) continue;
        const i32 value = static_cast<i32>(w.covers.size()) - CP_HIDDEN_WEIGHT * w.hidden;
        if (best.empty() || value > best_value)
          best = w.covers, chosen = pool[c], best_value = value, best_behind_trees = w.behind_trees;
      }
    }
    if (best.empty()) continue;
    *cameras = CpWith(*cameras, chosen);
    for (size_t k : best) (*uncovered)[k] = 0;
    if (!alone) CpJoinAnswers(hole, grid, *cameras, samples, cells, &answers);
  }
  if (!alone) *uncovered = CpMarksOf(answers);
}

// The test of each sample by the whole database (installed here): what it sees, the photos
// chosen for each hand and the golfer's scale in each.
struct CP_TESTED {
  u16 seen, chosen[2], scale[2];
  i16 aim[2];
};
std::vector<CP_TESTED> CpTestSamples(const CB_HOLE& hole, const CP_GRID& grid,
                                     const CP_CAMERAS& cameras,
                                     const std::vector<CP_SAMPLE>& samples) {
  CpInstallChoice(hole, cameras);
  return CpForEachSample<CP_TESTED>(samples.size(), [&](size_t k) {
    CP_TESTED t{};
    const CP_SAMPLE& s = samples[k];
    t.seen = CpSampleSeen(grid, cameras, s, t.chosen);
    for (int hand = 0; hand < 2 && t.seen == CP_SEEN_BY_BOTH; ++hand) {
      CamSetView(&cameras.views[t.chosen[hand] - 1u], 0);
      i32 point[3] = {s.x, 0, s.z};
      point[1] = TerGroundHeight(point);
      i32 camera[3];
      CamWorldToCamera(camera, point, 0);
      t.scale[hand] = CamGolferScale(static_cast<u16>(CamDepthToScale(camera[2])));
      // The angle the choice weighs: between the line from the eye to the position and the
      // aim from it at the pin, as the game takes it for a player aiming at the pin.
      t.aim[hand] = static_cast<i16>(PhoViewAimAngle(point, static_cast<u16>(CamPinScreenX(0))));
    }
    return t;
  });
}

// The samples the whole database leaves uncovered, marked.
std::vector<u8> CpUncovered(const CB_HOLE& hole, const CP_GRID& grid, const CP_CAMERAS& cameras,
                            const std::vector<CP_SAMPLE>& samples) {
  const std::vector<CP_TESTED> tested = CpTestSamples(hole, grid, cameras, samples);
  std::vector<u8> out(samples.size(), 0);
  for (size_t k = 0; k < samples.size(); ++k) out[k] = tested[k].seen != CP_SEEN_BY_BOTH;
  return out;
}

std::vector<CP_SAMPLE> CpMarked(const std::vector<CP_SAMPLE>& samples,
                                const std::vector<u8>& marks) {
  std::vector<CP_SAMPLE> out;
  for (size_t k = 0; k < samples.size(); ++k)
    if (marks[k]) out.push_back(samples[k]);
  return out;
}

// Drops the ordinary cameras the others make redundant, the least chosen first: a camera goes
// when every rest position it is chosen for stays covered by the rest.
void CpPrune(const CB_HOLE& hole, const CP_GRID& grid, const std::vector<CP_SAMPLE>& samples,
             CP_CAMERAS* cameras) {
  // The photos chosen for each covered sample (0 0: not covered).
  std::vector<std::array<u16, 2>> chosen(samples.size(), {0, 0});
  std::vector<u32> uses(cameras->ordinary + 1u, 0);
  CpInstallChoice(hole, *cameras);
  for (size_t k = 0; k < samples.size(); ++k) {
    u16 photos[2];
    if (!CpSampleCovered(grid, *cameras, samples[k], photos)) continue;
    chosen[k] = {photos[0], photos[1]};
    for (u16 p : photos)
      if (p <= cameras->ordinary) ++uses[p];
  }
  std::vector<u16> order;
  for (u16 p = 1; p <= cameras->ordinary; ++p) order.push_back(p);
  std::stable_sort(order.begin(), order.end(), [&](u16 a, u16 b) { return uses[a] < uses[b]; });
  // The photo numbers of the cameras left, by their first numbers.
  std::vector<u16> number(cameras->ordinary + 1u);
  for (u16 p = 0; p <= cameras->ordinary; ++p) number[p] = p;
  for (u16 gone : order) {
    const u16 now = number[gone];
    const CP_CAMERAS without = CpWithout(*cameras, now);
    CpInstallChoice(hole, without);
    std::vector<std::pair<size_t, std::array<u16, 2>>> moved;
    bool kept = true;
    for (size_t k = 0; k < samples.size() && kept; ++k) {
      if (chosen[k][0] != now && chosen[k][1] != now) continue;
      u16 photos[2];
      kept = CpSampleCovered(grid, without, samples[k], photos);
      moved.push_back({k, {photos[0], photos[1]}});
    }
    if (!kept) continue;
    // Gone: the numbers after it move down by one.
    for (auto& c : chosen)
      for (u16& p : c)
        if (p > now) --p;
    for (const auto& m : moved) chosen[m.first] = m.second;
    for (u16& n : number)
      if (n > now) --n;
    number[gone] = 0;
    if (!cameras->depth.empty()) MemFreeMemory(&cameras->depth[now - 1u]);
    *cameras = without;
  }
}

// The ordinary photo chosen for a sample that cannot see it (0: none such).
u16 CpHidingPhoto(const CP_GRID& grid, const CP_CAMERAS& cameras, const CP_SAMPLE& sample) {
  u16 chosen[2];
  const CP_SEEN seen = CpSampleSeen(grid, cameras, sample, chosen);
  const u16 photo = chosen[1] ? chosen[1] : chosen[0];
  return (seen == CP_TREE_HIDES || seen == CP_GROUND_HIDES) && photo <= cameras.ordinary ? photo
                                                                                         : 0;
}

// A camera moved across its heading (+ right) and back along it by metres, at the eye's
// height over the ground there, looking the same way; false where it cannot stand (beside the
// trees allowed). Moved back, it scores worse where it is chosen, so that a camera turned to
// see past a tree may outscore it there.
struct CP_NUDGE {
  f64 side, back;
};
const CP_NUDGE cp_nudges[11] = {{0.5, 0}, {-0.5, 0}, {1.0, 0}, {-1.0, 0}, {1.5, 0}, {-1.5, 0},
                                {2.0, 0}, {-2.0, 0}, {0, 1.0}, {0, 2.0},  {0, 3.0}};
bool CpNudged(const CP_GRID& grid, const CAMERA_VIEW& camera, const CP_NUDGE& nudge,
              CAMERA_VIEW* out) {
  const f64 heading = std::atan2(camera.sin_heading, camera.cos_heading);
  const f64 x =
      CpMetres(camera.eye_x) + nudge.side * std::cos(heading) - nudge.back * std::sin(heading);
  const f64 z =
      CpMetres(camera.eye_z) + nudge.side * std::sin(heading) + nudge.back * std::cos(heading);
  const f64 eye[3] = {x, CpGround(grid, x, z) + CP_EYE, z};
  *out = CpCameraFacing(eye, heading, std::atan2(camera.sin_pitch, camera.cos_pitch));
  return CpCameraStands(grid, *out, true);
}

// The flight views, in order: high beside the landing zone on the right, behind the green
// looking back at the landing zone, beside it on the left, and farther back on the right.
struct CP_FLIGHT_VIEW {
  bool behind_green;
  f64 side, back;  // across the line (+ right) and back along it from the landing zone
};
const CP_FLIGHT_VIEW cp_flight_views[4] = {
    {false, 1, 20}, {true, 0, 0}, {false, -1, 20}, {false, 1, 45}};

void CpAddFlightViews(const CB_HOLE& hole, const CP_GRID& grid, u32 count, CP_CAMERAS* cameras) {
  const f64 s = std::min(CP_LANDING, CP_LANDING_SHARE * hole.pin_s);
  const auto& land = hole.line[std::min(hole.line.size() - 1, static_cast<size_t>(s))];
  const auto& before = hole.line[static_cast<size_t>(std::max(0.0, s - 5))];
  f64 ax = land.first - before.first, az = land.second - before.second;
  const f64 an = std::hypot(ax, az);
  ax /= an, az /= an;
  const f64 pin[2] = {hole.positions[CB_PIN][0], hole.positions[CB_PIN][1]};
  const auto& in = hole.line[hole.line.size() > 30 ? hole.line.size() - 31 : 0];
  f64 bx = pin[0] - in.first, bz = pin[1] - in.second;
  const f64 bn = std::hypot(bx, bz);
  bx /= bn, bz /= bn;
  const f64 landing[3] = {land.first, CpGround(grid, land.first, land.second), land.second};
  for (u32 k = 0; k < count && k < 4; ++k) {
    const CP_FLIGHT_VIEW& v = cp_flight_views[k];
    // Right of a golfer facing along (ax, az) is (-az, ax).
    const f64 x = v.behind_green ? pin[0] + CP_BEHIND_GREEN * bx
                                 : land.first - v.back * ax - v.side * CP_BESIDE * az;
    const f64 z = v.behind_green ? pin[1] + CP_BEHIND_GREEN * bz
                                 : land.second - v.back * az + v.side * CP_BESIDE * ax;
    const f64 eye[3] = {x, CpGround(grid, x, z) + (v.behind_green ? CP_BEHIND_HEIGHT : CP_BESIDE_HEIGHT),
                        z};
    const CAMERA_VIEW camera = CpCameraLooking(eye, landing, 240);
    if (CpCameraStands(grid, camera)) cameras->views.push_back(camera);
  }
}
}  // namespace

f64 CpTargetDistance() {
  const f64 slant = CpTargetDepth() / std::cos(std::atan((CP_BALL_ROW - CP_CENTRE_Y) / CP_SCALE));
  return std::sqrt(std::max(0.0, slant * slant - CP_EYE * CP_EYE));
}

CAMERA_VIEW CpCameraFacing(const f64 eye[3], f64 heading, f64 pitch) {
  auto two_fourteen = [](f64 v) { return static_cast<i16>(std::lround(v * 16384.0)); };
  CAMERA_VIEW c{};
  c.eye_x = CpFixed(eye[0]);
  c.eye_y = CpFixed(eye[1]);
  c.eye_z = CpFixed(eye[2]);
  c.sin_heading = two_fourteen(std::sin(heading));
  c.cos_heading = two_fourteen(std::cos(heading));
  c.sin_pitch = two_fourteen(std::sin(pitch));
  c.cos_pitch = two_fourteen(std::cos(pitch));
  c.scale_x = c.scale_y = CP_SCALE;
  return c;
}

bool CpClearOfTrees(const CAMERA_VIEW& c, bool beside) {
  i32 count = 0;
  const SOLID_OBJECT* trees = SolList(1, &count);
  const f64 heading = std::atan2(c.sin_heading, c.cos_heading);
  for (i32 i = 0; trees && i < count; ++i) {
    i32 at[3];
    SolGetPosition(&trees[i], at);
    const f64 half = CpMetres(SolGetI32(&trees[i], SOL_AT_HALF_WIDTH));
    const f64 dx = CpMetres(at[0] - c.eye_x), dz = CpMetres(at[2] - c.eye_z);
    const f64 d = std::hypot(dx, dz);
    if (d < CP_TREE_CLEAR || d < half + CP_CROWN_CLEAR) return false;
    const f64 off = std::remainder(std::atan2(dx, -dz) - heading, 2 * 3.14159265358979);
    if (!beside && d < CP_TREE_CLEAR + CP_IN_VIEW_WIDTHS * half &&
        std::fabs(off) < CP_PICTURE_HALF + std::atan2(half, d))
      return false;
  }
  return true;
}

std::vector<CP_SAMPLE> CpTeeSamples(const CB_HOLE& hole) {
  std::vector<CP_SAMPLE> out;
  u8 material = 0;
  for (u32 t : {3u, 2u, 1u, 0u, 4u})
    if (CpRestMaterial(hole.positions[t][0], hole.positions[t][1], &material))
      out.push_back({CpFixed(hole.positions[t][0]), CpFixed(hole.positions[t][1]), material});
  return out;
}

namespace {
// The rest positions' grid of the loaded hole (CpRestSamples without the tees), farthest from
// the pin first.
std::vector<CP_SAMPLE> CpRestGrid(const CB_HOLE& hole, f64 step, f64 fine_step, const f64 fine[4]) {
  std::vector<CP_SAMPLE> out;
  u8 material = 0;
  const std::shared_ptr<const CP_AREA_INDEX> areas = CpIndexAreas();
  // The box and the band a moving ball is tracked in beyond it.
  const f64* box = hole.oob_box;
  for (f64 z = std::floor((box[1] - 1) / step) * step; z <= box[3] + 1; z += step)
    for (f64 x = std::floor((box[0] - 1) / step) * step; x <= box[2] + 1; x += step)
      if (CpRestMaterial(x, z, &material, areas.get()) && !CpFine(material))
        out.push_back({CpFixed(x), CpFixed(z), material});
  for (f64 z = std::floor(fine[1] / fine_step) * fine_step; z <= fine[3]; z += fine_step)
    for (f64 x = std::floor(fine[0] / fine_step) * fine_step; x <= fine[2]; x += fine_step)
      if (CpRestMaterial(x, z, &material, areas.get()) && CpFine(material))
        out.push_back({CpFixed(x), CpFixed(z), material});
  if (!hole.cover.empty())
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const CP_SAMPLE& s) {
                               for (const auto& disc : hole.cover)
                                 if (std::hypot(CpMetres(s.x) - disc[0], CpMetres(s.z) - disc[1]) <=
                                     disc[2])
                                   return false;
                               return true;
                             }),
              out.end());
  // Farthest from the pin first: a camera behind a sample covers the samples ahead of it.
  const f64 pin[2] = {hole.positions[CB_PIN][0], hole.positions[CB_PIN][1]};
  auto from_pin = [&](const CP_SAMPLE& s) {
    return std::hypot(CpMetres(s.x) - pin[0], CpMetres(s.z) - pin[1]);
  };
  std::vector<std::pair<f64, CP_SAMPLE>> keyed;
  for (const CP_SAMPLE& s : out) keyed.push_back({from_pin(s), s});
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t k = 0; k < keyed.size(); ++k) out[k] = keyed[k].second;
  return out;
}

// The grids asked for lately, by what they are made from: the loaded area list's bytes, the
// hole's box, pin, fine box and cover, and the steps. A design's build asks for the proof's
// grid (some 400,000 look-ups of the lies) a dozen times.
struct CP_REST_GRID {
  std::vector<f64> key;
  u64 areas;
  std::vector<CP_SAMPLE> samples;
};
const size_t CP_REST_GRIDS_KEPT = 4;
std::mutex cp_rest_grids_lock;
std::vector<CP_REST_GRID> cp_rest_grids;  // the latest last

u64 CpAreaListHash() {
  void* p = nullptr;
  const MEMHANDLE list = TerAreaList();
  u64 h = 14695981039346656037ull;
  if (!list || MemGetPointerFromID(list, &p) != 0 || !p) return h;
  const u8* bytes = static_cast<const u8*>(p);
  for (u32 i = 0, n = MemGetSizeofMemoryBlock(list); i < n; ++i)
    h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}
}  // namespace

std::vector<CP_SAMPLE> CpRestSamples(const CB_HOLE& hole, f64 step, f64 fine_step, bool tees) {
  std::vector<CP_SAMPLE> out = tees ? CpTeeSamples(hole) : std::vector<CP_SAMPLE>{};
  f64 fine[4] = {1e300, 1e300, -1e300, -1e300};
  for (const CB_AREA& a : hole.areas) {
    if (!CpFine(a.material)) continue;
    f64 b[4];
    CbBounds(a.outline, b);
    fine[0] = std::min(fine[0], b[0]), fine[1] = std::min(fine[1], b[1]);
    fine[2] = std::max(fine[2], b[2]), fine[3] = std::max(fine[3], b[3]);
  }
  std::vector<f64> key = {hole.oob_box[0], hole.oob_box[1], hole.oob_box[2],
                          hole.oob_box[3], hole.positions[CB_PIN][0],
                          hole.positions[CB_PIN][1], fine[0], fine[1], fine[2], fine[3],
                          step, fine_step};
  for (const auto& disc : hole.cover) key.insert(key.end(), {disc[0], disc[1], disc[2]});
  const u64 areas = CpAreaListHash();
  std::lock_guard<std::mutex> hold(cp_rest_grids_lock);
  auto kept = std::find_if(cp_rest_grids.begin(), cp_rest_grids.end(),
                           [&](const CP_REST_GRID& g) { return g.key == key && g.areas == areas; });
  if (kept == cp_rest_grids.end()) {
    if (cp_rest_grids.size() == CP_REST_GRIDS_KEPT) cp_rest_grids.erase(cp_rest_grids.begin());
    cp_rest_grids.push_back({key, areas, CpRestGrid(hole, step, fine_step, fine)});
    kept = cp_rest_grids.end() - 1;
  }
  out.insert(out.end(), kept->samples.begin(), kept->samples.end());
  return out;
}

bool CpSameViews(const std::vector<CAMERA_VIEW>& a, const std::vector<CAMERA_VIEW>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

void CpFreeDepthBuffers(CP_CAMERAS* cameras) {
  for (MEMHANDLE& h : cameras->depth) MemFreeMemory(&h);
  cameras->depth.clear();
}

void CpInstallChoice(const CB_HOLE& hole, const CP_CAMERAS& cameras) {
  i32 pin[3];
  CpPin(hole, pin);
  CrsSetPinPosition(pin);
  std::vector<u16> order(cameras.views.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<u16>(k);
  std::stable_sort(order.begin(), order.end(),
                   [&](u16 a, u16 b) { return cameras.views[a].eye_z < cameras.views[b].eye_z; });
  MEMHANDLE block = 0;
  void* p = nullptr;
  const u32 size = static_cast<u32>(std::max<size_t>(1, order.size()) * PHO_RECORD_SIZE);
  if (MemAllocateMemory(size, &block, &p, MID_PHOTO, 0) != 0) return;
  u8* bytes = static_cast<u8*>(p);
  for (u16 k : order) {
    std::memset(bytes, 0, PHO_RECORD_SIZE);
    BytPutU16(bytes, static_cast<u16>(k + 1));
    BytPutU16(bytes + 4, CP_SCREEN_CENTRE);
    CamWriteRecord(bytes + PHO_CAMERA_OFFSET, &cameras.views[k]);
    bytes += PHO_RECORD_SIZE;
  }
  CrsSetPhotoDatabase(block, static_cast<u16>(order.size()), cameras.ordinary);
  cp_kept = *PrvPlayer();
  PRV_PLAYER_PROVIDER player = cp_kept;
  player.ball_position = CpGetBall;
  player.set_ball_position = CpSetBall;
  player.ball_lie = CpNoLie;
  player.photo_number = CpNoPhoto;
  player.is_left_handed = CpLeftHanded;
  player.golfer_span_at_ball = CpGolferSpan;
  player.aim_angle = nullptr;
  PrvSetPlayerProvider(&player);
  CamSetViewport(CP_WIDTH, CP_HEIGHT, 0, 0, 0);
}

void CpRemoveChoice() {
  CrsSetPhotoDatabase(0, 0, 0);
  PrvSetPlayerProvider(&cp_kept);
  *ZbfSlot(0) = 0;
}

CP_SEEN CpSampleSeen(const CP_GRID& grid, const CP_CAMERAS& cameras, const CP_SAMPLE& sample,
                     u16 chosen[2]) {
  const CP_BALL_AT ball = CpBallOf(grid, sample);
  CP_ANSWER answer{};
  answer[0] = CpHandAnswer(grid, cameras, sample, 0, ball);
  if (answer[0].seen == CP_SEEN_BY_BOTH)
    answer[1] = CpHandAnswer(grid, cameras, sample, 1, ball, &answer[0]);
  return CpSeenOf(answer, chosen);
}

bool CpSampleCovered(const CP_GRID& grid, const CP_CAMERAS& cameras, const CP_SAMPLE& sample,
                     u16 chosen[2]) {
  u16 photos[2];
  const bool covered = CpSampleSeen(grid, cameras, sample, photos) == CP_SEEN_BY_BOTH;
  if (chosen) {
    chosen[0] = covered ? photos[0] : 0;
    chosen[1] = covered ? photos[1] : 0;
  }
  return covered;
}

void CpTeePhotosFirst(const CB_HOLE& hole, const CP_GRID& grid, CP_CAMERAS* cameras) {
  std::vector<size_t> order;
  CpInstallChoice(hole, *cameras);
  for (const CP_SAMPLE& tee : CpTeeSamples(hole)) {
    u16 chosen[2];
    CpSampleSeen(grid, *cameras, tee, chosen);
    for (u16 photo : chosen)
      if (photo && photo <= cameras->ordinary &&
          std::find(order.begin(), order.end(), photo - 1u) == order.end())
        order.push_back(photo - 1u);
  }
  CpRemoveChoice();
  for (size_t k = 0; k < cameras->views.size(); ++k)
    if (std::find(order.begin(), order.end(), k) == order.end()) order.push_back(k);
  CP_CAMERAS out = *cameras;
  for (size_t k = 0; k < order.size(); ++k) {
    out.views[k] = cameras->views[order[k]];
    if (!out.depth.empty()) out.depth[k] = cameras->depth[order[k]];
  }
  *cameras = out;
}

void CpDropRedundant(const CB_HOLE& hole, const CP_GRID& grid, f64 step, CP_CAMERAS* cameras) {
  CpPrune(hole, grid, CpRestSamples(hole, step, step, true), cameras);
  CpRemoveChoice();
}

CP_PLACE_OPTIONS CpPlaceOptions(bool quick) {
  CP_PLACE_OPTIONS o;
  if (quick) {
    o.proof_step = 1.0;
    o.flight_views = 2;
  }
  return o;
}

bool CpCoverUncovered(const CB_HOLE& hole, const CP_GRID& grid, f64 step, CP_CAMERAS* cameras,
                      std::vector<CP_SAMPLE>* left) {
  const std::vector<CP_SAMPLE> samples = CpRestSamples(hole, step, step, true);
  const std::vector<CP_ANSWER> answers = CpAnswers(hole, grid, *cameras, samples);
  std::vector<u8> marks = CpMarksOf(answers);
  CpGreedy(hole, grid, samples, false, cameras, &marks, {}, &answers);
  CpReplaceHiding(hole, grid, samples, cameras, &marks);
  *left = CpMarked(samples, marks);
  return left->empty();
}

void CpReplaceHiding(const CB_HOLE& hole, const CP_GRID& grid,
                     const std::vector<CP_SAMPLE>& samples, CP_CAMERAS* cameras,
                     std::vector<u8>* marks) {
  std::vector<CAMERA_VIEW> tried;
  for (u32 attempt = 0; attempt < CP_REPLACE_TRIES; ++attempt) {
    size_t at = 0;
    u16 photo = 0;
    CpInstallChoice(hole, *cameras);
    for (; at < samples.size() && photo == 0; ++at)
      if ((*marks)[at]) {
        photo = CpHidingPhoto(grid, *cameras, samples[at]);
        if (photo && CpListed(tried, cameras->views[photo - 1u])) photo = 0;
      }
    if (photo == 0) return;
    const CP_SAMPLE& sample = samples[--at];
    tried.push_back(cameras->views[photo - 1u]);
    // The samples a change of cameras round the sample can touch.
    std::vector<size_t> near;
    std::vector<CP_SAMPLE> local;
    for (size_t k = 0; k < samples.size(); ++k)
      if (std::hypot(CpMetres(samples[k].x - sample.x), CpMetres(samples[k].z - sample.z)) <
          CP_REPLACE_REACH)
        near.push_back(k), local.push_back(samples[k]);
    size_t before = 0;
    for (size_t k : near) before += (*marks)[k];
    // The local samples' answers of the cameras, and of the cameras without the photo.
    const std::vector<CP_ANSWER> answers = CpAnswers(hole, grid, *cameras, local);
    const CP_SAMPLE_CELLS cells = CpSampleCells(local);
    const CP_CAMERAS without = CpWithout(*cameras, photo);
    const std::vector<CP_ANSWER> answers_without =
        CpWithoutAnswers(hole, grid, without, photo, local, answers);
    // First the photo moved a little to its side or back: it shows about what it showed, and
    // may see the sample past the trunk or over the crest that hides it, or lose it to a
    // camera that does; what it no longer shows is covered again by the greedy.
    bool moved = false;
    const std::vector<CAMERA_VIEW> hider = {cameras->views[photo - 1u]};
    for (const CP_NUDGE& nudge : cp_nudges) {
      CAMERA_VIEW nudged;
      if (!CpNudged(grid, hider[0], nudge, &nudged)) continue;
      CP_CAMERAS trial = CpWith(without, nudged);
      std::vector<CP_ANSWER> trial_answers = answers_without;
      CpJoinAnswers(hole, grid, trial, local, cells, &trial_answers);
      std::vector<u8> local_marks = CpMarksOf(trial_answers);
      auto left = [&]() {
        return static_cast<size_t>(std::count(local_marks.begin(), local_marks.end(), 1));
      };
      if (left() >= before) {
        CpGreedy(hole, grid, local, false, &trial, &local_marks, hider, &trial_answers);
      }
      if (left() >= before) continue;
      if (!cameras->depth.empty()) MemFreeMemory(&cameras->depth[photo - 1u]);
      *cameras = trial;
      for (size_t i = 0; i < near.size(); ++i) (*marks)[near[i]] = local_marks[i];
      moved = true;
      break;
    }
    if (moved) continue;
    CP_CAMERAS trial = *cameras;
    std::vector<CP_ANSWER> trial_answers = answers;
    std::vector<MEMHANDLE> gone;
    std::vector<CAMERA_VIEW> taken;
    for (u32 n = 0; photo && n < CP_HIDERS; ++n) {
      taken.push_back(trial.views[photo - 1u]);
      if (!trial.depth.empty()) gone.push_back(trial.depth[photo - 1u]);
      trial = CpWithout(trial, photo);
      trial_answers = CpWithoutAnswers(hole, grid, trial, photo, local, trial_answers);
      CpInstallChoice(hole, trial);
      photo = CpHidingPhoto(grid, trial, sample);
    }
    std::vector<u8> local_marks = CpMarksOf(trial_answers);
    CpGreedy(hole, grid, local, false, &trial, &local_marks, taken, &trial_answers);
    if (static_cast<size_t>(std::count(local_marks.begin(), local_marks.end(), 1)) >= before)
      continue;
    for (MEMHANDLE& h : gone) MemFreeMemory(&h);
    *cameras = trial;
    for (size_t i = 0; i < near.size(); ++i) (*marks)[near[i]] = local_marks[i];
  }
}

bool CpPlaceCameras(const CB_HOLE& hole, const CP_GRID& grid, const CP_PLACE_OPTIONS& options,
                    CP_CAMERAS* cameras, std::string* error) {
  *cameras = CP_CAMERAS{};
  const std::vector<CP_SAMPLE> placing = CpRestSamples(hole, options.step, options.fine_step, true);
  std::vector<u8> marks(placing.size(), 1);
  CpGreedy(hole, grid, placing, true, cameras, &marks);
  // The proof's test on the cameras kept: what the whole database fails is covered again.
  const std::vector<CP_SAMPLE> proof = CpRestSamples(
      hole, options.proof_step, std::min(options.proof_step, options.fine_step), true);
  std::vector<CP_SAMPLE> left;
  for (u32 round = 0; round < options.rounds; ++round) {
    const std::vector<CP_ANSWER> answers = CpAnswers(hole, grid, *cameras, proof);
    std::vector<u8> marks = CpMarksOf(answers);
    left = CpMarked(proof, marks);
    if (left.empty()) break;
    const std::vector<CAMERA_VIEW> before = cameras->views;
    CpGreedy(hole, grid, proof, false, cameras, &marks, {}, &answers);
    CpReplaceHiding(hole, grid, proof, cameras, &marks);
    CpPrune(hole, grid, proof, cameras);
    // A round that changes no camera leaves the next the same work and the same end.
    if (CpSameViews(before, cameras->views)) break;
  }
  left = CpMarked(proof, CpUncovered(hole, grid, *cameras, proof));
  CpRemoveChoice();
  CpAddFlightViews(hole, grid, options.flight_views, cameras);
  if (!left.empty()) {
    *error = hole.design->name + ": " + std::to_string(cameras->views.size()) + " cameras leave " +
             std::to_string(left.size()) + " rest positions uncovered: " + CpNamePoints(left);
    return false;
  }
  return CpWithinBudget(hole, *cameras, options.budget, error);
}

bool CpWithinBudget(const CB_HOLE& hole, const CP_CAMERAS& cameras, u32 budget,
                    std::string* error) {
  if (cameras.views.size() <= budget) return true;
  *error = hole.design->name + " needs " + std::to_string(cameras.views.size()) +
           " photos, more than its budget of " + std::to_string(budget);
  return false;
}

void CpProveDesign(const CB_HOLE& hole, const CP_GRID& grid, const CP_CAMERAS& cameras, f64 step,
                   CP_PROOF* proof) {
  *proof = CP_PROOF{};
  const std::vector<CP_SAMPLE> samples = CpRestSamples(hole, step, step, true);
  proof->samples = static_cast<u32>(samples.size());
  const std::vector<CP_TESTED> tested = CpTestSamples(hole, grid, cameras, samples);
  const size_t tees = CpTeeSamples(hole).size();
  for (size_t k = 0; k < samples.size(); ++k) {
    if (tested[k].seen != CP_SEEN_BY_BOTH) {
      proof->uncovered.push_back(samples[k]);
      continue;
    }
    for (u16 g : tested[k].scale) {
      if (g < 80)
        ++proof->scale_small;
      else if (g <= 130)
        ++proof->scale_good;
      else
        ++proof->scale_large;
    }
    const u32 where = k < tees ? 0 : CpFine(samples[k].material) ? 1 : 2;
    for (i16 a : tested[k].aim) {
      const u32 m = static_cast<u32>(a < 0 ? -a : a);
      u32 band = 0;
      while (band + 1 < CP_AIM_BANDS && m > cp_aim_limits[band]) ++band;
      ++proof->aim[where][band];
    }
  }
  CpRemoveChoice();
}

std::string CpNamePoints(const std::vector<CP_SAMPLE>& samples) {
  std::string out;
  for (size_t k = 0; k < samples.size() && k < CP_NAMED; ++k) {
    char text[64];
    std::snprintf(text, sizeof text, "%s(%.1f, %.1f) material %u", k ? ", " : "",
                  CpMetres(samples[k].x), CpMetres(samples[k].z), samples[k].material);
    out += text;
  }
  if (samples.size() > CP_NAMED) out += ", ...";
  return out;
}

std::string CpNameAimBands(const CP_PROOF& proof) {
  static const char* const places[CP_AIM_PLACES] = {"tees", "green and apron", "elsewhere"};
  std::string out;
  for (u32 p = 0; p < CP_AIM_PLACES; ++p) {
    u32 all = 0;
    for (u32 n : proof.aim[p]) all += n;
    char text[96];
    const f64 k = 100.0 / std::max(1u, all);
    std::snprintf(text, sizeof text, "%s%s %.0f/%.0f/%.0f/%.0f/%.0f %%", p ? ", " : "", places[p],
                  proof.aim[p][0] * k, proof.aim[p][1] * k, proof.aim[p][2] * k,
                  proof.aim[p][3] * k, proof.aim[p][4] * k);
    out += text;
  }
  return out;
}
