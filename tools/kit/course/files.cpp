// The course and hole files of the data kit, and course 1 of the demo installation.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/scramble.h"

// Builds the text of the course, hole and materials files and the bytes of area lists, and writes
// course 1 of the demo installation from them. The builders return strings or file lists and touch
// no disk; DemoWriteCourse calls them, scrambles the texts that need it and stores the results
// under the installation and the disc folders. It borrows the practice ground's files for the 18
// holes and swaps in the test hole's own area list. A file list that comes back empty means
// failure, and writing stops at the first step that fails.
std::string DemoCourseText(const DEMO_COURSE& course, const char* line_end) {
  std::string text = course.name + line_end + course.second_title + line_end;
  for (const DEMO_COURSE_TEE& tee : course.tees) {
    char line[96];
    // The rating keeps one decimal: the first tee of DemoCourseOne gives "5400,72,69.5,113".
    std::snprintf(line, sizeof line, "%u,%u,%.1f,%u", tee.yards, tee.par,
                  static_cast<f64>(tee.rating), tee.slope);
    text += std::string(line) + line_end;
  }
  for (u32 h = 0; h < 18; ++h) {
    const DEMO_COURSE_HOLE& hole = course.holes[h];
    char line[128];
    // The running length "at" places each piece on the terminator of the one before. The longest
    // line, with every number at its type's limit, is 7 + 4 x 24 + 7 = 110 characters, which the
    // 128 bytes hold. Hole 1 of DemoCourseOne gives "HOLE1: 4,1,360, 4,1,380, 4,1,400, 4,1,420,
    // 1".
    int at = std::snprintf(line, sizeof line, "HOLE%u:", h + 1);
    for (u32 tee = 0; tee < 4; ++tee)
      at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), " %u,%u,%u,",
                          hole.par[tee], hole.stroke[tee], hole.yards[tee]);
    std::snprintf(line + at, sizeof line - static_cast<size_t>(at), " %d", hole.disc);
    text += std::string(line) + line_end;
  }
  return text;
}

std::string DemoHoleText(const DEMO_HOLE& hole) {
  char text[512];
  int at = std::snprintf(text, sizeof text,
                         "%s\r\nBEARING: %.4f\r\nWIND: %.4f\r\nWATERCOL: %u\r\n"
                         "FWAYCOL: %u\r\n",
                         hole.title.c_str(), static_cast<f64>(hole.bearing),
                         static_cast<f64>(hole.wind), hole.water_colour, hole.fairway_colour);
  // The keys stand in the order of the positions array, so that one index picks both. The lines
  // are written in another order: PIN, CHM, MDL, MEN, WOM, then SPC.
  const char* keys[] = {"WOM", "MEN", "MDL", "CHM", "SPC", "PIN"};
  for (int i : {5, 3, 2, 1, 0, 4}) {
    // Without has_spc the SPC line is left out altogether, and the coordinates stored at index 4
    // are ignored.
    if (i == 4 && !hole.has_spc) continue;
    at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "%s: %.2f,%.2f\r\n",
                        keys[i], static_cast<f64>(hole.positions[i][0]),
                        static_cast<f64>(hole.positions[i][1]));
  }
  std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "%u,%u\r\n",
                hole.last_ordinary_photo, hole.second_number);
  return text;
}

DEMO_COURSE DemoCourseOne() {
  DEMO_COURSE course{};
  course.name = "Harrowmere Downs";
  course.second_title = "Harrowmere";
  const u32 tee_yards[4] = {5400, 6200, 6600, 6900};
  // From tee to tee the rating rises by 1 (69.5 to 72.5) and the slope by 6 (113, 119, 125, 131).
  for (u32 t = 0; t < 4; ++t)
    course.tees[t] = {tee_yards[t], 72, 69.5f + t, static_cast<u16>(113 + 6 * t)};
  for (u16 h = 0; h < 18; ++h) {
    DEMO_COURSE_HOLE& hole = course.holes[h];
    // The pars run 4, 3, 4, 5 and repeat, the same from each tee. A par 4 measures 360, 380, 400
    // and 420 yards from the four tees, in the order women's to championship.
    const u16 par = h % 4 == 1 ? 3 : h % 4 == 3 ? 5 : 4;
    for (u32 t = 0; t < 4; ++t) {
      hole.par[t] = par;
      hole.stroke[t] = static_cast<u16>(h + 1);
      hole.yards[t] = static_cast<u32>(par == 3 ? 150 : par == 4 ? 360 : 480) + 20 * t;
    }
    hole.disc = h < 9 ? 1 : 2;
  }
  return course;
}

