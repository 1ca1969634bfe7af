/*
 * Tells whether the ground hides a point or direction from a photo's camera, using lists of
 * silhouettes per bearing column. Loading turns a plain or compressed source into one expanded
 * block, checks its header, and only then puts it in a slot. The queries read that block in place:
 * they turn a bearing into a column, find its spans through the cumulative counts and walk them
 * from near to far. The slots are the only state kept between calls, and an empty one answers as
 * if nothing stood in the way. Expansion carries a running row from column to column, so columns
 * can only be decoded in order.
 */
#include "course/zbuffer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/bytes.h"
#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/soundhook.h"
#include "course/views.h"

namespace {
const u16 ZBF_SLOTS = 3;
// One turn divided by 65536: a heading of 16384 becomes about 1.5708.
const f64 ZBF_RADIANS_PER_BINARY = 9.587380065917968e-5;
const f64 ZBF_PI = 3.1415927;
const f64 ZBF_TWO_PI = 6.2831855;
const f64 ZBF_THREE_PI = 9.4247781;
const f64 ZBF_FOUR_PI = 12.566371;
const f64 ZBF_DELTA_STEP = 4096.0;  // 1/16 m
const i16 ZBF_EMPTY_SLOT_ROW = INT16_MAX;

MEMHANDLE zbf_slots[ZBF_SLOTS];

// The buffer in a kind's slot; null when it is empty (or the kind has none).
const u8* ZbfBuffer(i16 kind) {
  MEMHANDLE* slot = ZbfSlot(kind);
  if (!slot || !*slot) return nullptr;
  void* data = nullptr;
  MemGetPointerFromID(*slot, &data);
  return static_cast<const u8*>(data);
}

// The heading of the buffer's camera, radians.
f32 ZbfHeading(const u8* buffer) {
  // The camera record sits at offset 0 of the expanded form, so the buffer pointer serves as the
  // record pointer.
  CAMERA_VIEW camera;
  CamReadRecord(buffer, &camera);
  return static_cast<f32>(CamBlockHeading(&camera) * ZBF_RADIANS_PER_BINARY);
}

u16 ZbfColumns(const u8* buffer) { return BytGetU16(buffer + ZBF_COLUMNS); }
// Valid for columns 0 to n inclusive; the spans of column c run from entry c up to, but not
// including, entry c + 1.
u16 ZbfCumulative(const u8* buffer, u32 column) {
  return BytGetU16(buffer + ZBF_CUMULATIVE + 2 * column);
}
// The head size already includes the first cumulative entry, so only the other n add to it. With
// 100 columns, span 3 starts at 48 + 200 + 24 = 272.
const u8* ZbfSpan(const u8* buffer, u32 index) {
  return buffer + ZBF_HEAD_BYTES + 2 * static_cast<u32>(ZbfColumns(buffer)) +
         ZBF_SPAN_BYTES * index;
}

void ZbfStreamEnds(u32 size) {
  ErrFatalF("Compressed depth buffer ends inside its tag stream (%u bytes)\n", size);
}

// If the fatal error returns, the byte reads as 0, which is the literal tag. Each such tag
// advances the span index, so a decoding loop still ends.
u8 ZbfReadByte(ZBF_STREAM* stream) {
  if (stream->position >= stream->size) {
    ZbfStreamEnds(stream->size);
    return 0;
  }
  return stream->data[stream->position++];
}
ZBF_SPAN ZbfReadSpan(ZBF_STREAM* stream) {
  u8 bytes[ZBF_SPAN_BYTES];
  for (u8& b : bytes) b = ZbfReadByte(stream);
  return {BytGetF32(bytes), BytGetF32(bytes + 4)};
}

// Moves a span within a working row; an index beyond the row is a damaged stream.
bool ZbfMove(ZBF_ROW* row, u32 to, u32 from) {
  if (to >= ZBF_ROW_SPANS || from >= ZBF_ROW_SPANS) {
    ErrFatalF("Depth buffer span %u lies outside its working row\n", to > from ? to : from);
    return false;
  }
  row->spans[to] = row->spans[from];
  return true;
}

// The last span a version 2 change moves: the larger of the two columns' counts.
u32 ZbfMovedEnd(const ZBF_ROW* row, u16 previous_count, u8 version) {
  // Version 2 also shifts spans left over beyond a shortened count, because a later column with a
  // higher count can use them again. With a count of 3 after a column of 5, version 1 stops at 3
  // and version 2 at 5.
  return version == 1 || row->count > previous_count ? row->count : previous_count;
}

u8* ZbfAllocate(u32 size, u8 memory_id, MEMHANDLE* block) {
  void* data = nullptr;
  if (MemAllocateMemory(size, block, &data, memory_id, 0) != 0) {
    ErrFatalF("Unable to allocate %u bytes for a depth buffer\n", size);
    return nullptr;
  }
  return static_cast<u8*>(data);
}

// The size of a plain buffer from its own column count and last cumulative entry; fatal when
// its block does not hold that much.
u32 ZbfPlainSize(const u8* source, u32 source_size) {
  if (source_size < ZBF_HEAD_BYTES) {
    ErrFatalF("Depth buffer of %u bytes is shorter than its head\n", source_size);
    return 0;
  }
  const u64 table_end = ZBF_HEAD_BYTES + 2 * static_cast<u64>(ZbfColumns(source));
  // The last cumulative entry ends exactly at table_end, so it is read only when the block reaches
  // that far; otherwise table_end alone exceeds the block and fails the test below. Ten columns
  // with 25 spans need 68 + 200 = 268 bytes.
  const u64 size =
      table_end <= source_size
          ? table_end + ZBF_SPAN_BYTES * static_cast<u64>(ZbfCumulative(source, ZbfColumns(source)))
          : table_end;
  if (size > source_size) {
    ErrFatalF("Depth buffer needs %llu bytes, its block holds %u\n",
              static_cast<unsigned long long>(size), source_size);
    return 0;
  }
  return static_cast<u32>(size);
}

// The header checks every query relies on: a positive angle per column, the occluder
// query's columns within the buffer's, and spans counted in column order.
bool ZbfCheckHeader(u8* buffer) {
  const f32 angle = BytGetF32(buffer + ZBF_ANGLE);
  // The queries divide by this angle to find a column, so zero, negative and non-finite values are
  // refused.
  if (!(std::isfinite(angle) && angle > 0.0f)) {
    ErrFatalF("Depth buffer has an angle per column of %g\n", static_cast<f64>(angle));
    return false;
  }
  const u16 n = ZbfColumns(buffer);
  // The two fields are signed 16-bit, so the limit is the column count or 32767, whichever is
  // smaller. After the clamp, a column that passes the occluder query's range test has valid
  // cumulative entries.
  const i32 last = n < INT16_MAX ? n : INT16_MAX;
  for (u32 field : {ZBF_FIRST_COLUMN, ZBF_END_COLUMN}) {
    const i32 column = BytGetI16(buffer + field);
    BytPutU16(buffer + field, static_cast<u16>(column < 0 ? 0 : column > last ? last : column));
  }
  // With the entries never falling, none exceeds the last one, so each column's spans stay inside
  // the size computed from it.
  for (u32 c = 0; c < n; ++c)
    if (ZbfCumulative(buffer, c) > ZbfCumulative(buffer, c + 1)) {
      ErrFatalF("Depth buffer column %u has its spans out of order\n", c);
      return false;
    }
  return true;
}

// The expanded form of a source block in a new block; false (no block) after a fatal error
// that returned.
bool ZbfBuild(const u8* data, u32 source_size, MEMHANDLE* block) {
  u8* buffer = nullptr;
  // The low byte is masked off so that any version is recognised as compressed and an unknown one
  // gets its own error. A source under 4 bytes goes to the plain branch, which refuses it as
  // shorter than a head.
  if (source_size >= 4 && (BytGetU32(data) & 0xFFFFFF00u) == ZBF_MAGIC) {
    if (data[0] != 1 && data[0] != 2) {
      ErrFatalF(
          "Compressed .zb file has wrong structure version.  Rebuild it with the course tools.");
      return false;
    }
    if (source_size < ZBF_PACKED_STREAM) {
      ZbfStreamEnds(source_size);
      return false;
    }
    // No expansion of its column count can be larger: more is a damaged size, not room.
    const u32 size = BytGetU32(data + ZBF_PACKED_SIZE);
    const u32 largest = ZBF_HEAD_BYTES + 2 * u32{BytGetU16(data + ZBF_PACKED_COLUMNS)} +
                        ZBF_SPAN_BYTES * ZBF_MOST_SPANS;
    if (size > largest) {
      ErrFatalF("Compressed depth buffer claims %u bytes, more than its %u columns can hold\n",
                size, BytGetU16(data + ZBF_PACKED_COLUMNS));
      return false;
    }
    buffer = ZbfAllocate(size, MID_ZB2, block);
    // A failure here or in the header check leaves the new block in the caller's handle, and
    // ZbfLoad frees it.
    if (!buffer || !ZbfExpand(buffer, size, data, source_size)) return false;
  } else {
    const u32 size = ZbfPlainSize(data, source_size);
    if (!size || !(buffer = ZbfAllocate(size, MID_ZB1, block))) return false;
    std::memcpy(buffer, data, size);
  }
  return ZbfCheckHeader(buffer);
}
}  // namespace

