// The hole clips: their list and camera files, the video window's picture, and the clip maker.
// A clip is filmed from a fixed eye on a tower behind the green looking back down the hole; each
// frame's camera is the program's own look-at of the eye and the tracks' target, so that the
// list, the cameras and the frames agree. Frames are rendered at twice the stored width with the
// course builder's renderer (trees included), the flagstick and flag drawn in, and each pair of
// columns averaged into one stored pixel.
#include "tools/kit/course/hole_clips.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <thread>

#include "core/memory.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "platform/png.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/video/clip.h"
#include "video/clip.h"

// Films one clip per distinct hole, writes its files and reads them back through the program's own
// clip code. DemoWriteHoleClips drives it: with a hole's ground loaded, DemoFilmHole picks the
// eye, fixes the cameras, renders and encodes, DemoInstallHoleClip stores the four files, and
// DemoCheckHoleClip opens and tests them. Projection goes through the program's view
// VID_CLIP_VIEW, which the steps share and overwrite, so the viewport must be set first and this
// work stays on the calling thread. Only the rendering of frames is shared out to worker threads.
const char DEMO_VIDEO_EDGE_FILE[] = "VIDEDGE.P24";

namespace {
const f64 DEMO_UNIT = 65536.0;
const f64 DEMO_PI = 3.14159265358979;
const f64 DEMO_APPROACH = 100;  // metres of the pan short of the green
// The field of view at the start, at the key frame and at the end: the picture narrows as the
// target moves to the pin.
const f32 DEMO_FIELDS[3] = {28.0f, 18.0f, 14.0f};
const f64 DEMO_STICK = 2.3, DEMO_FLAG_DEPTH = 0.5, DEMO_FLAG_LENGTH = 0.75;  // metres
const u32 DEMO_MAX_CLIP_BYTES = 2u << 20;
const u32 DEMO_GROUND_SAMPLES = 500, DEMO_MATTE_SAMPLES = 400;
const size_t DEMO_RENDER_THREADS = 4;

// Rounds to the nearest 16.16 unit, where a plain cast would cut towards zero. The metres must lie
// within about 32768 either way to fit.
i32 DemoFixed(f64 metres) { return static_cast<i32>(std::lround(metres * DEMO_UNIT)); }

// Returns false so that a caller can store the reason and leave in one statement.
bool DemoFail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// Asks the program for the height of the ground it has loaded, so it gives a hole's heights only
// between CbLoadHole and CbFreeHole.
f64 DemoGround(f64 x, f64 z) {
  const i32 p[3] = {DemoFixed(x), 0, DemoFixed(z)};
  return TerGroundHeight(p) / DEMO_UNIT;
}

// Where a segment from the eye passes a tree's trunk closer than its half width below its top.
bool DemoTreeBlocks(const f64 eye[3], const f64 to[3], const CP_TREE& t) {
  const f64 dx = to[0] - eye[0], dz = to[2] - eye[2];
  // This is the squared length in plan, which is what the projection below divides by. An eye
  // straight above the target makes it 0, and the eye's own place is then used.
  const f64 length = dx * dx + dz * dz;
  f64 s = length > 0 ? ((t.foot[0] - eye[0]) * dx + (t.foot[2] - eye[2]) * dz) / length : 0;
  // Keeps the nearest point on the segment, so trees behind the eye or past the target count only
  // if they stand close to an end.
  s = std::clamp(s, 0.0, 1.0);
  const f64 px = eye[0] + s * dx - t.foot[0], pz = eye[2] + s * dz - t.foot[2];
  const f64 y = eye[1] + s * (to[1] - eye[1]);
  // A margin of 1 m is added to the trunk's half width and to its top. The height compared is that
  // of the line of sight at the point nearest the tree.
  return std::hypot(px, pz) < t.half_width + 1.0 && y < t.foot[1] + t.height + 1.0;
}

// The camera tower: behind the pin along the line of play and to one side, tried at several
// distances and both sides until the eye stands on the map clear of the trees and sees the
// track's points past them.
bool DemoPlaceEye(const CB_HOLE& hole, const CP_GRID& grid, const std::vector<CP_TREE>& trees,
                  const std::vector<std::array<f64, 3>>& targets, f64 eye[3]) {
  const f64* pin = hole.positions[CB_POSITIONS - 1];
  // The direction of play is taken from the point 40 steps before the line's last one, or from its
  // first point on a shorter line, so that it follows the final stretch and not an earlier bend.
  // The line must not be empty.
  const auto& back = hole.line[hole.line.size() > 40 ? hole.line.size() - 41 : 0];
  f64 ux = pin[0] - back.first, uz = pin[1] - back.second;
  const f64 norm = std::hypot(ux, uz);
  if (norm <= 0) return false;
  ux /= norm, uz /= norm;
  // The order of the loops is the order of preference, as the first clear place is taken. The
  // first try stands 40 m from the pin, 0.35 x 40 = 14 m to the side and about 37.5 m beyond it.
  for (f64 share : {0.35, 0.2, 0.5, 0.65})
    for (f64 distance : {40.0, 35.0, 45.0, 30.0, 50.0})
      for (f64 side : {1.0, -1.0})
        for (f64 raise : {8.0, 10.0, 6.0}) {
          const f64 across = share * distance,
                    along = std::sqrt(distance * distance - across * across);
          // (ux, uz) points past the pin and (-uz, ux) across the line of play. The two parts are
          // square to each other, so the plan distance to the pin stays the one chosen whatever
          // the share.
          eye[0] = pin[0] + ux * along - uz * across * side;
          eye[2] = pin[1] + uz * along + ux * across * side;
          if (eye[0] < grid.min_x + 5 || eye[0] > grid.max_x - 5 || eye[2] < grid.min_z + 5 ||
              eye[2] > grid.max_z - 5)
            continue;
          eye[1] = DemoGround(eye[0], eye[2]) + raise;
          bool clear = true;
          for (const CP_TREE& t : trees) {
            // The tower keeps 3 m from a tree's half width, however high the eye is; the sight
            // lines to the track's points are tested apart from this.
            if (std::hypot(t.foot[0] - eye[0], t.foot[2] - eye[2]) < t.half_width + 3)
              clear = false;
            for (const auto& target : targets)
              if (DemoTreeBlocks(eye, target.data(), t)) clear = false;
          }
          if (clear) return true;
        }
  return false;
}

// The record of a clip of n frames from the eye over the track's three points.
VID_CLIP_RECORD DemoClipRecord(const f64 eye[3], const std::vector<std::array<f64, 3>>& points,
                               u16 frames) {
  VID_CLIP_RECORD r{};
  r.letter = VID_CLIP_LETTER;
  r.frames = frames;
  // Target and field of view share this key, so the pan and the zoom have their middle point on
  // the same frame: 20 in a clip of 40.
  const u16 key = static_cast<u16>(frames / 2);
  for (int k = 0; k < 3; ++k) {
    r.eye[k] = DemoFixed(eye[k]);
    r.target[k] = {{DemoFixed(points[0][k]), DemoFixed(points[1][k]), DemoFixed(points[2][k])},
                   key};
  }
  r.field_of_view = {{DEMO_FIELDS[0], DEMO_FIELDS[1], DEMO_FIELDS[2]}, key};
  return r;
}

// Frame f's camera: the program's look-at in view 2 of the eye and the tracks' target at f.
CAMERA_VIEW DemoFrameCamera(const VID_CLIP_RECORD& r, u16 frame) {
  i32 target[3];
  VidRecordTarget(r, frame, target);
  CamLookAt(r.eye, target, VidRecordFieldOfView(r, frame), VID_CLIP_VIEW);
  return *CamGetView(VID_CLIP_VIEW);
}

// A point's place in the rendered frame (2w x h) under a camera, by the program's projection.
bool DemoFramePoint(const CAMERA_VIEW& camera, const f64 point[3], i32 at[2]) {
  CamSetView(&camera, VID_CLIP_VIEW);
  const i32 p[3] = {DemoFixed(point[0]), DemoFixed(point[1]), DemoFixed(point[2])};
  i16 screen[2];
  const i32 code = CamProjectPoint(p, screen, VID_CLIP_VIEW);
  const VIEWPORT* v = CamGetViewport(VID_CLIP_VIEW);
  at[0] = screen[0] - v->left;
  at[1] = screen[1] - v->top;
  return code != CAM_BEHIND;
}

// The flagstick from its foot up, a pair of columns wide, and the flag from its top; drawn where
// the ground rendered lies behind the pin.
void DemoDrawFlag(CP_RENDER* r, const i32 foot[2], const i32 top[2], f64 pin_distance) {
  DEMO_PICTURE& p = r->picture;
  auto put = [&](i32 x, i32 y, u8 red, u8 green, u8 blue) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    const size_t i = static_cast<size_t>(y) * p.width + x;
    // A pixel is left alone where the picture shows something more than 0.5 m nearer than the pin,
    // so a crest or a tree hides the stick. Sky pixels are always drawn over.
    if (!r->sky[i] && r->distance[i] < pin_distance - 0.5) return;
    DemoSetPixel(&p, x, y, red, green, blue);
  };
  // Rounds down to an even column, also left of the frame: 7 gives 6 and -1 gives -2.
  // DemoHalveColumns joins columns 2x and 2x + 1, so a stick starting on an odd column would be
  // spread over two stored pixels at half strength and fail the search for white in
  // DemoCheckHoleClip.
  const i32 pair = foot[0] >= 0 ? foot[0] / 2 * 2 : (foot[0] - 1) / 2 * 2;
  const i32 rows = std::max(1, foot[1] - top[1]);
  for (i32 y = top[1]; y <= foot[1]; ++y) {
    put(pair, y, 250, 250, 250);
    put(pair + 1, y, 250, 250, 250);
  }
  // The flag is scaled by the stick's height in pixels: 46 rows give a flag 10 deep and 15 long.
  // The minimum sizes keep it visible when the pin is far off.
  const i32 depth = std::max(2, static_cast<i32>(rows * DEMO_FLAG_DEPTH / DEMO_STICK));
  const i32 length = std::max(4, static_cast<i32>(rows * DEMO_FLAG_LENGTH / DEMO_STICK));
  // The rows shorten downwards into a pennant: with depth 10 and length 15, row 0 has 15 pixels,
  // row 5 has 7 and row 9 has 1.
  for (i32 y = 0; y < depth; ++y)
    for (i32 x = 0; x < length * (depth - y) / depth; ++x)
      put(pair + 2 + x, top[1] + y, 230, 40, 30);
}

