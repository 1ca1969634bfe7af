// The course builder's photographs: for a camera, the 640 x 480 picture rendered along the
// rays of its pixels against the loaded ground (its heights, lies and slopes as the program
// looks them up), the photo's sky mask (".SKY"), its depth buffer (".ZB") marched over the
// same ground, and the self-checks that hold the three to the program's own projection,
// ground ray and depth-buffer queries.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/camera.h"
#include "core/types.h"
#include "course/ground.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

enum : u32 { CP_WIDTH = 640, CP_HEIGHT = 480, CP_PIXELS = CP_WIDTH * CP_HEIGHT };
enum : i32 { CP_CENTRE_X = 320, CP_CENTRE_Y = 240, CP_SCALE = 764 };
enum : i16 { CP_NO_OCCLUDER_ROW = 32000 };
enum : int { CP_JPEG_QUALITY = 88 };

// The loaded ground with every cell's spline patch worked out once: heights and slopes bit for bit
// as the program's ground look-ups give them, read only (threads share it). A region's box and
// cells as the surface block gives them, its patches row after row, 16 a cell.
struct CP_PATCHES {
  i32 min_x, max_x, min_z, max_z;
  i16 columns, rows, x_shift, z_shift;
  std::vector<i32> patches;
};
struct CP_SURFACE {
  std::vector<CP_PATCHES> regions;  // a later one lies over the earlier
  i32 table[TER_SPLINE_TABLE_SIZE];
};
// The patch of a point and its parameters in it.
struct CP_AT {
  const i32* patch;
  i32 u, v;
  i16 x_shift, z_shift;
};
// False when the block is not a ground surface the program takes (its spline table built first).
bool CpBuildSurface(MEMHANDLE block, CP_SURFACE* surface);
// False off the map.
bool CpSurfacePatch(const CP_SURFACE& s, i32 x, i32 z, CP_AT* at);
i32 CpPatchHeight(const CP_AT& at);
void CpPatchSlope(const CP_AT& at, i32* dx, i32* dz);    // as TerGroundSlope
i32 CpSurfaceHeight(const CP_SURFACE& s, i32 x, i32 z);  // as TerGroundHeight
f64 CpSurfaceMetres(const CP_SURFACE& s, f64 x, f64 z);  // the same in metres

// The lies of the loaded ground looked up so far, by cell: the corners of the metre's cells
// and the cells of 1 to 16 m over the map in tables that the threads share (each entry set once,
// to the same value whoever sets it), the cells under a metre (near the edges of lies) by key.
struct CP_LIE_TABLE {
  f64 x0, z0;               // the map's corner, whole metres
  i64 columns[6], rows[6];  // the corners', then each level's (1, 2, 4, 8, 16 m)
  i64 first_column[6], first_row[6];  // the index of the cell at the corner
  std::vector<std::atomic<u16>> cells[6];
};
// The loaded area list with each area's vertices binned, read only: the lies as TerLieAt and
// TerLieAtTracked give them, faster. Null without a valid list.
struct CP_AREA_INDEX;
std::shared_ptr<const CP_AREA_INDEX> CpIndexAreas();
u16 CpIndexedLie(const CP_AREA_INDEX& index, const i32 point[3]);
u16 CpIndexedLieTracked(const CP_AREA_INDEX& index, const i32 point[3]);
struct CP_LIES {
  std::shared_ptr<CP_LIE_TABLE> table;
  std::shared_ptr<const CP_AREA_INDEX> areas;  // the loaded hole's (TerLieAt without it)
  std::unordered_map<u64, u16> fine;
};
// Dense heights sampled from the loaded ground (metres, row after row along x): a layer over
// region 0 and a finer one over the first inner region. They make the mesh the renderer's rays
// first meet (two triangles a cell, culled by blocks of CP_BLOCK x CP_BLOCK cells whose lowest
// and highest samples are kept) and the samples a ray marches near a crest, each hit refined
// on the ground itself; and the lies met.
enum : u32 { CP_BLOCK = 16 };
struct CP_LAYER {
  f64 min_x, min_z, max_x, max_z, step;
  u32 columns, rows;  // samples
  std::vector<f32> heights;
  u32 block_columns, block_rows;
  std::vector<f32> block_low, block_high;
};
// A region of the loaded surface: its box and cells (metres).
struct CP_REGION {
  f64 min_x, min_z, max_x, max_z, cell_x, cell_z;
  i32 columns, rows;
};
struct CP_GRID {
  CP_LAYER map, fine;              // fine: empty without an inner region
  std::vector<CP_REGION> regions;  // in the surface's order: a later one lies over the earlier
  f64 min_x, min_z, max_x, max_z;  // the map's edge
  f64 highest, steepest;           // the highest sample, the steepest rise between neighbours
  // Over each block of the map's layer, from the samples of either layer within it and the eight
  // blocks round it: 1 m above the highest, and the steepest rise as `steepest` takes it.
  std::vector<f32> ceiling, slope;
  std::shared_ptr<const CP_SURFACE> surface;
  mutable CP_LIES lies;
};
// The regions are read from the loaded surface block (the program's spline table built first,
// as it builds it at start-up); false without one.
bool CpSampleGround(MEMHANDLE surface, f64 step, f64 fine_step, CP_GRID* grid);

