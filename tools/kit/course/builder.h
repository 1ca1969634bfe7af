// The course builder: a synthetic course made from a description (course01.txt). Each
// hole plays one of a few designs; a design is the parameters of one generator, which lays out
// the hole in its own frame (the championship tee at its origin, play toward -z), shapes its
// ground and draws its areas. The builder writes every course file that is not a photograph
// and checks the result through the program's own readers.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/types.h"
#include "course/course.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/holeinfo.h"

// Tee sets of the course file, in its order; the special position stands on the championship
// tee's box.
enum : u32 { CB_TEE_SETS = 4, CB_POSITIONS = 6, CB_PIN = 5 };

// A feature placed by its distance along the line of play (s, metres from the championship
// tee), its offset across it (t, positive to the right of a golfer facing the green) and its
// half sizes across and along the line.
struct CB_SPOT {
  f64 s, t, across, along;
};

struct CB_DESIGN {
  std::string name, title;
  u16 par;
  f64 dogleg_at, dogleg;  // where the line turns (m) and by how much (degrees, + right)
  f64 tees[CB_TEE_SETS];  // WOM, MEN, MDL, CHM: distance of each box's middle (CHM 0)
  f64 fairway_from, fairway_to, fairway_width, fairway_wave;  // metres; width varies by wave
  f64 light_rough, medium_rough, out_of_bounds;  // band widths beyond the fairway's edge
  f64 strip;      // > 0: the in-play region is this half width along the line
  CB_SPOT green;  // half sizes: the green's radii
  f64 apron, plateau, tilt, tilt_toward, break_across;  // m, m, %, degrees, % change
  f64 pin_across, pin_along;                            // the pin wanted, from the green's middle
  std::vector<CB_SPOT> bunkers, ponds;
  f64 hills_from, hills_height;
  f64 climb;  // metres the ground rises from the championship tee to the green (- falls)
  u32 seed;
  f64 bearing, wind;
  f64 origin[2];  // the championship tee's middle (x, z metres): the frame's origin
};

struct CB_HOLE_LINE {
  std::string design;
  u16 stroke[CB_TEE_SETS];
};

struct CB_COURSE {
  u32 number;  // 0 (the lesson course) to 99
  std::string name, second_title;
  f32 rating[CB_TEE_SETS];
  u16 slope[CB_TEE_SETS];
  std::vector<CB_DESIGN> designs;
  std::vector<CB_HOLE_LINE> holes;  // 18 (course 0's one line repeated)
  std::string quick;                // the design every hole plays in a quick build
};

// The description's text as a course; false with the reason (and the line) on a fault.
bool CbParseCourse(const std::string& text, CB_COURSE* course, std::string* error);
// Course 1 of the demo installation, from the description built into the data kit.
const std::string& CbCourseOneText();
const CB_DESIGN* CbFindDesign(const CB_COURSE& course, const std::string& name);

// A tree site reserved by a design: a clump, a tree of the backdrop behind the green, or a
// single tree in the rough.
enum : u8 { CB_TREE_CLUMP = 0, CB_TREE_BACKDROP = 1, CB_TREE_SINGLE = 2 };
struct CB_TREE_SITE {
  f64 x, z, radius;
  u8 kind;
};

// A tree planted on a tree site: its kind ("tree" or "pine"), its foot on the ground (x, y, z
// metres), width and height (metres), the seed of its shape and its silhouette's cell
// (metres: finest near play).
struct CB_TREE {
  const char* kind;
  f64 x, y, z, width, height;
  u32 seed;
  f64 cell;
};

// Materials in the materials file's order.
enum : u8 {
  CB_GREEN = 1,
  CB_APRON = 2,
  CB_TEE = 3,
  CB_FAIRWAY = 4,
  CB_LIGHT_ROUGH = 5,
  CB_MEDIUM_ROUGH = 6,
  CB_HEAVY_ROUGH = 7,
  CB_SAND = 8,
};
// Kind codes of the special areas the builder writes (the in-play bit clear).
enum : u8 { CB_OUT_OF_BOUNDS = 14, CB_WATER = 18 };