// The rendered frame's pairs of columns averaged.
DEMO_PICTURE DemoHalveColumns(const DEMO_PICTURE& wide) {
  DEMO_PICTURE out = DemoMakePicture(wide.width / 2, wide.height, 0, 0, 0);
  for (i32 y = 0; y < out.height; ++y)
    for (i32 x = 0; x < out.width; ++x) {
      // a[0] to a[3] are the left pixel of the pair and a[4] to a[7] the right one; alpha is not
      // averaged. Adding 1 before halving rounds up, so 250 and 251 give 251.
      const u8* a = &wide.rgba[(static_cast<size_t>(y) * wide.width + 2 * x) * 4];
      DemoSetPixel(&out, x, y, static_cast<u8>((a[0] + a[4] + 1) / 2),
                   static_cast<u8>((a[1] + a[5] + 1) / 2), static_cast<u8>((a[2] + a[6] + 1) / 2));
    }
  return out;
}

f64 DemoHeading(const CAMERA_VIEW& c) { return std::atan2(c.sin_heading, c.cos_heading); }

// The green's front: the first point of the line of play, walking back from the pin, that does
// not lie on the green; its index.
size_t DemoGreenFront(const CB_HOLE& hole) {
  for (size_t i = hole.line.size(); i-- > 0;) {
    const i32 p[3] = {DemoFixed(hole.line[i].first), 0, DemoFixed(hole.line[i].second)};
    // Only the low byte of the lie is compared with the material. If the whole line lies on the
    // green, the search ends with index 0.
    if ((TerLieAt(p, 0) & 0xFF) != MAT_GREEN) return i;
  }
  return 0;
}

