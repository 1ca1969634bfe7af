// The course world's files in the data kit: ground surfaces (".LND"), depth buffers (".ZB"),
// area lists and the course and hole files, made with the program's own checks and expander;
// and the practice ground they make (the object lists are objects.h's).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/camera.h"
#include "core/types.h"
#include "course/zbuffer.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/demo.h"

// A region of a ground file: its corner (16.16 metres), its cells along x and z, and the
// shifts of the cell width and depth (2 to the power of the shift, in 16.16 units).
struct DEMO_LND_REGION {
  i32 min_x, min_z;
  i16 columns, rows, x_shift, z_shift;
};
// The height (16.16 metres) at a point x, z.
typedef std::function<i32(i32 x, i32 z)> DEMO_HEIGHT;
// The ground file of the regions in this order, region 0 covering the map: max = min + count x
// cell size, the control height (i, j) taken at (min x + (i - 1) x cell width, min z + (j - 1)
// x cell depth). False with the reason for a layout the program's loader refuses.
bool DemoEncodeLnd(const std::vector<DEMO_LND_REGION>& regions, const DEMO_HEIGHT& height,
                   std::string* out, std::string* error);
// The same with each region's heights of its own (the region's index in the list first).
typedef std::function<i32(size_t region, i32 x, i32 z)> DEMO_REGION_HEIGHT;
bool DemoEncodeLndRegions(const std::vector<DEMO_LND_REGION>& regions,
                          const DEMO_REGION_HEIGHT& height, std::string* out, std::string* error);

// A depth buffer: the header's fields and the spans of each column, nearest first.
struct DEMO_ZB {
  CAMERA_VIEW camera;
  u32 kept_word;
  i16 first_column, end_column, kept_half, no_occluder_row;
  f32 angle;
  std::vector<std::vector<ZBF_SPAN>> columns;
  f64 delta_lowest = 1.0;  // how many angles per column a delta may lower a span (at most 1)
};
// The plain form; false for more than 65,535 spans or columns.
bool DemoEncodeZbPlain(const DEMO_ZB& buffer, std::string* out, std::string* error);
// The compressed form (version 2) and the buffer it expands to, whose plain form is what the
// program makes of it byte for byte. A span changed a little from the previous column's is a
// delta when one keeps the decoded span at most one step (1/16 m of distance, one angle per
// column of elevation) farther and lower than the span meant, never nearer or higher; else a
// literal (delta_lowest narrows the lowering); spans appearing or vanishing in a column are
// inserted or removed. False for more
// than 255 spans in a column or 65,535 in all.
bool DemoEncodeZbCompressed(const DEMO_ZB& buffer, std::string* out, DEMO_ZB* decoded,
                            std::string* error);

// The practice ground's height: level at 0 over the driving range (x -150 to 150 m, z -400
// to 60 m) and a margin that the spline reaches, gentle banks beyond.
i32 DemoPracticeHeight(i32 x, i32 z);
// The practice ground's files (hole 0), name and bytes: "HOLE00.LND", "HOLE00.BRD" (the
// course builder's practice areas), "COLL00.LST" with the flagstick, "BMAP00.LST" empty, and both
// ".HDN" lists empty.
std::vector<DEMO_FILE> DemoPracticeGroundFiles();
// Writes them in the data folder.
bool DemoWritePracticeGround(const DEMO_TARGET& target);

// Samples of the formats for the fuzz targets: a ground of two regions over hills, and a
// depth buffer of ridges drawing nearer and rising, with spans appearing and vanishing.
bool DemoSampleGround(std::string* out);
DEMO_ZB DemoSampleDepthBuffer();

// A course file's tee line (length in yards) and hole line (per tee: par, stroke index and
// length in yards), in the order women's, men's, medal, championship.
struct DEMO_COURSE_TEE {
  u32 yards;
  u16 par;
  f32 rating;
  u16 slope;
};
struct DEMO_COURSE_HOLE {
  u16 par[4], stroke[4];
  u32 yards[4];
  i16 disc;
};
struct DEMO_COURSE {
  std::string name, second_title;
  DEMO_COURSE_TEE tees[4];
  DEMO_COURSE_HOLE holes[18];
};
// The plain text of "COURSEnn.INF", each line ended by line_end.
std::string DemoCourseText(const DEMO_COURSE& course, const char* line_end = "\r\n");
// A hole file's values: positions x, z in metres, in the order WOM, MEN, MDL, CHM, SPC, PIN.
struct DEMO_HOLE {
  std::string title;
  f32 bearing, wind;
  u16 water_colour, fairway_colour;
  f32 positions[6][2];
  bool has_spc;
  u16 last_ordinary_photo, second_number;
};
// The plain text of "HOLEnn.INF".
std::string DemoHoleText(const DEMO_HOLE& hole);
// Course 1 of the demo installation: 18 holes alike.
DEMO_COURSE DemoCourseOne();
DEMO_HOLE DemoTestHole();
// The test hole's area list: light rough all round, the tees' box, a fairway between them and
// the green, and a round green about the pin, all in play.
std::string DemoTestHoleAreaList();
// Course 1's descriptions (of these values) in the five languages, plain code page 850 text without
// a final line end: "CRSLDR01.<language>" for the leaderboard (window 3010, font 6) and
// "CRSDSC01.<language>" for the course screen (window 1034, font 12), each 288 x 90 at most.
std::vector<DEMO_FILE> DemoCourseDescriptions(const DEMO_COURSE& course);
// Course 1's scrambled course file and its descriptions in "COURSES\", and the test hole's six
// ground files and its hole file for every hole in "course01\GENERAL\": scrambled on the
// disc, plain under the installation (for "-j").
bool DemoWriteCourse(const DEMO_TARGET& target);

// An area of an area list: its material, kind byte (code, bit 7 in play) and outline in 16.16
// metres; its box is the outline's bounds unless one is given (min x, min z, max x, max z).
struct DEMO_AREA {
  u8 material, kind;
  std::vector<std::pair<i32, i32>> outline;
  std::vector<i32> box;
};
// The ".BRD" file: the head with the default material and kind, the records, the vertex lists.
std::string DemoEncodeAreaList(u8 default_material, u8 default_kind,
                               const std::vector<DEMO_AREA>& areas);
// A sample area list: overlapping regions and special areas around the origin.
std::string DemoSampleAreaList();
// The plain text of "MATTER.TXT": the bitmap names, the ground materials in the order given
// (normally "GREEN" to "EXTRA2"), the seven named object materials and `further` more, each
// with its dry and wet response sets.
std::string DemoMaterialsText(const std::vector<std::string>& bitmap_names,
                              const std::vector<std::string>& ground, u32 further);
std::vector<std::string> DemoGroundMaterialNames();
