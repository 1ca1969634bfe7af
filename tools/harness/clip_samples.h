// A small hole clip for the fuzz seeds and the damaged-file tests: the clip list, the camera
// track and the frames of one clip, written by the kit's own writers.
#pragma once

#include <string>

#include "core/types.h"
#include "tools/kit/video/clip.h"

// The eye of the sample: 10 m above the origin.
extern const i32 demo_clip_sample_eye[3];
struct DEMO_HOLE_CLIP_SAMPLE {
  std::string list;     // two records looking down -z, the target from 100 m to 200 m away,
                        // 6 and 40 frames, 8 and 30 degrees wide
  std::string cameras;  // six level cameras, each turned a little more
  DEMO_CLIP clip;       // four frames of 8 x 6 pixels, one pixel of each transparent
};
bool DemoSampleHoleClip(DEMO_HOLE_CLIP_SAMPLE* sample, std::string* error);
