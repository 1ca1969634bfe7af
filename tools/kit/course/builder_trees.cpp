// The course builder's trees: planted on the tree sites of a built hole (or, on the quick
// fixture, two near its green), their feet on the ground, and made into the hole's objects
// through the object writers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/memory.h"
#include "course/areas.h"
#include "course/ground.h"
#include "tools/kit/course/builder.h"

namespace {
const f64 CB_TREE_PI = 3.14159265358979;
const f64 CB_TREE_LINE_CLEAR = 10.0;  // metres from the line of play
const u32 CB_TREE_MOST = 1023;        // numbers of a hole's bitmap objects
const f64 CB_TREE_FINE = 0.04;        // metres: the silhouette cell of trees near play
const f64 CB_TREE_OFF_PLAY = 8.0;     // metres beyond the out-of-bounds box (the fixture)

f64 CbTreeHash(u32 seed, u32 index) {
  u32 h = (seed + 0x7F4A7C15u) * 2654435761u ^ (index + 0x3C6EF372u) * 2246822519u;
  h = (h ^ (h >> 15)) * 2246822519u;
  h = (h ^ (h >> 13)) * 3266489917u;
  return ((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0;
}

struct CB_PLANTER {
  const CB_HOLE* hole;
  u32 seed, drawn;
  bool out_of_play = false;  // trees only out of bounds, clear of where balls come to rest
  f64 Next() { return CbTreeHash(seed, drawn++); }
};

f64 CbTreeLineDistance(const CB_HOLE& hole, f64 x, f64 z) {
  f64 line = 1e9;
  for (const auto& q : hole.line) line = std::min(line, std::hypot(q.first - x, q.second - z));
  return line;
}

// Whether a tree of a half width may stand at (x, z).
bool CbTreeClear(const CB_PLANTER& p, f64 x, f64 z, f64 half) {
  if (CbTreeLineDistance(*p.hole, x, z) < CB_TREE_LINE_CLEAR + half) return false;
  // Beyond the out-of-bounds box by more than the band where a moving ball still counts.
  const f64* box = p.hole->oob_box;
  const f64 margin = half + CB_TREE_OFF_PLAY;
  if (p.out_of_play && x > box[0] - margin && x < box[2] + margin && z > box[1] - margin &&
      z < box[3] + margin)
    return false;
  for (const CB_AREA& a : p.hole->areas) {
    const bool kept_off = a.kind == CB_WATER || a.material == CB_GREEN || a.material == CB_APRON ||
                          a.material == CB_TEE || a.material == CB_FAIRWAY || a.material == CB_SAND;
    if (kept_off &&
        (CbPointInPolygon(a.outline, x, z) || CbDistanceToOutline(a.outline, x, z) < half))
      return false;
  }
  return true;
}

// A tree or a pine of its own size at (x, z), when it may stand there.
void CbPlant(CB_PLANTER* p, std::vector<CB_TREE>* out, f64 x, f64 z, bool pine) {
  if (out->size() >= CB_TREE_MOST) return;
  const f64 height = pine ? 11 + 9 * p->Next() : 7 + 9 * p->Next();
  const f64 width = height * (pine ? 0.3 + 0.1 * p->Next() : 0.55 + 0.2 * p->Next());
  if (!CbTreeClear(*p, x, z, width / 2)) return;
  // Cells of 4 cm within 30 m of the line of play, coarser farther out.
  const f64 cell =
      CB_TREE_FINE * std::fmin(3.0, std::fmax(1.0, CbTreeLineDistance(*p->hole, x, z) / 30));
  out->push_back({pine ? "pine" : "tree", x, 0, z, width, height, p->seed * 977 + p->drawn, cell});
}

// The fixture's two trees round the green, out of play (out of bounds, clear of where balls come
// to rest): one short of it to one side, in the view of the cameras that look at the green
// across the approach, and one beside it on the other side.
bool CbPlantFixture(CB_PLANTER* p, std::vector<CB_TREE>* out) {
  const CB_HOLE& hole = *p->hole;
  p->out_of_play = true;
  const f64 pin_x = hole.positions[CB_PIN][0], pin_z = hole.positions[CB_PIN][1];
  // The bearing from the pin back down the line of play.
  const auto& in = hole.line[hole.line.size() > 20 ? hole.line.size() - 20 : 0];
  const f64 back = std::atan2(in.first - pin_x, pin_z - in.second);
  auto plant_round = [&](f64 from, f64 to, f64 side, bool pine) {
    const size_t before = out->size();
    for (f64 r = 16; r <= 80 && out->size() == before; r += 2)
      for (f64 a = from; a <= to && out->size() == before; a += 5) {
        const f64 b = back + side * a * CB_TREE_PI / 180;
        CbPlant(p, out, pin_x + r * std::sin(b), pin_z - r * std::cos(b), pine);
      }
    return out->size() > before;
  };
  return plant_round(35, 70, 1, false) && plant_round(80, 130, -1, true);
}

void CbPlantSitesWithTrees(CB_PLANTER* p, std::vector<CB_TREE>* out) {
  for (const CB_TREE_SITE& site : p->hole->trees) {
    const u32 n = site.kind == CB_TREE_CLUMP ? 2 + static_cast<u32>(site.radius / 2) : 1;
    for (u32 i = 0; i < n; ++i) {
      const f64 a = 2 * CB_TREE_PI * p->Next(), r = i == 0 ? 0 : site.radius * p->Next();
      const bool pine = site.kind == CB_TREE_BACKDROP ? p->Next() < 0.5 : p->Next() < 0.35;
      CbPlant(p, out, site.x + r * std::cos(a), site.z + r * std::sin(a), pine);
    }
  }
}
// Plants the hole's trees (the ground current) and stands their feet on it.
bool CbPlantOn(CB_HOLE* hole, bool fixture, std::string* error) {
  CB_PLANTER p{hole, hole->design->seed, 0};
  hole->planted.clear();
  if (fixture && !CbPlantFixture(&p, &hole->planted)) {
    *error = hole->design->name + ": no place for the fixture's two trees near the green";
    return false;
  }
  if (!fixture) CbPlantSitesWithTrees(&p, &hole->planted);
  for (CB_TREE& t : hole->planted) {
    const i32 foot[3] = {static_cast<i32>(std::lround(t.x * 65536)), 0,
                         static_cast<i32>(std::lround(t.z * 65536))};
    t.y = TerGroundHeight(foot) / 65536.0;
  }
  return true;
}

// The ground about a trunk that no photo can show a ball on. Photos are chosen only within the
// aim limit of the line from the pin, and a trunk hides a ball when the ball lies behind it
// (or less than 0.25 m in front, which the occlusion counts as behind) within the trunk's
// half width of the line of sight. A window of twice the aim limit holds a line of sight
// crossing the line from the trunk to the ball at the aim limit at least, so a ball farther
// than the half width over its sine can be seen past the trunk's side; nearer, on the pin side,
// it cannot. The physics lets a ball stop there (the trunk is a cut-out turned to the camera;
// a ball dropping out of the crown, or rolling back against the trunk, stops beside it), so
// that ground is made out of play, with a margin for the ball, a cell of the silhouette and
// the perspective.
const f64 CB_AIM_LIMIT = 50 * CB_TREE_PI / 180;  // widest aim a photo may be chosen with
const f64 CB_BLIND_MARGIN = 0.15;                // metres
const f64 CB_TRUNK_FOOT = 0.5;                   // metres of the silhouette a ball is seen past
const f64 CB_TRUNK_HALF_WIDTH = 0.2;             // metres at the foot, at most
const f64 CB_TRACKED_BAND = 1.0;  // metres beyond an area's box a moving ball still counts in it

// The widest a tree's silhouette reaches from its middle in its bottom half metre (metres).
f64 CbTrunkHalfWidth(const DEMO_SILHOUETTE& mask, f64 width, f64 height) {
  f64 reach = 0;
  for (i32 r = 0; r < mask.rows; ++r) {
    if ((1.0 - (r + 1.0) / mask.rows) * height >= CB_TRUNK_FOOT) continue;
    for (i32 c = 0; c < mask.columns; ++c)
      if (mask.cells[static_cast<size_t>(r) * mask.columns + c] != 0)
        reach = std::max({reach, std::fabs(1.0 - 2.0 * c / mask.columns),
                          std::fabs(1.0 - 2.0 * (c + 1) / mask.columns)});
  }
  return reach * width / 2;
}

f64 CbBlindRadius(f64 trunk_half_width) {
  return trunk_half_width / std::sin(CB_AIM_LIMIT) + CB_BLIND_MARGIN;
}

// The material of the last ground region holding a point (0: none).
u8 CbRegionMaterialAt(const CB_HOLE& hole, f64 x, f64 z) {
  for (size_t i = hole.areas.size(); i-- > 0;) {
    const CB_AREA& a = hole.areas[i];
    if ((a.kind & 0x7F) == GND_REGION && CbPointInPolygon(a.outline, x, z)) return a.material;
  }
  return 0;
}

// An out-of-play octagon, of the ground's own material, round each trunk whose blind ground
// may reach the in-play region (the out-of-bounds box and the band beyond it), after every
// other area so that its lie wins.
void CbMarkBlindGround(CB_HOLE* hole) {
  const f64* box = hole->oob_box;
  for (size_t i = 0; i < hole->planted.size() && i < hole->objects.trees.size(); ++i) {
    const CB_TREE& t = hole->planted[i];
    const f64 r = CbBlindRadius(CbTrunkHalfWidth(hole->objects.trees[i].mask, t.width, t.height));
    const f64 reach = r + CB_TRACKED_BAND;
    const u8 material = CbRegionMaterialAt(*hole, t.x, t.z);
    if (material == 0 || t.x < box[0] - reach || t.x > box[2] + reach || t.z < box[1] - reach ||
        t.z > box[3] + reach)
      continue;
    // The octagon's sides touch the circle of the radius.
    const f64 corner = r / std::cos(CB_TREE_PI / 8);
    CB_OUTLINE octagon;
    for (i32 k = 0; k < 8; ++k) {
      const f64 a = (2 * k + 1) * CB_TREE_PI / 8;
      octagon.push_back({t.x + corner * std::cos(a), t.z + corner * std::sin(a)});
    }
    hole->areas.push_back({material, GND_REGION, octagon, false});
  }
}

// The planted trees as an object description, their trunks at most the half width at the foot
// (0: the kinds' own).
std::string CbTreeText(const CB_HOLE& hole, f64 trunk) {
  std::string text = "names tree pine bush\ntrunk " + std::to_string(trunk) + "\n";
  for (const CB_TREE& t : hole.planted) {
    char line[240];
    std::snprintf(line, sizeof line, "cell %.4f\n%s %.6f %.10f %.6f %.3f %.3f %u 0 0 0 0 %s\n",
                  t.cell, t.kind, t.x, t.y, t.z, t.width, t.height, t.seed, t.kind);
    text += line;
  }
  return text;
}
}  // namespace

bool CbPlantTrees(CB_HOLE* hole, bool fixture, std::string* error) {
  // The ground made current: the trees' feet stand on it.
  MEMHANDLE block = 0;
  if (!CbUseGround(hole->regions, &block, error)) return false;
  const bool planted = CbPlantOn(hole, fixture, error);
  MemFreeMemory(&block);
  if (!planted) return false;
  hole->objects = DEMO_HOLE_OBJECTS{};
  // Trunks as thick as real ones, so that the ground they hide is small; the fixture's two,
  // out of play, keep the kinds' proportions.
  if (!DemoBuildHoleObjects(CbTreeText(*hole, fixture ? 0 : CB_TRUNK_HALF_WIDTH), 0, &hole->objects,
                            error)) {
    *error = hole->design->name + ": the trees' objects: " + *error;
    return false;
  }
  CbMarkBlindGround(hole);
  return true;
}
