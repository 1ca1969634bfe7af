// Hole clip tests: a hole's clip list and clip files written by the data kit's writers into the
// general folder of course 1 on the disc, hole 3 current, and the video window's view.
#pragma once

#include <string>
#include <vector>

#include "core/paths.h"
#include "course/course.h"
#include "course/views.h"
#include "tools/kit/course/hole_clips.h"
#include "video/clip_fixture.h"
#include "video/hole_clip.h"

namespace clip_test {
enum : u16 { HOLE = 3 };

// A track of the keys 1, key, frames.
inline VID_TRACK Track(i32 first, i32 middle, i32 last, u16 key) {
  return {{first, middle, last}, key};
}
inline i32 Metres(f64 m) { return static_cast<i32>(m * 65536); }

class HoleClipTest : public ClipLayoutTest {
 protected:
  void SetUp() override {
    ClipLayoutTest::SetUp();
    PthSetPath(PTH_CD, "DISC\\");
    CrsSetCourseNumber(1);
    CrsSetCurrentHole(HOLE);
    // Window 244 at (360, 24) shows the clip inside its 4-pixel frame.
    CamSetViewport(256, 192, 364, 28, VID_CLIP_VIEW);
  }
  // A file of hole 3 in the general folder ("HOLE03" + suffix).
  void WriteHoleFile(const std::string& suffix, const std::string& bytes) {
    WriteFile("DISC/course01/GENERAL/HOLE03" + suffix, bytes);
  }
  void RemoveHoleFile(const std::string& suffix) {
    std::remove((root_ + "/DISC/course01/GENERAL/HOLE03" + suffix).c_str());
  }
};
}  // namespace clip_test
