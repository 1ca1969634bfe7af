// Music and ambient streams for the demo installation: the ".am4" writer and the pieces the
// synthesiser plays from their scores.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"

// A stream file of a sound: count0 blocks of samples0 samples, then count1 blocks of samples1
// samples, taken in order from pcm (which holds exactly that many). Each block is its index as
// the lead word, then the ADPCM words from state 0. Its first samples are held within what the
// decoder can climb to from silence and its last few (4 to 16) fade out as fast as the decoder
// can follow, so that the restart at each boundary makes neither a step nor a gap. False for
// a layout the player refuses.
bool DemoBuildStream(const std::vector<i16>& pcm, u32 samples0, u32 count0, u32 samples1,
                     u32 count1, std::string* out);
// Every block of a stream file decoded as the player decodes it, in file order; false when
// the player would refuse the file.
bool DemoDecodeStream(const std::string& file, std::vector<std::vector<i16>>* blocks);

struct DEMO_STREAM {
  const char* file;  // in the program folder's "SFX"
  u32 rate;
  u32 samples0, count0, samples1, count1;
  std::vector<i16> pcm;  // as synthesised: DemoBuildStream shapes the block edges
};
// The installation's streams: five pieces of music at 44100 Hz and three ambiences at 22050,
// each 2-3 s long when quick. The same on every run.
std::vector<DEMO_STREAM> DemoMakeStreams(bool quick);
// Writes them into "SFX"; without quick, also a WAV preview of each as the program decodes it
// ("stream_previews/<name>.wav" beside the installation).
bool DemoWriteStreams(const DEMO_TARGET& target);
