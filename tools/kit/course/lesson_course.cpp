// The lesson course: built by the course builder from its own description, written on the disc
// through a scratch installation of which only the course file is kept.
#include "tools/kit/course/lesson_course.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/paths.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "tools/kit/course/hole_photos.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/photo_plan.h"
#include "tools/kit/pictures/pictures.h"

// Builds the one-hole lesson course from text compiled into the program, then loads the written
// hole back and checks it before anything is rendered over it. DemoWriteLessonCourse drives the
// run in a fixed order: parse, build, write, load, check, films, and last plans and photos. The
// checks, the quick cover and the films work from this table of starts and the built hole, and the
// lies come from the ground of the loaded hole. Each step hands its failure on through one error
// string. The table's order counts: row 0 is read as the tee and row 6 as the approach.
const CB_LESSON_START cb_lesson_starts[CB_LESSON_STARTS] = {
    {"tee", -5.0, 8.5, CB_TEE},
    {"rough", -14.0, -256.0, CB_MEDIUM_ROUGH},
    {"first putting", 7.0, -414.0, CB_GREEN},
    {"second putting", 4.5, -406.0, CB_GREEN},
    {"third putting", 10.0, -412.0, CB_GREEN},
    {"fourth putting", 7.0, -406.0, CB_GREEN},
    {"approach", -4.0, -351.0, CB_FAIRWAY},
    {"bunker", -9.75, -403.0, CB_SAND},
};