MEMHANDLE* ZbfSlot(i16 kind) {
  switch (kind) {
    case 0: return &zbf_slots[0];
    case 2: return &zbf_slots[1];
    case 4: return &zbf_slots[2];
    default: return nullptr;
  }
}

MEMHANDLE ZbfLoad(MEMHANDLE source, i16 kind) {
  MEMHANDLE* slot = ZbfSlot(kind);
  if (!slot) return 0;
  // The old buffer goes before the source is looked at, so a failed load does not keep the
  // previous photo's buffer.
  MemFreeMemory(slot);
  void* data = nullptr;
  MemGetPointerFromID(source, &data);
  if (!data) return 0;
  // The block is built in a local handle and reaches the slot only when complete, so the queries
  // do not meet a half-built buffer.
  MEMHANDLE block = 0;
  if (!ZbfBuild(static_cast<const u8*>(data), MemGetSizeofMemoryBlock(source), &block)) {
    MemFreeMemory(&block);
    return 0;
  }
  return *slot = block;
}

void ZbfFreeFlightSlot() { MemFreeMemory(ZbfSlot(2)); }

void ZbfFreeAll() {
  for (i16 kind : {2, 0, 4}) MemFreeMemory(ZbfSlot(kind));
}

u16 ZbfPointVisible(const i32 point[3], i16 kind) {
  SndPoll();
  MEM_ALLOCATION_OFF off;
  const u8* buffer = ZbfBuffer(kind);
  if (!buffer) return 1;
  CAMERA_VIEW camera;
  CamReadRecord(buffer, &camera);
  // Subtracting as unsigned makes an overflowing difference wrap in a defined way.
  const f64 dx = static_cast<i32>(static_cast<u32>(point[0]) - static_cast<u32>(camera.eye_x));
  const f64 dy = static_cast<i32>(static_cast<u32>(point[1]) - static_cast<u32>(camera.eye_y));
  const f64 dz = static_cast<i32>(static_cast<u32>(point[2]) - static_cast<u32>(camera.eye_z));
  // Equals the heading from -z toward +x, less a whole turn in most directions: a point straight
  // along -z gives about -6.283 instead of 0. ZbfDirectionVisible folds the turn back.
  const f32 bearing = static_cast<f32>(-ZBF_PI - MthAtan2(dx, dz));
  const f32 elevation = static_cast<f32>(MthAtan2(dy, MthSqrt(dx * dx + dz * dz)));
  // Left squared because the spans store squared distances in the same units.
  const f32 squared = static_cast<f32>(dx * dx + dz * dz + dy * dy);
  return static_cast<u16>(ZbfDirectionVisible(bearing, elevation, squared, kind));
}