// A closed outline in metres (x, z), the last vertex joining the first.
typedef std::vector<std::pair<f64, f64>> CB_OUTLINE;
// The signed area (half the sum of x_i z_(i+1) - x_(i+1) z_i: positive counter-clockwise),
// the bounds (min x, min z, max x, max z), the even-odd point test, the distance to the
// nearest edge (and that edge's length) and to the nearest vertex.
f64 CbSignedArea(const CB_OUTLINE& o);
void CbBounds(const CB_OUTLINE& o, f64 out[4]);
bool CbPointInPolygon(const CB_OUTLINE& o, f64 x, f64 z);
f64 CbDistanceToOutline(const CB_OUTLINE& o, f64 x, f64 z, f64* edge_length = nullptr);
f64 CbNearestVertexDistance(const CB_OUTLINE& o, f64 x, f64 z);

// An area as built, counter-clockwise; kind byte as in the file.
struct CB_AREA {
  u8 material, kind;
  CB_OUTLINE outline;
  bool shared_box;  // the out-of-bounds records carry the hole's shared box
};

// The ground of a design: the regions in file order with their control heights.
struct CB_REGION {
  DEMO_LND_REGION grid;
  std::vector<i32> heights;  // (columns + 3) x (rows + 3), row after row
};

// How a hole is built; the checks' tests turn the border blend off to show the step check.
// The out-of-bounds areas reach past their shared box, so that the band beyond it where a
// moving ball is still tracked in play is out of bounds as well (0: that band stays in play).
struct CB_OPTIONS {
  bool blend_borders = true;
  f64 oob_past_box = 2.0;  // metres
};

// A design built: everything the files, the checks and the review picture need.
struct CB_HOLE {
  const CB_DESIGN* design;
  std::vector<CB_REGION> regions;
  std::vector<CB_AREA> areas;
  f64 oob_box[4];                         // min x, min z, max x, max z (metres)
  f64 positions[CB_POSITIONS][2];         // WOM, MEN, MDL, CHM, SPC, PIN (x, z metres)
  f64 tee_s[CB_TEE_SETS], pin_s;          // along the line of play
  i32 pin_height;                         // the ground at the pin (16.16)
  u32 yards[CB_TEE_SETS];                 // each tee's distance to the pin along the line
  std::vector<std::pair<f64, f64>> line;  // the line of play, 1 m apart, tee to pin
  std::vector<CB_TREE_SITE> trees;
  std::vector<CB_TREE> planted;  // on the sites (the fixture: two near its green)
  DEMO_HOLE_OBJECTS objects;     // the planted trees' BMAP list, silhouettes and pictures
  f64 in_play_area;              // square metres inside the out-of-bounds line
  u16 water_colour, fairway_colour;
  u16 photo_count = 0;   // the hole file's last ordinary photo, once photographed
  u16 flight_views = 0;  // numbered after it
  // Where the photos' placement and proof look for rest positions: discs (x, z, radius metres)
  // besides the tees; empty: the whole hole.
  std::vector<std::array<f64, 3>> cover;
};

// Plants the trees of a built hole: clumps, backdrop and single trees on its sites (none on
// the short grass, tees, sand or water, nor within 10 m of the line of play), 6 to 20 m tall,
// each a little different; the fixture instead gets two round its green, out of bounds beyond
// where balls come to rest, one short of it to a side and one beside it. Their feet stand on
// the ground (made current for the call); their objects are made. The ground round a trunk in
// play that no photo can show a ball on (just behind the trunk from every camera the photo
// choice allows) becomes an out-of-play area after the others.
bool CbPlantTrees(CB_HOLE* hole, bool fixture, std::string* error);

// The ".LND" file of built regions; and the same in a new block made the current surface (the
// caller frees it), false when the program refuses it.
bool CbEncodeGround(const std::vector<CB_REGION>& regions, std::string* out, std::string* error);
bool CbUseGround(const std::vector<CB_REGION>& regions, MEMHANDLE* block, std::string* error);
// Builds one design: its ground (each inner region's border taken from the surface around it,
// read back through the program's ground look-ups), its areas, tees, pin and tree sites.
bool CbBuildHole(const CB_DESIGN& design, const CB_OPTIONS& options, CB_HOLE* hole,
                 std::string* error);

