/*
 * Turns a swing film into frames fitted to the golfer's place on the screen and draws them over
 * the background. A load reads the file into a temporary block, then AnmBuildAnimation plans the
 * size and place, scales and if needed shears the frames, and stores them as new run-length code
 * in anm.data. The index is rewritten in step, so after a build the index and the header's width
 * and height describe the built frames, not the file. Drawing decodes one frame and uses two byte
 * masks: the occlusion says where the golfer may appear, the matte where the last frame put him. A
 * film must be built and the background set before a frame is drawn.
 */
#include "swing/animation.h"

#include "course/provider.h"
#include "swing/animation_build.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/port.h"
#include "core/soundhook.h"
#include "course/course.h"
#include "course/occlusion.h"
#include "course/shear.h"
#include "course/views.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/toolkit/feedback.h"
#include "swing/catalogue.h"
#include "swing/rle.h"

namespace {
// Expected size of the rebuilt code as a percentage of the file's code. The columns are scale
// classes: 60 and below, 61 to 70, and so on up to 141 and above. AnmPlanBuild picks the row by
// the swing number.
const u16 ANM_RATIOS[2][10] = {{60, 70, 80, 90, 105, 125, 140, 155, 175, 195},
                               {44, 57, 71, 87, 105, 120, 137, 154, 172, 191}};
const u32 ANM_FIRST_SHORT_CLIP_ROW = 15;

// The rebuild flag starts set so that the first AnmLoadSwing reads its file.
ANM_STATE AnmStartState() {
  ANM_STATE s{};
  s.loaded = ANM_NO_SWING;
  s.rebuild = 1;
  s.golfer = ANM_NO_GOLFER;
  return s;
}

ANM_STATE anm = AnmStartState();
// While this is null, AnmPlanBuild uses PrvPlaceGolferFeet.
ANM_FEET_PLACER anm_feet = nullptr;

// An index entry holds the frame's end offset in its first four bytes and the time stamp in the
// next two.
u16 AnmTimeStamp(const u8* index, u32 f) { return BytGetU16(index + f * S16_FRAME_ENTRY_SIZE + 4); }
// Frame f's code within a block holding the file from offset 48 on.
u32 AnmFrameStart(const u8* index, u32 f) {
  // A frame starts where the one before it ends. Offsets count from the start of the file, so the
  // header size comes off: if frame 0 ends at 1048, frame 1 starts at 1000 in the block.
  return f == 0 ? 0 : AnmEndOffset(index, f - 1) - S16_HEADER_SIZE;
}

[[noreturn]] void AnmDamaged(i16 file, const char* name) {
  if (file) FilClose(file);
  ErrFatalF("%s is not a valid swing animation\n", name);
}

// Reads the header, the index (of one entry in window mode) and the frames of a file into a
// new read block; every size the file gives is checked against the file first.
MEMHANDLE AnmReadFile(char* name, u16 window, u32* byte_count) {
  i16 file = -1;
  FilOpen(&file, name, ANM_NAME_SIZE, FIL_READ | FIL_FATAL);
  S16_HEADER& h = anm.header;
  AnmReadCheckedHeader(file, name, &h);
  anm.filmed_ball_x = h.ball_x;
  anm.filmed_ball_y = h.ball_y;
  // Window mode shows a single picture, so the count is cut to 1 before it sizes the index; the
  // build then encodes just that frame.
  if (window) h.frame_count = 1;
  const u32 entries = u32{h.frame_count} * S16_FRAME_ENTRY_SIZE;
  MemFreeMemory(&anm.index);
  void* p = nullptr;
  if (MemAllocateMemory(entries, &anm.index, &p, MID_SWING, 0) != 0 || !p) {
    FilClose(file);
    ErrFatalF("Unable to allocate animation index memory\n");
  }
  u8* index = static_cast<u8*>(p);
  FilSeek(file, static_cast<i32>(h.index_offset), 0);
  if (FilRead(file, index, entries) != static_cast<i32>(entries)) AnmDamaged(file, name);
  // Has to precede any use of the offsets, because the read size below and the decoding limits
  // later are taken from them.
  AnmCheckIndex(file, index, h, name);
  FilSeek(file, S16_HEADER_SIZE, 0);
  *byte_count = (window ? AnmEndOffset(index, 0) : h.index_offset) - S16_HEADER_SIZE;
  // The old built frames are released before the read block is allocated, so the two need not fit
  // in memory together.
  MemFreeMemory(&anm.data);
  MEMHANDLE read = 0;
  if (MemAllocateMemory(*byte_count, &read, &p, MID_SWING, 0) != 0 || !p) {
    FilClose(file);
    ErrFatalF("Unable to allocate animation read buffer memory\n");
  }
  if (FilRead(file, p, *byte_count) != static_cast<i32>(*byte_count)) {
    MemFreeMemory(&read);
    AnmDamaged(file, name);
  }
  FilClose(file);
  return read;
}

void AnmEncodeOutputRow(const ANM_BUILD& b, const u16* source, std::vector<u16>* row,
                        std::vector<u8>* code) {
  for (i32 i = 0; i < b.out_w; ++i) (*row)[i] = source[b.x_map[i]];
  if (DspColourDepth == 15) AnmConvertTo555(row->data(), static_cast<u32>(b.out_w));
  // The buffer is sized for the worst row first, then cut to the length the encoder returns.
  code->resize(RleRowBytesMax(static_cast<i16>(b.out_w)));
  code->resize(RleEncodeRow(code->data(), row->data(), static_cast<i16>(b.out_w)));
}

void AnmPutEnd(ANM_WRITER* w) {
  u8 end[1];
  w->Put(end, RleWriteEnd(end));
}

// Works in one pass over the source rows, which relies on y_map never decreasing. Halving 100 rows
// decodes 0, 2, 4 and skips the odd ones; doubling them writes each row's code twice without
// encoding it again.
u16 AnmResampleFrame(const ANM_BUILD& b, const u8* code, const u8* code_end, ANM_WRITER* w) {
  std::vector<u16> source(static_cast<size_t>(b.w)), row(static_cast<size_t>(b.out_w));
  std::vector<u8> previous;
  i32 next_row = 0, used_row = -1;
  for (i32 r = 0; r < b.out_h; ++r) {
    const i32 wanted = b.y_map[r];
    if (wanted != used_row) {
      for (; next_row < wanted; ++next_row)
        if (RleSkipRow(&code, code_end, static_cast<i16>(b.w))) return EC_BAD_SPRITE_FRAME;
      // The row buffer is reused, so without the refill pixels of the previous row would show
      // wherever this row's code writes nothing.
      std::fill(source.begin(), source.end(), ANM_FILL);
      if (RleDecodeRow(source.data(), static_cast<i16>(b.w), &code, code_end))
        return EC_BAD_SPRITE_FRAME;
      ++next_row;
      used_row = wanted;
      AnmEncodeOutputRow(b, source.data(), &row, &previous);
    }
    w->Put(previous.data(), static_cast<u32>(previous.size()));
  }
  // The rows left over are skipped to reach the end mark; a frame without the mark in its place
  // counts as bad.
  for (; next_row < b.h; ++next_row)
    if (RleSkipRow(&code, code_end, static_cast<i16>(b.w))) return EC_BAD_SPRITE_FRAME;
  if (code >= code_end || *code != RLE_FRAME_END) return EC_BAD_SPRITE_FRAME;
  AnmPutEnd(w);
  return 0;
}

// Decodes the whole frame into work, whose su extra rows make room for the shear, shears it there
// and then samples rows through the maps. Repeated rows reuse their code as in AnmResampleFrame.
u16 AnmShearFrame(const ANM_BUILD& b, u16* work, const u8* code, const u8* code_end,
                  ANM_WRITER* w) {
  std::fill(work, work + static_cast<size_t>(b.w) * (b.h + b.su), ANM_FILL);
  u32 count = 0;
  if (RleDecodeSprite(work, static_cast<i16>(b.w), static_cast<i16>(b.h), static_cast<i16>(b.w),
                      code, code_end, &count))
    return EC_BAD_SPRITE_FRAME;
  TerSlopeShearApply(work, static_cast<u16>(b.w), static_cast<u16>(b.h), static_cast<u16>(b.su),
                     b.direction);
  std::vector<u16> row(static_cast<size_t>(b.out_w));
  std::vector<u8> previous;
  i32 used_row = -1;
  for (i32 r = 0; r < b.out_h + b.sh; ++r) {
    if (b.y_map[r] != used_row) {
      used_row = b.y_map[r];
      AnmEncodeOutputRow(b, work + static_cast<size_t>(used_row) * b.w, &row, &previous);
    }
    w->Put(previous.data(), static_cast<u32>(previous.size()));
  }
  AnmPutEnd(w);
  return 0;
}

// Decodes frame f of the built animation into the decode buffer over the colour key.
u16 AnmDecodeBuilt(u16 f, u16* pixels) {
  const S16_HEADER& h = anm.header;
  const u8* index = AnmPointer<u8>(anm.index);
  const u8* data = AnmPointer<u8>(anm.data);
  const u32 start = AnmFrameStart(index, f), end = AnmEndOffset(index, f) - S16_HEADER_SIZE;
  std::fill(pixels, pixels + static_cast<size_t>(h.width) * h.height, DspColourKey);
  u32 count = 0;
  return RleDecodeSprite(pixels, h.width, h.height, h.width, data + start, data + end, &count);
}

// The built frames keep the film's own direction and are mirrored here on reading: in a
// right-handed frame 100 wide, j 0 reads column 99.
u16 AnmDecodedAt(const u16* row, i32 j) {
  return PrvIsLeftHanded() ? row[j] : row[anm.header.width - 1 - j];
}
}  // namespace

