// The object lists of a hole: 46-byte records, the list files that hold them and the lists of
// records hidden in each photo.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "tools/kit/course/objects.h"

namespace {
// Turns a line-by-line description of a hole's objects into the binary lists and silhouettes that
// go on the disc. DemoBuildHoleObjects parses the text, has each object encoded as a 46-byte
// record, and gathers the records into list files, which DemoWriteHoleObjects then writes out.
// Records are referred to by their place in a list, so the order in which they are appended is
// part of the format. A list opens with this 12-byte head: the record count, then the offsets of
// the vertices and the faces.
const u32 DEMO_LIST_HEAD_BYTES = 12;
// A record's first word holds the type above ten bits of number: type 5, number 1 is 0x1401.
// Larger numbers are cut to their low ten bits.
const u16 DEMO_TYPE_SHIFT = 10, DEMO_NUMBER_MASK = 0x3FF;
// A run's mark is 0x8000 plus its photo, so photo 0x7FFF would read as the end word. Record
// indexes must stay below 0x8000 for the same reason.
const u16 DEMO_RUN_MARK = 0x8000, DEMO_HIDDEN_END = 0xFFFF;
// The flagstick: the unit cylinder (radius 1, height 5) at 1 cm by 2.3 m, metal, its middle
// 1.15 m above the ground.
const DEMO_SHAPE demo_flagstick = {0, 2, {655, 30146, 655}, {0.0f, 0.0f, 0.0f}, 16, {0, 75365, 0}};
}  // namespace

DEMO_SHAPE DemoFlagstick(i32 x, i32 ground, i32 z) {
  DEMO_SHAPE flag = demo_flagstick;
  flag.position[0] = x;
  // Added, not assigned, because the template already holds the half height: ground at 2 m
  // (131072) puts the middle at 206437.
  flag.position[1] += ground;
  flag.position[2] = z;
  return flag;
}

// The fields come to 2 + 4 + 12 + 12 + 1 + 3 + 12 = 46 bytes. The position starts at byte 34, as
// it does in bitmap and model records, so the padding must not change.
std::string DemoEncodeShapeRecord(const DEMO_SHAPE& shape) {
  std::string record;
  DemoPut16(&record,
            static_cast<u16>(shape.type << DEMO_TYPE_SHIFT | (shape.number & DEMO_NUMBER_MASK)));
  DemoPut32(&record, 0);
  for (i32 scale : shape.scale) DemoPut32(&record, static_cast<u32>(scale));
  for (f32 turn : shape.turn) DemoPutF32(&record, turn);
  record += static_cast<char>(shape.material);
  record.append(3, '\0');
  for (i32 c : shape.position) DemoPut32(&record, static_cast<u32>(c));
  return record;
}

std::string DemoEncodeObjectList(const std::vector<std::string>& records) {
  std::string list;
  // With no vertices or faces, both offsets point just past the records: 380 for 8 of them. This
  // holds only if each string is exactly one record long.
  const u32 end =
      DEMO_LIST_HEAD_BYTES + DEMO_OBJECT_RECORD_BYTES * static_cast<u32>(records.size());
  DemoPut32(&list, static_cast<u32>(records.size()));
  DemoPut32(&list, end);  // vertices
  DemoPut32(&list, end);  // faces
  for (const std::string& r : records) list += r;
  return list;
}

std::string DemoEncodeHiddenList(const std::vector<DEMO_HIDDEN_RUN>& runs) {
  std::string list;
  // A run without records still writes its mark. The order is kept as given, so callers must pass
  // the runs already sorted by photo.
  for (const DEMO_HIDDEN_RUN& run : runs) {
    DemoPut16(&list, DEMO_RUN_MARK + run.photo);
    for (u16 index : run.records) DemoPut16(&list, index);
  }
  DemoPut16(&list, DEMO_HIDDEN_END);
  return list;
}

