// Where the course builder puts its cameras, and the proof that every rest position gets a
// photo: the photo choice itself (PhoChoosePhoto, mode golfer) runs on a database the builder
// installs for the loaded hole, for a right- and a left-handed player, and the ball 2 cm above
// the ground must be visible from the camera chosen for each hand.
#pragma once

#include <string>
#include <vector>

#include "core/camera.h"
#include "core/types.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/photo.h"

// A place where a ball can come to rest: x and z (16.16 metres) and the material of its lie.
struct CP_SAMPLE {
  i32 x, z;
  u8 material;
};

// A camera of the builder's photos at an eye (metres) with a heading (radians from -z toward +x)
// and a pitch (radians, negative down).
CAMERA_VIEW CpCameraFacing(const f64 eye[3], f64 heading, f64 pitch);

// How far behind a rest position a camera stands (metres along the ground, the eye 1.7 m up,
// the position at row 340) to show the golfer at the scale the golfer mode scores best.
f64 CpTargetDistance();

// Whether a camera stands clear of the loaded hole's trees: 5 m from each trunk and out from
// under its crown, and (unless it stands beside the trees, to see past a trunk what lies just
// behind it) 5 m plus 1.5 half widths from a tree in its picture, so that no close trunk fills
// the photo.
bool CpClearOfTrees(const CAMERA_VIEW& camera, bool beside = false);

// The loaded hole's rest positions: the in-play region (in play by the lie a ball at rest
// has or by the lie a moving ball is tracked with, neither water nor out of bounds) on a grid
// of the step, the green and apron on the fine step, and with tees the five tee positions
// first (the championship tee's first); only those in the hole's cover when it has one.
std::vector<CP_SAMPLE> CpRestSamples(const CB_HOLE& hole, f64 step, f64 fine_step, bool tees);

// The five tee positions in play, the championship tee's first (the first samples of
// CpRestSamples with tees).
std::vector<CP_SAMPLE> CpTeeSamples(const CB_HOLE& hole);

// The cameras of a design in photo order, ordinary ones first; the expanded depth buffer of each
// photo once it is rendered (0 until then: the segment test over the sampled ground stands in).
struct CP_CAMERAS {
  std::vector<CAMERA_VIEW> views;
  u16 ordinary = 0;              // photos 1..ordinary; flight views after them
  std::vector<MEMHANDLE> depth;  // one a view, or empty
};
void CpFreeDepthBuffers(CP_CAMERAS* cameras);
// Whether two lists hold the same cameras in the same order.
bool CpSameViews(const std::vector<CAMERA_VIEW>& a, const std::vector<CAMERA_VIEW>& b);

// Makes the cameras the loaded hole's photo database (sorted by eye z), sets the pin and the
// players' hooks the choice reads (a ball of the builder's own, the hand of the last test), and
// the choice's view port. Undone by CpRemoveChoice.
void CpInstallChoice(const CB_HOLE& hole, const CP_CAMERAS& cameras);
void CpRemoveChoice();

// Whether a rest position is covered by the installed database: for each hand, mode golfer with
// the sample's material chooses a photo, and the ball's point 2 cm above the ground is visible
// from that photo's camera. chosen (may be null): the photo for the right and the left hand (0:
// none). The one test of a sample, shared by the placement and the proof.
bool CpSampleCovered(const CP_GRID& grid, const CP_CAMERAS& cameras, const CP_SAMPLE& sample,
                     u16 chosen[2]);
// The same test telling why a sample is not covered; chosen: the photos chosen for each hand up
// to the one that fails (0: none).
enum CP_SEEN : u8 { CP_SEEN_BY_BOTH, CP_NO_PHOTO, CP_GROUND_HIDES, CP_TREE_HIDES };
CP_SEEN CpSampleSeen(const CP_GRID& grid, const CP_CAMERAS& cameras, const CP_SAMPLE& sample,
                     u16 chosen[2]);