// A tree standing in the photos: its picture and silhouette, its foot (metres) and its height
// and half width (metres). It is drawn as a cut-out turned to face the camera, its plane
// through the foot across the line of sight, column 0 at +half width along its facing.
struct CP_TREE {
  const DEMO_TREE* tree;
  f64 foot[3];
  f64 height, half_width;
};
// The trees of a hole's objects as the photos draw them.
std::vector<CP_TREE> CpTreesOf(const DEMO_HOLE_OBJECTS& objects);
// How a hole's ground is painted: the direction of the line of play (a heading in radians,
// from -z toward +x), along which fairways, tees and greens are mown in stripes; the trees
// standing on it (none when null).
struct CP_LOOK {
  f64 play_heading;
  const std::vector<CP_TREE>* trees = nullptr;
};

// A rendered photo: the picture, 1 where a pixel's ray meets no ground, 1 where a tree stands
// in front of the ground or the sky, and for every pixel its ground hit (x, y, z metres) and
// its distance along the ray (0 for sky).
struct CP_RENDER {
  DEMO_PICTURE picture;
  std::vector<u8> sky;
  std::vector<u8> tree;
  std::vector<f32> hit;  // three a pixel
  std::vector<f32> distance;
};
// The camera's ray through a pixel's sample: the projection truncates toward zero, so column
// 320 + k (k > 0) shows offsets k to k + 1 from the centre and the centre column -1 to 1; the
// sample lies in the middle of that span. Unit direction (x, y, z).
void CpPixelRay(const CAMERA_VIEW& camera, f64 column, f64 row, f64 out[3]);
// Where the ray from the eye along a unit direction first meets the ground (metres along it);
// false when it leaves the map first.
bool CpRayHit(const CP_GRID& grid, const f64 eye[3], const f64 direction[3], f64* distance);
void CpRender(const CAMERA_VIEW& camera, const CP_GRID& grid, const CP_LOOK& look, CP_RENDER* out);
// The part of the photo from (left, top) of width x height pixels, its arrays of that size.
void CpRenderArea(const CAMERA_VIEW& camera, const CP_GRID& grid, const CP_LOOK& look, u32 left,
                  u32 top, u32 width, u32 height, CP_RENDER* out);

// The photo's sky: the pixels that show neither ground nor a tree.
std::vector<u8> CpSkyShown(const CP_RENDER& render);
// The sky mask: a 16-byte head whose i16 at byte 2 is the last row holding sky plus 1 (at most
// 479), then row by row from row 0 to that row runs of sky and non-sky (a row's last run to its
// end), and a zero byte.
std::string CpEncodeSky(const std::vector<u8>& sky);
// The mask back from the run code; false when a row does not cover exactly 640 pixels or the
// code is cut short.
bool CpDecodeSky(const std::string& code, std::vector<u8>* sky, std::string* error);

// The depth buffer of a camera, marched over the loaded ground: columns a little under a pixel
// wide about the heading the program reads, covering the picture's corners; in each column a
// span at every crest behind which ground is hidden (its squared distance, the greatest
// elevation so far), and where the ground rises to the map's edge, one there with the skyline's
// elevation. At most 255 spans a column and 65,535 in all.
DEMO_ZB CpDepthBuffer(const CAMERA_VIEW& camera, const CP_GRID& grid);