namespace {
const char CB_LESSON_COURSE[] =
#include "course00.inc"
    ;
// Counted from 0 in the order of the built areas. The quick cover and the approach check both
// index with it, so putting another area ahead of the green would make them measure the wrong
// outline.
const size_t CB_GREEN_AREA = 5;
const f64 CB_GRID_STEP = 2.0, CB_FINE_STEP = 0.5;
// A quick build's cover: about each start, along the drive's landing area, the green's middle.
const f64 CB_START_COVER = 3.0, CB_LANDING_COVER = 6.0, CB_LANDING_EVERY = 80.0;
const f64 CB_GREEN_COVER = 6.0;
// How much of the tee preview's detail is left under the small panel, and the blur's reach.
const f64 CB_QUIET_DETAIL = 0.25;
const i32 CB_QUIET_RADIUS = 9, CB_QUIET_FEATHER = 12;

// TerLieAt gets 16.16 fixed-point metres, so x = -5.0 goes in as -327680. The low byte of the
// result is the material and LIE_IN_PLAY is a separate flag, which is why callers mask with 0xFF
// before comparing materials.
u16 CbLesson(f64 x, f64 z) {
  const i32 point[3] = {static_cast<i32>(std::lround(x * 65536)), 0,
                        static_cast<i32>(std::lround(z * 65536))};
  return TerLieAt(point, 0);
}

// Returns false so that a check can set its message and leave in one statement.
bool CbLessonFail(std::string* error, const std::string& why) {
  *error = "the lesson course: " + why;
  return false;
}

// The picture with its quiet rectangle blurred toward its own colours, feathered at the edges.
void CbQuieten(DEMO_PICTURE* p) {
  // The averages read this copy, because pixels above and to the left in p have already been
  // rewritten when a later pixel samples them.
  const DEMO_PICTURE was = *p;
  const i32 x0 = CB_PREVIEW_QUIET_X, y0 = CB_PREVIEW_QUIET_Y;
  const i32 x1 = x0 + static_cast<i32>(CB_PREVIEW_QUIET_W);
  // The rectangle spans rows 368 to 479 and is cut at the picture's height. There is no feather
  // below it, so neither the loop nor the distance has a term for that side.
  const i32 y1 = std::min<i32>(y0 + static_cast<i32>(CB_PREVIEW_QUIET_H), p->height);
  for (i32 y = std::max(0, y0 - CB_QUIET_FEATHER); y < y1; ++y)
    for (i32 x = std::max(0, x0 - CB_QUIET_FEATHER); x < std::min<i32>(x1 + CB_QUIET_FEATHER, p->width);
         ++x) {
      // Pixels outside the rectangle, by the farthest side: 0 inside, 6 for a pixel six columns to
      // the left. That pixel gets the weight 0.75 * (1 - 6/12) = 0.375, against 0.75 inside and 0
      // at twelve.
      const i32 out = std::max({x0 - x, x - (x1 - 1), y0 - y, 0});
      const f64 weight = (1.0 - CB_QUIET_DETAIL) * (1.0 - static_cast<f64>(out) / CB_QUIET_FEATHER);
      if (weight <= 0) continue;
      f64 sum[3] = {0, 0, 0};
      u32 n = 0;
      for (i32 dy = -CB_QUIET_RADIUS; dy <= CB_QUIET_RADIUS; dy += 3)
        for (i32 dx = -CB_QUIET_RADIUS; dx <= CB_QUIET_RADIUS; dx += 3) {
          // Clamping repeats the border pixels, so n comes to 49 (seven steps of 3 each way) even
          // at the picture's edge.
          const i32 sx = std::clamp(x + dx, 0, p->width - 1), sy = std::clamp(y + dy, 0, p->height - 1);
          const u8* s = &was.rgba[(static_cast<size_t>(sy) * p->width + sx) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += s[c];
          ++n;
        }
      u8* d = &p->rgba[(static_cast<size_t>(y) * p->width + x) * 4];
      // Moves each colour part of the way to the mean: 100 with a mean of 60 and weight 0.75
      // becomes 70. Alpha is left alone.
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<u8>(std::lround(d[c] + (sum[c] / n - d[c]) * weight));
    }
}

// "TEEPOS.JPG": the photo from just behind the championship tee down the hole, the hole loaded,
// quiet under the small panel; kept in the photo cache.
bool CbWriteTeePreview(const DEMO_TARGET& target, const CB_HOLE& hole, const HOLE_INFO& info,
                       const CP_GRID& grid, std::string* error) {
  const CAMERA_VIEW camera = CpProvisionalCameras(hole, false).front();
  const std::string cache = CbLessonCacheName(info, hole, {camera}, "tee preview");
  std::string jpeg;
  // An empty name means there is no cache, so the photo is rendered and not stored. A hit is used
  // as it is, since the stored JPEG was blurred before it was encoded.
  if (cache.empty() || !DemoReadFile(cache, &jpeg)) {
    const std::vector<CP_TREE> trees = CpTreesOf(hole.objects);
    const auto& first = hole.line.front();
    const auto& last = hole.line.back();
    // The heading from the line's first point to its last: 0 toward negative z, a quarter turn
    // toward positive x. The look keeps a pointer to trees, which must outlive the render.
    const CP_LOOK look{std::atan2(last.first - first.first, first.second - last.second), &trees};
    CP_PHOTO photo;
    if (!CpMakePhoto(camera, grid, look, &photo, error)) return false;
    CbQuieten(&photo.render.picture);
    if (!DemoEncodeJpeg(photo.render.picture, CP_JPEG_QUALITY, &jpeg))
      return CbLessonFail(error, "cannot encode the tee preview");
    if (!cache.empty()) DemoReplaceFile(cache, jpeg);
  }
  if (!DemoWriteFile(target.disc + "/VERDANT/course00/HOLE01/TEEPOS.JPG", jpeg))
    return CbLessonFail(error, "cannot write the tee preview");
  return true;
}

// The tee preview and the clips, over the loaded hole's ground.
bool CbWriteLessonFilms(const DEMO_TARGET& target, const CB_HOLE& hole, const HOLE_INFO& info,
                        std::string* error) {
  CP_GRID grid;
  if (!CpSampleGround(info.ground_surface, CB_GRID_STEP, CB_FINE_STEP, &grid))
    return CbLessonFail(error, "cannot sample the lesson hole's ground");
  return CbWriteTeePreview(target, hole, info, grid, error) &&
         CbWriteLessonClips(target, hole, info, grid, error);
}

// What a quick build proves: about each lesson start, a few places of the drive's landing area
// and the green's middle where the putting starts lie.
std::vector<std::array<f64, 3>> CbQuickCover(const CB_HOLE& hole) {
  std::vector<std::array<f64, 3>> cover;
  for (const CB_LESSON_START& s : cb_lesson_starts) cover.push_back({s.x, s.z, CB_START_COVER});
  const CB_LESSON_START& tee = cb_lesson_starts[0];
  const f64* pin = hole.positions[CB_PIN];
  const f64 length = std::hypot(pin[0] - tee.x, pin[1] - tee.z);
  // With the present range and step this adds two places, 200 m and 280 m from the tee. Each is
  // found by going d / length of the way to the pin.
  for (f64 d = CB_DRIVE_NEAREST; d <= CB_DRIVE_FARTHEST; d += CB_LANDING_EVERY)
    cover.push_back({tee.x + (pin[0] - tee.x) * d / length, tee.z + (pin[1] - tee.z) * d / length,
                     CB_LANDING_COVER});
  f64 b[4];
  CbBounds(hole.areas[CB_GREEN_AREA].outline, b);
  // The middle of the outline's bounding box, which is not the centroid of an uneven green.
  cover.push_back({(b[0] + b[2]) / 2, (b[1] + b[3]) / 2, CB_GREEN_COVER});
  return cover;
}
}  // namespace

const std::string& CbLessonCourseText() {
  static const std::string text = CB_LESSON_COURSE;
  return text;
}

bool CbCheckLessonStarts(const CB_HOLE& hole, std::string* error) {
  const f64* pin = hole.positions[CB_PIN];
  const CB_LESSON_START& tee = cb_lesson_starts[0];
  const f64 length = std::hypot(pin[0] - tee.x, pin[1] - tee.z);
  const f64 ux = (pin[0] - tee.x) / length, uz = (pin[1] - tee.z) / length;
  // Seventeen distances, 200 to 280 m by 5, on three lines at -5, 0 and 5 m: 51 landing points.
  for (f64 d = CB_DRIVE_NEAREST; d <= CB_DRIVE_FARTHEST; d += 5)
    for (f64 t = -CB_DRIVE_SPREAD; t <= CB_DRIVE_SPREAD; t += CB_DRIVE_SPREAD) {
      // (-uz, ux) is the drive's direction turned a quarter, so t moves sideways. With the pin
      // straight down negative z, d = 200 and t = 5 give x = 0 and z = -191.5.
      const f64 x = tee.x + d * ux - t * uz, z = tee.z + d * uz + t * ux;
      if ((CbLesson(x, z) & 0xFF) != CB_FAIRWAY)
        return CbLessonFail(error, "a drive of " + std::to_string(d) + " m lands off the fairway");
    }
  for (const CB_LESSON_START& s : cb_lesson_starts) {
    const u16 lie = CbLesson(s.x, s.z);
    if ((lie & 0xFF) != s.material || !(lie & LIE_IN_PLAY))
      return CbLessonFail(error, std::string("the ") + s.name + " start lies on material " +
                                     std::to_string(lie & 0xFF));
    const f64 to_pin = std::hypot(s.x - pin[0], s.z - pin[1]);
    if (s.material == CB_GREEN && (to_pin < CB_PUTT_NEAREST || to_pin > CB_PUTT_FARTHEST))
      return CbLessonFail(error, std::string("the ") + s.name + " start is " +
                                     std::to_string(to_pin) + " m from the pin");
  }
  const CB_LESSON_START& approach = cb_lesson_starts[6];
  // Measured to the green's edge, unlike the putting starts, which are measured to the pin.
  const f64 short_of =
      CbDistanceToOutline(hole.areas[CB_GREEN_AREA].outline, approach.x, approach.z);
  if (short_of < CB_APPROACH_NEAREST || short_of > CB_APPROACH_FARTHEST)
    return CbLessonFail(error, "the approach start is " + std::to_string(short_of) +
                                   " m short of the green");
  return true;
}

bool DemoWriteLessonCourse(const DEMO_TARGET& target) {
  CB_COURSE course;
  CB_BUILT built;
  std::string error;
  // The builder writes every course into the disc and an installation: here a scratch one.
  const DEMO_TARGET scratch{target.program + ".lesson-course", target.disc, target.quick};
  std::error_code ignored;
  // Clears what an interrupted run may have left. The error code overload keeps a failed removal
  // from throwing.
  std::filesystem::remove_all(scratch.program, ignored);
  bool ok = CbParseCourse(CbLessonCourseText(), &course, &error) &&
            CbBuildCourse(course, CB_BUILD{}, false, &built, &error);
  if (ok) {
    // Only the first hole goes on to be written and checked.
    built.holes.resize(1);
    CB_HOLE& hole = built.designs.begin()->second;
    if (target.quick) hole.cover = CbQuickCover(hole);
  }
  ok = ok && CbWriteHoles(scratch, course, built.holes, &error);
  std::string inf;
  const std::string inf_name = "/COURSES/COURSE00.INF";
  // The course file must be copied out before the scratch folder goes, and the drives mapped to
  // the real target before the hole is loaded from D:.
  ok = ok && DemoReadFile(scratch.program + inf_name, &inf) &&
       DemoWriteFile(target.program + inf_name, inf) && DemoMapDrives(target);
  if (ok) {
    CfgLoadSettings();
    PthSetPath(PTH_CD, "D:\\VERDANT\\");
    // CbLoadHole is told only the hole number, so the disc path and the course have to be set
    // first.
    CrsSetCurrentCourse(0);
    HOLE_INFO info;
    ok = CbLoadHole(1, &info);
    if (!ok) error = "the lesson hole does not load";
    if (ok) CrsLoadHoleInfo();
    // The cheap checks run before the rendering. All three need the hole still loaded, so
    // CbFreeHole waits until they are done.
    ok = ok && CbCheckHole(*built.holes[0], 1, &error) &&
         CbCheckLessonStarts(*built.holes[0], &error) &&
         CbWriteLessonFilms(target, *built.holes[0], info, &error);
    CbFreeHole(&info);
  }
  ok = ok && CplWriteCoursePlans(scratch, course, built.holes, "", &error) &&
       CpWriteCoursePhotos(scratch, course, &built, "", &error) &&
       DemoPackCoursePhotos(scratch, 0, built.holes, &error);
  // Reached after success and failure alike, because the steps above clear ok instead of
  // returning.
  std::filesystem::remove_all(scratch.program, ignored);
  if (ok) return true;
  std::fprintf(stderr, "verdant-data: %s\n", error.c_str());
  return false;
}