std::string DemoEncodeBitmapRecord(const DEMO_BITMAP& bitmap) {
  std::string record;
  DemoPut16(&record,
            static_cast<u16>(bitmap.type << DEMO_TYPE_SHIFT | (bitmap.number & DEMO_NUMBER_MASK)));
  DemoPut16(&record, 0);  // the silhouette's handle, set when loaded
  DemoPut16(&record, bitmap.facing_camera);
  record += static_cast<char>(bitmap.materials[0]);
  record += static_cast<char>(bitmap.materials[1]);
  DemoPut32(&record, static_cast<u32>(bitmap.height));
  DemoPut32(&record, static_cast<u32>(bitmap.half_width));
  DemoPutF32(&record, bitmap.facing);
  // Fills the record up to byte 34, where the position begins.
  record.append(14, '\0');
  for (i32 c : bitmap.position) DemoPut32(&record, static_cast<u32>(c));
  return record;
}

// Writes the shapes first and the models after them, while the vertices and faces of all models
// are pooled behind the records. Each model record therefore says where its own faces start in the
// pool.
std::string DemoEncodeCollisionList(const std::vector<std::string>& shapes,
                                    const std::vector<DEMO_MODEL>& models) {
  const u32 count = static_cast<u32>(shapes.size() + models.size());
  const u32 vertex_at = DEMO_LIST_HEAD_BYTES + DEMO_OBJECT_RECORD_BYTES * count;
  std::string records, vertices, faces;
  for (const std::string& s : shapes) records += s;
  for (const DEMO_MODEL& m : models) {
    // A vertex is three 8-byte numbers, so every vertex must have exactly three coordinates or
    // this count goes wrong.
    const u32 first_vertex = static_cast<u32>(vertices.size() / 24);
    for (const std::vector<f64>& v : m.vertices)
      for (f64 c : v) {
        // The double's bits are copied unchanged and written as two 32-bit halves, the low one
        // first.
        u64 bits;
        std::memcpy(&bits, &c, sizeof bits);
        DemoPut32(&vertices, static_cast<u32>(bits));
        DemoPut32(&vertices, static_cast<u32>(bits >> 32));
      }
    DemoPut16(&records, static_cast<u16>(5 << DEMO_TYPE_SHIFT | (m.number & DEMO_NUMBER_MASK)));
    DemoPut32(&records, static_cast<u32>(m.radius));
    DemoPut32(&records, static_cast<u32>(m.faces.size()));
    // The start of the model's faces, counted in 32-bit words because faces differ in length. Six
    // four-sided faces take 6 * 5 = 30 words, so the next model starts at 30.
    DemoPut32(&records, static_cast<u32>(faces.size() / 4));
    records += static_cast<char>(m.material);
    records.append(19, '\0');
    for (i32 c : m.position) DemoPut32(&records, static_cast<u32>(c));
    for (const std::vector<i32>& f : m.faces) {
      DemoPut32(&faces, static_cast<u32>(f.size()));
      // A model counts its vertices from 0, but the file has one pool. After a model with 8
      // vertices, the face 0, 1, 2 is stored as 8, 9, 10.
      for (i32 index : f) DemoPut32(&faces, first_vertex + static_cast<u32>(index));
    }
  }
  std::string list;
  DemoPut32(&list, count);
  DemoPut32(&list, vertex_at);
  DemoPut32(&list, vertex_at + static_cast<u32>(vertices.size()));
  return list + records + vertices + faces;
}

namespace {
const f64 DEMO_UNIT_BOX = 10.0, DEMO_UNIT_CYLINDER_HEIGHT = 5.0;

// Metres to 16.16 fixed point, rounded to the nearest step: 1.5 becomes 98304.
i32 DemoFixed(f64 metres) { return static_cast<i32>(std::lround(metres * 65536)); }

// One line's words; false for an unknown kind or a malformed number.
struct DEMO_LINE_READER {
  std::istringstream in;
  // False at the end of the line as well as on a word that is not a number, so optional lists can
  // be read until it fails.
  bool Number(f64* out) { return static_cast<bool>(in >> *out); }
  bool Numbers(f64* out, u32 n) {
    for (u32 i = 0; i < n; ++i)
      if (!Number(&out[i])) return false;
    return true;
  }
};

// Pads the hole to two digits, as in COLL01.LST. The buffer holds 15 characters and longer names
// would be cut.
std::string DemoNumbered(const char* kind, u32 hole, const char* extension) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%02u.%s", kind, hole, extension);
  return name;
}
}  // namespace

