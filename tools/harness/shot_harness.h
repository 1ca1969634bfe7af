// The headless shot harness: the toolkit up on the demo data in a private drive C:, a
// one-swing catalogue whose film has a frame for every linkage frame, the animation loaded over
// a plain photo, a stand-in golfer window that draws the frame it is told and feeds the mouse
// one report per pass of the swing from a script; a test hole of flat ground with a green, a
// bunker, heavy rough, water and an out-of-bounds strip, loaded through the ground loader with
// a course's materials file; scripted swings played through the swing controller, the flight
// simulated to its evaluation and played back sample by sample to measure it. The tests and
// the data kit's club distances use it alike.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "course/ground.h"
#include "swing/catalogue.h"
#include "tools/kit/formats/groundfx.h"

enum : u16 { DEMO_GOLFER_CLASS = 120 };
const i32 DEMO_METRE = 65536;

// One pass's mouse report: motion, the swing button (the second unless the feed says otherwise)
// held or not, the cancel button (the other) down or not, and the Escape key pressed.
struct DEMO_SWING_STEP {
  i16 dx, dy;
  bool held;
  bool cancel = false;
  bool escape = false;
};

struct DEMO_SWING_FEED {
  std::deque<DEMO_SWING_STEP> steps;
  bool held = false, cancel = false;
  u32 passes = 0, idle_passes = 0;
  std::vector<u32> painted;  // the frames the golfer window was told
  void (*each_pass)() = nullptr;
};
DEMO_SWING_FEED& DemoSwingFeed();
// Once per pass of the swing (each pass paints the golfer): the next report, then 20 ms (with
// the clock's reads of the pass, less than one and a half sample intervals).
void DemoFeedSwingPass();
// The golfer window's procedure: paints the frame it is told, then feeds the pass.
i16 DemoGolferProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The demo catalogue's linkage with tempos of 50 %: top at frame 50, impact 68, last 118.
SWING_LINKAGE DemoTestLinkage();

// A file under the host folder of drive C: (its folders are created).
bool DemoPutFile(const std::string& root, const std::string& name, const std::string& bytes);
// "GROUNDFX.TXT" in drive C: (scrambled), of the installation's effects when null.
bool DemoPutGroundEffects(const std::string& root, const DEMO_GROUND_EFFECTS* effects,
                          std::string* error);
// What the screen layer loads at its start (fonts, palettes, logo, cursors), in "DATA\".
bool DemoPutScreenData(const std::string& root);
// What the window toolkit and the game load at their start (the English game text, the ball
// sprite and the ball marker, skins, control art and the flag's pictures), in "DATA\".
bool DemoPutToolkitData(const std::string& root, std::string* error);
// What the intro shows at start-up, in "DATA\" and the program folder: the sting clip, the
// intro's pictures, and the title's pair over the intro's ground (no course rendered).
bool DemoPutIntroData(const std::string& root, std::string* error);
// The display, screen layer and input devices up on the demo data written into root (drive
// C:, mapped), the toolkit started with its root window; the pixel layout 15, 16 or 0.
bool DemoStartToolkit(const std::string& root, u32 layout, std::string* error);
// The swing over a started toolkit: the one-swing catalogue with a film of `frames` frames,
// the animation over a plain photo (its handle), the golfer window, the practice ground loaded
// (its hole record).
bool DemoStartSwing(const std::string& root, int frames, MEMHANDLE* photo, HOLE_INFO* hole,
                    std::string* error);
// A film of n frames, each 16 x 40 pixels of one colour by its number, for the catalogue.
bool DemoPutSwingFilm(const std::string& root, int frames);

// What a played shot measured.
struct SHOT_RESULT {
  u16 motion;                                    // the end state before the evaluation
  u16 rest_lie;                                  // the evaluated rest lie
  f64 carry, rest, apex, landing_time, descent;  // metres, seconds, degrees
  f64 landing_side, rest_side;                   // metres right of the aim line (+x)
  f64 highest_above_start;                       // metres
  u16 samples, landings;
  bool bounced;                            // any landing after a roll began
  i32 carry_fact;                          // fact 48 (yards) from the commentary's record
  std::vector<std::pair<u16, u8>> events;  // (kind, value) in order
  std::vector<i32> track;                  // the playback positions, x y z per sample
};

// A swing: the meter target of the backswing (percent), the downswing speed per sample,
// the side motion per downswing sample, and the sample after the top at which the button is
// released (-1 held).
struct SCRIPTED_SWING {
  f64 target = 100;
  i16 forward = 250;
  i16 side = 0;
  i32 release = -1;
};

// The mouse reports of the swing, one a pass: the swing button held a moment, the backswing to
// the meter target, a pause at the top, then the downswing with its release.
std::vector<DEMO_SWING_STEP> DemoSwingSteps(const SCRIPTED_SWING& swing, u16 left_handed);

// The test hole over a started swing, with the materials file given (scrambled) and the
// installation's ground effects; the shot hooks of the harness installed.
bool DemoStartShotHole(const std::string& root, const std::string& materials, HOLE_INFO* hole,
                       std::string* error);
// The whole harness in a fresh process state, for the data kit: drive C: in the scratch folder
// (emptied first), the toolkit, the swing and the test hole with the materials file given
// (scrambled).
bool DemoStartShotHarness(const std::string& scratch, const std::string& materials,
                          std::string* error);
// The match's dryness the harness's shots are played at (66 when the hole starts).
void DemoSetShotDryness(u16 dryness);
// Plays one shot of club from start (pin 700 m ahead along -z unless a pin is given) with the
// player's hand and the lie at the start; false when the swing did not end in a shot.
bool DemoPlayShot(u8 club, u16 lie, const i32 start[3], const SCRIPTED_SWING& swing,
                  u16 left_handed, const i32* pin, SHOT_RESULT* out);
// Replaces the hole's objects by those of a description in the data kit's text (the
// flagstick first, which every shot stands at its pin): the four lists and the silhouettes
// written through the kit's writers into the hole's files, loaded again through the ground
// loader.
bool DemoPlaceShotObjects(const std::string& root, const std::string& description, HOLE_INFO* hole,
                          std::string* error);

// Where the harness's shots start: the tee on the fairway, the putts' spot on the green.
const i32 DEMO_SHOT_TEE[3] = {0, 0, 0};
const i32 DEMO_SHOT_PUTT_SPOT[3] = {150 * DEMO_METRE, 0, -5 * DEMO_METRE};

// The areas of the test hole (metres): the green, bunker, heavy rough and water squares, and
// the out-of-bounds strip and box.
struct HARNESS_AREA {
  f64 min_x, min_z, max_x, max_z;
};
const HARNESS_AREA DEMO_SHOT_GREEN = {100, -100, 200, 0};
const HARNESS_AREA DEMO_SHOT_BUNKER = {-200, -100, -100, 0};
const HARNESS_AREA DEMO_SHOT_HEAVY_ROUGH = {-350, -100, -250, 0};
const HARNESS_AREA DEMO_SHOT_WATER = {280, -200, 320, -80};
const HARNESS_AREA DEMO_SHOT_OUT_STRIP = {-450, -330, 450, -290};
const HARNESS_AREA DEMO_SHOT_OUT_BOX = {-450, -450, 450, 100};