ANM_STATE& AnmLoaded() { return anm; }

u32 AnmEndOffset(const u8* index, u32 f) { return BytGetU32(index + f * S16_FRAME_ENTRY_SIZE); }
// Stores the low byte first, the order of the file, so rewritten entries read back like the
// original ones.
void AnmSetEndOffset(u8* index, u32 f, u32 end) {
  u8* p = index + f * S16_FRAME_ENTRY_SIZE;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(end >> (8 * i));
}

void AnmFileName(u32 swing, char* name) {
  name[0] = 0;
  SwgGetGolferFolder(name, ANM_NAME_SIZE);
  if (swing < SwgGetSwingCount()) {
    SwgAppendSwingFileName(name, ANM_NAME_SIZE, static_cast<u8>(swing));
  } else {
    // An extra clip's name is built on that of the loaded swing, so the name must be made before
    // anm.loaded changes.
    SwgAppendSwingFileName(name, ANM_NAME_SIZE, static_cast<u8>(anm.loaded));
    SwgAppendExtraClipName(name, ANM_NAME_SIZE, static_cast<u8>(swing));
  }
  const size_t used = std::strlen(name);
  std::snprintf(name + used, ANM_NAME_SIZE - used, ".S16");
}

void AnmReadCheckedHeader(i16 file, const char* name, S16_HEADER* h) {
  u8 bytes[S16_HEADER_SIZE];
  const i32 length = FilLength(file);
  const bool whole = FilRead(file, bytes, S16_HEADER_SIZE) == static_cast<i32>(S16_HEADER_SIZE);
  RleParseHeader(bytes, h);
  // Summed in 64 bits, so that a huge index_offset cannot wrap round and pass the length test.
  const u64 index_end = u64{h->index_offset} + u64{h->frame_count} * S16_FRAME_ENTRY_SIZE;
  if (!whole || h->frame_count < 1 || h->width < 1 || h->width > ANM_MAX_WIDTH || h->height < 1 ||
      h->height > ANM_MAX_HEIGHT || h->index_offset <= S16_HEADER_SIZE || length < 0 ||
      index_end > static_cast<u64>(length))
    AnmDamaged(file, name);
}

