// The course builder's files and checks: a built design's hole files, the course file, the
// materials file, the course written into the installation and the disc, and the self-checks
// that read it all back through the program.
#include "tools/kit/course/builder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/scene/loader.h"
#include "course/solids.h"
#include "tools/kit/course/hole_clips.h"
#include "tools/kit/course/hole_photos.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/photo_plan.h"
#include "tools/kit/course/presentation.h"
#include "tools/kit/formats/scramble.h"

namespace {
// The program's ground code takes lengths as 16.16 fixed-point numbers: 1.5 m is 98304. An i32
// therefore reaches just short of 32768 m either way.
const f64 CB_UNIT = 65536.0;
const char CB_COURSE_ONE[] =
#include "course01.inc"
    ;
// Check limits: the step across a region's edge, the green's and the in-play ground's slope,
// the pin's distance inside the green's edge, the trees' from the line of play.
const f64 CB_MAX_STEP = 0.01, CB_GREEN_SLOPE = 0.04, CB_PLAY_SLOPE = 0.5, CB_PIN_INSIDE = 4.0;
// Measured to the points of hole.line, not to the stretches between them.
const f64 CB_TREE_CLEAR = 10.0;

// Rounds to the nearest unit, halves away from zero. The hole files and the checks both convert
// with this, so the same metres give the same integer on both sides; the box comparison in
// CbCheckAreas relies on that.
i32 CbFixed(f64 metres) { return static_cast<i32>(std::lround(metres * CB_UNIT)); }

// The result is false in every case, so that a check can set its message and give up in one return
// statement. The error pointer must not be null.
bool CbFail(std::string* error, const std::string& what) {
  *error = what;
  return false;
}

// At least two digits, as the file and folder names need: 7 gives "07", 18 gives "18".
std::string CbNumber(u32 n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", n);
  return text;
}

// An area's box: the hole's shared one, or the bounds of its outline.
void CbAreaBox(const CB_HOLE& hole, const CB_AREA& a, bool shared, i32 out[4]) {
  // oob_box is in metres in the same order as the result: least x, least z, greatest x, greatest
  // z.
  if (shared) {
    for (int i = 0; i < 4; ++i) out[i] = CbFixed(hole.oob_box[i]);
    return;
  }
  // Starts inside out, so the first vertex sets all four sides. An empty outline leaves it that
  // way, least above greatest.
  out[0] = out[1] = INT32_MAX;
  out[2] = out[3] = INT32_MIN;
  for (const auto& v : a.outline) {
    const i32 x = CbFixed(v.first), z = CbFixed(v.second);
    out[0] = std::min(out[0], x);
    out[1] = std::min(out[1], z);
    out[2] = std::max(out[2], x);
    out[3] = std::max(out[3], z);
  }
}

// Areas go out in the order of hole.areas. CbCheckAreas asks the program about area i by that same
// index, so the order must not change here.
std::string CbAreaList(const CB_HOLE& hole) {
  std::vector<DEMO_AREA> areas;
  for (const CB_AREA& a : hole.areas) {
    DEMO_AREA d{a.material, a.kind, {}, {}};
    for (const auto& v : a.outline) d.outline.push_back({CbFixed(v.first), CbFixed(v.second)});
    // The box stays empty for the other areas; the check expects theirs to come out as the bounds
    // of their outline.
    if (a.shared_box) {
      i32 box[4];
      CbAreaBox(hole, a, true, box);
      d.box.assign(box, box + 4);
    }
    areas.push_back(d);
  }
  return DemoEncodeAreaList(CB_MEDIUM_ROUGH, GND_REGION | 0x80, areas);
}

// Needs a loaded hole. CbCheckAreas holds the pointer for its whole run, so the hole must not be
// freed in the meantime.
const u8* CbLoadedAreas() {
  void* p = nullptr;
  MemGetPointerFromID(TerAreaList(), &p);
  return static_cast<const u8*>(p);
}

// The steepest slope at a point, from the slopes along x and z: 0.03 and 0.04 give 0.05, a rise of
// 5 cm in a metre.
f64 CbSlopeAt(f64 x, f64 z) {
  const i32 point[3] = {CbFixed(x), 0, CbFixed(z)};
  i32 dx = 0, dz = 0;
  TerGroundSlope(point, &dx, &dz);
  return std::hypot(dx / CB_UNIT, dz / CB_UNIT);
}
// The low byte of the result is the material, the seven bits above it the area's kind, and
// LIE_IN_PLAY is a flag; the callers take it apart with masks.
u16 CbLieAt(f64 x, f64 z) {
  const i32 point[3] = {CbFixed(x), 0, CbFixed(z)};
  return TerLieAt(point, 0);
}

std::string CbPlace(f64 x, f64 z) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", x, z);
  return text;
}

