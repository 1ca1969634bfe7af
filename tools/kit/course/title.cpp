// The intro's title pictures (see title.h).
#include "tools/kit/course/title.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "course/ground.h"
#include "tools/kit/course/lesson_course.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/photo_place.h"
#include "tools/kit/pictures/pictures.h"

namespace {
// Renders the first hole at dusk from behind its tee and hands the picture on to be written as the
// intro's title pictures. The camera is worked out first, since it takes part in the cache name; a
// cached background of the right size then replaces the sampling, rendering and recolouring. The
// hole's ground has to stay loaded from the camera's height query until the render is done.
const f64 CB_TITLE_PI = 3.14159265358979323846;
// The eye: behind the first tee and high above it, looking down the hole past this far.
const f64 CB_TITLE_BEHIND = 70.0, CB_TITLE_HEIGHT = 48.0, CB_TITLE_AHEAD = 260.0;
const f64 CB_TITLE_PITCH_DEGREES = -9.0;
// Dusk: the ground this much of its light with a cool cast, the sky from a deep indigo at the
// top to a glow low over the horizon.
const f64 CB_DUSK_GROUND = 0.42;
// Multiplied on top of the 0.42, so a grey of 200 becomes about 71, 80, 97.
const f64 CB_DUSK_CAST[3] = {0.85, 0.95, 1.15};
const f64 CB_DUSK_TOP[3] = {14, 16, 44}, CB_DUSK_GLOW[3] = {150, 84, 52};

// The ground query takes 16.16 fixed point, so world units are scaled by 65536 on the way in and
// back out.
f64 CbTitleGround(f64 x, f64 z) {
  const i32 point[3] = {static_cast<i32>(std::lround(x * 65536)), 0,
                        static_cast<i32>(std::lround(z * 65536))};
  return TerGroundHeight(point) / 65536.0;
}

// Needs a loaded ground and a line with at least one point. The distance ahead serves as an index
// into the line, capped at its last point on a short hole.
CAMERA_VIEW CbTitleCamera(const CB_HOLE& hole) {
  const auto& tee = hole.line.front();
  const auto& ahead = hole.line[std::min<size_t>(static_cast<size_t>(CB_TITLE_AHEAD),
                                                 hole.line.size() - 1)];
  // Heading 0 looks toward negative z: with the tee at (100, 500) and the point ahead at (100,
  // 240), the eye stands at (100, 570).
  const f64 heading = std::atan2(ahead.first - tee.first, tee.second - ahead.second);
  const f64 x = tee.first - CB_TITLE_BEHIND * std::sin(heading);
  const f64 z = tee.second + CB_TITLE_BEHIND * std::cos(heading);
  const f64 eye[3] = {x, CbTitleGround(x, z) + CB_TITLE_HEIGHT, z};
  return CpCameraFacing(eye, heading, CB_TITLE_PITCH_DEGREES * CB_TITLE_PI / 180);
}

// The render at dusk: the ground darkened and cooled, the sky replaced by a dusk gradient that
// glows toward the horizon (the lowest row of sky).
void CbDusk(CP_RENDER* render) {
  DEMO_PICTURE& p = render->picture;
  i32 horizon = 0;
  for (i32 y = 0; y < p.height; ++y)
    for (i32 x = 0; x < p.width; ++x)
      if (render->sky[static_cast<size_t>(y) * p.width + x]) horizon = std::max(horizon, y);
  for (i32 y = 0; y < p.height; ++y) {
    // Without sky below row 0 the horizon stays 0, and t is set to 1 to avoid dividing by zero.
    const f64 t = horizon ? std::min(1.0, static_cast<f64>(y) / horizon) : 1.0;
    for (i32 x = 0; x < p.width; ++x) {
      const size_t i = static_cast<size_t>(y) * p.width + x;
      u8* e = &p.rgba[i * 4];
      for (int c = 0; c < 3; ++c) {
        // Trees standing against the sky are darkened like the ground. The cube keeps the glow
        // low: halfway down, only an eighth of it shows.
        const f64 v = render->sky[i] && !render->tree[i]
                          ? CB_DUSK_TOP[c] + (CB_DUSK_GLOW[c] - CB_DUSK_TOP[c]) * t * t * t
                          : e[c] * CB_DUSK_GROUND * CB_DUSK_CAST[c];
        e[c] = static_cast<u8>(std::clamp(std::lround(v), 0L, 255L));
      }
    }
  }
}
}  // namespace

bool CbWriteTitlePictures(const DEMO_TARGET& target, const CB_HOLE& hole, std::string* error) {
  using CLOCK = std::chrono::steady_clock;
  const CLOCK::time_point start = CLOCK::now();
  HOLE_INFO info;
  if (!CbLoadHole(1, &info)) {
    *error = "the title: hole 1 does not load";
    return false;
  }
  const CAMERA_VIEW camera = CbTitleCamera(hole);
  const std::string cache = CbLessonCacheName(info, hole, {camera}, "title background");
  const size_t bytes = size_t{CB_TITLE_W} * CB_TITLE_H * 4;
  DEMO_PICTURE background{CB_TITLE_W, CB_TITLE_H, {}};
  std::string cached;
  bool ok = true;
  // The size test turns away a truncated file, which is then rendered afresh and replaced.
  if (!cache.empty() && DemoReadFile(cache, &cached) && cached.size() == bytes) {
    background.rgba.assign(cached.begin(), cached.end());
  } else {
    CP_GRID grid;
    ok = CpSampleGround(info.ground_surface, 2.0, 0.5, &grid);
    if (ok) {
      const std::vector<CP_TREE> trees = CpTreesOf(hole.objects);
      const auto& tee = hole.line.front();
      const auto& pin = hole.line.back();
      const CP_LOOK look{std::atan2(pin.first - tee.first, tee.second - pin.second), &trees};
      CP_RENDER render;
      CpRender(camera, grid, look, &render);
      CbDusk(&render);
      background = render.picture;
      ok = background.width == CB_TITLE_W && background.height == CB_TITLE_H;
      if (ok && !cache.empty())
        DemoReplaceFile(cache, std::string(background.rgba.begin(), background.rgba.end()));
    }
  }
  // Failures above only clear ok, so that every path after loading frees the hole here.
  CbFreeHole(&info);
  if (!ok) {
    *error = "the title: the course cannot be rendered";
    return false;
  }
  if (!DemoWriteTitlePictures(target, background, error)) return false;
  std::printf("The intro's title over course 1 in %.1f s%s\n",
              std::chrono::duration<f64>(CLOCK::now() - start).count(),
              cached.size() == bytes ? " (from the cache)" : "");
  return true;
}