// The ends must rise strictly from the header's end to the index at most. So each frame has at
// least one byte and none reaches into the index; ends of 100 and 100 are refused.
void AnmCheckIndex(i16 file, const u8* index, const S16_HEADER& h, const char* name) {
  u32 start = S16_HEADER_SIZE;
  for (u32 f = 0; f < h.frame_count; ++f) {
    const u32 end = AnmEndOffset(index, f);
    if (end <= start || end > h.index_offset) AnmDamaged(file, name);
    start = end;
  }
}

void AnmSetFeetPlacer(ANM_FEET_PLACER placer) { anm_feet = placer; }

// A player without an attribute function has 0 for every attribute.
u16 AnmPlayerAttribute(u16 attribute) {
  return PrvPlayer()->attribute ? PrvPlayer()->attribute(attribute) : 0;
}

u16 AnmSpanFromBall(ANM_GOLFER_SPAN* out, const i32 ball[3]) {
  i16 screen[2];
  if (CamProjectPoint(ball, screen, 0) != 0) return EC_POSITION_NOT_IN_PHOTO;
  const u16 scale = CamGolferScale(static_cast<u16>(CamDepthToScale(CamLastDepth())));
  if (scale < 10 || scale > 200) return EC_POSITION_NOT_IN_PHOTO;
  *out = {screen[0], screen[1], scale};
  return 0;
}

u16 AnmGetGolferSpan(ANM_GOLFER_SPAN* out, u16 mode) {
  u16 status;
  if (PrvPlayer()->golfer_span) {
    status = PrvPlayer()->golfer_span(out, mode);
  } else {
    i32 ball[3];
    PrvBallPosition(ball);
    status = AnmSpanFromBall(out, ball);
  }
  if (status) return status;
  // AnmSpanFromBall refuses scales outside 10 to 200; what remains is drawn within 25 to 150. So
  // 12 becomes 25 and 180 becomes 150, while 5 is an error.
  out->scale = std::min<u16>(std::max<u16>(out->scale, 25), 150);
  return 0;
}

// Gives 0 only when the film held was built for the same swing, scale, hand, hole, golfer and ball
// position. Extra clips and window films are read again each time. The call also records the hand,
// hole and ball it has just compared, so it is not a mere query.
u16 AnmNeedsReload(u32 swing, u16 scale) {
  const u16 left = PrvIsLeftHanded(), hole = CrsGetCurrentHole();
  i32 ball[3];
  PrvBallPosition(ball);
  const bool same = !anm.window && swing < SwgGetSwingCount() && !anm.rebuild &&
                    swing == anm.loaded && scale == anm.last_scale && left == anm.last_left &&
                    hole == anm.last_hole && SwgGetLoadedGolfer() == anm.golfer &&
                    std::memcmp(ball, anm.last_ball, sizeof ball) == 0;
  anm.last_left = left;
  anm.last_hole = hole;
  std::memcpy(anm.last_ball, ball, sizeof ball);
  return same ? 0 : 1;
}

