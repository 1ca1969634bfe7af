// The course written whole, each step through the module that makes it.
#include "tools/kit/course/writer.h"

#include <algorithm>
#include <cstdio>

#include "core/settings.h"
#include "course/course.h"
#include "tools/kit/course/hole_clips.h"
#include "tools/kit/course/hole_photos.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/photo_plan.h"
#include "tools/kit/course/presentation.h"
#include "tools/kit/course/title.h"

// Runs the course through its steps in order and stops at the first that fails, passing on that
// step's error; nothing here removes what earlier steps wrote. The built holes are shared by all
// later steps, and the photo step gets them by pointer, so the steps after it see whatever it
// leaves there. Drives are mapped and settings loaded before the checks and the writers that
// follow. DemoWriteBuiltCourse is the entry for course 1 and prints the error.
bool CbWriteCourse(const DEMO_TARGET& target, const CB_COURSE& course, const CB_BUILD& build,
                   std::string* error) {
  CB_BUILT built;
  if (!CbBuildCourse(course, build, target.quick, &built, error) ||
      !CbWriteHoles(target, course, built.holes, error))
    return false;
  const std::vector<const CB_HOLE*>& holes = built.holes;
  if (!DemoMapDrives(target)) {
    *error = "cannot map the installation's drives";
    return false;
  }
  CfgLoadSettings();
  if (!CbCheckCourse(course, holes, error) || !CbCheckHoleInfo(error) ||
      !CplWriteCoursePlans(target, course, holes, build.review, error) ||
      !CpWriteCoursePhotos(target, course, &built, build.review, error) ||
      !DemoPackCoursePhotos(target, static_cast<u16>(course.number), built.holes, error) ||
      !DemoWritePresentations(target, course, built, error) ||
      !DemoWriteHoleClips(target, course, built, error))
    return false;
  if (course.number == 1 && !CbWriteTitlePictures(target, *holes[0], error)) return false;
  if (build.review.empty()) return true;
  // One picture a design, from the first hole that plays it.
  char stem[16];
  std::snprintf(stem, sizeof stem, "/course%02u_", course.number);
  for (u8 h = 1; h <= CRS_HOLES; ++h) {
    const CB_HOLE& hole = *holes[h - 1];
    // Holes may share one built object; comparing addresses with the earlier holes skips repeats.
    // If holes 1 and 4 point to the same one, only hole 1 gets here.
    if (std::find(holes.begin(), holes.begin() + (h - 1), &hole) != holes.begin() + (h - 1))
      continue;
    HOLE_INFO info;
    const bool ok = CbLoadHole(h, &info) &&
                    CbWriteReviewPicture(hole, build.review + stem + hole.design->name + ".png");
    // Runs before ok is tested, so the hole is released on failure too.
    CbFreeHole(&info);
    if (!ok) {
      *error = "cannot write the review picture of " + hole.design->name;
      return false;
    }
  }
  return true;
}

bool DemoWriteBuiltCourse(const DEMO_TARGET& target) {
  CB_COURSE course;
  std::string error;
  CB_BUILD build;
  // The folder holding the program file; with quick, review stays empty and the pictures are
  // skipped.
  if (!target.quick) build.review = target.program.substr(0, target.program.find_last_of('/'));
  if (CbParseCourse(CbCourseOneText(), &course, &error) &&
      CbWriteCourse(target, course, build, &error))
    return true;
  std::fprintf(stderr, "verdant-data: %s\n", error.c_str());
  return false;
}
