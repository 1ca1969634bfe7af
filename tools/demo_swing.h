// Swing sets of the data kit: the animation files (".S16"), the catalogue "SWING.BIN" and the
// golfer list "golfers.ini"; the builder that makes a set from rendered films; the checker
// that reads a set back through the program; and the golfer model that films the demo swings.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "swing/catalogue.h"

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
};
// A 5-6-5 pixel that is the colour key, or becomes it in 5-5-5 (which drops the lowest green
// bit); no literal pixel of a film may be one.
inline bool DemoIsKeyInEitherLayout(u16 pixel) {
  return (pixel & 0xF81F) == 0xF81F && ((pixel >> 5) & 0x3F) <= 1;
}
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
// Writes a set's "SWING.BIN" (tint divisor 255) and its ".S16" files into a host folder.
// The frames' code, swing after swing, into codes (may be null).
bool DemoBuildSwingSet(const std::string& folder, const std::vector<DEMO_SWING>& swings,
                       std::vector<std::string>* codes, std::string* error);

// Reads the golfer's set back through the program's readers: the catalogue and its length,
// every swing's animation (frame count, time stamps, frames that decode within the frame, the
// golfer within 20 pixels left and 180 right of the ball), every club served, swing and clip
// numbers below 26. The settings must name the set's folder. A fault the program's readers
// find is fatal; DemoCheckedFile then names the file.
bool DemoCheckSwingSet(u8 golfer, std::string* error);
// Every name of the list reads back from "golfers.ini" in the current folder, with the counts.
bool DemoCheckGolfers(const std::vector<DEMO_GOLFER>& golfers, std::string* error);
const char* DemoCheckedFile();

// The golfer model.
enum : u8 { DEMO_DRIVER = 0, DEMO_IRON, DEMO_PUTTER };
struct DEMO_GOLFER_MODEL {
  u8 golfer;   // its swing set
  f64 height;  // m
  f64 build;   // 1 slender, more for a stockier figure
  bool female;
  u8 trousers[3], shoes[3], skin[3], hair[3];
};
extern const DEMO_GOLFER_MODEL demo_golfer_models[3];
// The golfer's swing with a club of the kind, filmed as a left-handed golfer seen from behind
// the ball (so that the mirrored film shows a right-hander): 119 frames, or 76 with the putter.
DEMO_SWING DemoFilmSwing(const DEMO_GOLFER_MODEL& model, u8 kind);