u16 AnmLoadSwing(u32 swing) {
  if (!anm.bytes_per_pixel) anm.bytes_per_pixel = ScrGetBytesPerPixel();
  ANM_GOLFER_SPAN span;
  const u16 status = AnmGetGolferSpan(&span, 1);
  if (status) return status;
  const u16 reload = AnmNeedsReload(swing, span.scale);
  char name[ANM_NAME_SIZE];
  AnmFileName(swing, name);
  if (reload) {
    ScrSetCursor(8);
    ScrUpdate();
    u32 bytes = 0;
    // Must be set before the build, since AnmPlanBuild estimates the code size differently in
    // window mode.
    anm.window = 0;
    MEMHANDLE read = AnmReadFile(name, 0, &bytes);
    const u16 built = AnmBuildAnimation(swing, read, bytes);
    MemFreeMemory(&read);
    if (built) return built;
  }
  anm.loaded = swing;
  anm.rebuild = 0;
  anm.golfer = SwgGetLoadedGolfer();
  if (reload) {
    PrvLoadShadow(name);
    ScrSetCursor(0);
  }
  return 0;
}

u16 AnmLoadSwingForWindow(u8 swing, MEMHANDLE bitmap_info) {
  anm.background = AnmPointer<BITMAP_INFO>(bitmap_info)->pixels;
  char name[ANM_NAME_SIZE];
  AnmFileName(swing, name);
  // Marks the film as a single frame, which makes the next AnmLoadSwing read the full file even
  // for the same swing.
  anm.window = 1;
  u32 bytes = 0;
  MEMHANDLE read = AnmReadFile(name, 1, &bytes);
  const u16 built = AnmBuildAnimation(swing, read, bytes);
  MemFreeMemory(&read);
  if (built) return built;
  anm.loaded = swing;
  PrvLoadShadowChecked(name);
  return 0;
}

// Works out the output size, the shear, the screen place and the code estimate without changing
// anm. The staged argument alters only the shift that keeps the ball in place on a slope.
u16 AnmPlanBuild(u32 swing, const S16_HEADER& h, u32 byte_count, u16 staged, ANM_PLAN* plan) {
  ANM_GOLFER_SPAN span;
  const u16 status = AnmGetGolferSpan(&span, 1);
  if (status) return status;
  i32 ball[3];
  PrvBallPosition(ball);
  SWING_IDENTITY identity{};
  const u8 stance = PrvStanceSwing();
  if (stance < SwgGetSwingCount()) SwgGetSwingInfo(&identity, stance);
  const u16 left = PrvIsLeftHanded();
  plan->depth = 0;
  f64 slope = (anm_feet ? anm_feet : PrvPlaceGolferFeet)(ball, &plan->depth, &identity, left);
  SndPoll();

  ANM_BUILD& b = plan->b;
  b = ANM_BUILD{};
  b.w = h.width;
  b.h = h.height;
  u32 scale = span.scale;
  // The largest scale at which the frame fits the resampling maps.
  while (scale > 1 && (b.w * static_cast<i32>(scale) / 100 > ANM_MAX_WIDTH ||
                       b.h * static_cast<i32>(scale) / 100 > ANM_MAX_HEIGHT))
    --scale;
  // In 15-bit mode the frames are encoded again even at scale 100, because their pixels need
  // converting.
  b.resize = scale != 100 || DspColourDepth == 15;
  b.tilt = slope != 0 && OptGetOption(OPT_SLOPE_TILT);
  // A right-handed frame is mirrored when drawn, so the shear of the stored frame must lean the
  // other way.
  if (!left) slope = -slope;

  const u32 row = std::min<u32>(swing, ANM_RATIO_ROWS - 1) >= ANM_FIRST_SHORT_CLIP_ROW ? 1 : 0;
  // Scale 100 gives (100 - 51) / 10 = class 4, ratio 105. A file with 10000 bytes of code is then
  // expected to need 10500, and the extra 45 percent below makes 15225. Window mode divides by 80
  // and reaches 19031.
  const u32 size_class = (std::min<u32>(std::max<u32>(scale, 60), 150) - 51) / 10;
  u32 estimate =
      static_cast<u32>(u64{byte_count} * ANM_RATIOS[row][size_class] / (anm.window ? 80 : 100));
  estimate = static_cast<u32>(u64{estimate} * 145 / 100);

  b.out_w = b.resize ? std::max(1, b.w * static_cast<i32>(scale) / 100) : b.w;
  b.out_h = b.resize ? std::max(1, b.h * static_cast<i32>(scale) / 100) : b.h;
  i32 bx = b.resize ? h.ball_x * static_cast<i32>(scale) / 100 : h.ball_x;
  i32 by = b.resize ? h.ball_y * static_cast<i32>(scale) / 100 : h.ball_y;
  i32 offset = 0;
  b.direction = -1;
  if (b.tilt) {
    // The same slope is measured twice: sh in output rows and su in source rows. Width 200, scale
    // 50 and slope 0.25 give sh 25 and su 50.
    b.sh = static_cast<i16>((b.resize ? b.w * static_cast<i32>(scale) / 100 : b.w) * slope);
    b.su = static_cast<i16>(b.w * slope);
    i32 k = b.w - h.ball_x;
    if (b.su < 0) {
      b.sh = -b.sh;
      b.su = -b.su;
      b.direction = 1;
      k = h.ball_x;
    }
    // Cut to the maps' height.
    b.sh = std::min(b.sh, ANM_MAX_HEIGHT - b.out_h);
    b.su = std::min(b.su, ANM_MAX_HEIGHT - b.h);
    // Finds how far the shear moves the ball's column, in 256ths of a row. With width 200, ball_x
    // 80, height 200, ball_y 180 and sh 25 outside staged mode, t is 22, k is 120 and the offset
    // 3379, which rounds to 13 rows. The picture is placed that much higher so the ball stays put.
    const i32 t = staged ? b.sh : b.sh * h.ball_y / b.h;
    offset = k * t * 256 / b.w;
    estimate =
        static_cast<u32>(u64{estimate} * static_cast<u32>(b.h + b.su) / static_cast<u32>(b.h));
  }
  // The ball lies bx from the left edge, or from the right edge once mirrored. With the ball at
  // 320, out_w 100 and bx 40, x is 280 for a left-handed player and 260 for a right-handed one.
  plan->x = static_cast<i16>(left ? span.x - bx : span.x + bx - b.out_w);
  by += (offset + 128) >> 8;
  plan->y = static_cast<i16>(span.y - by);
  plan->scale = scale;
  plan->estimate = estimate;
  return 0;
}