// Every area's in-area test against the exact polygon on a 1 m grid over its box (and 3 m
// past it), except within half an edge's length of that edge. The exact test goes row by row:
// a point is inside when an odd number of the outline's crossings of its row lie beyond it.
bool CbCheckAreas(const CB_HOLE& hole, std::string* error) {
  const u8* list = CbLoadedAreas();
  for (size_t i = 0; i < hole.areas.size(); ++i) {
    const CB_AREA& a = hole.areas[i];
    const CB_OUTLINE& o = a.outline;
    // The box meant: out of bounds shares the hole's box, every other area its bounds.
    const bool oob = (a.kind & 0x7F) == CB_OUT_OF_BOUNDS;
    i32 box[4];
    CbAreaBox(hole, a, oob, box);
    // The grid stands on whole metres. For a box from 10.4 to 20.7 the origin is 7 and the count
    // 17, so the columns run from 7 to 23.
    const f64 x0 = std::floor(box[0] / CB_UNIT) - 3, z0 = std::floor(box[1] / CB_UNIT) - 3;
    const i32 nx = static_cast<i32>(box[2] / CB_UNIT + 3 - x0) + 1;
    const i32 nz = static_cast<i32>(box[3] / CB_UNIT + 3 - z0) + 1;
    // One mark per grid point, set where the point is too close to some edge to be held to the
    // exact answer. Marking edge by edge beforehand leaves the row loop a plain lookup.
    std::vector<u8> near(static_cast<size_t>(nx) * nz, 0);
    for (size_t e = 0; e < o.size(); ++e) {
      const auto& p = o[e];
      const auto& q = o[(e + 1) % o.size()];
      // A 3 m edge excuses points closer than 1.51 m; the extra centimetre keeps rounding from
      // deciding at the limit.
      const f64 reach = std::hypot(q.first - p.first, q.second - p.second) / 2 + 0.01;
      // An outline of two points closes on itself along the same segment, so the distance to it is
      // the distance to this one edge.
      const CB_OUTLINE edge = {p, q};
      // The cast may start a row or column early but never late; the distance test drops the
      // surplus points.
      for (i32 gz = std::max<i32>(0, static_cast<i32>(std::min(p.second, q.second) - reach - z0));
           gz < nz && z0 + gz <= std::max(p.second, q.second) + reach; ++gz)
        for (i32 gx = std::max<i32>(0, static_cast<i32>(std::min(p.first, q.first) - reach - x0));
             gx < nx && x0 + gx <= std::max(p.first, q.first) + reach; ++gx)
          if (CbDistanceToOutline(edge, x0 + gx, z0 + gz) < reach)
            near[static_cast<size_t>(gz) * nx + gx] = 1;
    }
    for (i32 gz = 0; gz < nz; ++gz) {
      const f64 z = z0 + gz;
      std::vector<f64> crossings;
      // An edge counts when just one of its ends lies above the row. A vertex exactly on the row
      // is thus not counted twice where the outline passes through it, and a level edge is left
      // out, which also keeps the division from having a zero divisor.
      for (size_t e = 0, f = o.size() - 1; e < o.size(); f = e++)
        if ((o[e].second > z) != (o[f].second > z))
          crossings.push_back((o[f].first - o[e].first) * (z - o[e].second) /
                                  (o[f].second - o[e].second) +
                              o[e].first);
      // In ascending order the count of passed crossings only has to move forward as x grows along
      // the row.
      std::sort(crossings.begin(), crossings.end());
      size_t passed = 0;  // crossings at or before x
      for (i32 gx = 0; gx < nx; ++gx) {
        const f64 x = x0 + gx;
        while (passed < crossings.size() && crossings[passed] <= x) ++passed;
        const i32 fx = CbFixed(x), fz = CbFixed(z);
        const bool in_box = fx >= box[0] && fx <= box[2] && fz >= box[1] && fz <= box[3];
        // Only points in the box are excused. Outside it the answer depends on the box alone, so
        // it must be right even beside an edge.
        if (in_box && near[static_cast<size_t>(gz) * nx + gx]) continue;
        // The codes are 1 for inside, 2 for in the box but outside the outline, 3 for outside the
        // box; for out of bounds, outside the box also counts as inside. With crossings at 4 and
        // 9, x = 6 has one left and wants 1, x = 10 has none left and wants 2.
        const i16 want = !in_box ? (oob ? 1 : 3) : (crossings.size() - passed) % 2 ? 1 : 2;
        const i16 got = TerPointInArea(fx, fz, list, static_cast<i16>(i));
        if (got != want)
          return CbFail(error, "area " + std::to_string(i) + " gives " + std::to_string(got) +
                                   " at " + CbPlace(x, z) + " for " + std::to_string(want));
      }
    }
  }
  return true;
}