// The test hole on the level practice ground: the tees in a row at z = 0 (the championship
// tee farthest back), the pin 225 m ahead.
DEMO_HOLE DemoTestHole() {
  // Ahead is towards negative z: the tees go back from z = 10 (WOM) to 25 (CHM), with SPC at 30
  // and PIN at -225. The pin must stay where DemoPracticeGroundFiles sets its flagstick, since
  // DemoWriteCourse reuses that object list.
  return {"Test hole", 0, 45, 3, 5, {{4, 10}, {2, 15}, {0, 20}, {-2, 25}, {0, 30}, {0, -225}},
          true,        0, 0};
}

// Outlines are worked out in metres and turned into 16.16 units as they are stored. The green and
// the fairway follow the pin of DemoTestHole; the tees' box has fixed corners and must be moved by
// hand if the tees move.
std::string DemoTestHoleAreaList() {
  const f64 m = 65536;
  typedef std::vector<std::pair<i32, i32>> OUTLINE;
  // A rectangle (metres) counter-clockwise with a vertex every 2 m.
  auto rectangle = [m](f64 x0, f64 z0, f64 x1, f64 z1) {
    const f64 corners[5][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}, {x0, z0}};
    OUTLINE out;
    for (int c = 0; c < 4; ++c) {
      const f64 dx = corners[c + 1][0] - corners[c][0], dz = corners[c + 1][1] - corners[c][1];
      // Rounding up keeps the spacing at 2 m or less: a side of 215 m gets 108 steps of about 1.99
      // m. A side of no length gets no steps and so no division by zero.
      const int steps = static_cast<int>(std::ceil(std::hypot(dx, dz) / 2));
      // The side's end corner is left to the next side, which starts with it, so no vertex is
      // doubled. The tees' box of 18 by 30 m gets 9 + 15 + 9 + 15 = 48 vertices.
      for (int k = 0; k < steps; ++k)
        out.push_back({static_cast<i32>((corners[c][0] + dx * k / steps) * m),
                       static_cast<i32>((corners[c][1] + dz * k / steps) * m)});
    }
    return out;
  };
  const DEMO_HOLE hole = DemoTestHole();
  const f64 pin_x = hole.positions[5][0], pin_z = hole.positions[5][1], radius = 14;
  OUTLINE green;
  const int steps = 44;  // about 2 m apart
  for (int k = 0; k < steps; ++k) {
    // The angle turns from +x towards +z, the same way round as the rectangles, and stops one step
    // short of the full circle so that the first vertex does not come twice.
    const f64 t = 2 * 3.14159265358979 * k / steps;
    green.push_back({static_cast<i32>((pin_x + radius * std::cos(t)) * m),
                     static_cast<i32>((pin_z + radius * std::sin(t)) * m)});
  }
  const u8 region = 12 | 0x80;
  // The material numbers are places in DemoGroundMaterialNames counted from 1: 5 is LGT_ROUGH, 3
  // TEE, 4 FAIRWAY and 1 GREEN. The fairway ends at z = -215, 4 m inside the green's near edge at
  // -211, so no strip of rough divides them on the line to the pin.
  return DemoEncodeAreaList(5, region,
                            {{3, region, rectangle(-8, 5, 10, 35), {}},
                             {4, region, rectangle(-20, pin_z + 10, 20, 0), {}},
                             {1, region, green, {}}});
}