// The decode and occlusion buffers have the output size, while work has the source size because
// the shear is applied before scaling.
void AnmAllocateBuffers(const ANM_BUILD& b, MEMHANDLE* work) {
  const u32 pixels = static_cast<u32>(b.out_w) * static_cast<u32>(b.out_h + b.sh);
  AnmAllocate<u16>(&anm.decode, pixels * 2, "Unable to allocate animation image memory\n");
  if (b.tilt)
    AnmAllocate<u16>(work, static_cast<u32>(b.w) * static_cast<u32>(b.h + b.su + 1) * 2,
                     "Unable to allocate animation shear memory\n");
  AnmAllocate<u8>(&anm.occlusion, pixels, "Unable to allocate animation mask memory\n");
}

// Picks the nearest source position at or below each output position. Source height 200 with su 50
// against out_h 100 with sh 25 maps row 1 of 125 to row 2 of 250.
void AnmMakeMaps(ANM_BUILD* b) {
  const i32 rows = b->out_h + b->sh;
  b->x_map.resize(static_cast<size_t>(b->out_w));
  b->y_map.resize(static_cast<size_t>(rows));
  for (i32 i = 0; i < b->out_w; ++i) b->x_map[i] = i * b->w / b->out_w;
  for (i32 r = 0; r < rows; ++r) b->y_map[r] = r * (b->h + b->su) / rows;
}

// Bytes that do not fit are dropped but still counted, so used tells how much room the whole
// animation would have needed. With capacity 100 and 90 used, 20 more bytes copy nothing and leave
// used at 110.
void ANM_WRITER::Put(const u8* bytes, u32 count) {
  if (used + count <= capacity) std::memcpy(out + used, bytes, count);
  used += count;
}

u16 AnmEncodeFrame(const ANM_BUILD& b, u16* work, const u8* read, u8* index, u32 f,
                   u32* source_start, ANM_WRITER* writer) {
  // Entry f is read for the old end before the new end replaces it. The start is carried in
  // source_start, because entry f - 1 has already been rewritten.
  const u8* code = read + *source_start;
  *source_start = AnmEndOffset(index, f) - S16_HEADER_SIZE;
  const u8* code_end = read + *source_start;
  const u16 result = b.tilt ? AnmShearFrame(b, work, code, code_end, writer)
                            : AnmResampleFrame(b, code, code_end, writer);
  AnmSetEndOffset(index, f, S16_HEADER_SIZE + std::min(writer->used, writer->capacity));
  SndPoll();
  return result;
}

void AnmOutgrown(u32 swing, u32 needed, u32 estimate, u32 scale) {
  ErrFatalF("Insuff. mem for resizing anim %u %lu %lu %u %lu\n", static_cast<unsigned>(swing),
            static_cast<unsigned long>(needed), static_cast<unsigned long>(estimate),
            static_cast<unsigned>(scale), static_cast<unsigned long>(MemGetFreeMemory()));
}