bool DemoBuildHoleObjects(const std::string& description, u32 hole, DEMO_HOLE_OBJECTS* out,
                          std::string* error) {
  std::vector<std::string> names, shapes;
  std::vector<std::string> bitmaps;
  // Index 0 takes the runs for the collision list, 1 those for the bitmap list.
  std::vector<DEMO_HIDDEN_RUN> hidden[2];
  i32 pin[3] = {0, 0, 0};
  std::istringstream lines(description);
  std::string line;
  u32 number = 0;
  // Starts at 1 because the flagstick's record carries the number 0.
  u16 next_shape = 1;
  // Both hold from their line onward, so they shape only the trees described after them.
  f64 cell = 0, trunk = 0;
  *out = {};
  while (std::getline(lines, line)) {
    ++number;
    const size_t hash = line.find('#');
    // Comments are cut off after the line has been counted, which keeps the numbers in error
    // messages true to the text.
    if (hash != std::string::npos) line.erase(hash);
    DEMO_LINE_READER r;
    r.in.str(line);
    std::string kind;
    if (!(r.in >> kind)) continue;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    f64 v[9];
    if (kind == "names") {
      std::string name;
      while (r.in >> name) names.push_back(name);
      continue;
    }
    if (kind == "cell") {
      if (!r.Number(&cell) || cell < 0) return fail("cell needs a size in metres (0 or more)");
      continue;
    }
    if (kind == "trunk") {
      if (!r.Number(&trunk) || trunk < 0)
        return fail("trunk needs a half width in metres (0: the kind's own)");
      continue;
    }
    if (kind == "pin") {
      if (!r.Numbers(v, 3)) return fail("pin needs x, y and z");
      // Only kept here. The flagstick is made at the end, so the pin line may stand anywhere, and
      // the last one counts.
      for (u32 i = 0; i < 3; ++i) pin[i] = DemoFixed(v[i]);
      continue;
    }
    if (kind == "hide") {
      f64 photo;
      std::string list;
      // The photo stops at 0x7FFE since one more would turn the run's mark into the end word.
      if (!r.Number(&photo) || !(r.in >> list) || (list != "coll" && list != "bmap") || photo < 0 ||
          photo > 0x7FFE)
        return fail("hide needs a photo, coll or bmap and record indexes");
      DEMO_HIDDEN_RUN run{static_cast<u16>(photo), {}};
      f64 index;
      while (r.Number(&index)) {
        if (index < 0 || index > 0x7FFF) return fail("a record index out of 0 to 32767");
        run.records.push_back(static_cast<u16>(index));
      }
      // The comparison gives 0 for coll and 1 for bmap.
      std::vector<DEMO_HIDDEN_RUN>& runs = hidden[list == "bmap"];
      // The test is strict, so a second run for the same photo is refused too.
      if (!runs.empty() && runs.back().photo >= run.photo)
        return fail("hidden runs must come in ascending photo order");
      runs.push_back(run);
      continue;
    }
    f64 material = 0;
    std::string name;
    if (!r.Numbers(v, 9) || !r.Number(&material) || !(r.in >> name))
      return fail("an object needs x y z, three sizes, three turns, a material and a name");
    const i32 position[3] = {DemoFixed(v[0]), DemoFixed(v[1]), DemoFixed(v[2])};
    if (kind == "tree" || kind == "pine" || kind == "bush") {
      size_t index = 0;
      while (index < names.size() && names[index] != name) ++index;
      if (index == names.size()) return fail("\"" + name + "\" is not among the bitmap names");
      DEMO_TREE tree;
      // For plants the three sizes mean width, height and seed. The turns and the material must be
      // present in the line but are not used.
      if (!DemoMakeTreeSized(kind, static_cast<u32>(v[5]), v[3], v[4], cell, trunk, &tree, error))
        return fail(*error);
      // Counts all plants together, not per name, so a bush in fifth place gets the silhouette
      // BUSH5.WTF.
      const u16 tree_number = static_cast<u16>(bitmaps.size() + 1);
      const DEMO_BITMAP record =
          DemoTreeRecord(tree_number, static_cast<u16>(6 + index), v[3], v[4], position);
      std::string mask;
      if (!DemoEncodeSilhouette(tree.mask, &mask, error)) return fail(*error);
      out->silhouettes.push_back({name + std::to_string(tree_number) + ".WTF", mask});
      bitmaps.push_back(DemoEncodeBitmapRecord(record));
      out->bitmaps.push_back(record);
      out->trees.push_back(tree);
      continue;
    }
    // The index is the type number. The empty entry keeps square at 4; a record of type 3 cannot
    // be described in text.
    static const char* const shape_kinds[] = {"box", "sphere", "cylinder", "", "square", "water"};
    u16 type = 0;
    while (type < 6 && kind != shape_kinds[type]) ++type;
    if (type == 6 || type == 3) return fail("unknown object kind \"" + kind + "\"");
    if (material < 0 || material > 255) return fail("a material out of 0 to 255");
    DEMO_SHAPE shape{next_shape++,
                     type,
                     {},
                     {static_cast<f32>(v[6]), static_cast<f32>(v[7]), static_cast<f32>(v[8])},
                     static_cast<u8>(material),
                     {position[0], position[1], position[2]}};
    for (u32 i = 0; i < 3; ++i) {
      f64 unit = DEMO_UNIT_BOX;  // box, sphere and square: 10 units across
      // A unit cylinder is 5 high and 2 across, so one 1 m wide gets the scale 0.5, while a box 4
      // m wide gets 0.4.
      if (type == 2) unit = i == 1 ? DEMO_UNIT_CYLINDER_HEIGHT : 2.0;
      shape.scale[i] = DemoFixed(v[3 + i] / unit);
    }
    if (type == 5) {  // water: a square lying flat, its sides x and z
      // Type 5 is used in the file for models, so water is stored as a square. Once turned 90
      // degrees its second side lies along z, which is why the z size goes to scale[1]: 20 by 30 m
      // gives 2.0 and 3.0.
      shape.type = 4;
      shape.turn[0] = 90.0f;
      shape.scale[1] = DemoFixed(v[5] / DEMO_UNIT_BOX);
      shape.scale[2] = DemoFixed(v[4] / DEMO_UNIT_BOX);
    }
    shapes.push_back(DemoEncodeShapeRecord(shape));
  }
  // The flagstick goes in front of everything as collision record 0, even without a pin line.
  // Indexes after "hide ... coll" must allow for it: the first described shape is record 1.
  shapes.insert(shapes.begin(), DemoEncodeShapeRecord(DemoFlagstick(pin[0], pin[1], pin[2])));
  out->lists = {{DemoNumbered("COLL", hole, "LST"), DemoEncodeCollisionList(shapes, {})},
                {DemoNumbered("BMAP", hole, "LST"), DemoEncodeObjectList(bitmaps)},
                {DemoNumbered("COLL", hole, "HDN"), DemoEncodeHiddenList(hidden[0])},
                {DemoNumbered("BMAP", hole, "HDN"), DemoEncodeHiddenList(hidden[1])}};
  return true;
}