// Tees, pin, line of play and tree sites lie where they should.
bool CbCheckLies(const CB_HOLE& hole, std::string* error) {
  // The positions tested are the ones the program read from the hole file, not those of the
  // design, so CrsLoadHoleInfo must have run for this hole.
  const HOLE_INFO* info = CrsHoleInfo();
  // In the order of the tee positions, which the loop uses as the index.
  static const char* const names[] = {"WOM", "MEN", "MDL", "CHM", "SPC"};
  for (u32 t = 0; t < TEE_COUNT; ++t) {
    const u16 lie = TerLieAt(info->positions[t], 0);
    if ((lie & 0xFF) != CB_TEE || !(lie & LIE_IN_PLAY))
      return CbFail(error, std::string("the ") + names[t] + " tee is not on a tee in play");
  }
  const i32* pin = info->positions[CRS_PIN];
  const u16 lie = TerLieAt(pin, 0);
  if ((lie & 0xFF) != CB_GREEN || !(lie & LIE_IN_PLAY))
    return CbFail(error, "the pin is not on the green in play");
  // Comes after the test of the lie, so the distance is known to be taken from a point on the
  // green.
  if (TerDistanceToGreenEdge(pin) < CB_PIN_INSIDE)
    return CbFail(error, "the pin is too near the green's edge");
  for (const auto& p : hole.line) {
    // The line may pass over water, which need not be in play; any other ground out of play on it
    // is refused.
    const u16 l = CbLieAt(p.first, p.second);
    if (!(l & LIE_IN_PLAY) && (l >> 8 & 0x7F) != CB_WATER)
      return CbFail(error, "the line of play is out of play at " + CbPlace(p.first, p.second));
  }
  for (const CB_TREE_SITE& t : hole.trees) {
    const u8 m = CbLieAt(t.x, t.z) & 0xFF;
    // With no points in the line this stays huge, and only the material decides.
    f64 nearest = 1e30;
    for (const auto& p : hole.line)
      nearest = std::min(nearest, std::hypot(p.first - t.x, p.second - t.z));
    // The rough materials are not in this list, so a tree may stand there if it keeps its distance
    // from the line.
    if (m == CB_GREEN || m == CB_APRON || m == CB_TEE || m == CB_FAIRWAY || m == CB_SAND ||
        nearest < CB_TREE_CLEAR)
      return CbFail(error, "a tree site at " + CbPlace(t.x, t.z) + " is on play");
  }
  return true;
}

// No step across any inner region's edge; gentle greens; nothing in play too steep.
bool CbCheckGround(const CB_HOLE& hole, std::string* error) {
  const i32 step = CbFixed(CB_MAX_STEP);
  // Region 0 is left out: only the regions after it have their edges compared with the ground
  // around them.
  for (size_t r = 1; r < hole.regions.size(); ++r) {
    const DEMO_LND_REGION& g = hole.regions[r].grid;
    // A cell's side is a power of two in fixed-point units: a shift of 17 is 131072 units or 2 m,
    // so 50 columns span 100 m.
    const i32 max_x = g.min_x + g.columns * (i32{1} << g.x_shift);
    const i32 max_z = g.min_z + g.rows * (i32{1} << g.z_shift);
    const i32 along = CbFixed(0.25);
    // Compares the height on the edge with the height one unit, 1/65536 m, outside it. Over so
    // short a distance an ordinary slope adds next to nothing, so a difference above the limit is
    // a step between two grids.
    auto across = [&](i32 x, i32 z, i32 dx, i32 dz) {
      const i32 in[3] = {x, 0, z}, out[3] = {x + dx, 0, z + dz};
      return std::abs(TerGroundHeight(in) - TerGroundHeight(out)) <= step;
    };
    for (i32 x = g.min_x; x <= max_x; x += along)
      if (!across(x, g.min_z, 0, -1) || !across(x, max_z, 0, 1))
        return CbFail(error, "a step at the edge of region " + std::to_string(r) + " at " +
                                 CbPlace(x / CB_UNIT, g.min_z / CB_UNIT));
    for (i32 z = g.min_z; z <= max_z; z += along)
      if (!across(g.min_x, z, -1, 0) || !across(max_x, z, 1, 0))
        return CbFail(error, "a step at the edge of region " + std::to_string(r) + " at " +
                                 CbPlace(g.min_x / CB_UNIT, z / CB_UNIT));
  }
  for (const CB_AREA& a : hole.areas) {
    if (a.material != CB_GREEN) continue;
    f64 b[4];
    CbBounds(a.outline, b);
    // Samples every half metre of the bounding box. The polygon test comes first, so ground beside
    // the green is not held to the green's limit.
    for (f64 x = b[0]; x <= b[2]; x += 0.5)
      for (f64 z = b[1]; z <= b[3]; z += 0.5)
        if (CbPointInPolygon(a.outline, x, z) && CbSlopeAt(x, z) > CB_GREEN_SLOPE)
          return CbFail(error, "the green slopes too much at " + CbPlace(x, z));
  }
  const f64* box = hole.oob_box;
  // The box shared by the out of bounds areas encloses the ground to test. The lie is asked first,
  // so the slope is worked out only for points in play.
  for (f64 x = std::floor(box[0]); x <= box[2]; x += 1.0)
    for (f64 z = std::floor(box[1]); z <= box[3]; z += 1.0)
      if ((CbLieAt(x, z) & LIE_IN_PLAY) && CbSlopeAt(x, z) > CB_PLAY_SLOPE)
        return CbFail(error, "the ground in play is too steep at " + CbPlace(x, z));
  return true;
}