// Starting the matte as a copy of the occlusion makes the first frame drawn restore the background
// at every visible pixel the golfer does not cover.
void AnmBuildMatte() {
  const u32 bytes = u32{anm.occlusion_width} * anm.occlusion_height;
  u8* matte =
      AnmAllocate<u8>(&anm.matte, bytes, "Unable to allocate animation matte channel memory\n");
  std::memcpy(matte, AnmPointer<u8>(anm.occlusion), bytes);
}

u16 AnmBuildAnimation(u32 swing, MEMHANDLE read_block, u32 byte_count) {
  anm.last_drawn = 0;
  SndPoll();
  S16_HEADER& h = anm.header;
  ANM_PLAN plan;
  const u16 status = AnmPlanBuild(swing, h, byte_count, 0, &plan);
  if (status) return status;
  ANM_BUILD& b = plan.b;
  const u32 estimate = plan.estimate;
  anm.x = plan.x;
  anm.y = plan.y;
  anm.background_offset = static_cast<u32>(anm.y * 640 + anm.x);

  MEMHANDLE work = 0;
  AnmAllocateBuffers(b, &work);
  SndPoll();
  anm.occlusion_width = static_cast<u16>(b.out_w);
  anm.occlusion_height = static_cast<u16>(b.out_h + b.sh);
  anm.depth = plan.depth;
  // Needs the mask block and anm's place, size and depth, all set just above.
  AnmBuildGolferOcclusion(0);
  u8* data = AnmAllocate<u8>(&anm.data, std::max<u32>(estimate, 1),
                             "Unable to allocate animation data memory\n");
  const u8* read = AnmPointer<u8>(read_block);
  u16 result = 0;
  // At full size without tilt the code is copied unchanged, and the index from the file still fits
  // it.
  if (!b.resize && !b.tilt) {
    if (byte_count > estimate) AnmOutgrown(swing, byte_count, estimate, plan.scale);
    std::memcpy(data, read, byte_count);
  } else {
    AnmMakeMaps(&b);
    if (b.tilt)
      TerSlopeShearBuild(static_cast<u16>(b.w), static_cast<u16>(b.h), static_cast<u16>(b.su));
    u8* index = AnmPointer<u8>(anm.index);
    u16* work_pixels = b.tilt ? AnmPointer<u16>(work) : nullptr;
    ANM_WRITER writer{data, estimate, 0};
    u32 source_start = 0;  // the read block's offsets, before the index is rewritten
    for (u32 f = 0; f < h.frame_count && !result; ++f)
      result = AnmEncodeFrame(b, work_pixels, read, index, f, &source_start, &writer);
    if (b.tilt) {
      TerSlopeShearFree();
      MemFreeMemory(&work);
    }
    // The total is checked after the last frame, so the message gives the real need; the block is
    // then cut to the bytes used.
    if (!result && writer.used > estimate) AnmOutgrown(swing, writer.used, estimate, plan.scale);
    if (!result) MemReallocMemory(&anm.data, static_cast<i32>(writer.used));
  }
  if (result) return result;
  // Changed only after the encoding. From here on the decoding and drawing take these as the built
  // size, sheared rows included.
  h.width = static_cast<i16>(b.out_w);
  h.height = static_cast<i16>(b.out_h + b.sh);
  AnmBuildMatte();
  anm.last_scale = static_cast<u16>(plan.scale);
  return 0;
}

// Finds the last frame whose stamp is not after the time, counted from the first frame's stamp.
// With stamps 0, 5, 10 and 15, time 12 draws frame 2. Times before the start or past the end give
// the first or last frame.
u16 AnmDrawFrameAtTime(u16 time, u16* frame) {
  if (!anm.index || anm.header.frame_count == 0) return EC_BAD_SPRITE_FRAME;  // no film loaded
  const u8* index = AnmPointer<u8>(anm.index);
  const u32 count = anm.header.frame_count;
  const u16 t0 = AnmTimeStamp(index, 0), last = AnmTimeStamp(index, count - 1);
  const u16 t = static_cast<u16>(time + t0);
  u32 found;
  if (t <= t0) {
    found = 0;
  } else if (t >= last) {
    found = count - 1;
  } else {
    u32 lo = 0, hi = count - 1;
    const u32 c = anm.last_found;
    // Playback mostly moves on a little, so the eight frames from the last one found are tried
    // first. Either way the search keeps stamp(lo) <= t < stamp(hi).
    if (c < count && AnmTimeStamp(index, c) <= t && c + 8 < count - 1 &&
        AnmTimeStamp(index, c + 8) > t) {
      lo = c;
      hi = c + 8;
    }
    while (lo + 1 != hi) {
      const u32 mid = (lo + hi) / 2;
      if (t >= AnmTimeStamp(index, mid))
        lo = mid;
      else
        hi = mid;
    }
    found = lo;
  }
  anm.last_found = static_cast<u16>(found);
  if (frame) *frame = static_cast<u16>(found);
  return AnmDrawFrame(static_cast<u16>(found));
}