// How the cameras are placed and proved.
struct CP_PLACE_OPTIONS {
  f64 step = 2.0, fine_step = 0.5;  // the placement's samples
  f64 proof_step = 0.5;             // the proof's grid (1 m in a quick build)
  u32 budget = 300;                 // photos a design may have
  u32 flight_views = 3;             // 2 to 4
  u32 rounds = 4;                   // re-check rounds after the greedy cover
};
CP_PLACE_OPTIONS CpPlaceOptions(bool quick);

// Places the cameras of the loaded hole: greedy cover of the rest positions by cameras 7-12 m
// behind an uncovered sample on the line from the pin, then rounds in which the samples the
// whole database fails are covered again and the cameras the others make redundant dropped;
// then the flight views. False (naming uncovered points)
// when some cannot be covered or the budget is exceeded, the cameras placed kept.
bool CpPlaceCameras(const CB_HOLE& hole, const CP_GRID& grid, const CP_PLACE_OPTIONS& options,
                    CP_CAMERAS* cameras, std::string* error);
// False naming the design when it has more photos than the budget.
bool CpWithinBudget(const CB_HOLE& hole, const CP_CAMERAS& cameras, u32 budget, std::string* error);
// Adds ordinary cameras on top of the cameras (before the flight views) for the rest positions
// on the grid of the step that the whole database leaves uncovered, each weighed against every
// position it would be chosen for but not see, and replaces the photos chosen for positions they
// cannot see where other cameras then leave fewer uncovered; false with the positions still
// uncovered.
bool CpCoverUncovered(const CB_HOLE& hole, const CP_GRID& grid, f64 step, CP_CAMERAS* cameras,
                      std::vector<CP_SAMPLE>* left);

// For the samples marked uncovered because the photo chosen there cannot see them: that photo
// moved a little to its side or back, else it (and the next few chosen in its place) taken
// away, and what the database then leaves uncovered round the sample covered again by the
// greedy. A change is kept when fewer samples stay uncovered round the sample; a few tries.
// The marks follow the cameras.
void CpReplaceHiding(const CB_HOLE& hole, const CP_GRID& grid,
                     const std::vector<CP_SAMPLE>& samples, CP_CAMERAS* cameras,
                     std::vector<u8>* marks);

// Drops the ordinary cameras the others make redundant over the rest positions on the grid of
// the step (each position a dropped camera was chosen for stays covered), the least chosen
// first, with their depth buffers.
void CpDropRedundant(const CB_HOLE& hole, const CP_GRID& grid, f64 step, CP_CAMERAS* cameras);

// Renumbers the ordinary photos (with their depth buffers) so that those the choice gives the
// tees come first: the championship tee's first, the right hand's before the left's; the others
// follow in their order, then the flight views.
void CpTeePhotosFirst(const CB_HOLE& hole, const CP_GRID& grid, CP_CAMERAS* cameras);

// The proof over the loaded hole's rest positions on the proof grid (tees included): the
// samples not covered, and how large the golfer stands in the chosen photos (percent scale:
// below 80, 80 to 130, above 130).
// And how far the chosen photos look off the line from the position to the pin (the choice's aim
// angle), by where the positions lie (the tees, the green and apron, elsewhere), in the bands of
// at most 10, 15, 20 and 35 degrees and beyond.
enum : u32 { CP_AIM_BANDS = 5, CP_AIM_PLACES = 3 };
const u32 cp_aim_limits[CP_AIM_BANDS - 1] = {10, 15, 20, 35};
struct CP_PROOF {
  std::vector<CP_SAMPLE> uncovered;
  u32 samples = 0;
  u32 scale_small = 0, scale_good = 0, scale_large = 0;
  u32 aim[CP_AIM_PLACES][CP_AIM_BANDS] = {};
};
// The bands as the builder reports them: "tees 100/0/0/0/0 %, green ..." (shares of each place's
// chosen photos in the bands, at most 10, 15, 20, 35 degrees and beyond).
std::string CpNameAimBands(const CP_PROOF& proof);
void CpProveDesign(const CB_HOLE& hole, const CP_GRID& grid, const CP_CAMERAS& cameras, f64 step,
                   CP_PROOF* proof);
// "(x, z) material m" of the first few samples, x and z in metres.
std::string CpNamePoints(const std::vector<CP_SAMPLE>& samples);
