// Fuzz targets: each reader of outside data is run on a byte buffer written where it expects
// its file, on a fresh process state with drive C: mapped to a temporary folder that holds the
// quick demo data. A fatal error is a clean refusal: the exit hook throws and the target
// returns. Each target defines LLVMFuzzerTestOneInput, for libFuzzer; in the ordinary build
// replay.cpp runs the targets over files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/types.h"

// How much of the program is started before the target's own work.
// Each level has the drives, the exit hook and the virtual clock besides.
enum : u32 {
  FUZZ_MEMORY = 0,   // the memory manager
  FUZZ_SCREEN = 1,   // and the window, the display, default settings and the screen layer
  FUZZ_TOOLKIT = 2,  // and the input devices and the window toolkit with its root window
};

// The DOS path of a file in the game's data folder ("C:\DATA\name"), valid until the next call.
const char* FuzzDataPath(const char* name);

// Writes the buffer to `file` (a path below drive C:'s folder, "DATA/X.TGA"), starts the
// program up to `level` and runs `body`. A fatal error anywhere ends the run quietly; the
// demo file that the buffer replaced is put back. Always 0, as libFuzzer wants.
typedef void (*FUZZ_BODY)(const u8* data, size_t size);
int FuzzInput(u32 level, const char* file, const uint8_t* data, size_t size, FUZZ_BODY body);
// How the last run ended: null when the body ran to its end, else the fatal error's text.
const char* FuzzLastRefusal();
// Writes another file below drive C:'s folder for the next run only, called before FuzzInput
// (removed or put back after the run).
void FuzzPutFile(const char* file, const void* bytes, size_t size);
// FuzzInput with the buffer as one file of the practice ground in "DATA/" (its name given) and
// the demo's other practice-ground files beside it.
int FuzzPracticeGroundInput(const char* name, const uint8_t* data, size_t size, FUZZ_BODY body);
// The hole's objects of photo 0 seen from 30 m along +z, looking toward -z (view 0 and its
// object table).
void FuzzSeeObjects();
// Paths of 6 m through the point, along each axis whose bit is set in `axes` (1 x, 2 y, 4 z) both
// ways: a hit must leave the ball within `reach` of the path's box, its velocity and spin
// numbers.
void FuzzShootThrough(const i32 at[3], u32 axes, i64 reach);

// Thrown by the exit hook in place of ending the process.
struct FUZZ_EXIT {
  int code;
};
// The host path of a file below drive C:'s folder.
std::string FuzzHostPath(const char* file);
// The bytes of a file below drive C:'s folder ("" when it cannot be read).
std::string FuzzReadFile(const char* file);

// Runs f; false when it ended through the exit path (the program is then shut down).
template <class F>
bool FuzzSurvives(F f) {
  try {
    f();
    return true;
  } catch (const FUZZ_EXIT&) {
    return false;
  }
}

// A window of the toolkit (enabled, on the root) of that class and size.
u16 FuzzWindow(u16 class_id, u16 width, u16 height);
// Paints every window and presents the frame.
void FuzzPaint();
// A fault the reader's contract rules out: reported on standard error, then abort, so that the
// fuzzer keeps the input.
[[noreturn]] void FuzzFault(const char* what);
// The same when two results that must match differ; both are printed.
void FuzzExpectSame(const std::string& first, const std::string& second, const char* what);

// FuzzInput at FUZZ_MEMORY with sound: the three sample banks at 22050 Hz without entries (an
// input that is a bank replaces its own), and around the body sound started on the virtual
// device with every sound switch on and every level full (a start that fails is a fault), and
// shut down after it. In the body, FuzzPlayOut polls the sound, the clock moving on, until no
// voice plays (at most `ms`).
int FuzzSoundInput(const char* file, const uint8_t* data, size_t size, FUZZ_BODY body);
void FuzzPlayOut(u32 ms);

// FuzzSoundInput over the commentary's English files: the commentary's six scripts in
// "DATA\", and an index and bank in "SFX\" of a short tone for each sample it has a text for.
// The buffer takes the place of one script, or given "SFX/DSIDXENG.22A" of the index and the
// bank (its first CMT_INDEX_BYTES bytes the index, the rest the bank). The commentary is
// started (its fatal errors end the run), a player whose record the buffer fills is made the
// one it follows, every section is asked for several times with aging between, the test phrase
// is played, each to its end, and the commentary stops, leaving no block.
int FuzzCommentaryInput(const char* file, const uint8_t* data, size_t size);

// A picture file of the data folder in a bitmap window (keyed), painted; a strip shown frame
// by frame (the first frames and the last).
void FuzzShowPicture(const char* name);
void FuzzShowStrip(const char* name);

// FuzzInput at FUZZ_SCREEN with the buffer as one file of hole 3's clip in installed course 1's
// general folder (the suffix of "HOLE03": ".LST", "B.VID", "B.QVF" or "B.VZB") and the
// kit's sample clip as its other files: the list loaded and the clip opened, then every frame
// enlarged into a target, every frame camera read, the choice run for a few shots and the
// frame search for a point, and the clip closed, leaving no block.
int FuzzHoleClipInput(const char* suffix, const uint8_t* data, size_t size);