u16 AnmDrawFrame(u16 frame) {
  SndPoll();
  if (frame >= anm.header.frame_count) return EC_BAD_SPRITE_FRAME;
  const i32 w = anm.header.width, h = anm.header.height;
  u16* pixels = AnmPointer<u16>(anm.decode);
  const u8* occlusion = AnmPointer<u8>(anm.occlusion);
  u8* matte = AnmPointer<u8>(anm.matte);
  const u16* background = AnmPointer<u16>(anm.background);
  PrtLockBackBuffer();
  if (AnmDecodeBuilt(frame, pixels)) {
    PrtUnlockBackBuffer();
    return EC_BAD_SPRITE_FRAME;
  }
  // The pointer is taken while the back buffer is locked; each return after the lock releases it.
  u16* screen = PrtFrameBuffer;
  // Columns and rows off the 640 by 480 screen are left out: x -10 skips 10 columns, and x 600
  // with width 100 drops the last 60.
  const i32 left = std::max(0, -anm.x), top = std::max(0, -anm.y);
  const i32 right = std::max(0, anm.x + w - 640), bottom = std::max(0, anm.y + h - 480);
  for (i32 r = top; r < h - bottom; ++r) {
    SndPoll();
    const u16* row = pixels + static_cast<size_t>(r) * w;
    // A negative anm.x wraps round in the unsigned sum, and adding j, which is at least -anm.x,
    // brings it back into range.
    const size_t screen_row = static_cast<size_t>(anm.y + r) * 640 + anm.x;
    for (i32 j = left; j < w - right; ++j) {
      const u16 p = AnmDecodedAt(row, j);
      const size_t at = static_cast<size_t>(r) * w + j;
      // The background is restored only where the last frame left golfer, so the other uncovered
      // pixels are not written again.
      if (p == DspColourKey) {
        if (matte[at] == 255) screen[screen_row + j] = background[screen_row + j];
        matte[at] = 0;
      } else if (occlusion[at] == 255) {
        screen[screen_row + j] = p;
        matte[at] = 255;
      } else {
        matte[at] = 0;
      }
    }
  }
  PrtUnlockBackBuffer();
  ScrAddDirtyRect(anm.x, anm.y, static_cast<i16>(w), static_cast<i16>(h));
  anm.last_drawn = frame;
  return 0;
}

// Counts both ends: stamps 10 to 70 give 61.
u16 AnmGetSwingLength() {
  if (!anm.index || anm.header.frame_count == 0) return 0;
  const u8* index = AnmPointer<u8>(anm.index);
  return static_cast<u16>(AnmTimeStamp(index, anm.header.frame_count - 1u) -
                          AnmTimeStamp(index, 0) + 1);
}

// Makes a full silhouette of frame 0, ignoring the occlusion. It overwrites the matte, and with it
// the record of what AnmDrawFrame last put on the screen.
u16 AnmBuildStanceMask() {
  if (anm.header.frame_count == 0) return EC_BAD_SPRITE_FRAME;
  u16* pixels = AnmPointer<u16>(anm.decode);
  u8* matte = AnmPointer<u8>(anm.matte);
  if (AnmDecodeBuilt(0, pixels)) return EC_BAD_SPRITE_FRAME;
  const i32 w = anm.header.width;
  for (i32 r = 0; r < anm.header.height; ++r)
    for (i32 j = 0; j < w; ++j)
      matte[r * w + j] = AnmDecodedAt(pixels + r * w, j) == DspColourKey ? 0 : 255;
  return 0;
}

// Here rect is x, y, width and height, not two corners as in AnmBuildGolferOcclusion. With bit 0
// clear the matte is copied over the shared area; with it set, golfer pixels become 0 and the rest
// of the mask stays as it was.
u16 AnmCopyGolferMask(MEMHANDLE mask, const i16 rect[4], u16 flags) {
  if (anm.last_drawn >= anm.header.frame_count) return EC_BAD_SPRITE_FRAME;
  const i32 x = anm.x, y = anm.y, w = anm.header.width, h = anm.header.height;
  const i32 rx = rect[0], ry = rect[1], rw = rect[2], rh = rect[3];
  if (rx + rw < x || rx >= x + w || ry + rh < y || ry >= y + h) return 0;
  const u8* matte = AnmPointer<u8>(anm.matte);
  u8* out = AnmPointer<u8>(mask);
  const i32 x0 = std::max(rx, x), x1 = std::min(rx + rw, x + w);
  const i32 y0 = std::max(ry, y), y1 = std::min(ry + rh, y + h);
  for (i32 sy = y0; sy < y1; ++sy)
    for (i32 sx = x0; sx < x1; ++sx) {
      const u8 m = matte[(sy - y) * w + (sx - x)];
      u8& o = out[(sy - ry) * rw + (sx - rx)];
      if (!(flags & 1))
        o = m;
      else if (m)
        o = static_cast<u8>(~m);
    }
  return 0;
}

