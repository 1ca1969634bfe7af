// The lessons folder's clips: the course builder's renderer over the lesson hole, the
// professional's golfer (its address pose seen from behind the ball) set on the tee, written by
// the clip writer. The rendered grounds are kept in the photo cache under keys of their own.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/memory.h"
#include "course/ground.h"
#include "tools/kit/course/lesson_course.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/photo_place.h"
#include "tools/kit/golfer/render.h"
#include "tools/kit/golfer/swing.h"
#include "tools/kit/pictures/lesson_screens.h"
#include "tools/kit/video/clip.h"

namespace {
// Changes whenever the cameras or the renderer change what the clips' grounds show.
const char CB_CLIP_VERSION[] = "lesson clips 1";
const f64 CB_UNIT = 65536.0, CB_PI = 3.14159265358979323846;
// Each clip pixel is the mean of 2 x 2 rendered ones; the photo's field of view.
const u32 CB_SHRINK = 2;
const i32 CB_CLIP_SCALE = CP_SCALE * static_cast<i32>(DEMO_LESSON_CLIP_W) / CP_WIDTH;
// The still's scale (1.75 m of 100 pixels); the golfer of the professional (model 2) and his
// shirt's colour.
const f64 CB_STILL_PIXELS_PER_METRE = 100 / 1.75;
const u32 CB_PRO_MODEL = 1;
const f64 CB_PRO_SHIRT[3] = {70, 120, 230};
// The camera behind the ball: this far behind it, this high, pitched down by this much.
const f64 CB_BEHIND = 5.0, CB_EYE = 1.7, CB_PITCH = -4.0;
// The intro's flight: from this high over this far down the line to behind the tee.
const f64 CB_FLIGHT_FROM_S = 260.0, CB_FLIGHT_HEIGHT = 90.0, CB_FLIGHT_PITCH = -38.0;

struct CB_CAMERA {
  f64 eye[3], heading, pitch;
};

CAMERA_VIEW CbClipCamera(const CB_CAMERA& c, i32 scale) {
  CAMERA_VIEW view = CpCameraFacing(c.eye, c.heading, c.pitch * CB_PI / 180);
  view.scale_x = view.scale_y = scale;
  return view;
}

f64 CbGround(f64 x, f64 z) {
  const i32 point[3] = {static_cast<i32>(std::lround(x * CB_UNIT)), 0,
                        static_cast<i32>(std::lround(z * CB_UNIT))};
  return TerGroundHeight(point) / CB_UNIT;
}

// The camera behind the fixed tee, looking down the hole toward the line 160 m out.
CB_CAMERA CbTeeCamera(const CB_HOLE& hole) {
  const CB_LESSON_START& tee = cb_lesson_starts[0];
  const auto& ahead = hole.line[std::min<size_t>(160, hole.line.size() - 1)];
  const f64 heading = std::atan2(ahead.first - tee.x, tee.z - ahead.second);
  const f64 x = tee.x - CB_BEHIND * std::sin(heading), z = tee.z + CB_BEHIND * std::cos(heading);
  return {{x, CbGround(x, z) + CB_EYE, z}, heading, CB_PITCH};
}

// The intro's cameras: high over the line of play looking down toward the tee... then turning
// and falling along an eased path to the camera behind the tee.
std::vector<CB_CAMERA> CbFlight(const CB_HOLE& hole, u16 frames) {
  const CB_CAMERA end = CbTeeCamera(hole);
  const auto& over = hole.line[std::min<size_t>(static_cast<size_t>(CB_FLIGHT_FROM_S),
                                                hole.line.size() - 1)];
  const CB_CAMERA start = {{over.first, CbGround(over.first, over.second) + CB_FLIGHT_HEIGHT,
                            over.second},
                           end.heading,
                           CB_FLIGHT_PITCH};
  std::vector<CB_CAMERA> path;
  for (u16 f = 0; f < frames; ++f) {
    const f64 t = frames > 1 ? static_cast<f64>(f) / (frames - 1) : 1.0;
    const f64 e = t * t * (3 - 2 * t);
    CB_CAMERA c;
    for (int k = 0; k < 3; ++k) c.eye[k] = start.eye[k] + (end.eye[k] - start.eye[k]) * e;
    // The height falls faster near the end, so the last frames glide in behind the golfer.
    c.eye[1] = end.eye[1] + (start.eye[1] - end.eye[1]) * (1 - e) * (1 - e);
    c.heading = end.heading;
    c.pitch = start.pitch + (end.pitch - start.pitch) * e;
    path.push_back(c);
  }
  return path;
}

// The grounds of cameras at the clip's size (their scale the clip's), rendered or read from the
// cache: each the rendered area about the middle at twice the size, shrunk.
std::vector<DEMO_PICTURE> CbGrounds(const CB_HOLE& hole, const HOLE_INFO& info,
                                    const CP_GRID& grid, const std::vector<CAMERA_VIEW>& cameras,
                                    const char* what) {
  const u32 w = DEMO_LESSON_CLIP_W, h = DEMO_LESSON_CLIP_H, frame_bytes = w * h * 4;
  const std::string cache = CbLessonCacheName(info, hole, cameras, what);
  std::string bytes;
  std::vector<DEMO_PICTURE> grounds;
  if (!cache.empty() && DemoReadFile(cache, &bytes) && bytes.size() == frame_bytes * cameras.size()) {
    for (size_t k = 0; k < cameras.size(); ++k) {
      DEMO_PICTURE p{static_cast<u16>(w), static_cast<u16>(h), {}};
      p.rgba.assign(bytes.begin() + k * frame_bytes, bytes.begin() + (k + 1) * frame_bytes);
      grounds.push_back(p);
    }
    return grounds;
  }
  const std::vector<CP_TREE> trees = CpTreesOf(hole.objects);
  const CP_LOOK look{std::atan2(hole.line.back().first - hole.line.front().first,
                                hole.line.front().second - hole.line.back().second),
                     &trees};
  bytes.clear();
  for (const CAMERA_VIEW& camera : cameras) {
    CAMERA_VIEW big = camera;
    big.scale_x = big.scale_y = camera.scale_x * static_cast<i32>(CB_SHRINK);
    CP_RENDER render;
    CpRenderArea(big, grid, look, CP_CENTRE_X - w * CB_SHRINK / 2, CP_CENTRE_Y - h * CB_SHRINK / 2,
                 w * CB_SHRINK, h * CB_SHRINK, &render);
    DEMO_PICTURE p = DemoMakePicture(static_cast<u16>(w), static_cast<u16>(h), 0, 0, 0);
    for (u32 y = 0; y < h; ++y)
      for (u32 x = 0; x < w; ++x) {
        u32 sum[3] = {0, 0, 0};
        for (u32 dy = 0; dy < CB_SHRINK; ++dy)
          for (u32 dx = 0; dx < CB_SHRINK; ++dx) {
            const u8* s =
                &render.picture.rgba[((y * CB_SHRINK + dy) * w * CB_SHRINK + x * CB_SHRINK + dx) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += s[c];
          }
        DemoSetPixel(&p, static_cast<i32>(x), static_cast<i32>(y),
                     static_cast<u8>(sum[0] / (CB_SHRINK * CB_SHRINK)),
                     static_cast<u8>(sum[1] / (CB_SHRINK * CB_SHRINK)),
                     static_cast<u8>(sum[2] / (CB_SHRINK * CB_SHRINK)));
      }
    bytes.append(p.rgba.begin(), p.rgba.end());
    grounds.push_back(p);
  }
  if (!cache.empty()) DemoReplaceFile(cache, bytes);
  return grounds;
}

// Where a point shows in a clip frame of a camera, and how many pixels a metre there takes;
// false behind the camera.
bool CbProject(const CAMERA_VIEW& c, const f64 p[3], f64* column, f64* row, f64* per_metre) {
  const f64 one = 16384.0;
  const f64 sh = c.sin_heading / one, ch = c.cos_heading / one;
  const f64 sp = c.sin_pitch / one, cp = c.cos_pitch / one;
  const f64 forward[3] = {sh * cp, sp, -ch * cp}, right[3] = {ch, 0, sh},
            up[3] = {-sh * sp, cp, ch * sp};
  const f64 d[3] = {p[0] - c.eye_x / CB_UNIT, p[1] - c.eye_y / CB_UNIT, p[2] - c.eye_z / CB_UNIT};
  const f64 depth = d[0] * forward[0] + d[1] * forward[1] + d[2] * forward[2];
  if (depth < 0.5) return false;
  *column = DEMO_LESSON_CLIP_W / 2.0 + c.scale_x * (d[0] * right[0] + d[2] * right[2]) / depth;
  *row = DEMO_LESSON_CLIP_H / 2.0 - c.scale_y * (d[0] * up[0] + d[1] * up[1] + d[2] * up[2]) / depth;
  *per_metre = c.scale_x / depth;
  return true;
}

// The golfer's still set into a frame with its ball at a lesson start (the fixed tee unless
// another is given): as filmed for a left-hander, mirrored for a right-hander; the shirt tinted.
void CbSetGolfer(DEMO_PICTURE* frame, const CAMERA_VIEW& camera, const DEMO_SWING& still,
                 bool right_handed, const CB_LESSON_START& start = cb_lesson_starts[0]) {
  const f64 ball[3] = {start.x, CbGround(start.x, start.z), start.z};
  f64 bx, by, per_metre;
  if (!CbProject(camera, ball, &bx, &by, &per_metre)) return;
  const f64 k = per_metre / CB_STILL_PIXELS_PER_METRE;  // frame pixels per still pixel
  const DEMO_SWING_FRAME& f = still.frames[0];
  for (i32 y = 0; y < frame->height; ++y)
    for (i32 x = 0; x < frame->width; ++x) {
      f64 sx = (x + 0.5 - bx) / k;
      if (right_handed) sx = -sx;
      const i32 px = static_cast<i32>(std::floor(sx + still.ball_x));
      const i32 py = static_cast<i32>(std::floor((y + 0.5 - by) / k + still.ball_y));
      if (px < 0 || py < 0 || px >= still.width || py >= still.height) continue;
      const size_t at = static_cast<size_t>(py) * still.width + px;
      const u16 pixel = f.pixels[at];
      if (pixel == DEMO_CLIP_KEY) continue;
      f64 c[3] = {static_cast<f64>((pixel >> 11) * 255 / 31),
                  static_cast<f64>((pixel >> 5 & 63) * 255 / 63),
                  static_cast<f64>((pixel & 31) * 255 / 31)};
      if (f.shirt[at])
        for (int k = 0; k < 3; ++k) c[k] = CB_PRO_SHIRT[k] * (pixel & 0xFF) / 255.0;
      DemoSetPixel(frame, x, y, static_cast<u8>(c[0]), static_cast<u8>(c[1]),
                   static_cast<u8>(c[2]));
    }
  // The ball on its tee.
  for (i32 dy = -1; dy <= 0; ++dy)
    for (i32 dx = -1; dx <= 0; ++dx)
      DemoSetPixel(frame, static_cast<i32>(bx) + dx, static_cast<i32>(by) + dy, 250, 250, 250);
}

// A full clip's frames: as long as the English folder's sample of its text lasts (two 4-bit
// codes a byte after the segment's 4-byte head, 22,050 a second), else the given count.
u16 CbSpokenFrames(const DEMO_TARGET& target, const char* sample, u16 otherwise) {
  std::string bytes;
  if (!DemoReadFile(target.disc + "/VERDANT/LESSONS/English/" + sample, &bytes) ||
      bytes.size() <= 4)
    return otherwise;
  const f64 seconds = (bytes.size() - 4) * 2.0 / 22050.0;
  return static_cast<u16>(std::clamp(std::lround(seconds * 12.5), 12l, 400l));
}

// The lessons' places: the camera behind a start looking at a point, this far behind it, this
// high and pitched down by this much (degrees).
struct CB_PLACE {
  u8 start;
  u8 club;  // DEMO_DRIVER, DEMO_IRON, DEMO_PUTTER
  f64 behind, eye, pitch;
};
enum : u8 { CB_AT_TEE, CB_AT_ROUGH, CB_AT_GREEN, CB_AT_APPROACH, CB_AT_BUNKER, CB_PLACES };
const CB_PLACE cb_places[CB_PLACES] = {
    {0, DEMO_DRIVER, CB_BEHIND, CB_EYE, CB_PITCH},
    {1, DEMO_IRON, CB_BEHIND, CB_EYE, CB_PITCH},
    {2, DEMO_PUTTER, 4.0, 3.0, -18.0},
    {6, DEMO_IRON, CB_BEHIND, 2.2, -6.0},
    {7, DEMO_IRON, 4.5, 2.4, -10.0},
};
const char* const cb_place_keys[CB_PLACES] = {"place tee", "place rough", "place green",
                                              "place approach", "place bunker"};
// A course lesson's clip: its file, the section whose speech it lasts, its place, and whether
// the golfer swings in it (its line speaks of a stroke).
struct CB_PLACE_CLIP {
  const char* file;
  const char* sample;
  u8 place;
  bool swings;
};
const CB_PLACE_CLIP cb_place_clips[] = {
    {"G03.qvf", "TEE1.RAW", CB_AT_TEE, true},
    {"G04.qvf", "TEE2.RAW", CB_AT_TEE, true},
    {"G20.qvf", "TEE3.RAW", CB_AT_TEE, true},
    {"G07.qvf", "ROUGH2.RAW", CB_AT_ROUGH, true},
    {"G08.qvf", "ROUGH2B.RAW", CB_AT_ROUGH, false},
    {"G19.qvf", "ROUGH3.RAW", CB_AT_ROUGH, false},
    {"G11.qvf", "PUTTING1.RAW", CB_AT_GREEN, true},
    {"G17.qvf", "PUTTING2.RAW", CB_AT_GREEN, true},
    {"G15.qvf", "PUTTING3.RAW", CB_AT_GREEN, false},
    {"G05.qvf", "APPROACH1.RAW", CB_AT_APPROACH, true},
    {"G06.qvf", "APPROACH1C.RAW", CB_AT_APPROACH, false},
    {"G12.qvf", "APPROACH2.RAW", CB_AT_APPROACH, true},
    {"G18.qvf", "APPROACH3.RAW", CB_AT_APPROACH, true},
    {"G09.qvf", "BUNKER1.RAW", CB_AT_BUNKER, true},
    {"G10.qvf", "BUNKER1B.RAW", CB_AT_BUNKER, false},
    {"G16.qvf", "BUNKER2.RAW", CB_AT_BUNKER, true},
    {"G14.qvf", "BUNKER3.RAW", CB_AT_BUNKER, true},
};
// A swing's poses in a clip: at address for the first part, the swing over this many frames
// (its progress 0 to 3), then the finish held.
const u16 CB_SWING_FRAMES = 16;
const f64 CB_ADDRESS_PART = 0.35;

CAMERA_VIEW CbPlaceCamera(const CB_HOLE& hole, const CB_PLACE& place) {
  if (place.start == 0) return CbClipCamera(CbTeeCamera(hole), CB_CLIP_SCALE);
  const CB_LESSON_START& start = cb_lesson_starts[place.start];
  const f64* pin = hole.positions[CB_PIN];
  const f64 heading = std::atan2(pin[0] - start.x, start.z - pin[1]);
  const f64 x = start.x - place.behind * std::sin(heading),
            z = start.z + place.behind * std::cos(heading);
  return CbClipCamera({{x, CbGround(x, z) + place.eye, z}, heading, place.pitch}, CB_CLIP_SCALE);
}

// A point on the ground as a dot of a colour (two pixels wide near the camera).
void CbGroundDot(DEMO_PICTURE* frame, const CAMERA_VIEW& camera, f64 x, f64 y, f64 z,
                 const u8 rgb[3]) {
  const f64 p[3] = {x, y, z};
  f64 column, row, per_metre;
  if (!CbProject(camera, p, &column, &row, &per_metre)) return;
  const i32 size = per_metre > 60 ? 2 : 1;
  for (i32 dy = 0; dy < size; ++dy)
    for (i32 dx = 0; dx < size; ++dx) {
      const i32 px = static_cast<i32>(column) + dx, py = static_cast<i32>(row) + dy;
      if (px >= 0 && py >= 0 && px < frame->width && py < frame->height)
        DemoSetPixel(frame, px, py, rgb[0], rgb[1], rgb[2]);
    }
}

// The putt's line from the start to the cup, dotted, the cup and the flagstick over it.
void CbDrawPuttLine(DEMO_PICTURE* frame, const CAMERA_VIEW& camera, const CB_HOLE& hole,
                    const CB_LESSON_START& start) {
  const f64* pin = hole.positions[CB_PIN];
  const u8 line[3] = {250, 240, 170}, cup[3] = {20, 30, 20}, stick[3] = {235, 235, 235};
  const f64 length = std::hypot(pin[0] - start.x, pin[1] - start.z);
  for (f64 d = 0.6; d < length - 0.3; d += 0.35) {
    const f64 x = start.x + (pin[0] - start.x) * d / length,
              z = start.z + (pin[1] - start.z) * d / length;
    CbGroundDot(frame, camera, x, CbGround(x, z) + 0.01, z, line);
  }
  const f64 ground = CbGround(pin[0], pin[1]);
  for (f64 a = 0; a < 2 * CB_PI; a += CB_PI / 8)
    CbGroundDot(frame, camera, pin[0] + 0.054 * std::cos(a), ground, pin[1] + 0.054 * std::sin(a),
                cup);
  for (f64 h = 0; h < 2.1; h += 0.02) CbGroundDot(frame, camera, pin[0], ground + h, pin[1], stick);
}

// The golfer's pose of each frame of a clip of n frames: standing at address, or swinging
// through once and holding the finish (a quick clip's few frames step through the swing).
std::vector<f64> CbSwingProgress(u16 frames, bool swings) {
  std::vector<f64> progress(frames, 0.0);
  if (!swings) return progress;
  const u16 first = frames > CB_SWING_FRAMES ? static_cast<u16>(frames * CB_ADDRESS_PART) : 0;
  const u16 span = std::min<u16>(CB_SWING_FRAMES, static_cast<u16>(frames - first));
  for (u16 f = first; f < frames; ++f)
    progress[f] = span > 1 ? std::min(3.0, 3.0 * (f - first) / (span - 1)) : 3.0;
  return progress;
}

bool CbWriteClip(const DEMO_TARGET& target, const char* name,
                 const std::vector<DEMO_PICTURE>& frames, std::string* error) {
  DEMO_CLIP clip;
  if (!DemoEncodeClip(frames, {true, 12, false, true}, &clip, error) ||
      !DemoWriteFile(target.disc + "/VERDANT/LESSONS/" + name, clip.bytes)) {
    *error = std::string("cannot write the lesson clip ") + name + ": " + *error;
    return false;
  }
  return true;
}
}  // namespace

std::string CbLessonCacheName(const HOLE_INFO& info, const CB_HOLE& hole,
                        const std::vector<CAMERA_VIEW>& cameras, const char* what) {
  const char* root = std::getenv("VERDANT_PHOTO_CACHE");
  if (!root || !*root) return "";
  u64 key = 14695981039346656037ull;
  auto mix = [&key](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) key = (key ^ static_cast<const u8*>(p)[i]) * 1099511628211ull;
  };
  mix(CB_CLIP_VERSION, sizeof CB_CLIP_VERSION);
  mix(what, std::char_traits<char>::length(what));
  for (MEMHANDLE block : {info.ground_surface, info.area_list}) {
    void* p = nullptr;
    if (MemGetPointerFromID(block, &p) != 0 || !p) return "";
    mix(p, MemGetSizeofMemoryBlock(block));
  }
  for (const DEMO_FILE& f : hole.objects.silhouettes) mix(f.bytes.data(), f.bytes.size());
  mix(cameras.data(), cameras.size() * sizeof(CAMERA_VIEW));
  char name[40];
  std::snprintf(name, sizeof name, "/lesson-%016llx", static_cast<unsigned long long>(key));
  return std::string(root) + name;
}