// Returns two files per language, or an empty list as soon as one text does not convert to the
// code page. The line breaks are fixed in the texts, so a longer course name widens the first line
// instead of wrapping.
std::vector<DEMO_FILE> DemoCourseDescriptions(const DEMO_COURSE& course) {
  // Each text follows the course's name; the leaderboard's ends with the par and the
  // championship length.
  const struct {
    const char* language;
    const char* setting;
    const char* yards;
    const char* description;
  } texts[] = {
      {"ENG", "Chalk downland, 18 holes", "yards",
       " rolls over open\r\nchalk downs above the river.\r\nWide fairways, deep bunkers\r\n"
       "and quick greens reward\r\na patient game."},
      {"GER", "Kreidehügel, 18 Löcher", "Yards",
       " liegt auf offenen\r\nKreidehügeln über dem Fluss.\r\nBreite Fairways, tiefe\r\n"
       "Bunker und schnelle Grüns\r\nbelohnen Geduld."},
      {"FRE", "Collines de craie, 18 trous", "yards",
       " s'étend sur\r\nles collines de craie\r\nau-dessus de la rivière.\r\n"
       "Fairways larges, bunkers\r\nprofonds, greens rapides."},
      {"SPA", "Colinas de creta, 18 hoyos", "yardas",
       " recorre colinas\r\nde creta sobre el río.\r\nCalles anchas, búnkeres\r\n"
       "hondos y greens rápidos\r\npremian la paciencia."},
      {"ITA", "Colline di gesso, 18 buche", "iarde",
       " si stende sulle\r\ncolline di gesso sopra\r\nil fiume. Fairway ampi,\r\n"
       "bunker profondi e green\r\nveloci premiano la pazienza."},
  };
  std::vector<DEMO_FILE> files;
  for (const auto& t : texts) {
    const std::string facts = course.name + "\r\n" + t.setting + "\r\nPar " +
                              std::to_string(course.tees[3].par) + ", " +
                              std::to_string(course.tees[3].yards) + " " + t.yards;
    const std::string description = course.name + t.description;
    std::string ldr, dsc, error;
    if (!DemoToCodePage850(facts.c_str(), &ldr, &error) ||
        !DemoToCodePage850(description.c_str(), &dsc, &error))
      return {};
    files.push_back({std::string("CRSLDR01.") + t.language, ldr});
    files.push_back({std::string("CRSDSC01.") + t.language, dsc});
  }
  return files;
}

bool DemoWriteCourse(const DEMO_TARGET& target) {
  std::string course, hole, error;
  // Both texts are scrambled before the first file is written. The scrambled hole text goes to the
  // disc; the plain one is built again below for the installation.
  if (!DemoScramble(DemoCourseText(DemoCourseOne()), &course, &error) ||
      !DemoScramble(DemoHoleText(DemoTestHole()), &hole, &error) ||
      !DemoWriteFile(target.program + "/COURSES/COURSE01.INF", course))
    return false;
  const std::vector<DEMO_FILE> descriptions = DemoCourseDescriptions(DemoCourseOne());
  if (descriptions.empty()) return false;
  for (const DEMO_FILE& f : descriptions)
    if (!DemoWriteFile(target.program + "/COURSES/" + f.name, f.bytes)) return false;
  std::vector<DEMO_FILE> ground = DemoPracticeGroundFiles();
  if (ground.empty()) return false;
  // The other practice files stay as they are, so the holes share the practice ground's shape and
  // flagstick and differ from it in their areas.
  for (DEMO_FILE& f : ground)
    if (f.name == "HOLE00.BRD") f.bytes = DemoTestHoleAreaList();
  const std::string plain = DemoHoleText(DemoTestHole());
  const std::string materials = DemoMaterialsText({"TREE", "BUSH"}, DemoGroundMaterialNames(), 0);
  std::string scrambled_materials;
  if (!DemoScramble(materials, &scrambled_materials, &error) ||
      !DemoWriteFile(target.program + "/course01/GENERAL/MATTER.TXT", scrambled_materials) ||
      !DemoWriteFile(target.disc + "/VERDANT/course01/GENERAL/MATTER.TXT", scrambled_materials))
    return false;
  for (u32 h = 1; h <= 18; ++h) {
    char number[8];
    std::snprintf(number, sizeof number, "%02u", h);
    for (const std::string& folder :
         {target.program + "/course01/GENERAL/", target.disc + "/VERDANT/course01/GENERAL/"}) {
      const bool disc = folder.find("/VERDANT/") != std::string::npos;
      if (!DemoWriteFile(folder + "HOLE" + number + ".INF", disc ? hole : plain)) return false;
      for (const DEMO_FILE& f : ground) {
        std::string name = f.name;
        // The last six characters are the two digits, the dot and the extension, which holds for
        // the HOLE00, COLL00 and BMAP00 names alike.
        name.replace(name.size() - 6, 2, number);  // "HOLE00.LND" -> "HOLEnn.LND"
        if (!DemoWriteFile(folder + name, f.bytes)) return false;
      }
    }
    if (!DemoWriteHoleObjects(
            target, h,
            {target.program + "/course01/GENERAL/", target.disc + "/VERDANT/course01/GENERAL/"}))
      return false;
  }
  return true;
}