// The hole file's text.
std::string CbHoleText(const CB_HOLE& hole) {
  DEMO_HOLE h{};
  h.title = hole.design->title;
  h.bearing = static_cast<f32>(hole.design->bearing);
  h.wind = static_cast<f32>(hole.design->wind);
  h.water_colour = hole.water_colour;
  h.fairway_colour = hole.fairway_colour;
  // A position carries x and z only; no height is written.
  for (u32 i = 0; i < CB_POSITIONS; ++i)
    for (u32 k = 0; k < 2; ++k) h.positions[i][k] = static_cast<f32>(hole.positions[i][k]);
  h.has_spc = true;
  h.last_ordinary_photo = hole.photo_count;
  return DemoHoleText(h);
}

// The scrambled form of a file, the same for the same name and text: the scrambler's seed
// comes from the shared random generator, seeded here by the name.
bool CbScramble(const std::string& name, const std::string& plain, std::string* out,
                std::string* error) {
  // The 32-bit FNV-1a hash of the name. The cast to u8 keeps characters above 127 from being
  // sign-extended where char is signed, which would change the seed from one compiler to another.
  u32 seed = 2166136261u;
  for (char c : name) seed = (seed ^ static_cast<u8>(c)) * 16777619u;
  // Must come right before the scrambling, since any other draw from the generator in between
  // would change the bytes. It also replaces the generator's state for whoever draws next.
  MthRandSeed(seed);
  return DemoScramble(plain, out, error);
}

// The course's descriptions in "COURSES\".
bool CbWriteDescriptions(const DEMO_TARGET& target, const DEMO_COURSE& values) {
  // An empty list counts as a failure too, so a course without descriptions is refused. Files
  // written before a failed write stay on the disk.
  const std::vector<DEMO_FILE> files = DemoCourseDescriptions(values);
  for (const DEMO_FILE& f : files)
    if (!DemoWriteFile(target.program + "/COURSES/" + f.name, f.bytes)) return false;
  return !files.empty();
}
}  // namespace

// The shoelace sum, with the last vertex joined to the first. The sign tells the direction: (0,0),
// (2,0), (2,2), (0,2) gives 4, the same square in reverse order -4. An outline without vertices
// gives 0.
f64 CbSignedArea(const CB_OUTLINE& o) {
  f64 sum = 0;
  for (size_t i = 0; i < o.size(); ++i) {
    const auto& a = o[i];
    const auto& b = o[(i + 1) % o.size()];
    sum += a.first * b.second - b.first * a.second;
  }
  return sum / 2;
}

// The order is least x, least z, greatest x, greatest z. An empty outline leaves the least above
// the greatest, so a loop from one to the other does not run.
void CbBounds(const CB_OUTLINE& o, f64 out[4]) {
  out[0] = out[1] = 1e30;
  out[2] = out[3] = -1e30;
  for (const auto& v : o) {
    out[0] = std::min(out[0], v.first);
    out[1] = std::min(out[1], v.second);
    out[2] = std::max(out[2], v.first);
    out[3] = std::max(out[3], v.second);
  }
}

// Each edge crossed beyond x on the point's row flips the answer, so an odd number means inside. A
// crossing exactly at x is not beyond it, the same rule as in CbCheckAreas; the two must agree. An
// empty outline contains nothing.
bool CbPointInPolygon(const CB_OUTLINE& o, f64 x, f64 z) {
  bool in = false;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    const auto& a = o[i];
    const auto& b = o[j];
    if ((a.second > z) != (b.second > z) &&
        x < (b.first - a.first) * (z - a.second) / (b.second - a.second) + a.first)
      in = !in;
  }
  return in;
}