std::array<f64, 3> DemoGroundPoint(f64 x, f64 z) { return {x, DemoGround(x, z), z}; }

// A point of the line of play this far short of the green's front (the tee at most).
std::array<f64, 3> DemoShortOfGreen(const CB_HOLE& hole, f64 metres) {
  const size_t front = DemoGreenFront(hole);
  const size_t i = front > metres ? front - static_cast<size_t>(metres) : 0;
  return DemoGroundPoint(hole.line[i].first, hole.line[i].second);
}

std::array<f64, 3> DemoPin(const CB_HOLE& hole) {
  const f64* pin = hole.positions[CB_POSITIONS - 1];
  return {pin[0], hole.pin_height / DEMO_UNIT, pin[1]};
}

void DemoToFixed(const std::array<f64, 3>& m, i32 out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = DemoFixed(m[k]);
}

// The enlarged picture's block as the program fills it.
struct DEMO_TARGET_BLOCK {
  MEMHANDLE handle = 0;
  u16* pixels = nullptr;
  u32 pitch = 0, size = 0;
  explicit DEMO_TARGET_BLOCK(u32 width, u32 height)
      : pitch(2 * width + 2 * VID_CLIP_BORDER), size(pitch * (height + 2 * VID_CLIP_BORDER)) {
    void* p = nullptr;
    if (MemAllocateMemory(size * 2, &handle, &p, MID_DATA, 0) == 0) pixels = static_cast<u16*>(p);
  }
  ~DEMO_TARGET_BLOCK() { MemFreeMemory(&handle); }
};
}  // namespace

// Makes one camera at the eye of the first frame that takes in the directions of all the frames,
// so that one depth buffer serves the whole clip. At least one camera is needed.
CAMERA_VIEW DemoMatteCamera(const std::vector<CAMERA_VIEW>& cameras) {
  // Headings about the first frame's, so that none wraps round.
  const f64 first = DemoHeading(cameras[0]);
  auto turn = [first](const CAMERA_VIEW& c) {
    // The remainder brings the difference between -pi and pi: headings of 179 and -179 degrees lie
    // 2 degrees apart, not 358.
    return std::remainder(DemoHeading(c) - first, 2 * DEMO_PI);
  };
  f64 low = 1e9, high = -1e9, pitch = 0, reach = 0;
  for (const CAMERA_VIEW& c : cameras) {
    low = std::min(low, turn(c));
    high = std::max(high, turn(c));
    pitch += std::atan2(c.sin_pitch, c.cos_pitch) / static_cast<f64>(cameras.size());
  }
  const f64 middle = (low + high) / 2;
  // The widest reach is a frame's turn from the middle plus half its field. Half the rendered
  // width of 2 x DEMO_CLIP_W is DEMO_CLIP_W, so its angle is the arctangent of that over the
  // scale.
  for (const CAMERA_VIEW& c : cameras)
    reach = std::max(reach, std::fabs(turn(c) - middle) +
                                std::atan2(f64{DEMO_CLIP_W}, static_cast<f64>(c.scale_x)));
  // Three degrees to spare on either side, so that points at a frame's edge do not fall on the
  // edge of the matte.
  reach += 3 * DEMO_PI / 180;
  // The view stores sines and cosines with 14 fraction bits, so 1.0 becomes 16384.
  auto q = [](f64 v) { return static_cast<i16>(std::lround(v * 16384)); };
  // This scale puts a direction "reach" off the middle exactly CP_CENTRE_X from the centre. It
  // needs a reach below 90 degrees.
  const i32 scale = static_cast<i32>(CP_CENTRE_X / std::tan(reach));
  CAMERA_VIEW m = cameras[0];
  m.sin_heading = q(std::sin(first + middle));
  m.cos_heading = q(std::cos(first + middle));
  m.sin_pitch = q(std::sin(pitch));
  m.cos_pitch = q(std::cos(pitch));
  m.scale_x = m.scale_y = scale;
  return m;
}