// The files of a hole numbered n: "HOLEnn.LND", ".BRD", "COLLnn.LST" with the flagstick,
// "BMAPnn.LST", both ".HDN" and the hole file "HOLEnn.INF" (plain text; scrambled by the
// writer).
bool CbHoleFiles(const CB_HOLE& hole, u32 number, std::vector<DEMO_FILE>* files,
                 std::string* error);
// The course file's values for the holes as played (one built hole per hole line; the lines
// past the holes given repeat the last).
DEMO_COURSE CbCourseValues(const CB_COURSE& course, const std::vector<const CB_HOLE*>& holes);
// "MATTER.TXT": the bitmap names of the trees and the response sets of every material.
std::string CbMaterialsText();

// How a course is built (CbWriteCourse, tools/kit/course/writer.h): with only set, only that
// design is built and every hole plays it (a quick build plays the course's quick design);
// review: the folder of the overhead pictures ("" none).
struct CB_BUILD {
  std::string only, review;
  CB_OPTIONS options;
  u32 photo_budget = 300;  // photos a design may have
};
// The first steps of writing a course: the designs built (each once) and the hole each hole
// line plays; then the files, "COURSES\COURSEnn.INF" and its descriptions in the installation,
// and "coursenn\GENERAL\" under the disc's "VERDANT\" and under the installation, the same
// bytes in both.
struct CB_BUILT {
  std::map<std::string, CB_HOLE> designs;
  std::vector<const CB_HOLE*> holes;  // 18, or the first holes alone (the lesson course's one)
  u32 photo_budget = 300;
};
bool CbBuildCourse(const CB_COURSE& course, const CB_BUILD& build, bool quick, CB_BUILT* built,
                   std::string* error);
bool CbWriteHoles(const DEMO_TARGET& target, const CB_COURSE& course,
                  const std::vector<const CB_HOLE*>& holes, std::string* error);
// The commentary's values of hole number (1 to 18) of a built course: its designs' features,
// the rise from the championship tee on its ground, and per tee set the course file's length,
// par and stroke index with the length's rank and the hazards ahead of the tee.
bool CbHoleInfo(const CB_COURSE& course, const std::vector<const CB_HOLE*>& holes, u32 number,
                DEMO_HOLE_INFO* info, std::string* error);
// The current course's 18 per-hole info files read back by the program: each names its hole
// and has the course file's par and stroke index for every tee set.
bool CbCheckHoleInfo(std::string* error);

// Loads hole n of the current course as a hole load does its ground step (false when refused),
// and frees what it loaded.
bool CbLoadHole(u8 number, HOLE_INFO* info);
void CbFreeHole(HOLE_INFO* info);
// Writes bytes under the first path and gives the second the same file: a hard link where the
// file system allows, else a copy.
bool CbWriteTwice(const std::string& first, const std::string& second, const std::string& bytes);
// The second name given the first file, written already with these bytes.
bool CbLinkTo(const std::string& first, const std::string& second, const std::string& bytes);

// The self-checks of a written course, through the program's readers: every hole loads; the
// areas agree with exact polygon tests; tees, pin and the line of play lie as meant; no step
// across a region's edge, greens gentle, nothing in play too steep; the course file agrees
// with the holes. The drives must map the installation.
bool CbCheckCourse(const CB_COURSE& course, const std::vector<const CB_HOLE*>& holes,
                   std::string* error);
// The checks of one built hole loaded as hole n of the current course.
bool CbCheckHole(const CB_HOLE& hole, u8 number, std::string* error);

// The overhead review picture of a built hole (PNG): lies, contours every 0.5 m, tees, pin,
// line of play, tree sites and the band beyond the out-of-bounds box that a moving ball still
// counts as in. The hole must be loaded.
bool CbWriteReviewPicture(const CB_HOLE& hole, const std::string& path);

// The practice ground's areas (hole 0): the tee strip, the range as fairway, a green around
// the pin at (0, -225 m), rough beyond and out of bounds past the banks.
std::string CbPracticeAreaList();
