// The lesson course (course 0, the description course00.txt): one par 4 on the course disc
// alone ("VERDANT\course00\", never installed), with "COURSES\COURSE00.INF" in the installation
// (18 hole lines, the first built and the others repeating it), its photos proved over the
// hole, its per-hole info "course00\GENERAL\HOLE01.CIF", and the tee preview
// "course00\HOLE01\TEEPOS.JPG" that the lessons' choice of hand stands on.
#pragma once

#include <string>
#include <vector>

#include "core/camera.h"
#include "core/types.h"
#include "course/course.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/formats/demo.h"

// Where the lessons place the ball, and the lie each needs.
struct CB_LESSON_START {
  const char* name;
  f64 x, z;  // metres
  u8 material;
};
enum : u32 { CB_LESSON_STARTS = 8 };
extern const CB_LESSON_START cb_lesson_starts[CB_LESSON_STARTS];
// Every putting start lies this far from the pin (metres); the approach start this far short
// of the green.
constexpr f64 CB_PUTT_NEAREST = 3.0, CB_PUTT_FARTHEST = 15.0;
constexpr f64 CB_APPROACH_NEAREST = 45.0, CB_APPROACH_FARTHEST = 75.0;
// A straight drive from the fixed tee toward the pin lands on the fairway from this far to
// that far, this far either side of its line.
constexpr f64 CB_DRIVE_NEAREST = 200.0, CB_DRIVE_FARTHEST = 280.0, CB_DRIVE_SPREAD = 5.0;

// The lesson course's description, built into the data kit.
const std::string& CbLessonCourseText();
// The lesson hole's own checks, the hole loaded as the current hole: the drive's landing area on
// the fairway, every start on its lie in play, the putting starts' distances to the pin and the
// approach start's to the green (its sixth area).
bool CbCheckLessonStarts(const CB_HOLE& hole, std::string* error);

// The tee preview's quiet rectangle, where the lessons' small panel stands over it.
enum : i32 { CB_PREVIEW_QUIET_X = 212, CB_PREVIEW_QUIET_Y = 368 };
enum : u32 { CB_PREVIEW_QUIET_W = 206, CB_PREVIEW_QUIET_H = 112 };

// The lessons folder's clips (the disc's "VERDANT\LESSONS\"), 160 x 120 to play at 12.5 frames
// a second, filmed over the lesson hole (loaded, its ground sampled) with the professional's
// golfer at address on the fixed tee: "intro.qvf", a slow flight from high over the hole down
// to behind the tee, and "handed.qvf", the golfer behind the ball right-handed (left of it, seen
// from behind), then left-handed (right of it); each as long as the English folder's sample of
// its text (without it 112 and 88 frames), a few frames when quick. Their rendered grounds are kept in the photo cache (VERDANT_PHOTO_CACHE).
// A full build writes "lesson_clips.png" beside the installation: every tenth frame of each.
enum : u16 { CB_INTRO_FRAMES = 112, CB_HANDED_FRAMES = 88, CB_QUICK_CLIP_FRAMES = 4 };
struct CP_GRID;
// The photo cache's file for what the lesson kit renders over the loaded hole with cameras: a
// key of its ground, areas and trees, the cameras and what it is; "" without a cache.
std::string CbLessonCacheName(const HOLE_INFO& info, const CB_HOLE& hole,
                              const std::vector<CAMERA_VIEW>& cameras, const char* what);
bool CbWriteLessonClips(const DEMO_TARGET& target, const CB_HOLE& hole, const HOLE_INFO& info,
                        const CP_GRID& grid, std::string* error);

// Writes the lesson course into the disc (a quick target: photos at the quick scale) with the
// tee preview and the clips, and its course file into the installation, the drives mapped to the
// target afterwards.
bool DemoWriteLessonCourse(const DEMO_TARGET& target);