// The distance to the nearest point of any edge, the closing one included, and on request the
// length of that edge; of equally near edges the first is taken. An empty outline gives 1e30, but
// edge_length may then not be asked for, as there is no edge to measure.
f64 CbDistanceToOutline(const CB_OUTLINE& o, f64 x, f64 z, f64* edge_length) {
  f64 best = 1e60;
  size_t nearest = 0;
  for (size_t i = 0; i < o.size(); ++i) {
    const auto& a = o[i];
    const auto& b = o[(i + 1) % o.size()];
    const f64 ex = b.first - a.first, ez = b.second - a.second, len2 = ex * ex + ez * ez;
    const f64 px = x - a.first, pz = z - a.second;
    // How far along the edge the nearest point lies, held to its ends. For the edge (0,0) to
    // (10,0) and the point (12,3) it is 1.2, cut to 1, and the distance is that to the end, about
    // 3.61. An edge of no length is treated as its first vertex.
    const f64 t = len2 > 0 ? std::clamp((px * ex + pz * ez) / len2, 0.0, 1.0) : 0.0;
    const f64 dx = px - t * ex, dz = pz - t * ez, d2 = dx * dx + dz * dz;
    if (d2 < best) {
      best = d2;
      nearest = i;
    }
  }
  if (edge_length) {
    const auto& a = o[nearest];
    const auto& b = o[(nearest + 1) % o.size()];
    *edge_length = std::hypot(b.first - a.first, b.second - a.second);
  }
  return std::sqrt(best);
}

// Measures to the corners only, so it can be larger than CbDistanceToOutline for the same point.
// An empty outline gives 1e30.
f64 CbNearestVertexDistance(const CB_OUTLINE& o, f64 x, f64 z) {
  f64 best = 1e30;
  for (const auto& v : o) best = std::min(best, std::hypot(x - v.first, z - v.second));
  return best;
}

// Makes the hole the current one before its ground is read. After a success the caller owes a
// CbFreeHole with the same info.
bool CbLoadHole(u8 number, HOLE_INFO* info) {
  CrsSetCurrentHole(number);
  *info = HOLE_INFO{};
  return TerLoadGroundData(number, info) != 0;
}
void CbFreeHole(HOLE_INFO* info) {
  MemFreeMemory(&info->ground_surface);
  MemFreeMemory(&info->area_list);
  SolFreeHole();
}

// The first file must be complete before the second is made, because the second is normally a link
// to it.
bool CbWriteTwice(const std::string& first, const std::string& second, const std::string& bytes) {
  return DemoWriteFile(first, bytes) && CbLinkTo(first, second, bytes);
}

// Makes the second name a hard link to the first file, so the bytes are stored once. Where no link
// can be made, as between two drives, it writes a separate copy instead.
bool CbLinkTo(const std::string& first, const std::string& second, const std::string& bytes) {
  if (!DemoMakeFolder(std::filesystem::path(second).parent_path())) return false;
  std::error_code e;
  // A link cannot be made over an existing name. A failure here needs no test of its own, as the
  // next call sets the error code afresh.
  std::filesystem::remove(second, e);
  std::filesystem::create_hard_link(first, second, e);
  return !e || DemoWriteFile(second, bytes);
}

// Built at the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::string& CbCourseOneText() {
  static const std::string text = CB_COURSE_ONE;
  return text;
}

// Encodes the ground first, so a refusal leaves the caller's list untouched. The bytes are all
// plain; CbWriteHoles scrambles the .INF file when it writes it. The collision list holds the
// flagstick alone, and the hidden lists are empty.
bool CbHoleFiles(const CB_HOLE& hole, u32 number, std::vector<DEMO_FILE>* files,
                 std::string* error) {
  std::string ground;
  if (!CbEncodeGround(hole.regions, &ground, error)) return false;
  const std::string n = CbNumber(number);
  const DEMO_SHAPE flag = DemoFlagstick(CbFixed(hole.positions[CB_PIN][0]), hole.pin_height,
                                        CbFixed(hole.positions[CB_PIN][1]));
  const std::string none_hidden = DemoEncodeHiddenList({});
  *files = {{"HOLE" + n + ".LND", ground},
            {"HOLE" + n + ".BRD", CbAreaList(hole)},
            {"COLL" + n + ".LST", DemoEncodeObjectList({DemoEncodeShapeRecord(flag)})},
            {"BMAP" + n + ".LST", hole.objects.lists.size() > 1 ? hole.objects.lists[1].bytes
                                                                : DemoEncodeObjectList({})},
            {"COLL" + n + ".HDN", none_hidden},
            {"BMAP" + n + ".HDN", none_hidden},
            {"HOLE" + n + ".INF", CbHoleText(hole)}};
  return true;
}

