// Swing sets of the data kit: the animation files (".S16"), the catalogue "SWING.BIN" and the
// golfer list "golfers.ini"; the builder that makes a set from rendered films; the checker
// that reads a set back through the program; and the golfer model that films the demo swings.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "swing/catalogue.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/golfer/shade.h"
#include "tools/kit/pictures/pictures.h"

// An animation: frames of run-length code (each with its end code), time stamps 0, 1, ...,
// F - 1 and duration F.
struct DEMO_S16 {
  i16 width, height, ball_x, ball_y;
  std::vector<std::string> frames;
};
std::string DemoEncodeS16(const DEMO_S16& animation);
// A catalogue: version SWG_VERSION with the tint divisor, or SWG_OLD_VERSION (no divisor
// word, no tempo bytes).
std::string DemoEncodeSwingCatalogue(u16 version, u16 divisor,
                                     const std::vector<SWING_INFO>& swings);
// A catalogue of one swing "PT000" for every club, with a linkage the meter accepts (tests
// and fuzz targets of the animation): DemoOneSwingLinkage, top at frame 50, impact 68, last
// 118, tempos 0.
SWING_LINKAGE DemoOneSwingLinkage();
std::string DemoEncodeOneSwingCatalogue();
// The golfer list, CR LF lines.
struct DEMO_GOLFER {
  std::string name;
  u8 golfer;  // its swing set: the number, plus SWG_FEMALE for a woman
};
std::string DemoEncodeGolfers(const std::vector<DEMO_GOLFER>& golfers);

// A filmed swing, as the set builder takes it.
struct DEMO_SWING_FRAME {
  // width x height pixels in 5-6-5, the colour key where nothing is; a shirt pixel (shirt
  // byte 1) holds its intensity.
  std::vector<u16> pixels;
  std::vector<u8> shirt;
  // How far the club has come: the fraction of the backswing's arc (0 to 1), 1 + that of the
  // downswing's, 2 + that of the follow-through's.
  f64 progress;
};
struct DEMO_SWING {
  char code[3];
  i16 stance_angle;
  i8 slope_across, slope_along;
  u32 club_mask;
  u8 reference_club;  // the club whose power meter the golfer's club follows
  i16 width, height, ball_x, ball_y;
  // The feet at frame 0, in film pixels at 100 %: their distance across from the ball, the
  // lead foot's offset along toward the target and the spacing of the two.
  f64 foot_across, foot_offset, foot_spacing;
  std::vector<DEMO_SWING_FRAME> frames;
  GOL_SHADE shade;  // one map per frame; none for a still
};
// A golfer's set: the catalogue's swings in order, the extra clips of its putting swing ("B1",
// "G1", "G2") and the stills from the twelve directions (angles 0, 30, ..., 330) of the full
// swing's finish ("MIS") and of the putt's ("PTS").
enum : u32 { DEMO_STILL_ANGLES = 12 };
struct DEMO_SWING_SET {
  std::vector<DEMO_SWING> swings, clips, stills[2];
};
// Golfer units (of the lie matching) per film pixel at 100 %.
f64 DemoGolferUnitsPerPixel();
// The linkage of a film: tempo 50 and 50; the top, impact and last frames where the progress
// reaches 1, 2 and 3; eight rows at the meter values 0 to 100 % in steps of 100/7 %, each at
// the depth of backswing the reference club's meter shows it at: the frame where the club
// reaches that point of its backswing arc, passes it again on the way down, and covers the same
// fraction of the follow-through. The club table must be filled.
bool DemoComputeLinkage(const DEMO_SWING& swing, SWING_LINKAGE* linkage, std::string* error);
// The catalogue record of swing number `number` of a set.
bool DemoMakeSwingInfo(const DEMO_SWING& swing, u8 number, SWING_INFO* info, std::string* error);
// The size of the shade maps in percent of the golfer's scale: film pixels per metre x 1144 /
// the photo scale of the course kit's cameras.
u16 DemoShadeSizePercent();
// Writes a set's "SWING.BIN" (tint divisor 255), its ".S16" and ".SHD" files into a host
// folder: the clips follow the first swing that serves the putter.
bool DemoBuildSwingSet(const std::string& folder, const DEMO_SWING_SET& set, std::string* error);

// Reads the golfer's set back through the program's readers: the catalogue and its length,
// every swing's and clip's animation (frame count, time stamps 0 to F - 1, frames that decode
// within the frame, the golfer within 20 pixels left and 180 right of the ball) and its shade
// file (version, one map per frame), every film built at 150 % in 5-5-5 by the program within
// its resampling maps with room for a slope of 0.3 and within its size estimate, the 24
// stills, every club served, swing and clip numbers below 26. The settings must name the
// set's folder. A fault the program's readers find is fatal; DemoCheckedFile then names the
// file.
bool DemoCheckSwingSet(u8 golfer, std::string* error);
// Every name of the list reads back from "golfers.ini" in the current folder, with the counts.
bool DemoCheckGolfers(const std::vector<DEMO_GOLFER>& golfers, std::string* error);
const char* DemoCheckedFile();