// The head takes 8 bytes and a record 24: the vertex count (2), the box (16), material and kind
// (2) and the file position of the vertices (4). With the test hole's three areas the first
// vertices lie at 8 + 3 x 24 = 80, and the second area's at 80 + 8 x 48 = 464.
std::string DemoEncodeAreaList(u8 default_material, u8 default_kind,
                               const std::vector<DEMO_AREA>& areas) {
  std::string head(4, '\0'), records, vertices;
  DemoPut16(&head, static_cast<u32>(areas.size()));
  head += static_cast<char>(default_material);
  head += static_cast<char>(default_kind);
  u32 offset = static_cast<u32>(head.size() + 24 * areas.size());
  for (const DEMO_AREA& a : areas) {
    std::vector<i32> box = a.box;
    if (box.size() != 4) {
      // The extremes start inside out so that the first vertex sets all four. An outline without
      // vertices keeps them so, a box that contains no point.
      box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
      for (const auto& v : a.outline) {
        box[0] = std::min(box[0], v.first);
        box[1] = std::min(box[1], v.second);
        box[2] = std::max(box[2], v.first);
        box[3] = std::max(box[3], v.second);
      }
    }
    DemoPut16(&records, static_cast<u32>(a.outline.size()));
    for (i32 b : box) DemoPut32(&records, static_cast<u32>(b));
    records += static_cast<char>(a.material);
    records += static_cast<char>(a.kind);
    DemoPut32(&records, offset);
    for (const auto& v : a.outline) {
      DemoPut32(&vertices, static_cast<u32>(v.first));
      DemoPut32(&vertices, static_cast<u32>(v.second));
    }
    // The offset advances in step with the vertices string, 8 bytes a vertex; the records would
    // point at wrong outlines if the two were filled in different orders or the parts joined
    // otherwise below.
    offset += static_cast<u32>(8 * a.outline.size());
  }
  return head + records + vertices;
}

std::string DemoSampleAreaList() {
  const i32 m = 65536;
  auto square = [m](i32 x0, i32 z0, i32 x1, i32 z1) {
    return std::vector<std::pair<i32, i32>>{
        {x0 * m, z0 * m}, {x1 * m, z0 * m}, {x1 * m, z1 * m}, {x0 * m, z1 * m}};
  };
  // The squares overlap on purpose: the second encloses the first and third, and the last encloses
  // them all. Kinds 18 and 14 have bit 7 clear, so those two areas are not in play.
  return DemoEncodeAreaList(5, 12 | 0x80,
                            {{0, 18, square(0, 0, 20, 20), {}},
                             {4, 12 | 0x80, square(-100, -100, 100, 100), {}},
                             {1, 12 | 0x80, square(-20, -20, -10, -10), {}},
                             {0, 14, square(-150, -150, 150, 150), {}}});
}

// The order matters, because area lists name a material by number and not by its name.
std::vector<std::string> DemoGroundMaterialNames() {
  return {"GREEN",     "APRON", "TEE",  "FAIRWAY", "LGT_ROUGH", "MED_ROUGH",
          "HVY_ROUGH", "SAND",  "PATH", "WASTE",   "EXTRA1",    "EXTRA2"};
}

std::string DemoMaterialsText(const std::vector<std::string>& bitmap_names,
                              const std::vector<std::string>& ground, u32 further) {
  std::string text = "Bitmap_names\r\n{\r\n";
  for (const std::string& name : bitmap_names) text += "\"" + name + "\"\r\n";
  text += "}\r\nMaterials\r\n{\r\n";
  for (const std::string& g : ground) text += g + " (0.5 0.25 0.125) (0.4 0.2 0.1)\r\n";
  for (const char* o : {"Foliage", "Wood", "Water", "Metal", "Stone", "Plastic", "Glass"})
    text += std::string(o) + " (0.3 0.2 0.1) (0.3 0.2 0.1)\r\n";
  // The further materials share one name and one set of values; only their count varies.
  for (u32 i = 0; i < further; ++i) text += "Extra (0.7 0.6 0.5) (0.7 0.6 0.5)\r\n";
  return text + "}\r\n";
}