bool CbWriteLessonClips(const DEMO_TARGET& target, const CB_HOLE& hole, const HOLE_INFO& info,
                        const CP_GRID& grid, std::string* error) {
  const auto began = std::chrono::steady_clock::now();
  const u16 intro_frames =
      target.quick ? u16{CB_QUICK_CLIP_FRAMES} : CbSpokenFrames(target, "INTRO.RAW", CB_INTRO_FRAMES);
  const u16 handed_frames =
      target.quick ? u16{CB_QUICK_CLIP_FRAMES} : CbSpokenFrames(target, "HANDED.RAW", CB_HANDED_FRAMES);
  const DEMO_SWING still =
      DemoFilmPose(demo_golfer_models[CB_PRO_MODEL], DEMO_DRIVER, 0, 0);
  // The intro: the flight down to the tee, where the golfer stands ready once the camera is
  // near enough to show him.
  std::vector<CAMERA_VIEW> cameras;
  for (const CB_CAMERA& c : CbFlight(hole, intro_frames))
    cameras.push_back(CbClipCamera(c, CB_CLIP_SCALE));
  std::vector<DEMO_PICTURE> intro = CbGrounds(hole, info, grid, cameras, "intro");
  for (size_t f = 0; f < intro.size(); ++f) CbSetGolfer(&intro[f], cameras[f], still, true);
  // The hand: the golfer at address behind the ball, right-handed, then left-handed.
  const CAMERA_VIEW tee = CbClipCamera(CbTeeCamera(hole), CB_CLIP_SCALE);
  const DEMO_PICTURE ground = CbGrounds(hole, info, grid, {tee}, "handed")[0];
  std::vector<DEMO_PICTURE> handed(handed_frames, ground);
  for (u16 f = 0; f < handed_frames; ++f) CbSetGolfer(&handed[f], tee, still, f < handed_frames / 2);
  // The swing lesson's close: the intro's flight backwards, up and away from the golfer.
  const u16 outtro_frames =
      target.quick ? u16{CB_QUICK_CLIP_FRAMES} : CbSpokenFrames(target, "NEWOUTTRO.RAW", CB_INTRO_FRAMES);
  std::vector<CAMERA_VIEW> away;
  for (const CB_CAMERA& c : CbFlight(hole, outtro_frames))
    away.insert(away.begin(), CbClipCamera(c, CB_CLIP_SCALE));
  std::vector<DEMO_PICTURE> outtro = CbGrounds(hole, info, grid, away, "outtro");
  for (size_t f = 0; f < outtro.size(); ++f) CbSetGolfer(&outtro[f], away[f], still, true);
  if (!CbWriteClip(target, "intro.qvf", intro, error) ||
      !CbWriteClip(target, "handed.qvf", handed, error) ||
      !CbWriteClip(target, "outtro.qvf", outtro, error))
    return false;
  // The course lessons' clips: the place of each, the golfer at its ball (right-handed),
  // swinging through where its line speaks of a stroke; the putts' line drawn to the cup. The
  // poses of each club and progress are filmed once.
  std::vector<std::pair<std::pair<u8, f64>, DEMO_SWING>> poses;
  auto pose = [&](u8 club, f64 progress) -> const DEMO_SWING& {
    for (const auto& p : poses)
      if (p.first == std::make_pair(club, progress)) return p.second;
    poses.push_back({{club, progress},
                     DemoFilmPose(demo_golfer_models[CB_PRO_MODEL], club, 0, progress)});
    return poses.back().second;
  };
  std::vector<std::string> sheet_clips = {"D:\\VERDANT\\LESSONS\\intro.qvf",
                                          "D:\\VERDANT\\LESSONS\\handed.qvf",
                                          "D:\\VERDANT\\LESSONS\\outtro.qvf"};
  for (const CB_PLACE_CLIP& c : cb_place_clips) {
    const CB_PLACE& place = cb_places[c.place];
    const CB_LESSON_START& start = cb_lesson_starts[place.start];
    const CAMERA_VIEW camera = CbPlaceCamera(hole, place);
    const DEMO_PICTURE ground = CbGrounds(hole, info, grid, {camera}, cb_place_keys[c.place])[0];
    const u16 count =
        target.quick ? u16{CB_QUICK_CLIP_FRAMES} : CbSpokenFrames(target, c.sample, CB_HANDED_FRAMES);
    std::vector<DEMO_PICTURE> frames;
    for (f64 progress : CbSwingProgress(count, c.swings)) {
      DEMO_PICTURE frame = ground;
      if (place.club == DEMO_PUTTER) CbDrawPuttLine(&frame, camera, hole, start);
      CbSetGolfer(&frame, camera, pose(place.club, progress), true, start);
      frames.push_back(frame);
    }
    if (!CbWriteClip(target, c.file, frames, error)) return false;
    sheet_clips.push_back(std::string("D:\\VERDANT\\LESSONS\\") + c.file);
  }
  std::printf("Lesson clips: %zu written in %.1f s\n", sheet_clips.size(),
              std::chrono::duration<f64>(std::chrono::steady_clock::now() - began).count());
  // For review, every tenth frame as the program decodes it, beside the installation.
  if (target.quick) return true;
  const std::string sheet =
      target.program.substr(0, target.program.find_last_of('/')) + "/lesson_clips.png";
  if (DemoWriteClipSheet(sheet, sheet_clips)) return true;
  *error = "cannot write " + sheet;
  return false;
}
