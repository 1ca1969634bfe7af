/*
 * Builds one small hole clip in memory and encodes it piece by piece. DemoSampleHoleClip fills the
 * list from two looking records, then the camera track from the same eye, and last the frames.
 * Only the frame encoder's result is returned, so it alone decides success.
 */
#include "tools/harness/clip_samples.h"

#include <algorithm>
#include <vector>

#include "tools/kit/course/hole_clips.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const i32 kMetre = 65536;

VID_CLIP_RECORD DemoLookingRecord(u16 frames, f32 degrees) {
  // The key falls half-way through the clip: 3 of 6 frames, 20 of 40.
  const u16 key = static_cast<u16>(frames / 2);
  VID_CLIP_RECORD r{};
  r.letter = VID_CLIP_LETTER;
  r.frames = frames;
  std::copy(demo_clip_sample_eye, demo_clip_sample_eye + 3, r.eye);
  r.target[0] = {{0, kMetre, 0}, key};
  r.target[1] = {{0, 0, 0}, key};
  r.target[2] = {{-100 * kMetre, -150 * kMetre, -200 * kMetre}, key};
  r.field_of_view = {{degrees, degrees * 0.8f, degrees * 0.6f}, key};
  return r;
}
}  // namespace

const i32 demo_clip_sample_eye[3] = {0, 10 * kMetre, 0};

bool DemoSampleHoleClip(DEMO_HOLE_CLIP_SAMPLE* sample, std::string* error) {
  sample->list = DemoEncodeClipList({DemoLookingRecord(6, 8.0f), DemoLookingRecord(40, 30.0f)});
  std::vector<CAMERA_VIEW> cameras;
  for (i32 k = 0; k < 6; ++k)
    cameras.push_back({demo_clip_sample_eye[0], demo_clip_sample_eye[1], demo_clip_sample_eye[2],
                       static_cast<i16>(40 * k), -16384, -800, 16364, 500 + k, 500 + k});
  sample->cameras = DemoEncodeClipCameras(demo_clip_sample_eye, cameras);
  std::vector<DEMO_PICTURE> frames;
  // Red peaks at 7 * 30 + 3 * 8 = 234 and green at 5 * 40 = 200, so no byte wraps, and f * 8 makes
  // each frame differ.
  for (u32 f = 0; f < 4; ++f) {
    DEMO_PICTURE p = DemoMakePicture(8, 6, 0, 0, 0);
    for (i32 y = 0; y < 6; ++y)
      for (i32 x = 0; x < 8; ++x)
        DemoSetPixel(&p, x, y, static_cast<u8>(x * 30 + f * 8), static_cast<u8>(y * 40),
                     static_cast<u8>(128 + x - y), x == 3 && y == 2 ? 0 : 255);
    frames.push_back(p);
  }
  return DemoEncodeClip(frames, {true, 2, true, false}, &sample->clip, error);
}