std::string DemoLinedFairwayObjects() {
  std::string text = "names tree pine bush\npin 0 0 -300\n";
  const char* const kinds[] = {"tree", "pine", "bush"};
  for (u32 k = 0; k < 30; ++k) {
    char line[128];
    const char* kind = kinds[k % 3];
    // The plants alternate between 12 m left and right, 9 m apart from z = -20 to z = -281. The
    // loop counter doubles as the seed, so each has its own.
    std::snprintf(line, sizeof line, "%s %d 0 %d 8 %d %u 0 0 0 0 %s\n", kind, k % 2 ? 12 : -12,
                  -20 - 9 * static_cast<i32>(k), k % 3 == 2 ? 3 : 12, k, kind);
    text += line;
  }
  return text;
}

std::string DemoTestHoleObjects(u32 hole) {
  // Trees along both sides of the test hole's fairway (the pin at z = -225 m), bushes near
  // the tees and a backdrop behind the green; each hole's own seeds.
  static const struct {
    const char* kind;
    f64 x, z, width, height;
    const char* name;
  } plants[] = {
      {"tree", -32, -60, 9, 12, "TREE"},   {"tree", 34, -90, 8, 11, "TREE"},
      {"tree", -36, -140, 10, 13, "TREE"}, {"pine", 30, -180, 5, 14, "TREE"},
      {"bush", -22, -30, 4, 2, "BUSH"},    {"bush", 24, -120, 4, 2.5, "BUSH"},
      {"tree", -12, -262, 9, 12, "TREE"},  {"pine", 14, -268, 5, 13, "TREE"},
  };
  std::string text = "names TREE BUSH\npin 0 0 -225\n";
  u32 k = 0;
  for (const auto& p : plants) {
    char line[160];
    // Sixteen seeds are set aside for each hole: hole 1 uses 16 to 23 and hole 2 starts at 32.
    // More than sixteen plants would run into the next hole's seeds.
    std::snprintf(line, sizeof line, "%s %g 0 %g %g %g %u 0 0 0 0 %s\n", p.kind, p.x, p.z, p.width,
                  p.height, hole * 16 + k++, p.name);
    text += line;
  }
  return text;
}

