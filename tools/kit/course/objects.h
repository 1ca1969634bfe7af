// The object files of a hole in the data kit: bitmap object records, object lists with
// polygon models, silhouettes and their encoder, procedural trees, and a text description of
// a hole's objects that becomes its four object files and its silhouettes.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"

// A shape solid of a hole's "COLL" list (types 0 to 4): its number (0 to 1023), type, the
// scales (16.16), the turns about x, y and z (degrees), the material and the reference point.
struct DEMO_SHAPE {
  u16 number, type;
  i32 scale[3];
  f32 turn[3];
  u8 material;
  i32 position[3];
};
enum : u32 { DEMO_OBJECT_RECORD_BYTES = 46 };
std::string DemoEncodeShapeRecord(const DEMO_SHAPE& shape);
// The flagstick, the first solid of every hole, standing on the ground (16.16 height) at a
// pin.
DEMO_SHAPE DemoFlagstick(i32 x, i32 ground, i32 z);
// An object list ("COLL" or "BMAP" ".LST") of 46-byte records; with no vertices or faces their
// offsets point past the records.
std::string DemoEncodeObjectList(const std::vector<std::string>& records);
// A hidden list (".HDN"): per photo, in ascending order, the records that do not count in it.
struct DEMO_HIDDEN_RUN {
  u16 photo;
  std::vector<u16> records;
};
std::string DemoEncodeHiddenList(const std::vector<DEMO_HIDDEN_RUN>& runs);

// A bitmap object of a "BMAP" list: number (0 to 1023), type (6 + the index of its name in
// the bitmap names), whether it turns to face the camera, the materials of codes 1 and 2,
// height and half width (16.16 metres), facing (radians) and reference point (its foot).
struct DEMO_BITMAP {
  u16 number, type, facing_camera;
  u8 materials[2];
  i32 height, half_width;
  f32 facing;
  i32 position[3];
};
std::string DemoEncodeBitmapRecord(const DEMO_BITMAP& bitmap);

// A polygon model of a "COLL" list: number, bounding radius (16.16), material, reference
// point, its vertices (metres from the reference point) and faces (3 to 5 vertex indexes into
// its own vertices).
struct DEMO_MODEL {
  u16 number;
  i32 radius;
  u8 material;
  i32 position[3];
  std::vector<std::vector<f64>> vertices;
  std::vector<std::vector<i32>> faces;
};
// A "COLL" list of shape records (already encoded) and models, in that order, with the
// vertices and faces after the records.
std::string DemoEncodeCollisionList(const std::vector<std::string>& shapes,
                                    const std::vector<DEMO_MODEL>& models);

// A silhouette: columns x rows cells of 2-bit codes (0 empty, 1 and 2 the two materials),
// cells[row * columns + column], row 0 at the top.
struct DEMO_SILHOUETTE {
  i16 columns, rows;
  std::vector<u8> cells;
};
// The ".WTF" file; false (with the reason) for a grid the format cannot hold.
bool DemoEncodeSilhouette(const DEMO_SILHOUETTE& mask, std::string* out, std::string* error);

// A procedural tree: "tree" (a trunk and a rounded crown), "pine" (a narrow cone) or "bush"
// (a low crown, no trunk to see), its shape varied by the seed. The silhouette (code 1
// foliage, 2 wood), the same outline as an RGBA picture `scale` times finer (alpha 0
// outside).
struct DEMO_TREE {
  DEMO_SILHOUETTE mask;
  u16 picture_width, picture_height;
  std::vector<u8> rgba;
};
enum : u16 { DEMO_TREE_PICTURE_SCALE = 4 };
bool DemoMakeTree(const std::string& kind, u32 seed, DEMO_TREE* tree, std::string* error);
// The same for a tree of a width and height (metres) with cells about `cell` metres square
// and its picture at the cells' size (a cell of 0: the kind's own grid, as above), its trunk
// reaching at most `trunk` metres either side of its middle at the foot (0: the kind's share of
// the width).
bool DemoMakeTreeSized(const std::string& kind, u32 seed, f64 width, f64 height, f64 cell,
                       f64 trunk, DEMO_TREE* tree, std::string* error);
// The BMAP record of such a tree: facing the camera, foliage 13 and wood 14.
DEMO_BITMAP DemoTreeRecord(u16 number, u16 type, f64 width, f64 height, const i32 foot[3]);

// A hole's objects described in text, one per line ('#' starts a comment):
//   names <bitmap name>...           the bitmap names in order (type 6 is the first)
//   pin <x> <y> <z>                  where the flagstick stands (metres; default the origin)
//   box|sphere|cylinder|square|water <x> <y> <z> <sx> <sy> <sz> <tx> <ty> <tz> <material> <name>
//   tree|pine|bush <x> <y> <z> <width> <height> <seed> <tx> <ty> <tz> <material> <name>
//   hide <photo> <coll|bmap> <index>...
//   cell <metres>                    the silhouette cell of the trees that follow (0: their own)
//   trunk <metres>                   the most their trunks reach either side at the foot (0: the
//                                    kind's share of the width)
// Positions in metres (a solid's centre, a tree's foot), sizes in metres (a box's edges, a
// sphere's diameter, a cylinder's diameter and height, a square's sides; a water surface is a
// square lying flat), turns in degrees; a tree's name is its bitmap name, its material and
// turns are not used (foliage and wood, facing the camera).
struct DEMO_HOLE_OBJECTS {
  std::vector<DEMO_FILE> lists;        // "COLLhh.LST", "BMAPhh.LST", "COLLhh.HDN", "BMAPhh.HDN"
  std::vector<DEMO_FILE> silhouettes;  // "<name><number>.WTF"
  std::vector<DEMO_TREE> trees;        // the pictures of the bitmap objects, in list order
  std::vector<DEMO_BITMAP> bitmaps;
};
bool DemoBuildHoleObjects(const std::string& description, u32 hole, DEMO_HOLE_OBJECTS* out,
                          std::string* error);

// The benchmarks' fairway: 30 trees, pines and bushes in turn, in two rows 12 m either side of
// the line of play (-z) from 20 m on, 9 m apart, and the pin 300 m out (bitmap names "tree",
// "pine" and "bush").
std::string DemoLinedFairwayObjects();

// The demo's test hole objects for a hole number: trees and bushes beside the fairway.
std::string DemoTestHoleObjects(u32 hole);
// Writes them: the four lists in each folder given, the silhouettes in the course disc's
// "course01\HOLEhh\".
bool DemoWriteHoleObjects(const DEMO_TARGET& target, u32 hole,
                          const std::vector<std::string>& list_folders);
// Loads every hole of the demo's course 1 through the program's ground loader, which installs
// its objects and loads their silhouettes (every fault fatal); false (the reason on standard
// error) when a silhouette is not loaded or a hidden list names a record its list lacks.
// Maps the installation's drives. Without quick, writes "trees.png" beside the installation:
// the test hole's tree pictures beside their silhouettes as the program decodes them.
bool DemoCheckCourseObjects(const DEMO_TARGET& target);

// Samples for the fuzz targets: a "COLL" list of every shape, a closed model and a lone face;
// a hidden list of three runs; a tree's silhouette.
std::string DemoSampleCollisionList();
std::string DemoSampleHiddenList();
std::string DemoSampleSilhouette(const std::string& kind, u32 seed);