// A photo's three files.
struct CP_PHOTO {
  std::string jpeg, sky, zb_packed, zb_plain;
  CP_RENDER render;
  DEMO_ZB zb;  // as the program expands it
};
bool CpMakePhoto(const CAMERA_VIEW& camera, const CP_GRID& grid, const CP_LOOK& look,
                 CP_PHOTO* photo, std::string* error);

// The self-checks of a photo for its camera, each a fraction of the samples that agree and the
// failures not excused by a crest line: (1) ground pixels project back within a pixel and the
// point 2 cm above each hit is visible in the depth buffer; (2) ground points of the map hidden
// behind nearer ground are hidden in it; (3) the program's ground ray through a pixel meets the
// ground within 1 % of the renderer's distance, or in the same cell of the ground (between cell
// edges it takes the ground for straight), away from crest lines; (4) the sky mask covers every
// row and holds exactly the misses; (5) the packed depth buffer expands to the plain one byte for
// byte.
struct CP_CHECKS {
  f64 projected, visible, hidden, ground;  // fractions agreeing
  u32 visible_unexcused, hidden_unexcused, hidden_samples;
  bool sky_ok, expands_ok;
  u32 sky_on_last_row;  // sky pixels on row 479 (harmless; reported)
  u32 first_failure;    // the pixel of the first unexcused failure of check 1 or 2
};
void CpCheckPhoto(const CAMERA_VIEW& camera, const CP_GRID& grid, const CP_RENDER& render,
                  const std::string& sky, const std::string& zb_packed, const std::string& zb_plain,
                  CP_CHECKS* checks);
// True when every check passes; else false with the first that fails.
bool CpChecksPass(const CP_CHECKS& checks, std::string* error);
// One line of the checks' figures on the standard output.
void CpReportChecks(const char* name, const CP_CHECKS& checks);

// The swing-test scene's camera over the practice ground.
CAMERA_VIEW CpSwingTestCamera();
// "MTVL_BD.JPG" and "0.ZB" of the swing-test scene in the installation's data folder, rendered
// over the practice ground and checked.
bool DemoWriteSwingTestScene(const DEMO_TARGET& target);

// Reference cameras of a built hole, where the tree planting keeps clear and plants the
// fixture's trees: behind each tee box looking along the line of play (the championship tee's
// first), every 40 m along the line looking toward the pin, and four round the green; eyes
// 1.7 m above the ground, pitched down 3.5 to 7.5 degrees. Quick: two tees, two along the line
// and the green's four. The photos' cameras are placed by the photo choice (photo_place.h).
std::vector<CAMERA_VIEW> CpProvisionalCameras(const CB_HOLE& hole, bool quick);
// A contact sheet (PNG) of photos in order, each a quarter-size thumbnail with its number.
// (Each picture the whole photo or its thumbnail, a quarter of its width and height.)
bool CpWriteContactSheet(const std::string& path, const std::vector<const DEMO_PICTURE*>& photos);
// Every design's cameras placed over the ground of the first hole that plays it (photos 1..K,
// ordinary ones first, the tee photos first of all, then the flight views), its photos rendered
// and checked, the proof passed, and the photos written as "coursenn\HOLEhh\hhpppp" ".JPG",
// ".SKY" and ".ZB" for every hole that plays it, under the disc's "VERDANT\" and under the
// installation (hard links where the file system allows); then the hole files again with their
// photo numbers. review: a folder for each design's contact sheet ("" none). The course's files
// must be written and its drives mapped. With VERDANT_PHOTO_CACHE naming a folder, a design's
// cameras and photos are kept there under a key of the builder's version, its ground and area
// files and how the cameras are placed, and taken from there when the key is found. A build
// fails on a photo that fails its checks (naming every one of the design's); a quick build also
// fails on a rest position without a photo or a design over its budget, which a full build
// names and goes on.
bool CpWriteCoursePhotos(const DEMO_TARGET& target, const CB_COURSE& course, CB_BUILT* built,
                         const std::string& review, std::string* error);