// The golfer model.
enum : u8 { DEMO_DRIVER = 0, DEMO_IRON, DEMO_PUTTER };
enum : u8 { DEMO_BARE = 0, DEMO_CAP, DEMO_VISOR };
struct DEMO_GOLFER_MODEL {
  u8 golfer;   // its swing set
  f64 height;  // m
  f64 build;   // 1 slender, more for a stockier figure
  bool female;
  u8 trousers[3], shoes[3], skin[3], hair[3];
  u8 headwear, hat[3];
  bool ponytail;
};
extern const DEMO_GOLFER_MODEL demo_golfer_models[3];
// A stance as the catalogue records it, degrees: the lie matching's rotations of the film
// about the ball (the angle about the vertical, the first slope across the stance, the second
// along it).
struct DEMO_STANCE {
  i16 angle;
  i8 across, along;
};
// The golfer's swing with a club of the kind, filmed as a left-handed golfer seen from behind
// the ball (so that the mirrored film shows a right-hander): 119 frames, or 76 with the putter.
// The woods serve clubs 0 to 6, the irons 7 to 17.
DEMO_SWING DemoFilmSwing(const DEMO_GOLFER_MODEL& model, u8 kind, const DEMO_STANCE& stance = {});
// The same swing without its frames: its code, stance, clubs and feet (the centres of the posed
// shoes at address, taken back through the stance's rotations to the level film).
DEMO_SWING DemoSwingRecord(const DEMO_GOLFER_MODEL& model, u8 kind, const DEMO_STANCE& stance);
// The posed shoes' centres at address, lead then trail, in the film camera's frame (metres, x
// to the right, y up, z toward the camera, the ball at the origin).
void DemoPosedFeet(const DEMO_GOLFER_MODEL& model, u8 kind, const DEMO_STANCE& stance,
                   GOL_VEC out[2]);
// The clips after a putt, from its last pose, 120 frames: DEMO_CLIP_MISS ("B1": he leans back
// and drops the putter's head), DEMO_CLIP_PUMP ("G1": a fist pump), DEMO_CLIP_ARMS ("G2": both
// arms raised with the putter).
enum : u8 { DEMO_CLIP_MISS = 0, DEMO_CLIP_PUMP, DEMO_CLIP_ARMS, DEMO_CLIPS };
DEMO_SWING DemoFilmClip(const DEMO_GOLFER_MODEL& model, u8 clip);
// One frame of the last pose of the swing of the kind, seen from the direction of a picture
// angle (degrees; 0 the film's view, 180 from down the target line), 1.75 m of height 100
// pixels.
DEMO_SWING DemoFilmStill(const DEMO_GOLFER_MODEL& model, u8 kind, f64 angle);
// The same of the pose at a progress of the swing (0 the address, 3 the finish).
DEMO_SWING DemoFilmPose(const DEMO_GOLFER_MODEL& model, u8 kind, f64 angle, f64 progress);
// The direction (degrees, as DemoFilmStill takes it) the still of picture angle index x 30 of
// a golfer's set is filmed from: the program turns the angle of golfer 2 by 15 degrees and of
// golfer 129 by 5 before it rounds it to the stills' 30, so each still shows the middle of the
// angles that choose it.
f64 DemoStillFilmAngle(u8 golfer, u32 index);
// The set of a golfer: all swings, or with quick DR000, IR000 and PT000 alone; the clips and
// the stills (set 2's from 15 degrees on, set 129's from 5).
DEMO_SWING_SET DemoFilmSet(const DEMO_GOLFER_MODEL& model, bool quick);

// "golfers.ini" and the swing sets 1, 2 and 129 (1 and 129 when quick), marked installed in
// the settings and checked through the program; without quick also a contact sheet of each
// set, "swings_<folder>.png", beside the installation.
bool DemoWriteSwingSets(const DEMO_TARGET& target);
// The player creation screen's background "PLRCRT.TGA" with its two hand pictures, stills of
// the first golfer at address seen from behind the ball: a left-hander (the film as it is)
// under the first click area (367, 143), a right-hander (the film mirrored) under the second
// (448, 143), each 81 x 33.
DEMO_PICTURE DemoPlayerCreationWithHands();
bool DemoWritePlayerCreationPicture(const DEMO_TARGET& target);
