/*
 * Loads and plays the clip of the current hole, and decides whether a shot suits it.
 * VidLoadClipList reads the clip records that VidChooseClip tests against a shot, and
 * VidOpenHoleClip loads the matte, the camera track and the frames into the record shared through
 * VidGetClip. VidDecodeFrame then draws a frame into the caller's target and sets VID_CLIP_VIEW to
 * the camera recorded for it. Video frames match the last camera frames, so camera_offset is added
 * wherever a video frame number picks a camera record. VidChooseClip and VidFindShotFrames use the
 * same view for their trials and leave it changed.
 */
#include "video/hole_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "video/clip.h"

namespace {
const u32 VID_PATH_SIZE = 300;
const f32 VID_PI = 3.1415927f;
const i32 VID_ONE = 65536;
const i32 VID_MIN_SHOT_UNITS = VID_MIN_SHOT * VID_ONE;  // 1966080
const i32 VID_SHORT_PAN = 100;                          // squared metres

// Gives null for handle 0 or a failed lookup, which lets callers test the pointer instead of a
// status.
template <class T>
T* VidBlock(MEMHANDLE block) {
  void* pointer = nullptr;
  if (!block || MemGetPointerFromID(block, &pointer) != 0) return nullptr;
  return static_cast<T*>(pointer);
}

// Takes differences formed in 64 bits and holds them at the i32 limits, where a plain cast could
// flip the sign: 2147483648 becomes 2147483647.
i32 VidSaturate32(i64 v) {
  return static_cast<i32>(
      std::clamp<i64>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}
i16 VidSaturate16(f64 v) {
  // Tested first because clamping does not remove a NaN, and converting one to an integer is
  // undefined.
  if (std::isnan(v)) return 0;
  return static_cast<i16>(std::clamp<f64>(std::trunc(v), -32768.0, 32767.0));
}

void VidParseTrack(const u8* p, VID_TRACK* t) {
  for (int k = 0; k < 3; ++k) t->value[k] = BytGetI32(p + 4 * k);
  t->key = BytGetU16(p + 12);
}
void VidStoreTrack(const VID_TRACK& t, u8* p) {
  for (int k = 0; k < 3; ++k) BytPutU32(p + 4 * k, static_cast<u32>(t.value[k]));
  BytPutU16(p + 12, t.key);
}

// The segment of a track about frame f and the two keys that bound it.
u16 VidSegment(u16 key, u16 frames, u16 frame, i32 keys[2]) {
  // From the key on, the second segment applies. With key 10 and 40 frames, frame 9 lies in
  // segment 0 between keys 1 and 10, and frame 10 in segment 1 between keys 10 and 40.
  const u16 s = key <= frame ? 1 : 0;
  const i32 all[3] = {1, key, frames};
  keys[0] = all[s];
  keys[1] = all[s + 1];
  return s;
}

// Reads a whole file into a block of the memory id: 0 and the length, EC_OPEN_FAILED when it
// does not open or falls short, or the memory code.
u16 VidReadWhole(i16 file, u8 memory_id, MEMHANDLE* block, u32* length) {
  const i32 size = FilLength(file);
  *length = size > 0 ? static_cast<u32>(size) : 0;
  // An empty file counts as one that falls short, so a block of size 0 is never requested.
  if (size <= 0) return EC_OPEN_FAILED;
  void* pointer = nullptr;
  const u16 status = MemAllocateMemory(*length, block, &pointer, memory_id, 0);
  if (status != 0) return status;
  if (FilRead(file, pointer, *length) != size) {
    MemFreeMemory(block);
    return EC_OPEN_FAILED;
  }
  return 0;
}

bool VidOpenFile(const char* extension, bool clip, u16 flags, i16* file) {
  char path[VID_PATH_SIZE];
  return VidHoleFileName(extension, clip, path, sizeof path) &&
         FilOpen(file, path, sizeof path, flags) == 0;
}

// The matte into slot 2; a memory code when its block cannot be had.
u16 VidLoadMatte() {
  VID_CLIP* c = VidGetClip();
  i16 file = -1;
  c->matte = 0;
  // A hole without a matte is no error: the flag stays 0, the slot is emptied and the clip goes on
  // loading.
  if (!VidOpenFile(".VZB", true, FIL_READ, &file)) {
    ZbfFreeFlightSlot();
    return 0;
  }
  MEMHANDLE block = 0;
  u32 length = 0;
  const u16 status = VidReadWhole(file, MID_MAT1, &block, &length);
  FilClose(file);
  if (status == 0) {
    ZbfLoad(block, VID_MATTE_SLOT_KIND);
    MemFreeMemory(&block);
    c->matte = 1;
    return 0;
  }
  ZbfFreeFlightSlot();
  // A short file is treated like a missing one; only a memory code goes back and stops
  // VidOpenHoleClip.
  return status == EC_OPEN_FAILED ? 0 : status;
}

// The camera track: false when ".VID" is missing or shorter than its records.
bool VidLoadCameras(u16* status) {
  VID_CLIP* c = VidGetClip();
  i16 file = -1;
  if (!VidOpenFile(".VID", true, FIL_READ, &file)) return false;
  MEMHANDLE block = 0;
  u32 length = 0;
  *status = VidReadWhole(file, MID_VID, &block, &length);
  FilClose(file);
  const u8* bytes = VidBlock<u8>(block);
  VID_HEADER header{};
  // The status is tested first because bytes is null after a failed read. When the parse is
  // skipped, frames stays 0 and the next test refuses the file.
  if (*status == 0 && length >= VID_HEADER_SIZE) VidParseVidHeader(bytes, &header);
  if (*status != 0 || header.frames == 0 ||
      length < VID_HEADER_SIZE + u32{VID_FRAME_RECORD_SIZE} * header.frames) {
    MemFreeMemory(&block);
    // A missing or short track leaves status 0 beside the false result, so the clip is not shown
    // but no error is reported; a memory code stays.
    if (*status == EC_OPEN_FAILED) *status = 0;
    return false;
  }
  // The clip takes over the block only after its length is checked; from here VidFreeClipBlocks
  // frees it.
  c->cameras = block;
  c->camera_frames = header.frames;
  std::memcpy(c->eye, header.eye, sizeof c->eye);
  return true;
}

// The frames: the clip reader, then the frame data. False for a clip not to be shown.
bool VidLoadFrames(u16* status) {
  VID_CLIP* c = VidGetClip();
  i16 file = -1;
  VidOpenFile(".QVF", true, FIL_READ | FIL_FATAL, &file);
  // Needs camera_frames, so VidLoadCameras must have run before. Refusing more video frames than
  // camera frames also keeps the camera_offset subtraction below from going negative.
  if (file < 0 || VidReadClipStart(file) != 0 || c->header.frames > c->camera_frames) return false;
  void* pointer = nullptr;
  *status = MemAllocateMemory(c->data_size, &c->data, &pointer, MID_VID, 0);
  // On failure the file and the block stay in the clip's record, where the VidClose of
  // VidOpenHoleClip finds them.
  if (*status != 0 || FilRead(file, pointer, c->data_size) != static_cast<i32>(c->data_size))
    return false;
  FilClose(file);
  // Without this VidFreeClipBlocks would close the same file a second time.
  c->file = -1;
  // Lines up the ends of both sequences: 120 camera frames and 100 video frames give 20, so video
  // frame 0 uses camera record 20.
  c->camera_offset = static_cast<u16>(c->camera_frames - c->header.frames);
  return true;
}

// Takes a camera frame number, with the offset already added, and needs the cameras loaded.
CAMERA_VIEW VidCameraRecord(u16 camera_frame) {
  const VID_CLIP* c = VidGetClip();
  VID_FRAME_RECORD record;
  VidParseFrameRecord(
      VidBlock<u8>(c->cameras) + VID_HEADER_SIZE + u32{VID_FRAME_RECORD_SIZE} * camera_frame,
      &record);
  return VidFrameCamera(c->eye, record);
}

// The frame buffer enlarged into the target, clipped to the target block.
void VidEnlarge(MEMHANDLE target) {
  u16 w = 0, h = 0;
  const u16* pixels = VidGetFramePixels(&w, &h);
  u16* out = VidBlock<u16>(target);
  if (!pixels || !out) return;
  // Measured in u16 pixels. Each source pixel is written twice side by side but rows are not
  // doubled, so a width of 320 gives 640 plus the border on both sides.
  const u64 pitch = 2u * w + 2u * VID_CLIP_BORDER;
  const u64 size = MemGetSizeofMemoryBlock(target) / 2;
  for (u32 r = 0; r < h; ++r)
    for (u32 col = 0; col < w; ++col) {
      const u16 colour = pixels[r * w + col];
      // Pixels of the key colour leave the target as it was, so a frame can build on what earlier
      // frames drew there.
      if (colour == DspColourKey) continue;
      const u64 at = (VID_CLIP_BORDER + u64{r}) * pitch + VID_CLIP_BORDER + 2u * col;
      if (at < size) out[at] = colour;
      if (at + 1 < size) out[at + 1] = colour;
    }
}
}  // namespace

// The fields are read at byte offsets: the three 14-byte target tracks start at 16, 30 and 44, and
// the angle track at 58 has its key at 70. VidStoreClipRecord must keep the same offsets.
void VidParseClipRecord(const u8* p, VID_CLIP_RECORD* r) {
  r->letter = p[0];
  r->frames = BytGetU16(p + 2);
  for (int k = 0; k < 3; ++k) r->eye[k] = BytGetI32(p + 4 + 4 * k);
  for (int k = 0; k < 3; ++k) VidParseTrack(p + 16 + 14 * k, &r->target[k]);
  for (int k = 0; k < 3; ++k) r->field_of_view.value[k] = BytGetF32(p + 58 + 4 * k);
  r->field_of_view.key = BytGetU16(p + 70);
}

void VidStoreClipRecord(const VID_CLIP_RECORD& r, u8* p) {
  std::memset(p, 0, VID_CLIP_RECORD_SIZE);
  p[0] = r.letter;
  BytPutU16(p + 2, r.frames);
  for (int k = 0; k < 3; ++k) BytPutU32(p + 4 + 4 * k, static_cast<u32>(r.eye[k]));
  for (int k = 0; k < 3; ++k) VidStoreTrack(r.target[k], p + 16 + 14 * k);
  for (int k = 0; k < 3; ++k) BytPutF32(p + 58 + 4 * k, r.field_of_view.value[k]);
  BytPutU16(p + 70, r.field_of_view.key);
}

i32 VidTrackValue(const VID_TRACK& t, u16 frames, u16 frame) {
  i32 keys[2];
  const u16 s = VidSegment(t.key, frames, frame, keys);
  const i64 from = t.value[s], span = keys[1] - keys[0];
  // A key of 1 makes the first segment empty; frame 0 then takes its start value instead of
  // dividing by 0.
  if (span == 0) return t.value[s];
  // Frames count from 0 but keys from 1, hence the + 1. With key 11 and values 0 then 100, frame 5
  // gives (6 - 1) * 100 / 10 = 50, and frame 10 reaches 100 exactly. The product is formed in 64
  // bits because value differences can exceed 32.
  const i64 step = (i64{frame} + 1 - keys[0]) * (i64{t.value[s + 1]} - from) / span;
  return VidSaturate32(from + step);
}

f32 VidAngleTrackValue(const VID_ANGLE_TRACK& t, u16 frames, u16 frame) {
  i32 keys[2];
  const u16 s = VidSegment(t.key, frames, frame, keys);
  if (keys[1] == keys[0]) return t.value[s];
  return t.value[s] + static_cast<f32>(i32{frame} + 1 - keys[0]) * (t.value[s + 1] - t.value[s]) /
                          static_cast<f32>(keys[1] - keys[0]);
}

void VidRecordTarget(const VID_CLIP_RECORD& r, u16 frame, i32 out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = VidTrackValue(r.target[k], r.frames, frame);
}

f32 VidRecordFieldOfView(const VID_CLIP_RECORD& r, u16 frame) {
  // The track holds degrees and the result is in radians: 90 becomes about 1.5708.
  return VidAngleTrackValue(r.field_of_view, r.frames, frame) * VID_PI / 180;
}

void VidParseVidHeader(const u8* p, VID_HEADER* h) {
  h->frames = BytGetU16(p + 2);
  for (int k = 0; k < 3; ++k) h->eye[k] = BytGetI32(p + 4 + 4 * k);
}

void VidStoreVidHeader(const VID_HEADER& h, u8* p) {
  std::memset(p, 0, VID_HEADER_SIZE);
  BytPutU16(p + 2, h.frames);
  for (int k = 0; k < 3; ++k) BytPutU32(p + 4 + 4 * k, static_cast<u32>(h.eye[k]));
}

void VidParseFrameRecord(const u8* p, VID_FRAME_RECORD* r) {
  r->sin_heading = BytGetI16(p);
  r->cos_heading = BytGetI16(p + 2);
  r->sin_pitch = BytGetI16(p + 4);
  r->cos_pitch = BytGetI16(p + 6);
  r->scale = BytGetI32(p + 8);
}

void VidStoreFrameRecord(const VID_FRAME_RECORD& r, u8* p) {
  BytPutU16(p, static_cast<u16>(r.sin_heading));
  BytPutU16(p + 2, static_cast<u16>(r.cos_heading));
  BytPutU16(p + 4, static_cast<u16>(r.sin_pitch));
  BytPutU16(p + 6, static_cast<u16>(r.cos_pitch));
  BytPutU32(p + 8, static_cast<u32>(r.scale));
}

CAMERA_VIEW VidFrameCamera(const i32 eye[3], const VID_FRAME_RECORD& r) {
  return {eye[0],      eye[1],      eye[2],  r.sin_heading, r.cos_heading,
          r.sin_pitch, r.cos_pitch, r.scale, r.scale};
}

// Keeps only scale_x, so a view whose two scales differ does not come back the same through
// VidFrameCamera.
VID_FRAME_RECORD VidFrameRecordOf(const CAMERA_VIEW& c) {
  return {c.sin_heading, c.cos_heading, c.sin_pitch, c.cos_pitch, c.scale_x};
}

bool VidHoleFileName(const char* extension, bool clip, char* out, size_t out_size) {
  char folder[VID_PATH_SIZE];
  CrsGeneralFolder(-1, folder, sizeof folder);
  // The result is the length the whole name needs, so the test below also refuses a name that was
  // cut. Hole 7 gives HOLE07, or HOLE07B for a clip file, before the extension.
  const int n =
      std::snprintf(out, out_size, "%sHOLE%02u%s%s", folder,
                    static_cast<unsigned>(CrsGetCurrentHole()), clip ? "B" : "", extension);
  return n > 0 && static_cast<size_t>(n) < out_size;
}

u16 VidLoadClipList() {
  VID_CLIP* c = VidGetClip();
  MemFreeMemory(&c->list);
  c->list_count = 0;
  i16 file = -1;
  u16 status = EC_OPEN_FAILED;
  u32 length = 0;
  if (VidOpenFile(".LST", false, FIL_READ, &file)) {
    status = VidReadWhole(file, MID_VID, &c->list, &length);
    FilClose(file);
  }
  if (status == 0 && length >= VID_CLIP_RECORD_SIZE) {
    // The division drops an incomplete record at the end, and the cap keeps the count within u16.
    c->list_count = static_cast<u16>(std::min<u32>(length / VID_CLIP_RECORD_SIZE, 0xFFFF));
    return 0;
  }
  // Without a usable list the open clip is closed as well, not just the list.
  VidClose();
  return status == EC_OPEN_FAILED ? 0 : status;
}

u16 VidGetClipListCount() { return VidGetClip()->list_count; }

bool VidGetClipRecord(u16 index, VID_CLIP_RECORD* record) {
  const VID_CLIP* c = VidGetClip();
  const u8* list = VidBlock<u8>(c->list);
  if (!list || index >= c->list_count) return false;
  VidParseClipRecord(list + u32{VID_CLIP_RECORD_SIZE} * index, record);
  return true;
}

u16 VidChooseClip(const i32 start[3], const i32 end[3]) {
  const VID_CLIP* c = VidGetClip();
  if (!c->open || !c->list_count) return 0;
  u16 chosen = 0;
  for (u16 i = 0; i < c->list_count; ++i) {
    VID_CLIP_RECORD r;
    VidGetClipRecord(i, &r);
    // Each record is judged near its end, at 90 per cent: 100 frames give 99 * 90 / 100 = 89. The
    // maximum keeps a record of 0 frames at frame 0.
    const u16 f = static_cast<u16>(std::max(0, (i32{r.frames} - 1) * 90 / 100));
    // Only an angle strictly between 0 and 180 degrees makes a view.
    const f32 fov = VidRecordFieldOfView(r, f);
    if (!std::isfinite(fov) || fov <= 0 || fov >= VID_PI) continue;
    i32 target[3];
    VidRecordTarget(r, f, target);
    // Sets up the view that the screen test below reads, so the two calls must stay together.
    CamLookAt(r.eye, target, fov, VID_CLIP_VIEW);
    if (!CamPointOnScreenZoomed(end, VID_CLIP_VIEW, VID_CLIP_ZOOM)) continue;
    const i32 d = MthApproxDistance(MthApproxDistance(VidSaturate32(i64{end[0]} - r.eye[0]),
                                                      VidSaturate32(i64{end[2]} - r.eye[2])),
                                    VidSaturate32(i64{end[1]} - r.eye[1]));
    // The wider the angle, the nearer the end point must be. At 0.5 radians 80 / 1.91 is cut to
    // 41, so a distance of 40 whole metres passes and 41 does not; at 1 radian the limit is 20.
    if (VidSaturate16(d / VID_ONE) >= VidSaturate16(80 / (fov * 3.82f))) continue;
    // The way the clip moves.
    const VID_TRACK &x = r.target[0], &z = r.target[2];
    i64 a = i64{x.value[2]} - x.value[0], b = i64{z.value[2]} - z.value[0];
    // A target that moves less than 10 metres gives no clear direction, so the line from its first
    // position to the eye is used. Moves of 6 and 7 give 36 + 49 = 85, which counts as short.
    if ((a / VID_ONE) * (a / VID_ONE) + (b / VID_ONE) * (b / VID_ONE) < VID_SHORT_PAN) {
      a = i64{r.eye[0]} - x.value[0];
      b = i64{r.eye[2]} - z.value[0];
    }
    const i64 sx = i64{end[0]} - start[0], sz = i64{end[2]} - start[2];
    const i32 l1 = MthApproxDistance(VidSaturate32(sx), VidSaturate32(sz));
    const i32 l2 = MthApproxDistance(VidSaturate32(a), VidSaturate32(b));
    const i64 p = i64{l1 / VID_ONE} * (l2 / VID_ONE);
    // Skips shots of 30 metres or less, and a p of 0, which would be the divisor below.
    if (l1 <= VID_MIN_SHOT_UNITS || p == 0) continue;
    // About 50 times the cosine of the angle between shot and clip movement, cut to a whole
    // number. With lengths 100 and 20, a dot product of 2000 gives 50, while 30 gives 1500 / 2000
    // = 0 and is not accepted.
    const i64 alignment =
        ((sx / VID_ONE) * (a / VID_ONE) + (sz / VID_ONE) * (b / VID_ONE)) * 50 / p;
    // The result says that some record fits, not which one; later records cannot undo it.
    if (alignment > 0) chosen = 1;
  }
  return chosen;
}

u16 VidOpenHoleClip() {
  // Frees the previous clip but keeps the clip list, which VidChooseClip still needs.
  VidFreeClipBlocks();
  VID_CLIP* c = VidGetClip();
  u16 status = VidLoadMatte();
  if (status != 0) return status;
  if (!VidLoadCameras(&status) || !VidLoadFrames(&status)) {
    // This drops the clip list too, so VidLoadClipList has to run again before VidChooseClip can
    // accept a shot.
    VidClose();
    return status;
  }
  c->letter = VID_CLIP_LETTER;
  c->current_frame = 0;
  // Set last, because the decoding functions take it to mean that the blocks are in place.
  c->open = 1;
  return 0;
}

u16 VidDecodeFrame(MEMHANDLE target, u16 frame) {
  VID_CLIP* c = VidGetClip();
  if (!c->open || frame >= c->header.frames) return 0;
  const u16 status = VidDecodeFramePixels(frame);
  if (status != 0) return status;
  VidEnlarge(target);
  if (c->cameras) {
    const CAMERA_VIEW camera = VidCameraRecord(static_cast<u16>(frame + c->camera_offset));
    CamSetView(&camera, VID_CLIP_VIEW);
  }
  // Moves only after a successful decode, as VidDecodeNextFrame counts on from here.
  c->current_frame = frame;
  return 0;
}

u16 VidSeekFrame(MEMHANDLE target, u16 frame) {
  VID_CLIP* c = VidGetClip();
  if (!c->open) return 0;
  // The nearest keyframe at or before the frame: with a step of 12, frame 30 starts at 24. The
  // frames between are drawn as well, since pixels of the key colour show what earlier frames left
  // in the target.
  const u16 key = static_cast<u16>(frame - frame % c->header.step);
  c->current_frame = key;
  // The counter is wider than u16, so the loop still ends when frame is 65535.
  for (u32 n = key; n <= frame; ++n) {
    const u16 status = VidDecodeFrame(target, static_cast<u16>(n));
    if (status != 0) return status;
  }
  return 0;
}

u16 VidDecodeNextFrame(MEMHANDLE target) {
  // After the last frame this returns 0 and changes nothing, so the status alone does not show the
  // end of the clip.
  return VidDecodeFrame(target, static_cast<u16>(VidGetClip()->current_frame + 1));
}

u16 VidGetFrameCamera(CAMERA_VIEW* out, u16 frame) {
  const VID_CLIP* c = VidGetClip();
  if (!c->open || !c->cameras) return EC_VIDEO_NOT_LOADED;
  // Takes a video frame number; the sum is formed in 32 bits so that it cannot wrap back into
  // range.
  if (u32{frame} + c->camera_offset >= c->camera_frames) return EC_VIDEO_FRAME_RANGE;
  *out = VidCameraRecord(static_cast<u16>(frame + c->camera_offset));
  return 0;
}

void VidFindShotFrames(const i32 point[3], i16 time_ms, u16* first, u16* last, i16* duration_ms) {
  const VID_CLIP* c = VidGetClip();
  *last = 0;
  // Searches backwards for the last video frame whose camera sees the point. Frame 0 is not
  // tested, because it is the answer when no other frame fits.
  for (i32 k = i32{c->header.frames} - 1; c->open && k >= 1; --k) {
    CAMERA_VIEW camera;
    if (VidGetFrameCamera(&camera, static_cast<u16>(k)) != 0) continue;
    CamSetView(&camera, VID_CLIP_VIEW);
    if (CamPointOnScreenZoomed(point, VID_CLIP_VIEW, VID_CLIP_ZOOM)) {
      *last = static_cast<u16>(k);
      break;
    }
  }
  const i16 t = static_cast<i16>(time_ms - 1000);
  // The time at which the last frame is reached, in milliseconds from the start of the clip.
  const i16 k = static_cast<i16>(i32{*last} * 1000 / VID_CLIP_FPS);
  // When the clip reaches that frame too early, it starts at 0 and may run up to 2500 ms past it.
  // With t = 6000, k = 3000 gives 5500 and k = 4000 gives 6000, the limit. Otherwise the start
  // lies t milliseconds' worth of frames before the last.
  if (k < t) {
    *first = 0;
    const i16 longer = static_cast<i16>(k + 2500);
    *duration_ms = longer < t ? longer : t;
  } else {
    *first = static_cast<u16>(*last - static_cast<i16>(i32{t} * VID_CLIP_FPS / 1000));
    *duration_ms = t;
  }
}

// Set before the cameras and frames are loaded; if either fails, VidClose clears it again.
u16 VidHasDepthMatte() { return VidGetClip()->matte; }