i16 ZbfDirectionVisible(f32 bearing, f32 elevation, f32 squared_distance, i16 kind) {
  const u8* buffer = ZbfBuffer(kind);
  if (!buffer) return 1;
  f32 a = bearing - ZbfHeading(buffer);
  // Two steps bring the difference back near zero. A bearing of -6.283 against a heading of 6
  // gives -12.283; adding two turns leaves 0.283, and the second test then does nothing.
  if (a < -ZBF_THREE_PI) a = static_cast<f32>(a + ZBF_FOUR_PI);
  if (a < -ZBF_PI) a = static_cast<f32>(a + ZBF_TWO_PI);
  const u16 n = ZbfColumns(buffer);
  const f32 angle = BytGetF32(buffer + ZBF_ANGLE);
  const f32 width = static_cast<f32>(n) * angle;
  // Half the width is added because the columns are centred on the heading. With 100 columns of
  // 0.01, an offset of 0.105 gives 60.5 and so column 60.
  const i32 c = MthTruncToI32((a + width / 2) / angle);
  // The buffer knows nothing outside its columns, so such directions count as visible.
  if (c < 0 || c >= n) return 1;
  for (u32 k = ZbfCumulative(buffer, static_cast<u32>(c));
       k < ZbfCumulative(buffer, static_cast<u32>(c) + 1); ++k) {
    const u8* span = ZbfSpan(buffer, k);
    // Spans run from near to far, so once the point is no farther than this silhouette, neither it
    // nor a later one can hide the point. A point at 200 m is tested against a silhouette at 100 m
    // but not against one at 300 m.
    if (squared_distance <= BytGetF32(span)) return 1;
    if (elevation < BytGetF32(span + 4)) return 0;
  }
  return 1;
}