// Needs at least one hole, since the last one stands in for those missing: with three built, holes
// 4 onwards repeat the third. CbCheckCourse compares the loaded course with these same values.
DEMO_COURSE CbCourseValues(const CB_COURSE& course, const std::vector<const CB_HOLE*>& holes) {
  DEMO_COURSE c{};
  c.name = course.name;
  c.second_title = course.second_title;
  // Length and par start at zero and are summed over the holes below.
  for (u32 t = 0; t < CB_TEE_SETS; ++t) c.tees[t] = {0, 0, course.rating[t], course.slope[t]};
  for (u32 h = 0; h < CRS_HOLES; ++h) {
    DEMO_COURSE_HOLE& e = c.holes[h];
    // Lines past the holes built repeat the last one built.
    const CB_HOLE& built = *holes[std::min<size_t>(h, holes.size() - 1)];
    for (u32 t = 0; t < CB_TEE_SETS; ++t) {
      e.par[t] = built.design->par;
      // Taken from the course's own line, not from the design, so holes that share a design still
      // have their own stroke index.
      e.stroke[t] = course.holes[h].stroke[t];
      e.yards[t] = built.yards[t];
      c.tees[t].yards += e.yards[t];
      c.tees[t].par = static_cast<u16>(c.tees[t].par + e.par[t]);
    }
    // h counts from 0 here: holes 1 to 9 are on disc 1, the rest on disc 2.
    e.disc = h < 9 ? 1 : 2;
  }
  return c;
}

// One line per material, with three numbers for dry ground and three for wet, in lines ended by CR
// LF. From "Foliage" on the two sets are equal.
std::string CbMaterialsText() {
  struct SET {
    const char* name;
    f64 dry[3], wet[3];
  };
  static const SET sets[] = {
      {"GREEN", {0.27, 0.45, 0.22}, {0.22, 0.60, 0.30}},
      {"APRON", {0.30, 0.48, 0.24}, {0.25, 0.60, 0.32}},
      {"TEE", {0.32, 0.45, 0.22}, {0.26, 0.60, 0.31}},
      {"FAIRWAY", {0.32, 0.45, 0.22}, {0.26, 0.60, 0.31}},
      {"LGT_ROUGH", {0.25, 0.55, 0.35}, {0.20, 0.65, 0.45}},
      {"MED_ROUGH", {0.20, 0.60, 0.45}, {0.16, 0.70, 0.55}},
      {"HVY_ROUGH", {0.15, 0.65, 0.60}, {0.12, 0.75, 0.70}},
      {"SAND", {0.08, 0.90, 1.00}, {0.05, 1.00, 1.20}},
      {"PATH", {0.55, 0.30, 0.05}, {0.50, 0.35, 0.07}},
      {"WASTE", {0.20, 0.70, 0.60}, {0.15, 0.80, 0.70}},
      {"EXTRA1", {0.32, 0.45, 0.22}, {0.26, 0.60, 0.31}},
      {"EXTRA2", {0.32, 0.45, 0.22}, {0.26, 0.60, 0.31}},
      {"Foliage", {0.10, 0.50, 0.50}, {0.10, 0.50, 0.50}},
      {"Wood", {0.50, 0.30, 0.30}, {0.50, 0.30, 0.30}},
      {"Water", {0.00, 1.00, 1.00}, {0.00, 1.00, 1.00}},
      {"Metal", {0.60, 0.20, 0.20}, {0.60, 0.20, 0.20}},
      {"Stone", {0.55, 0.30, 0.30}, {0.55, 0.30, 0.30}},
      {"Plastic", {0.45, 0.30, 0.30}, {0.45, 0.30, 0.30}},
      {"Glass", {0.65, 0.15, 0.15}, {0.65, 0.15, 0.15}},
  };
  std::string text =
      "Bitmap_names\r\n{\r\n\"tree\"\r\n\"pine\"\r\n\"bush\"\r\n}\r\nMaterials\r\n{\r\n";
  for (const SET& s : sets) {
    char line[128];
    // Only two decimals reach the file, so a finer value in the table would be rounded.
    std::snprintf(line, sizeof line, "%s (%.2f %.2f %.2f) (%.2f %.2f %.2f)\r\n", s.name, s.dry[0],
                  s.dry[1], s.dry[2], s.wet[0], s.wet[1], s.wet[2]);
    text += line;
  }
  return text + "}\r\n";
}

// The hole must be loaded and its info read. The checks stop at the first refusal, which then gets
// the hole's number and design name in front; on success the error is left alone.
bool CbCheckHole(const CB_HOLE& hole, u8 number, std::string* error) {
  std::string why;
  if (CbCheckAreas(hole, &why) && CbCheckLies(hole, &why) && CbCheckGround(hole, &why)) return true;
  return CbFail(error, "hole " + std::to_string(number) + " (" + hole.design->name + "): " + why);
}