bool DemoWriteHoleObjects(const DEMO_TARGET& target, u32 hole,
                          const std::vector<std::string>& list_folders) {
  DEMO_HOLE_OBJECTS objects;
  std::string error;
  if (!DemoBuildHoleObjects(DemoTestHoleObjects(hole), hole, &objects, &error)) return false;
  // Names are appended directly, so each folder must end in a slash. The lists go to all the
  // folders given, the silhouettes only to the disc.
  for (const std::string& folder : list_folders)
    for (const DEMO_FILE& f : objects.lists)
      if (!DemoWriteFile(folder + f.name, f.bytes)) return false;
  char folder[32];
  std::snprintf(folder, sizeof folder, "/VERDANT/course01/HOLE%02u/", hole);
  for (const DEMO_FILE& f : objects.silhouettes)
    if (!DemoWriteFile(target.disc + folder + f.name, f.bytes)) return false;
  return true;
}

std::string DemoSampleCollisionList() {
  DEMO_MODEL wall{1, 3 * 65536, 17, {0, 65536, -10 * 65536}, {}, {}};
  for (i32 i = 0; i < 8; ++i)
    wall.vertices.push_back({i & 1 ? 2.0 : -2.0, i & 2 ? 1.0 : -1.0, i & 4 ? 0.2 : -0.2});
  wall.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  DEMO_MODEL sign{
      2, 2 * 65536, 18, {5 * 65536, 0, -5 * 65536}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}}};
  const i32 pin[3] = {0, 0, 0};
  // With the flagstick and the two models, these shapes cover the types 0 to 5.
  const DEMO_SHAPE shapes[] = {
      {1, 0, {13107, 13107, 13107}, {10.0f, 20.0f, 30.0f}, 17, {3 * 65536, 65536, 0}},
      {2, 1, {6554, 6554, 6554}, {0.0f, 0.0f, 0.0f}, 0, {-3 * 65536, 65536, 0}},
      {3, 4, {65536, 65536, 6554}, {90.0f, 0.0f, 0.0f}, 15, {0, 0, 8 * 65536}},
      {4, 3, {65536, 65536, 65536}, {0.0f, 0.0f, 0.0f}, 1, {0, 0, 0}}};
  std::vector<std::string> records = {DemoEncodeShapeRecord(DemoFlagstick(pin[0], pin[1], pin[2]))};
  for (const DEMO_SHAPE& s : shapes) records.push_back(DemoEncodeShapeRecord(s));
  // Seven records put the vertices at 12 + 7 * 46 = 334, and eleven vertices of 24 bytes put the
  // faces at 598.
  return DemoEncodeCollisionList(records, {wall, sign});
}

std::string DemoSampleHiddenList() {
  // Encodes as 0x8000, 1, 0x8002, 0, 3, 0x8009, 0xFFFF; photo 9 shows a run that hides nothing.
  return DemoEncodeHiddenList({{0, {1}}, {2, {0, 3}}, {9, {}}});
}

std::string DemoSampleSilhouette(const std::string& kind, u32 seed) {
  DEMO_TREE tree;
  std::string bytes, error;
  // A failure in either step gives an empty string and its message is dropped, so callers have to
  // test for that.
  if (!DemoMakeTree(kind, seed, &tree, &error) || !DemoEncodeSilhouette(tree.mask, &bytes, &error))
    return "";
  return bytes;
}