std::string DemoEncodeClipList(const std::vector<VID_CLIP_RECORD>& records) {
  std::string out;
  for (const VID_CLIP_RECORD& r : records) {
    u8 bytes[VID_CLIP_RECORD_SIZE];
    VidStoreClipRecord(r, bytes);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  return out;
}

// The eye is stored once, in the header, because the camera only turns and zooms during a clip.
// The header's frame count has 16 bits.
std::string DemoEncodeClipCameras(const i32 eye[3], const std::vector<CAMERA_VIEW>& cameras) {
  u8 header[VID_HEADER_SIZE];
  VidStoreVidHeader({static_cast<u16>(cameras.size()), {eye[0], eye[1], eye[2]}}, header);
  std::string out(reinterpret_cast<const char*>(header), sizeof header);
  for (const CAMERA_VIEW& c : cameras) {
    u8 bytes[VID_FRAME_RECORD_SIZE];
    VidStoreFrameRecord(VidFrameRecordOf(c), bytes);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  return out;
}

DEMO_PICTURE DemoVideoEdge(u16 width, u16 height) {
  const i32 b = VID_CLIP_BORDER;
  const i32 w = 2 * width + 2 * b, h = height + 2 * b;
  DEMO_PICTURE p = DemoMakePicture(w, h, 0, 0, 0);
  // Rim, lit bevel (top and left), shaded bevel (bottom and right), inner rim.
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      // Counts the rings inwards from the nearest edge. Rings from VID_CLIP_BORDER on are where
      // the clip is shown, and they stay black.
      const i32 ring = std::min({x, y, w - 1 - x, h - 1 - y});
      if (ring >= b) continue;
      const bool lit = x + y < w + h - 2 - x - y ? std::min(x, y) == ring : false;
      const f64 t = static_cast<f64>(y) / (h - 1);
      // The base colour darkens from top to bottom. With the steps added or taken off below, the
      // parts stay between 14 and 172, so the casts to u8 cannot wrap.
      f64 r = 34 + 10 * (1 - t), g = 92 + 20 * (1 - t), bl = 52 + 10 * (1 - t);
      if (ring == 0 || ring == b - 1)
        r = 14, g = 44, bl = 24;
      else if (lit)
        r += 60, g += 60, bl += 60;
      else
        r -= 20, g -= 40, bl -= 25;
      DemoSetPixel(&p, x, y, static_cast<u8>(r), static_cast<u8>(g), static_cast<u8>(bl));
    }
  return p;
}

// Sets the viewport to the inside of the window's border, twice the stored width. It must run
// before cameras are made or points projected for a clip, as DemoFramePoint reads its corner.
void DemoSetClipViewport(u16 width, u16 height) {
  CamSetViewport(static_cast<i16>(2 * width), static_cast<i16>(height),
                 DEMO_VIDEO_WINDOW_X + VID_CLIP_BORDER, DEMO_VIDEO_WINDOW_Y + VID_CLIP_BORDER,
                 VID_CLIP_VIEW);
}

// Fills the clip in stages: eye and record, cameras, rendered frames with their ground samples,
// and last the encoded files. The four file strings are set only after both encoders have
// succeeded, so after a failure the clip is not fit to install.
bool DemoFilmHole(const CB_HOLE& hole, const CP_GRID& grid, u16 frames, DEMO_HOLE_CLIP* clip,
                  std::string* error) {
  const std::vector<CP_TREE> trees = CpTreesOf(hole.objects);
  // The track's start, middle and end: short of the green, the green's front, and the pin.
  const std::vector<std::array<f64, 3>> points = {DemoShortOfGreen(hole, DEMO_APPROACH),
                                                  DemoShortOfGreen(hole, 0), DemoPin(hole)};
  f64 eye[3];
  if (!DemoPlaceEye(hole, grid, trees, points, eye))
    return DemoFail(error, "no camera tower stands clear of the trees");
  clip->record = DemoClipRecord(eye, points, frames);
  DemoSetClipViewport(DEMO_CLIP_W, DEMO_CLIP_H);
  clip->cameras.clear();
  const std::array<f64, 3> pin = DemoPin(hole);
  const f64 top_point[3] = {pin[0], pin[1] + DEMO_STICK, pin[2]};
  std::vector<std::array<i32, 4>> flags;  // foot, top
  for (u16 f = 0; f < frames; ++f) {
    // Cameras and flag positions are made here, one after the other, because they use the
    // program's shared view; the workers below only read the results.
    clip->cameras.push_back(DemoFrameCamera(clip->record, f));
    std::array<i32, 4> at{};
    DemoFramePoint(clip->cameras.back(), pin.data(), &at[0]);
    DemoFramePoint(clip->cameras.back(), top_point, &at[2]);
    flags.push_back(at);
  }
  const f64 pin_distance = std::hypot(pin[0] - eye[0], pin[1] - eye[1], pin[2] - eye[2]);
  // Heading 0 is towards negative z, hence first minus last in z. A hole played from z = 25 to
  // -225 has atan2(0, 250) = 0.
  const f64 play_heading = std::atan2(hole.line.back().first - hole.line.front().first,
                                      hole.line.front().second - hole.line.back().second);
  const CP_LOOK look{play_heading, &trees};

  // Rendered on worker threads, each with its own copy of the sampled ground.
  clip->frames.assign(frames, DEMO_PICTURE{});
  std::vector<std::vector<DEMO_CLIP_SAMPLE>> samples(frames);
  // Rounded up, so that the frames together reach the number wanted: 500 samples over 48 frames
  // make 11 each.
  const u32 per_frame = (DEMO_GROUND_SAMPLES + frames - 1) / frames;
  std::atomic<u16> next{0};
  auto work = [&]() {
    CP_GRID own = grid;
    // The shared counter hands each frame to one worker, so a slow frame does not hold up the
    // others.
    for (u16 f = next++; f < frames; f = next++) {
      CP_RENDER r;
      // The area rendered is centred on the renderer's picture centre and has twice the stored
      // width.
      CpRenderArea(clip->cameras[f], own, look, CP_CENTRE_X - DEMO_CLIP_W,
                   CP_CENTRE_Y - DEMO_CLIP_H / 2, 2 * DEMO_CLIP_W, DEMO_CLIP_H, &r);
      const i32 foot[2] = {flags[f][0], flags[f][1]}, top[2] = {flags[f][2], flags[f][3]};
      DemoDrawFlag(&r, foot, top, pin_distance);
      // Seeding by frame makes the samples the same from run to run, whichever thread takes the
      // frame.
      std::mt19937 random(f + 1);
      // The tries are limited because a frame filled with sky or trees may not offer enough
      // ground; it then gives fewer samples.
      for (u32 tries = 0; samples[f].size() < per_frame && tries < 50 * per_frame; ++tries) {
        const u16 x = static_cast<u16>(random() % (2 * DEMO_CLIP_W));
        const u16 y = static_cast<u16>(random() % DEMO_CLIP_H);
        const size_t i = size_t{y} * 2 * DEMO_CLIP_W + x;
        if (r.sky[i] || r.tree[i]) continue;
        samples[f].push_back({f, x, y, {r.hit[3 * i], r.hit[3 * i + 1], r.hit[3 * i + 2]}});
      }
      clip->frames[f] = DemoHalveColumns(r.picture);
    }
  };
  std::vector<std::thread> workers;
  // The hardware count may be reported as 0, so at least one thread is used; more threads than
  // frames would stand idle.
  const size_t threads = std::min<size_t>(
      {DEMO_RENDER_THREADS, frames, std::max(1u, std::thread::hardware_concurrency())});
  for (size_t t = 0; t < threads; ++t) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();
  clip->samples.clear();
  // Joined in frame order after the workers have ended, so the order does not depend on their
  // timing.
  for (const auto& s : samples) clip->samples.insert(clip->samples.end(), s.begin(), s.end());

  DEMO_CLIP encoded;
  if (!DemoEncodeClip(clip->frames, {true, 6, true, false}, &encoded, error)) return false;
  if (encoded.bytes.size() > DEMO_MAX_CLIP_BYTES)
    return DemoFail(error, "the clip takes " + std::to_string(encoded.bytes.size()) + " bytes");
  std::string packed;
  DEMO_ZB decoded;
  if (!DemoEncodeZbCompressed(CpDepthBuffer(DemoMatteCamera(clip->cameras), grid), &packed,
                              &decoded, error))
    return false;
  clip->list = DemoEncodeClipList({clip->record});
  clip->vid = DemoEncodeClipCameras(clip->record.eye, clip->cameras);
  clip->qvf = encoded.bytes;
  // Keeps the frames as the encoder says they decode, not as rendered, since the check compares
  // the decoder's output with them exactly.
  clip->shown = encoded.frames;
  clip->vzb = packed;
  return true;
}

// Needs the hole loaded and the clip's files already installed, because the program's loader reads
// them from there. On success it closes the clip; after a failure the caller must. A null sheet
// means that no pictures are collected.
bool DemoCheckHoleClip(const CB_HOLE& hole, const CP_GRID& grid, const DEMO_HOLE_CLIP& clip,
                       std::vector<DEMO_PICTURE>* sheet, std::string* error) {
  if (VidLoadClipList() != 0 || VidGetClipListCount() != 1 || VidOpenHoleClip() != 0 ||
      !VidIsOpen() || VidGetFrameCount() != clip.cameras.size())
    return DemoFail(error, "the clip does not open");
  DemoSetClipViewport(DEMO_CLIP_W, DEMO_CLIP_H);
  const VIEWPORT view = *CamGetViewport(VID_CLIP_VIEW);
  const std::array<f64, 3> pin = DemoPin(hole);
  i32 pin_fixed[3];
  DemoToFixed(pin, pin_fixed);

  // (1) Every frame decoded into the window's block as the writer made it, enlarged; (3) the
  // pin projected with the frame's camera at the flagstick's foot.
  DEMO_TARGET_BLOCK target(DEMO_CLIP_W, DEMO_CLIP_H);
  if (!target.pixels) return DemoFail(error, "no memory for the window's block");
  // Both blocks start at 0, border included, so the comparison of whole blocks also catches a
  // decoder that writes outside the picture.
  std::fill(target.pixels, target.pixels + target.size, 0);
  std::vector<u16> expected(target.size, 0);
  u32 feet = 0, in_frame = 0;
  f64 worst_foot = 0;
  for (u16 f = 0; f < clip.shown.size(); ++f) {
    // The first frame is reached by seeking and the others in sequence, as a frame may leave
    // pixels of the one before in place.
    if ((f == 0 ? VidSeekFrame(target.handle, 0) : VidDecodeNextFrame(target.handle)) != 0)
      return DemoFail(error, "frame " + std::to_string(f) + " does not decode");
    for (u32 r = 0; r < DEMO_CLIP_H; ++r)
      for (u32 c = 0; c < DEMO_CLIP_W; ++c) {
        const u16 colour = clip.shown[f][r * DEMO_CLIP_W + c];
        // A key pixel keeps the colour of the frame before, which is why the expected block is not
        // cleared between frames.
        if (colour == DEMO_CLIP_KEY) continue;
        // Each stored pixel fills two neighbouring columns: pixel c of a row lands at the border +
        // 2c and the column after it.
        const u32 at = (VID_CLIP_BORDER + r) * target.pitch + VID_CLIP_BORDER + 2 * c;
        expected[at] = expected[at + 1] = colour;
      }
    if (!std::equal(expected.begin(), expected.end(), target.pixels))
      return DemoFail(error, "frame " + std::to_string(f) + " decodes otherwise");
    if (sheet && f % 8 == 0) {
      DEMO_PICTURE p = DemoMakePicture(static_cast<i32>(target.pitch),
                                       static_cast<i32>(target.size / target.pitch), 0, 0, 0);
      for (u32 i = 0; i < target.size; ++i) {
        // The pixel has 5 bits of red, 6 of green and 5 of blue; the shifts widen them to 8 bits.
        const u16 c = target.pixels[i];
        DemoSetPixel(&p, static_cast<i32>(i % target.pitch), static_cast<i32>(i / target.pitch),
                     static_cast<u8>((c >> 11) << 3), static_cast<u8>(((c >> 5) & 0x3F) << 2),
                     static_cast<u8>((c & 0x1F) << 3));
      }
      sheet->push_back(p);
    }
    CAMERA_VIEW camera;
    if (VidGetFrameCamera(&camera, f) != 0) return DemoFail(error, "a frame has no camera");
    i32 at[2];
    // Only a frame that shows the foot can show it in its place: while the clip looks at the
    // approach, the pin may lie below the frame.
    if (!DemoFramePoint(camera, pin.data(), at) || at[0] < 0 || at[1] < 0 ||
        at[0] >= 2 * DEMO_CLIP_W || at[1] >= DEMO_CLIP_H)
      continue;
    ++in_frame;
    // The lowest pixel of the stick's white near the projected foot.
    i32 found[2] = {-1, -1};
    for (i32 dy = -8; dy <= 8; ++dy)
      for (i32 dx = -8; dx <= 8; ++dx) {
        const i32 x = at[0] + dx + VID_CLIP_BORDER, y = at[1] + dy + VID_CLIP_BORDER;
        if (x < 0 || y < 0 || x >= static_cast<i32>(target.pitch) ||
            y >= static_cast<i32>(target.size / target.pitch))
          continue;
        const u16 c = target.pixels[static_cast<u32>(y) * target.pitch + static_cast<u32>(x)];
        // The stick's 250 in each part comes to 31, 62 and 31 in these bits, so the limits of 28,
        // 56 and 28 leave some room for changed colours.
        const bool white = (c >> 11) >= 28 && ((c >> 5) & 0x3F) >= 56 && (c & 0x1F) >= 28;
        if (white && y > found[1]) found[0] = x, found[1] = y;
      }
    // No white near the foot may just mean that the ground hides it, so the frame is not refused
    // here; the totals below decide.
    if (found[1] < 0) continue;
    ++feet;
    // Takes the larger of the column and row errors, after removing the border that the block has
    // and the projection has not.
    const f64 miss = std::max(std::abs(found[0] - VID_CLIP_BORDER - at[0]),
                              std::abs(found[1] - VID_CLIP_BORDER - at[1]));
    worst_foot = std::max(worst_foot, miss);
  }
  // (2) Ground pixels projected back with their frame's camera.
  u32 off = 0;
  for (const DEMO_CLIP_SAMPLE& s : clip.samples) {
    CAMERA_VIEW camera;
    VidGetFrameCamera(&camera, s.frame);
    const f64 hit[3] = {s.hit[0], s.hit[1], s.hit[2]};
    i32 at[2];
    // Two columns are allowed but only one row, because the frame is rendered at twice the stored
    // width and a column counts for half as much.
    if (!DemoFramePoint(camera, hit, at) || std::abs(at[0] - s.column) > 2 ||
        std::abs(at[1] - s.row) > 1)
      ++off;
  }
  if (off) return DemoFail(error, std::to_string(off) + " ground pixels project elsewhere");
  // The foot must fall in at least half the frames, and the stick must be found in nine of ten of
  // those. Of 48 frames, 24 must have the foot in view, and of those 24 at least 22 must show the
  // stick.
  if (in_frame * 2 < clip.shown.size() || feet * 10 < in_frame * 9 || worst_foot > 2)
    return DemoFail(error, "the pin misses the flagstick (" + std::to_string(feet) + " feet of " +
                               std::to_string(in_frame) + " in the frame found, the worst " +
                               std::to_string(worst_foot) + " px)");

  // (4) The choice: an approach to the pin qualifies, the same shot played back and a chip do
  // not; the last frame for the pin shows it.
  i32 approach[3], chip[3];
  // The approach starts 120 m short of the green, before the track's own start. The chip starts 25
  // points before the line's last one, or at its first point on a shorter line.
  DemoToFixed(DemoShortOfGreen(hole, 120), approach);
  const size_t chip_at = hole.line.size() > 26 ? hole.line.size() - 26 : 0;
  DemoToFixed(DemoGroundPoint(hole.line[chip_at].first, hole.line[chip_at].second), chip);
  u16 first = 0, last = 0;
  i16 duration = 0;
  if (VidChooseClip(approach, pin_fixed) != 1 || VidChooseClip(pin_fixed, approach) != 0 ||
      VidChooseClip(chip, pin_fixed) != 0)
    return DemoFail(error, "the choice does not take the approach alone");
  VidFindShotFrames(pin_fixed, 5000, &first, &last, &duration);
  CAMERA_VIEW last_camera;
  // A last frame of 0 is taken as no frame found.
  if (last == 0 || VidGetFrameCamera(&last_camera, last) != 0)
    return DemoFail(error, "no frame shows the pin");
  CamSetView(&last_camera, VID_CLIP_VIEW);
  if (!CamPointOnScreen(pin_fixed, VID_CLIP_VIEW))
    return DemoFail(error, "the pin's last frame does not show it");

  // (5) The matte against the renderer, for ground points about the pan that a frame shows.
  if (!VidHasDepthMatte()) return DemoFail(error, "the matte does not load");
  std::mt19937 random(7);
  std::uniform_real_distribution<f64> unit(0, 1);
  const std::array<f64, 3> from = DemoShortOfGreen(hole, DEMO_APPROACH);
  const f64 eye[3] = {clip.record.eye[0] / DEMO_UNIT, clip.record.eye[1] / DEMO_UNIT,
                      clip.record.eye[2] / DEMO_UNIT};
  u32 agree = 0, counted = 0;
  for (u32 tries = 0; counted < DEMO_MATTE_SAMPLES && tries < 20 * DEMO_MATTE_SAMPLES; ++tries) {
    // Spreads the points along the pan from its start to the pin and up to 30 m to either side of
    // it.
    const f64 t = unit(random), across = (unit(random) - 0.5) * 60;
    f64 dx = pin[0] - from[0], dz = pin[2] - from[2];
    const f64 length = std::hypot(dx, dz);
    dx /= length, dz /= length;
    std::array<f64, 3> p = DemoGroundPoint(from[0] + (pin[0] - from[0]) * t - dz * across,
                                           from[2] + (pin[2] - from[2]) * t + dx * across);
    // Lifts the point 2 cm off the ground, so that the surface it stands on does not hide it.
    p[1] += 0.02;
    const CAMERA_VIEW& camera = clip.cameras[random() % clip.cameras.size()];
    i32 at[2];
    if (!DemoFramePoint(camera, p.data(), at) || at[0] < 0 || at[1] < 0 ||
        at[0] > view.right - view.left || at[1] > view.bottom - view.top)
      continue;
    f64 ray[3] = {p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
    const f64 distance = std::hypot(ray[0], ray[1], ray[2]);
    for (f64& v : ray) v /= distance;
    f64 hit = 0;
    // The point is visible if its ray meets no ground, or meets it no more than 0.25 m before the
    // point; the allowance covers the difference between the sampled grid and the ground's true
    // height.
    const bool visible = !CpRayHit(grid, eye, ray, &hit) || hit >= distance - 0.25;
    // Points barely hidden behind a crest are not counted.
    if (!visible && hit > distance - 2.0) continue;
    i32 q[3];
    DemoToFixed(p, q);
    ++counted;
    if ((ZbfPointVisible(q, VID_MATTE_SLOT_KIND) != 0) == visible) ++agree;
  }
  std::printf(
      "  clip checks: %zu frames as made, %u pin feet of %u in the frame (worst %.0f px), %zu "
      "ground pixels, frames %u to %u for the pin, matte %u of %u agree\n",
      clip.shown.size(), feet, in_frame, worst_foot, clip.samples.size(), first, last, agree,
      counted);
  // At least 200 points must have been counted, so that a few lucky ones cannot pass, and 97 in
  // 100 must agree: 388 of 400.
  if (counted < DEMO_MATTE_SAMPLES / 2 || agree * 100 < counted * 97)
    return DemoFail(error, "the matte disagrees with the renderer (" + std::to_string(agree) +
                               " of " + std::to_string(counted) + ")");
  VidClose();
  return true;
}

namespace {
// A contact sheet of clips' frames at half size, one row a clip.
bool DemoWriteClipRows(const std::string& path,
                       const std::vector<std::vector<DEMO_PICTURE>>& rows) {
  const i32 gap = 6;
  i32 width = gap, height = gap, cell_w = 0, cell_h = 0;
  // The cells take the size of the largest picture, so that rows of different clips line up.
  for (const auto& row : rows)
    for (const DEMO_PICTURE& p : row)
      cell_w = std::max(cell_w, p.width / 2), cell_h = std::max(cell_h, p.height / 2);
  for (const auto& row : rows) {
    width = std::max(width, gap + static_cast<i32>(row.size()) * (cell_w + gap));
    height += cell_h + gap;
  }
  std::vector<u8> rgb(static_cast<size_t>(width) * height * 3, 40);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t k = 0; k < rows[r].size(); ++k) {
      const DEMO_PICTURE& p = rows[r][k];
      const i32 x0 = gap + static_cast<i32>(k) * (cell_w + gap);
      const i32 y0 = gap + static_cast<i32>(r) * (cell_h + gap);
      for (i32 y = 0; y < p.height / 2; ++y)
        for (i32 x = 0; x < p.width / 2; ++x)
          for (int c = 0; c < 3; ++c) {
            // Each output pixel is the mean of a 2 x 2 block: d / 2 picks the row and d % 2 the
            // column.
            u32 sum = 0;
            for (i32 d = 0; d < 4; ++d)
              sum += p.rgba[(static_cast<size_t>(2 * y + d / 2) * p.width + 2 * x + d % 2) * 4 + c];
            rgb[(static_cast<size_t>(y0 + y) * width + x0 + x) * 3 + c] = static_cast<u8>(sum / 4);
          }
    }
  return PltWritePng(path.c_str(), width, height, rgb);
}
}  // namespace

bool DemoInstallHoleClip(const DEMO_TARGET& target, u32 course, u8 hole, const DEMO_HOLE_CLIP& clip,
                         std::string* error) {
  char base[32];
  // Course 1, hole 3 gives "/course01/GENERAL/HOLE03"; the list takes ".LST" and the other three
  // files a "B" before their extension.
  std::snprintf(base, sizeof base, "/course%02u/GENERAL/HOLE%02u", course, hole);
  const struct {
    const char* suffix;
    const std::string* bytes;
  } files[] = {
      {".LST", &clip.list}, {"B.VID", &clip.vid}, {"B.QVF", &clip.qvf}, {"B.VZB", &clip.vzb}};
  for (const auto& f : files)
    if (!CbWriteTwice(target.disc + "/VERDANT" + base + f.suffix, target.program + base + f.suffix,
                      *f.bytes))
      return DemoFail(error, std::string("cannot write ") + base + f.suffix);
  return true;
}

// A quick run makes one hole with fewer frames and no contact sheet. Work stops at the first hole
// that fails, and files already written stay.
bool DemoWriteHoleClips(const DEMO_TARGET& target, const CB_COURSE& course, const CB_BUILT& built,
                        std::string* error) {
  using CLOCK = std::chrono::steady_clock;
  const CLOCK::time_point start = CLOCK::now();
  const DEMO_PICTURE edge = DemoVideoEdge(DEMO_CLIP_W, DEMO_CLIP_H);
  if (!DemoWriteFile(target.program + "/DATA/" + DEMO_VIDEO_EDGE_FILE,
                     DemoEncodeTga(edge, {false, false, false})))
    return DemoFail(error, "cannot write the video window's picture");
  char number[8];
  std::snprintf(number, sizeof number, "%02u", course.number);
  const u8 holes = target.quick ? 1 : CRS_HOLES;
  const u16 frames = target.quick ? DEMO_QUICK_FRAMES : DEMO_CLIP_FRAMES;
  // Keyed by the hole's address, because several hole numbers may share one built hole. Such a
  // hole is filmed and checked once, and its files are installed under each number.
  std::map<const CB_HOLE*, DEMO_HOLE_CLIP> filmed;
  std::vector<std::vector<DEMO_PICTURE>> sheet;
  size_t bytes = 0, largest = 0;
  for (u8 h = 1; h <= holes; ++h) {
    const CB_HOLE& hole = *built.holes[h - 1];
    HOLE_INFO info;
    CP_GRID grid;
    const std::string name = "hole " + std::to_string(h) + "'s clip: ";
    // The hole must be loaded first: the height and lie lookups used in filming and checking read
    // the program's current ground.
    bool ok = CbLoadHole(h, &info) && CpSampleGround(info.ground_surface, 2.0, 0.5, &grid);
    // Must be looked up before the next line, which adds an entry and would make every hole seem
    // filmed already.
    const bool first = filmed.find(&hole) == filmed.end();
    DEMO_HOLE_CLIP& clip = filmed[&hole];
    if (ok && first && !DemoFilmHole(hole, grid, frames, &clip, error)) ok = false;
    if (ok) {
      // The clip's size is the window picture's.
      QVF_HEADER header;
      VidParseQvfHeader(reinterpret_cast<const u8*>(clip.qvf.data()), &header);
      if (2 * header.width + 2 * VID_CLIP_BORDER != edge.width ||
          header.height + 2 * VID_CLIP_BORDER != edge.height)
        ok = !DemoFail(error, "its size is not the video window's");
    }
    if (ok && !DemoInstallHoleClip(target, course.number, h, clip, error)) ok = false;
    std::vector<DEMO_PICTURE> row;
    if (ok && first) ok = DemoCheckHoleClip(hole, grid, clip, target.quick ? nullptr : &row, error);
    // Runs whether or not the steps above succeeded, so that a failed hole leaves no ground loaded
    // and no clip open before the return below.
    CbFreeHole(&info);
    VidClose();
    if (!ok) return DemoFail(error, name + *error);
    if (!row.empty()) sheet.push_back(row);
    // Counts one copy of the four files, though two are installed; a shared hole counts again for
    // each number.
    const size_t size = clip.list.size() + clip.vid.size() + clip.qvf.size() + clip.vzb.size();
    bytes += size;
    largest = std::max(largest, size);
  }
  std::printf(
      "Course %u: %u hole clips of %u frames (%zu filmed) in %.1f s, %zu bytes, the "
      "largest %zu\n",
      course.number, holes, frames, filmed.size(),
      std::chrono::duration<f64>(CLOCK::now() - start).count(), bytes, largest);
  if (target.quick) return true;
  // The sheet goes beside the installation folder, not into it: a program folder "out/demo" gives
  // "out/course01_clips.png".
  const std::string sheet_path = target.program.substr(0, target.program.find_last_of('/')) +
                                 "/course" + number + "_clips.png";
  if (!DemoWriteClipRows(sheet_path, sheet)) return DemoFail(error, "cannot write " + sheet_path);
  return true;
}