// Reads the written course back through the program and compares it with what was meant. The list
// must hold an entry for every hole up to CRS_HOLES, as it is indexed without a test.
bool CbCheckCourse(const CB_COURSE& course, const std::vector<const CB_HOLE*>& holes,
                   std::string* error) {
  // The disc's copy, or the installation's when the settings mark the course installed (the
  // same bytes); the settings are left as they are.
  PthSetPath(PTH_CD, "D:\\VERDANT\\");
  CrsSetCurrentCourse(course.number);
  // Several holes may share a design, and the area and ground checks go over whole grids, so each
  // design is checked only at its first hole. The positions are compared for every hole.
  std::vector<const CB_DESIGN*> checked;
  bool ok = true;
  for (u8 h = 1; ok && h <= CRS_HOLES; ++h) {
    const CB_HOLE& hole = *holes[h - 1];
    HOLE_INFO info;
    if (!CbLoadHole(h, &info)) return CbFail(error, "hole " + std::to_string(h) + " does not load");
    CrsLoadHoleInfo();
    // The program's positions have x at index 0 and z at index 2, hence 2 * k. A centimetre of
    // tolerance allows for the rounding to f32 and to text on the way.
    for (u32 i = 0; ok && i < CB_POSITIONS; ++i)
      for (u32 k = 0; k < 2; ++k)
        ok = ok &&
             std::fabs(CrsHoleInfo()->positions[i][2 * k] / CB_UNIT - hole.positions[i][k]) < 0.01;
    if (!ok) *error = "hole " + std::to_string(h) + ": the hole file's positions differ";
    if (ok && std::find(checked.begin(), checked.end(), hole.design) == checked.end()) {
      checked.push_back(hole.design);
      ok = CbCheckHole(hole, h, error);
    }
    // Reached after a failed check as well, so the hole is released before the result is returned.
    CbFreeHole(&info);
  }
  if (!ok) return false;
  const DEMO_COURSE values = CbCourseValues(course, holes);
  // Lengths come back in whole metres, cut off: 400 yards is 365.76 m and reads 365. The total is
  // converted after summing the yards, so two such holes make 731 and not twice 365.
  for (u16 t = 0; t < CB_TEE_SETS; ++t) {
    u32 yards = 0, par = 0;
    for (u16 h = 1; h <= CRS_HOLES; ++h) {
      const DEMO_COURSE_HOLE& e = values.holes[h - 1];
      yards += e.yards[t];
      par += e.par[t];
      if (CrsGetInfo(CRSINFO_HOLE_PAR, h, t) != e.par[t] ||
          CrsGetInfo(CRSINFO_STROKE_INDEX, h, t) != e.stroke[t] ||
          CrsGetInfo(CRSINFO_HOLE_LENGTH, h, t) != static_cast<u16>(e.yards[t] * 0.9144) ||
          CrsGetInfo(CRSINFO_DISC, h, t) != (h <= 9 ? 1 : 2))
        return CbFail(error, "the course file's hole " + std::to_string(h) + " differs");
    }
    if (CrsGetInfo(CRSINFO_LENGTH, 1, t) != static_cast<u16>(yards * 0.9144) ||
        CrsGetInfo(CRSINFO_PAR, 1, t) != par)
      return CbFail(error, "the course file's totals differ");
  }
  return true;
}

bool CbBuildCourse(const CB_COURSE& course, const CB_BUILD& build, bool quick, CB_BUILT* built,
                   std::string* error) {
  // Done once, before the first hole is built.
  TerBuildSplineTable();
  // A design named in the options goes before the quick one; left empty, each line keeps its own
  // design. Otherwise the one design is played on every hole.
  const std::string played = !build.only.empty() ? build.only : quick ? course.quick : "";
  built->holes.clear();
  built->photo_budget = build.photo_budget;
  for (const CB_HOLE_LINE& line : course.holes) {
    const std::string name = played.empty() ? line.design : played;
    const CB_DESIGN* design = CbFindDesign(course, name);
    if (!design) return CbFail(error, "no design " + name);
    // A design is built and planted once, at the first line that names it; later lines share the
    // result.
    if (!built->designs.count(name) &&
        (!CbBuildHole(*design, build.options, &built->designs[name], error) ||
         !CbPlantTrees(&built->designs[name], name == course.quick, error)))
      return false;
    // Points into built->designs, so the list of holes is good only while those entries stay in
    // place.
    built->holes.push_back(&built->designs[name]);
  }
  return true;
}

