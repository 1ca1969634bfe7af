// The course builder's cameras: the rest positions sampled from the lies, the photo choice run
// on a database of the builder's cameras, the greedy cover and its re-check rounds, the flight
// views, and the proof over every rest position.
#include "tools/course_photo_place.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/photochoice.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/player.h"
#include "swing/solids.h"
#include "swing/viewtable.h"

namespace {
const f64 CP_UNIT = 65536.0;
const f64 CP_DEGREE = 3.14159265358979 / 180;
const f64 CP_EYE = 1.7;                       // metres above the ground
const f64 CP_BALL = 0.02;                     // the ball's point above the ground
const f64 cp_behind[3] = {9.5, 7.0, 12.0};    // metres behind the sample, first tried first
const f64 cp_turns[5] = {0, -8, 8, -16, 16};  // degrees off the line from the pin
// Where none of those stands or sees the ball (below a tee's bank, say): nearer, and wider.
const f64 cp_wide_behind[5] = {9.5, 7.0, 12.0, 6.5, 5.5};
const f64 cp_wide_turns[9] = {0, -8, 8, -16, 16, -32, 32, -45, 45};
const f64 CP_BALL_ROW = 340;               // where a camera shows its sample
const f64 CP_REACH = 46.0;                 // no photo shows a ball farther (the eye band)
const f64 CP_NEAR = 4.0;                   // nor one nearer
const f64 CP_HALF_FIELD = 25 * CP_DEGREE;  // wider than half the picture
const f64 CP_BANK = 2.0;                   // no ground this near the eye rises above it
const f64 CP_MAP_MARGIN = 5.0;             // metres inside the map's edge
const f64 CP_TREE_CLEAR = 5.0;             // metres from a tree to a camera
const u32 CP_NEIGHBOURS = 3;               // whose candidates a sample's cover also tries
const f64 CP_NEIGHBOUR_REACH = 8.0;        // metres
const u32 CP_NAMED = 8;                    // uncovered points named in an error
const u16 CP_SCREEN_CENTRE = 320;
// Flight views: beside the landing zone and behind the green looking back down the hole.
const f64 CP_LANDING = 230.0, CP_LANDING_SHARE = 0.6;  // metres along the line, at most
const f64 CP_BESIDE = 45.0, CP_BESIDE_HEIGHT = 14.0;
const f64 CP_BEHIND_GREEN = 35.0, CP_BEHIND_HEIGHT = 10.0;

// The players' hooks of the builder's choice: its own ball, the hand under test.
i32 cp_ball[3];
u16 cp_left_handed = 0;
i32* CpGetBall(i32 out[3]) {
  std::memcpy(out, cp_ball, sizeof cp_ball);
  return out;
}
void CpSetBall(const i32 position[3]) { std::memcpy(cp_ball, position, sizeof cp_ball); }
u16 CpNoLie() { return 0; }
u16 CpNoPhoto() { return 0; }
u16 CpLeftHanded() { return cp_left_handed; }
u16 CpGolferSpan(i16 body[3], i16 feet[3], const i16 screen[2], i32 depth) {
  const u16 scale = CamGolferScale(static_cast<u16>(CamDepthToScale(depth)));
  return PlrGolferSpansAtScale(body, feet, screen[0], scale, cp_left_handed);
}
const PHO_PLAYER_HOOKS cp_hooks = {CpGetBall,    CpSetBall,    CpNoLie, CpNoPhoto,
                                   CpLeftHanded, CpGolferSpan, nullptr};

i32 CpFixed(f64 metres) { return static_cast<i32>(std::lround(metres * CP_UNIT)); }
f64 CpMetres(i32 v) { return v / CP_UNIT; }
f64 CpGround(f64 x, f64 z) {
  const i32 p[3] = {CpFixed(x), 0, CpFixed(z)};
  return CpMetres(TerGroundHeight(p));
}

bool CpRestLie(u16 lie) {
  const u16 code = lie >> 8 & 0x7F;
  return (lie & LIE_IN_PLAY) && code != CB_WATER && code != CB_OUT_OF_BOUNDS;
}
// The rest lie's material at a point; false outside the in-play region.
bool CpRestMaterial(f64 x, f64 z, u8* material) {
  const i32 p[3] = {CpFixed(x), 0, CpFixed(z)};
  const u16 lie = TerLieAt(p, 0);
  u16 current = lie;
  const u16 tracked = TerLieAtTracked(p, &current, 0);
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
void CpBallPoint(const CP_SAMPLE& s, f64 out[3]) {
  out[0] = CpMetres(s.x);
  out[2] = CpMetres(s.z);
  out[1] = CpGround(out[0], out[2]) + CP_BALL;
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
// width, with room to spare.
bool CpWithinReach(const CAMERA_VIEW& c, const CP_SAMPLE& s) {
  const f64 dx = CpMetres(s.x - c.eye_x), dz = CpMetres(s.z - c.eye_z);
  const f64 r = std::sqrt(dx * dx + dz * dz);
  if (r < CP_NEAR || r > CP_REACH) return false;
  const f64 heading = std::atan2(c.sin_heading, c.cos_heading);
  const f64 along = (dx * std::sin(heading) - dz * std::cos(heading)) / r;
  return along >= std::cos(CP_HALF_FIELD);
}

// The camera at an eye looking so that the target shows at column 320 and the row.
CAMERA_VIEW CpCameraLooking(const f64 eye[3], const f64 target[3], f64 row) {
  const f64 dx = target[0] - eye[0], dz = target[2] - eye[2];
  const f64 heading = std::atan2(dx, -dz);
  const f64 down = std::atan2(eye[1] - target[1], std::sqrt(dx * dx + dz * dz));
  return CpCameraFacing(eye, heading, -(down - std::atan((row - CP_CENTRE_Y) / CP_SCALE)));
}

// Inside the map and clear of banks: no ground within 2 m of the eye rises above it.
// No tree of the loaded hole within 5 m of the eye (from its half width).
bool CpClearOfTrees(const f64 eye[3]) {
  i32 count = 0;
  const SOLID_OBJECT* trees = SolList(1, &count);
  for (i32 i = 0; trees && i < count; ++i) {
    i32 at[3];
    SolGetPosition(&trees[i], at);
    const f64 half = CpMetres(SolGetI32(&trees[i], SOL_AT_HALF_WIDTH));
    if (std::hypot(CpMetres(at[0]) - eye[0], CpMetres(at[2]) - eye[2]) < CP_TREE_CLEAR + half)
      return false;
  }
  return true;
}

// Whether the trees of the loaded hole leave a point visible from a photo's camera: the
// program's own test in view 0, the hole's objects selected for the photo and seen from its
// camera (the view table built again only for another camera).
bool CpTreesLeaveVisible(const CP_CAMERAS& cameras, size_t k, const i32 point[3]) {
  static CAMERA_VIEW built{};
  static const SOLID_OBJECT* built_for = nullptr;
  i32 count = 0;
  const SOLID_OBJECT* trees = SolList(1, &count);
  if (!trees || count == 0) return true;
  // Only a tree standing across the line of sight, nearer than the point, can hide it.
  const CAMERA_VIEW& c = cameras.views[k];
  const f64 ex = CpMetres(c.eye_x), ez = CpMetres(c.eye_z);
  const f64 sx = CpMetres(point[0]) - ex, sz = CpMetres(point[2]) - ez;
  const f64 length2 = sx * sx + sz * sz;
  bool across = false;
  for (i32 i = 0; i < count && !across && length2 > 0; ++i) {
    i32 at[3];
    SolGetPosition(&trees[i], at);
    const f64 tx = CpMetres(at[0]) - ex, tz = CpMetres(at[2]) - ez;
    const f64 t = (tx * sx + tz * sz) / length2;
    const f64 off = std::fabs(tx * sz - tz * sx) / std::sqrt(length2);
    // (A tree up to 0.3 m behind the point counts: the masks allow a sprite 0.25 m.)
    across = t > 0 && t * t * length2 < (std::sqrt(length2) + 0.3) * (std::sqrt(length2) + 0.3) &&
             off <= CpMetres(SolGetI32(&trees[i], SOL_AT_HALF_WIDTH)) + 0.5;
  }
  if (!across) return true;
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

bool CpCameraStands(const CP_GRID& grid, const f64 eye[3]) {
  if (eye[0] < grid.min_x + CP_MAP_MARGIN || eye[0] > grid.max_x - CP_MAP_MARGIN ||
      eye[2] < grid.min_z + CP_MAP_MARGIN || eye[2] > grid.max_z - CP_MAP_MARGIN ||
      !CpClearOfTrees(eye))
    return false;
  for (f64 r = 0.5; r <= CP_BANK; r += 0.5)
    for (int k = 0; k < 8; ++k) {
      const f64 a = k * 45 * CP_DEGREE;
      if (CpGround(eye[0] + r * std::sin(a), eye[2] + r * std::cos(a)) >= eye[1]) return false;
    }
  return true;
}

// The candidate cameras for a sample: behind it on the line from the pin (from the line of
// play's last stretch for a sample at the pin), a few degrees either side.
std::vector<CAMERA_VIEW> CpCandidates(const CB_HOLE& hole, const CP_GRID& grid, const CP_SAMPLE& s,
                                      bool wide) {
  f64 ball[3];
  CpBallPoint(s, ball);
  f64 ux = ball[0] - hole.positions[CB_PIN][0], uz = ball[2] - hole.positions[CB_PIN][1];
  if (std::hypot(ux, uz) < 0.5) {
    const auto& back = hole.line[hole.line.size() > 20 ? hole.line.size() - 21 : 0];
    ux = back.first - hole.positions[CB_PIN][0];
    uz = back.second - hole.positions[CB_PIN][1];
  }
  const f64 n = std::hypot(ux, uz);
  ux /= n, uz /= n;
  std::vector<CAMERA_VIEW> out;
  const std::vector<f64> behind =
      wide ? std::vector<f64>(std::begin(cp_wide_behind), std::end(cp_wide_behind))
           : std::vector<f64>(std::begin(cp_behind), std::end(cp_behind));
  const std::vector<f64> turns =
      wide ? std::vector<f64>(std::begin(cp_wide_turns), std::end(cp_wide_turns))
           : std::vector<f64>(std::begin(cp_turns), std::end(cp_turns));
  for (f64 d : behind)
    for (f64 t : turns) {
      const f64 a = t * CP_DEGREE;
      const f64 x = ball[0] + d * (ux * std::cos(a) - uz * std::sin(a));
      const f64 z = ball[2] + d * (ux * std::sin(a) + uz * std::cos(a));
      const f64 eye[3] = {x, CpGround(x, z) + CP_EYE, z};
      if (!CpCameraStands(grid, eye)) continue;
      const f64 target[3] = {ball[0], ball[1] - CP_BALL, ball[2]};
      out.push_back(CpCameraLooking(eye, target, CP_BALL_ROW));
    }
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

// The greedy cover of the samples marked uncovered: alone, a candidate covers what it covers as
// the only photo; else as one more photo of the whole database (before the flight views). Each
// sample's own candidates are tried; the one covering most is kept. The samples left uncovered
// stay marked.
void CpGreedy(const CB_HOLE& hole, const CP_GRID& grid, const std::vector<CP_SAMPLE>& samples,
              bool alone, CP_CAMERAS* cameras, std::vector<u8>* uncovered) {
  std::vector<u8> tried(samples.size(), 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    if (!(*uncovered)[i] || tried[i]) continue;
    tried[i] = 1;
    std::vector<size_t> best;
    CAMERA_VIEW chosen{};
    // The sample's own candidates and those of a few uncovered neighbours, which may show it
    // nearer the picture's edge and more beyond it.
    std::vector<CAMERA_VIEW> pool = CpCandidates(hole, grid, samples[i], false);
    u32 neighbours = 0;
    for (size_t k = i + 1; k < samples.size() && neighbours < CP_NEIGHBOURS; ++k) {
      if (!(*uncovered)[k] ||
          std::hypot(CpMetres(samples[k].x - samples[i].x), CpMetres(samples[k].z - samples[i].z)) >
              CP_NEIGHBOUR_REACH)
        continue;
      const std::vector<CAMERA_VIEW> more = CpCandidates(hole, grid, samples[k], false);
      pool.insert(pool.end(), more.begin(), more.end());
      ++neighbours;
    }
    for (bool wide : {false, true}) {
      // Wider turns only when nothing nearer the line covers the sample (below a bank, say).
      if (wide) {
        if (!best.empty()) break;
        pool = CpCandidates(hole, grid, samples[i], true);
      }
      for (const CAMERA_VIEW& candidate : pool) {
        const CP_CAMERAS trial = CpWith(alone ? CP_CAMERAS{} : *cameras, candidate);
        CpInstallChoice(hole, trial);
        if (!CpSampleCovered(grid, trial, samples[i], nullptr)) continue;
        std::vector<size_t> covers = {i};
        for (size_t k = 0; k < samples.size(); ++k)
          if (k != i && (*uncovered)[k] && CpWithinReach(candidate, samples[k]) &&
              CpSampleCovered(grid, trial, samples[k], nullptr))
            covers.push_back(k);
        if (covers.size() > best.size()) best.swap(covers), chosen = candidate;
      }
    }
    if (best.empty()) continue;
    *cameras = CpWith(*cameras, chosen);
    for (size_t k : best) (*uncovered)[k] = 0;
  }
}

// The samples the whole database leaves uncovered, marked.
std::vector<u8> CpUncovered(const CB_HOLE& hole, const CP_GRID& grid, const CP_CAMERAS& cameras,
                            const std::vector<CP_SAMPLE>& samples) {
  CpInstallChoice(hole, cameras);
  std::vector<u8> out(samples.size(), 0);
  for (size_t k = 0; k < samples.size(); ++k)
    out[k] = !CpSampleCovered(grid, cameras, samples[k], nullptr);
  return out;
}

std::vector<CP_SAMPLE> CpMarked(const std::vector<CP_SAMPLE>& samples,
                                const std::vector<u8>& marks) {
  std::vector<CP_SAMPLE> out;
  for (size_t k = 0; k < samples.size(); ++k)
    if (marks[k]) out.push_back(samples[k]);
  return out;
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
  const f64 landing[3] = {land.first, CpGround(land.first, land.second), land.second};
  for (u32 k = 0; k < count && k < 4; ++k) {
    const CP_FLIGHT_VIEW& v = cp_flight_views[k];
    // Right of a golfer facing along (ax, az) is (-az, ax).
    const f64 x = v.behind_green ? pin[0] + CP_BEHIND_GREEN * bx
                                 : land.first - v.back * ax - v.side * CP_BESIDE * az;
    const f64 z = v.behind_green ? pin[1] + CP_BEHIND_GREEN * bz
                                 : land.second - v.back * az + v.side * CP_BESIDE * ax;
    const f64 eye[3] = {x, CpGround(x, z) + (v.behind_green ? CP_BEHIND_HEIGHT : CP_BESIDE_HEIGHT),
                        z};
    if (CpCameraStands(grid, eye)) cameras->views.push_back(CpCameraLooking(eye, landing, 240));
  }
}
}  // namespace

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

std::vector<CP_SAMPLE> CpRestSamples(const CB_HOLE& hole, f64 step, f64 fine_step, bool tees) {
  std::vector<CP_SAMPLE> out;
  u8 material = 0;
  if (tees)
    for (u32 t : {3u, 2u, 1u, 0u, 4u})
      if (CpRestMaterial(hole.positions[t][0], hole.positions[t][1], &material))
        out.push_back({CpFixed(hole.positions[t][0]), CpFixed(hole.positions[t][1]), material});
  const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(out.size());
  // The box and the band a moving ball is tracked in beyond it.
  const f64* box = hole.oob_box;
  for (f64 z = std::floor((box[1] - 1) / step) * step; z <= box[3] + 1; z += step)
    for (f64 x = std::floor((box[0] - 1) / step) * step; x <= box[2] + 1; x += step)
      if (CpRestMaterial(x, z, &material) && !CpFine(material))
        out.push_back({CpFixed(x), CpFixed(z), material});
  f64 fine[4] = {1e300, 1e300, -1e300, -1e300};
  for (const CB_AREA& a : hole.areas) {
    if (!CpFine(a.material)) continue;
    f64 b[4];
    CbBounds(a.outline, b);
    fine[0] = std::min(fine[0], b[0]), fine[1] = std::min(fine[1], b[1]);
    fine[2] = std::max(fine[2], b[2]), fine[3] = std::max(fine[3], b[3]);
  }
  for (f64 z = std::floor(fine[1] / fine_step) * fine_step; z <= fine[3]; z += fine_step)
    for (f64 x = std::floor(fine[0] / fine_step) * fine_step; x <= fine[2]; x += fine_step)
      if (CpRestMaterial(x, z, &material) && CpFine(material))
        out.push_back({CpFixed(x), CpFixed(z), material});
  // Farthest from the pin first: a camera behind a sample covers the samples ahead of it.
  const f64 pin[2] = {hole.positions[CB_PIN][0], hole.positions[CB_PIN][1]};
  auto from_pin = [&](const CP_SAMPLE& s) {
    return std::hypot(CpMetres(s.x) - pin[0], CpMetres(s.z) - pin[1]);
  };
  std::stable_sort(out.begin() + first, out.end(), [&](const CP_SAMPLE& a, const CP_SAMPLE& b) {
    return from_pin(a) > from_pin(b);
  });
  return out;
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
  PhoSetPlayerHooks(&cp_hooks);
  CamSetViewport(CP_WIDTH, CP_HEIGHT, 0, 0, 0);
}

void CpRemoveChoice() {
  CrsSetPhotoDatabase(0, 0, 0);
  PhoSetPlayerHooks(nullptr);
  *ZbfSlot(0) = 0;
}

bool CpSampleCovered(const CP_GRID& grid, const CP_CAMERAS& cameras, const CP_SAMPLE& sample,
                     u16 chosen[2]) {
  if (chosen) chosen[0] = chosen[1] = 0;
  f64 ball[3];
  CpBallPoint(sample, ball);
  const i32 ball_point[3] = {sample.x, CpFixed(ball[1]), sample.z};
  for (u16 hand = 0; hand < 2; ++hand) {
    cp_left_handed = hand;
    i32 point[3] = {sample.x, ball_point[1], sample.z};
    u16 photo = 0;
    const u16 status = PhoChoosePhoto(point, &photo, PHO_MODE_GOLFER, sample.material);
    cp_left_handed = 0;
    if (status != 0 || photo == 0 || photo > cameras.views.size()) return false;
    const size_t k = photo - 1u;
    bool seen;
    if (k < cameras.depth.size() && cameras.depth[k]) {
      MEMHANDLE* slot = ZbfSlot(0);
      *slot = cameras.depth[k];
      seen = ZbfPointVisible(ball_point, 0) == 1 && CpTreesLeaveVisible(cameras, k, ball_point);
      *slot = 0;
    } else {
      seen = CpSegmentClear(grid, cameras.views[k], ball) &&
             CpTreesLeaveVisible(cameras, k, ball_point);
    }
    if (!seen) return false;
    if (chosen) chosen[hand] = photo;
  }
  return true;
}

CP_PLACE_OPTIONS CpPlaceOptions(bool quick) {
  CP_PLACE_OPTIONS o;
  if (quick) {
    o.proof_step = 1.0;
    o.flight_views = 2;
  }
  return o;
}

bool CpCoverSamples(const CB_HOLE& hole, const CP_GRID& grid, const std::vector<CP_SAMPLE>& samples,
                    CP_CAMERAS* cameras, std::vector<CP_SAMPLE>* left) {
  std::vector<u8> marks = CpUncovered(hole, grid, *cameras, samples);
  CpGreedy(hole, grid, samples, false, cameras, &marks);
  marks = CpUncovered(hole, grid, *cameras, samples);
  *left = CpMarked(samples, marks);
  return left->empty();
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
    left = CpMarked(proof, CpUncovered(hole, grid, *cameras, proof));
    if (left.empty() || cameras->views.size() > options.budget) break;
    std::vector<u8> again(left.size(), 1);
    CpGreedy(hole, grid, left, false, cameras, &again);
  }
  if (!left.empty()) left = CpMarked(proof, CpUncovered(hole, grid, *cameras, proof));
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
  CpInstallChoice(hole, cameras);
  for (const CP_SAMPLE& s : samples) {
    u16 chosen[2];
    if (!CpSampleCovered(grid, cameras, s, chosen)) {
      proof->uncovered.push_back(s);
      continue;
    }
    for (u16 photo : chosen) {
      CamSetView(&cameras.views[photo - 1u], 0);
      i32 point[3] = {s.x, 0, s.z};
      point[1] = TerGroundHeight(point);
      i32 camera[3];
      CamWorldToCamera(camera, point, 0);
      const u16 g = CamGolferScale(static_cast<u16>(CamDepthToScale(camera[2])));
      if (g < 80)
        ++proof->scale_small;
      else if (g <= 130)
        ++proof->scale_good;
      else
        ++proof->scale_large;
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