i16 ZbfOccluderRow(f32 across, f32 up, f32 depth, i16 kind) {
  SndPoll();
  const u8* buffer = ZbfBuffer(kind);
  if (!buffer) return ZBF_EMPTY_SLOT_ROW;
  const f32 heading = ZbfHeading(buffer);
  // Turns depth along the view axis into distance along the ray: -100 m at 60 degrees across and 0
  // up gives -200 m. The sign disappears in the square.
  const f64 distance = depth / MthCos(across) / MthCos(up);
  const f64 squared = distance * distance;
  // This angle is already relative to the camera's heading, so the heading is not subtracted here,
  // only added back for the projection.
  f32 a = across;
  if (a < -ZBF_PI) a = static_cast<f32>(a + ZBF_TWO_PI);
  const u16 n = ZbfColumns(buffer);
  const f32 angle = BytGetF32(buffer + ZBF_ANGLE);
  const f64 width = static_cast<f64>(n) * angle;
  const i32 c = MthTruncToI32((a + width / 2) / angle);
  const i16 none = BytGetI16(buffer + ZBF_NO_OCCLUDER_ROW);
  if (c < BytGetI16(buffer + ZBF_FIRST_COLUMN) || c >= BytGetI16(buffer + ZBF_END_COLUMN))
    return none;
  const u8* occluder = nullptr;
  for (u32 k = ZbfCumulative(buffer, static_cast<u32>(c));
       k < ZbfCumulative(buffer, static_cast<u32>(c) + 1); ++k) {
    const u8* span = ZbfSpan(buffer, k);
    // Keeps the last span that is not beyond the point, which is the farthest silhouette in front
    // of it.
    if (BytGetF32(span) > squared) break;
    occluder = span;
  }
  if (!occluder) return none;
  i32 x, y;
  // The kind doubles as the view number, so that view must hold the camera the row is wanted for.
  CamProjectDirection(a + heading, BytGetF32(occluder + 4), &x, &y, kind);
  return static_cast<i16>(y - 1);
}