// Writes the course file and descriptions into the installation alone; the materials, hole files
// and silhouettes go to the disc's tree and from there, linked or copied, into the installation.
// It stops at the first failure and leaves what is already written.
bool CbWriteHoles(const DEMO_TARGET& target, const CB_COURSE& course,
                  const std::vector<const CB_HOLE*>& holes, std::string* error) {
  std::string scrambled;
  const std::string n = CbNumber(course.number);
  const std::string general = "/course" + n + "/GENERAL/";
  const std::string disc = target.disc + "/VERDANT" + general;
  const std::string program = target.program + general;
  if (!CbScramble("COURSE" + n + ".INF", DemoCourseText(CbCourseValues(course, holes)), &scrambled,
                  error) ||
      !DemoWriteFile(target.program + "/COURSES/COURSE" + n + ".INF", scrambled) ||
      !CbWriteDescriptions(target, CbCourseValues(course, holes)) ||
      !CbScramble("MATTER.TXT", CbMaterialsText(), &scrambled, error) ||
      !CbWriteTwice(disc + "MATTER.TXT", program + "MATTER.TXT", scrambled))
    return CbFail(error, "cannot write the course file or the materials");
  for (u32 h = 1; h <= holes.size(); ++h) {
    std::vector<DEMO_FILE> files;
    if (!CbHoleFiles(*holes[h - 1], h, &files, error)) return false;
    for (DEMO_FILE& f : files) {
      // Of these files only the .INF text is scrambled; the others are written as encoded. The
      // file's name seeds the scrambler, so renaming a file changes its bytes.
      if (f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ".INF") == 0 &&
          !CbScramble(f.name, f.bytes, &f.bytes, error))
        return false;
      if (!CbWriteTwice(disc + f.name, program + f.name, f.bytes))
        return CbFail(error, "cannot write " + f.name);
    }
    DEMO_HOLE_INFO info;
    std::string cif;
    const std::string cif_name = "HOLE" + CbNumber(h) + ".CIF";
    if (!CbHoleInfo(course, holes, h, &info, error) ||
        !CbScramble(cif_name, DemoHoleInfoText(info), &cif, error) ||
        !CbWriteTwice(disc + cif_name, program + cif_name, cif))
      return CbFail(error, "cannot write " + cif_name);
    // The trees' silhouettes in the hole's folder.
    const std::string folder = "/course" + n + "/HOLE" + CbNumber(h) + "/";
    for (const DEMO_FILE& f : holes[h - 1]->objects.silhouettes)
      if (!CbWriteTwice(target.disc + "/VERDANT" + folder + f.name,
                        target.program + folder + f.name, f.bytes))
        return CbFail(error, "cannot write " + f.name);
  }
  return true;
}

// The practice ground has no design behind it, so its areas are laid out here directly in metres,
// in the same list format as a hole's.
std::string CbPracticeAreaList() {
  auto rect = [](f64 x0, f64 z0, f64 x1, f64 z1) {
    DEMO_AREA a{0, GND_REGION | 0x80, {}, {}};
    const f64 c[5][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}, {x0, z0}};
    for (int i = 0; i < 4; ++i) {
      const f64 len = std::hypot(c[i + 1][0] - c[i][0], c[i + 1][1] - c[i][1]);
      // Splits each side into pieces of at most 2 m: 25 m gives 13 pieces of about 1.92 m. Short
      // edges matter because the area test is only held to the exact outline beyond half an edge's
      // length.
      const int n = static_cast<int>(std::ceil(len / 2.0));
      // Stops before the side's end, which is the next side's first vertex, so no corner appears
      // twice.
      for (int k = 0; k < n; ++k)
        a.outline.push_back({CbFixed(c[i][0] + (c[i + 1][0] - c[i][0]) * k / n),
                             CbFixed(c[i][1] + (c[i + 1][1] - c[i][1]) * k / n)});
    }
    return a;
  };
  // Takes the area by value, so the rectangle passed in is changed only in the copy.
  auto with = [](DEMO_AREA a, u8 material, u8 kind) {
    a.material = material;
    a.kind = kind;
    return a;
  };
  // The green: a circle of 14 m about the practice pin, vertices 1.5 m apart.
  DEMO_AREA green{CB_GREEN, GND_REGION | 0x80, {}, {}};
  for (int i = 0; i < 60; ++i) {
    const f64 a = 2 * 3.14159265358979 * i / 60;
    green.outline.push_back({CbFixed(14 * std::cos(a)), CbFixed(-225 + 14 * std::sin(a))});
  }
  // Out of bounds: past the banks; outside the box every point counts as out.
  DEMO_AREA out = rect(-200, -450, -198, 110);
  // The outline is only a strip 2 m wide along one side; the box set below, far larger than the
  // strip, is what puts everything beyond the ground out of bounds.
  out.material = 0;
  out.kind = CB_OUT_OF_BOUNDS;
  out.box = {CbFixed(-200), CbFixed(-450), CbFixed(200), CbFixed(110)};
  return DemoEncodeAreaList(CB_MEDIUM_ROUGH, GND_REGION | 0x80,
                            {with(rect(-200, -450, 200, 110), CB_LIGHT_ROUGH, GND_REGION | 0x80),
                             with(rect(-150, -400, 150, 60), CB_FAIRWAY, GND_REGION | 0x80), green,
                             with(rect(15, -25, 40, -13), CB_TEE, GND_REGION | 0x80), out});
}
