// The clip writer of the data kit: ".QVF" video clips from pictures, for the hole clips and the
// named clips, and the intro's sting clip drawn by code.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

struct DEMO_CLIP_OPTIONS {
  bool index_steps;     // frames of steps through the palette (method 770), else of indices
  u16 keyframe_step;    // at least 1
  bool keep_unchanged;  // between keyframes the key where a pixel is as in the frame before
  bool dither;          // an ordered dither over the palette, fixed in place
};

// A clip as written: its palette (5-6-5), every frame as the program decodes it (5-6-5
// colours, the colour key where the picture is transparent or, with keep_unchanged, unchanged)
// and the file.
struct DEMO_CLIP {
  u16 width, height;
  std::vector<u16> palette;
  std::vector<std::vector<u16>> frames;
  std::string bytes;
};

// The colour key of the 5-6-5 palette.
enum : u16 { DEMO_CLIP_KEY = 0xF81F };

// Encodes frames of one size (1 to 640 x 1 to 480, at most 65535 of them; a pixel of alpha 0
// is transparent) into a clip: the colours quantised (median cut) to at most 255 palette
// entries shared by every frame, with one more entry for the colour key when the clip shows
// it; no other entry is the key in either layout. One Huffman tree over the symbols of every
// frame. False with the reason for frames the program would refuse.
bool DemoEncodeClip(const std::vector<DEMO_PICTURE>& frames, const DEMO_CLIP_OPTIONS& options,
                    DEMO_CLIP* clip, std::string* error);

// The sting of the intro: 240 x 170, 60 frames to play at 20 a second. A ball rolls across a
// green, slows, curls toward the hole and drops in, while the flag flutters.
enum : u16 { DEMO_STING_WIDTH = 240, DEMO_STING_HEIGHT = 170, DEMO_STING_FRAMES = 60 };
extern const char DEMO_STING_FILE[];  // in the program folder
std::vector<DEMO_PICTURE> DemoDrawSting();

// A contact sheet (PNG) of every tenth frame of each clip file, decoded by the program (the
// drives mapped as the installation's), one row per clip. False when a clip does not open.
bool DemoWriteClipSheet(const std::string& path, const std::vector<std::string>& clips);
// The intro's sting "STING.QVF" and, in a full installation, "clips.png" beside it: a contact
// sheet of its frames as the program decodes them.
bool DemoWriteClips(const DEMO_TARGET& target);