u16 ZbfExpand(u8* destination, u32 size, const u8* source, u32 source_size) {
  MEM_ALLOCATION_OFF off;
  const u32 magic = source_size >= 4 ? BytGetU32(source) : 0;
  if (magic != ZBF_MAGIC + 1 && magic != ZBF_MAGIC + 2) {
    ErrFatalF("Attempt to read compressed zb without proper header");
    return 0;
  }
  if (source_size < ZBF_PACKED_STREAM) {
    ZbfStreamEnds(source_size);
    return 0;
  }
  if (size < ZBF_HEAD_BYTES) {
    ErrFatalF("Too many cum_pixels for buffer in spline\n");
    return 0;
  }
  const u8 version = static_cast<u8>(magic & 0xFF);
  std::memcpy(destination, source + ZBF_PACKED_CAMERA, CAM_RECORD_BYTES);
  // Copies 12 bytes in one go: the kept word, the two columns, the kept half and the no-occluder
  // row lie in the same order in both forms.
  std::memcpy(destination + ZBF_KEPT_WORD, source + ZBF_PACKED_HEAD, ZBF_ANGLE - ZBF_KEPT_WORD);
  std::memcpy(destination + ZBF_ANGLE, source + ZBF_PACKED_ANGLE, 4);
  std::memcpy(destination + ZBF_COLUMNS, source + ZBF_PACKED_COLUMNS, 2);
  const u32 n = ZbfColumns(destination);
  const f32 angle = BytGetF32(destination + ZBF_ANGLE);
  const u64 spans_at = ZBF_HEAD_BYTES + 2 * static_cast<u64>(n);

  // The running row and the scratch row the output columns are decoded into by the version 2
  // rules; whatever lies beyond a count starts as zeros.
  ZBF_ROW running, scratch;
  std::memset(&running, 0, sizeof running);
  std::memset(&scratch, 0, sizeof scratch);
  ZBF_STREAM stream = {source, source_size, ZBF_PACKED_STREAM};
  u32 written = 0;
  // Runs n + 1 times: the last pass only writes the closing cumulative entry and returns success.
  for (u32 c = 0;; ++c) {
    if (ZBF_HEAD_BYTES + 2 * static_cast<u64>(c) > size) {
      ErrFatalF("Too many cum_pixels for buffer in spline\n");
      return 0;
    }
    BytPutU16(destination + ZBF_CUMULATIVE + 2 * c, static_cast<u16>(written));
    if (c == n) return 1;
    // Each column is decoded twice from the same starting row. The copy follows version 2 rules
    // and supplies the output, while the running row follows the file's own version and is what
    // the next column builds on.
    scratch = running;
    // A copy of the stream, so this first decoding does not advance it; the second one below
    // consumes the bytes.
    ZBF_STREAM look = stream;
    ZbfDecodeColumn(&scratch, &look, angle, 2);
    // The cumulative counts are 16-bit: more spans would wrap them.
    if (written + scratch.count > ZBF_MOST_SPANS) {
      ErrFatalF("Compressed depth buffer holds more than %u spans\n", ZBF_MOST_SPANS);
      return 0;
    }
    if (spans_at + ZBF_SPAN_BYTES * (static_cast<u64>(written) + scratch.count) > size) {
      ErrFatalF("ZB Expander (spline) : original buffer too small");
      return 0;
    }
    for (u32 i = 0; i < scratch.count; ++i) {
      u8* span = destination + spans_at + ZBF_SPAN_BYTES * (static_cast<u64>(written) + i);
      BytPutF32(span, scratch.spans[i].distance);
      BytPutF32(span + 4, scratch.spans[i].elevation);
    }
    ZbfDecodeColumn(&running, &stream, angle, version);
    // Both decodings read the same count from the same bytes, so this also equals the number of
    // spans just written.
    written += running.count;
  }
}