// Starts with everything visible (255) and lets the scenery in front of the golfer's depth cut
// parts out. The rectangle's corners are inclusive.
u16 AnmBuildGolferOcclusion(u16 with_feedback_bar) {
  u8* mask = AnmPointer<u8>(anm.occlusion);
  std::memset(mask, 255, u32{anm.occlusion_width} * anm.occlusion_height);
  const i16 rect[4] = {anm.x, anm.y, static_cast<i16>(anm.x + anm.occlusion_width - 1),
                       static_cast<i16>(anm.y + anm.occlusion_height - 1)};
  const u16 status = OccMaskSprite(anm.occlusion, rect, anm.depth, 0, 3);
  if (status) return status;
  if (with_feedback_bar == 1) WinMaskFeedbackBar(anm.occlusion, rect);
  return 0;
}

void AnmSetBackgroundImage(MEMHANDLE pixels) { anm.background = pixels; }
u32 AnmGetLoadedSwing() { return anm.loaded; }
u16 AnmIsExtraClipLoaded() { return anm.loaded >= SwgGetSwingCount() ? 1 : 0; }
// This is the ball's point in the film as read, unscaled and unmirrored, whereas AnmGetFrameSize
// gives the built size.
void AnmGetBallOffset(u16* x, u16* y) {
  *x = static_cast<u16>(anm.filmed_ball_x);
  *y = static_cast<u16>(anm.filmed_ball_y);
}
void AnmGetFrameSize(u16* width, u16* height) {
  *width = static_cast<u16>(anm.header.width);
  *height = static_cast<u16>(anm.header.height);
}
void AnmGetScreenPos(u16* x, u16* y) {
  *x = static_cast<u16>(anm.x);
  *y = static_cast<u16>(anm.y);
}
i32 AnmGetGolferDepth() { return anm.depth; }

u16 AnmReadClipDuration(u32 swing) {
  char name[ANM_NAME_SIZE];
  AnmFileName(swing, name);
  i16 file = -1;
  // Opened without FIL_FATAL, so a clip that is missing has duration 0 and does not end the
  // program.
  if (FilOpen(&file, name, ANM_NAME_SIZE, FIL_READ) != 0) return 0;
  S16_HEADER h;
  RleReadHeader(file, &h);
  FilClose(file);
  return h.duration;
}

void AnmFreeSwing() {
  for (MEMHANDLE* m :
       {&anm.data, &anm.index, &anm.occlusion, &anm.matte, &anm.decode, &anm.table555})
    MemFreeMemory(m);
  SwgFreeSwingInfo();
  anm.loaded = ANM_NO_SWING;
  anm.rebuild = 1;
  PrvFreeShadow();
}

u16 AnmLockMemory(u16 lock) {
  for (MEMHANDLE m : {anm.decode, anm.index, anm.data, anm.occlusion}) {
    if (lock) {
      const u16 status = MemLockMemoryBlock(m);
      // Blocks that are absent or not locked are passed over, so unlocking twice does no harm.
      if (status) return status;
    } else if (m && MemIsMemoryLocked(m)) {
      MemUnLockMemoryBlock(m);
    }
  }
  return 0;
}

// Drops the lowest green bit and moves green and red down by one: 0xFFFF becomes 0x7FFF and 0x07E0
// becomes 0x03E0. The table is built on first use and kept until AnmFreeSwing. Pixels must pass
// through once only, as a second pass would shift them again.
void AnmConvertTo555(u16* pixels, u32 count) {
  u16* table;
  if (!anm.table555) {
    table = AnmAllocate<u16>(&anm.table555, 65536 * 2,
                             "Unable to allocate 16 bit conversion table memory\n");
    for (u32 v = 0; v < 65536; ++v)
      table[v] = static_cast<u16>((v & 0x1F) | ((v & 0x7C0) >> 1) | ((v & 0xF800) >> 1));
  } else {
    table = AnmPointer<u16>(anm.table555);
  }
  for (u32 i = 0; i < count; ++i) pixels[i] = table[pixels[i]];
}

void AnmSetRebuildFlag(u16 flag) { anm.rebuild = flag; }
u16 AnmGetRebuildFlag() { return anm.rebuild; }

// The frame must be below the frame count, as nothing here checks it. The pointer leads into
// anm.data and is good only until the next load or free.
const u8* AnmGetFrameCode(u16 frame, u32* size) {
  const u8* index = AnmPointer<u8>(anm.index);
  const u32 start = AnmFrameStart(index, frame);
  *size = AnmEndOffset(index, frame) - S16_HEADER_SIZE - start;
  return AnmPointer<u8>(anm.data) + start;
}
const u8* AnmGetMatte() { return AnmPointer<u8>(anm.matte); }
MEMHANDLE AnmGetOcclusionMask() { return anm.occlusion; }

// Forgets the handles without freeing their blocks and goes back to the default feet placer.
void AnmResetModule() {
  anm = AnmStartState();
  anm_feet = nullptr;
}