void ZbfDecodeColumn(ZBF_ROW* row, ZBF_STREAM* stream, f32 angle, u8 version) {
  // Taken before a count byte can replace it, because version 2 moves need the earlier column's
  // count.
  const u16 previous = row->count;
  if (previous >= ZBF_ROW_SPANS) {
    ErrFatalF("Depth buffer span %u lies outside its working row\n", previous);
    return;
  }
  // Only looks at the first byte: the two count codes differ from all the tags, so any other value
  // is left for the loop to read as a tag.
  if (stream->position < stream->size) {
    const u8 first = stream->data[stream->position];
    if (first == ZBF_COUNT_EMPTY) {
      ++stream->position;
      row->count = 0;
      return;
    }
    if (first == ZBF_COUNT_SET) {
      ++stream->position;
      row->count = ZbfReadByte(stream);
    }
  }
  // A removal leaves i in place, since the next span slides into it and needs its own tag. From A
  // B C with a new count of 2, a removal and two deltas drop A and then adjust B and C.
  for (u16 i = 0; i < row->count;) {
    const u8 tag = ZbfReadByte(stream);
    if (tag & ZBF_TAG_DELTA) {
      ZbfDeltaSpan(&row->spans[i++], tag, angle);
    } else if (tag == ZBF_TAG_LITERAL) {
      row->spans[i++] = ZbfReadSpan(stream);
    } else if (tag == ZBF_TAG_REMOVE) {
      ZbfRemoveSpan(row, i, previous, version);
    } else if (tag == ZBF_TAG_INSERT) {
      ZbfInsertSpan(row, i++, previous, ZbfReadSpan(stream), version);
    } else {
      ErrFatalF("Tag '%ld' not recognised (spline)", static_cast<long>(tag));
      return;
    }
  }
}

void ZbfDeltaSpan(ZBF_SPAN* span, u8 tag, f32 angle) {
  // Sign-extends the low four bits, and the next line does the same for the three above them. Tag
  // 0xAF gives k = -1 and j = 2.
  const i32 k = (tag & 0x0F) >= 8 ? (tag & 0x0F) - 16 : tag & 0x0F;
  const i32 j = (tag >> 4 & 7) >= 4 ? (tag >> 4 & 7) - 8 : tag >> 4 & 7;
  // The step applies to the distance, not its square: a root of 6553600 (100 m) with k = -1
  // becomes 6549504, or 99.9375 m.
  const f64 root = MthSqrt(span->distance) + k * ZBF_DELTA_STEP;
  span->distance = static_cast<f32>(root * root);
  span->elevation = span->elevation + static_cast<f32>(j) * angle;
}

void ZbfRemoveSpan(ZBF_ROW* row, u16 at, u16 previous_count, u8 version) {
  const u32 end = ZbfMovedEnd(row, previous_count, version);
  // Ascending order matters: each span is read before its own place is overwritten. The last step
  // reads the span at end, which ZbfMove checks against the row's size.
  for (u32 k = at; k < end; ++k)
    if (!ZbfMove(row, k, k + 1)) return;
}

void ZbfInsertSpan(ZBF_ROW* row, u16 at, u16 previous_count, ZBF_SPAN span, u8 version) {
  const u32 end = ZbfMovedEnd(row, previous_count, version);
  if (version == 1) {
    // Each span is copied over the next in ascending order: all become copies of span i.
    for (u32 k = at; k < end; ++k)
      if (!ZbfMove(row, k + 1, k)) return;
  } else {
    // Works from the end down so that no span is overwritten before it is copied. Inserting X at 1
    // into A B C gives A X B C, where version 1 leaves A X B B.
    for (u32 k = end; k-- > at;)
      if (!ZbfMove(row, k + 1, k)) return;
  }
  if (at < ZBF_ROW_SPANS) row->spans[at] = span;
}

void ZbfResetModule() {
  for (MEMHANDLE& slot : zbf_slots) slot = 0;
}
