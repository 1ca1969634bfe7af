// Depth buffers of the photos: for a photo's camera, columns of bearing, each listing the
// ground silhouettes seen that way as spans (squared distance from the eye in squared 16.16
// units, elevation of the silhouette's top in radians), nearest first. Three slots hold one
// each, for the view kinds 0 (the photo on screen), 2 (the inset picture) and 4 (the second
// photo of a shot). The slots hold the expanded form; files may also come compressed.
#pragma once

#include "core/types.h"

// The expanded form: the camera (28 bytes), a u32 kept, i16 first and end (exclusive) column
// of the occluder query, an i16 kept, the i16 row the query gives where nothing occludes, the
// f32 angle per column, the u16 column count n, n + 1 u16 cumulative span counts (entry c:
// the spans before column c), then 8-byte spans {f32 squared distance, f32 elevation} from
// offset 48 + 2n. The columns are centred on the camera's heading.
enum : u32 {
  ZBF_KEPT_WORD = 28,
  ZBF_FIRST_COLUMN = 32,
  ZBF_END_COLUMN = 34,
  ZBF_KEPT_HALF = 36,
  ZBF_NO_OCCLUDER_ROW = 38,
  ZBF_ANGLE = 40,
  ZBF_COLUMNS = 44,
  ZBF_CUMULATIVE = 46,
  ZBF_HEAD_BYTES = 48,  // the spans start 2n further on
  ZBF_SPAN_BYTES = 8,
};
// The compressed form: u32 ZBF_MAGIC + version (1 or 2), u32 size of the expanded form, the
// camera, the u32 kept, the two columns, the kept i16 and the row, the f32 angle, the i16
// column count, then each column's tags.
enum : u32 {
  ZBF_MAGIC = 0xDEC0DE00,
  ZBF_PACKED_SIZE = 4,
  ZBF_PACKED_CAMERA = 8,
  ZBF_PACKED_HEAD = 36,  // the expanded head's bytes 28 to 43, in order
  ZBF_PACKED_ANGLE = 48,
  ZBF_PACKED_COLUMNS = 52,
  ZBF_PACKED_STREAM = 54,
};
// Tags of a column. It may start with a count byte: ZBF_COUNT_EMPTY (no spans, nothing
// follows), or ZBF_COUNT_SET and the count; without one it has the previous column's count.
// Then one tag per span position i while i is below the count: a literal (two u32, the f32
// bit patterns), a delta (bits 1 j j j k k k k: the distance's root moves by k/16 m, -8 to
// 7, the elevation by j angles per column, -4 to 3), a removal of span i (i stays), an insertion
// at i (the literal follows).
enum : u8 {
  ZBF_TAG_LITERAL = 0x00,
  ZBF_COUNT_EMPTY = 0x02,
  ZBF_TAG_REMOVE = 0x03,
  ZBF_TAG_INSERT = 0x04,
  ZBF_COUNT_SET = 0x05,
  ZBF_TAG_DELTA = 0x80,
};
enum : u32 { ZBF_ROW_SPANS = 256, ZBF_MOST_SPANS = 65535 };

struct ZBF_SPAN {
  f32 distance;  // squared
  f32 elevation;
};
// A working row of the expansion: the spans of the column last decoded, and what lies beyond
// its count from earlier columns.
struct ZBF_ROW {
  ZBF_SPAN spans[ZBF_ROW_SPANS];
  u16 count;
};
// A tag stream: reading past its size is a fatal error.
struct ZBF_STREAM {
  const u8* data;
  u32 size;
  u32 position;
};

// The slot of a view kind (0, 2 or 4); null for any other kind.
MEMHANDLE* ZbfSlot(i16 kind);
// Replaces the slot's buffer by the expanded form of a source block (which stays the
// caller's); the new block. A damaged source is a fatal error naming the depth buffer.
MEMHANDLE ZbfLoad(MEMHANDLE source, i16 kind);
void ZbfFreeFlightSlot();  // kind 2
void ZbfFreeAll();
// 1 when the world point is visible from the buffer's camera (or the slot is empty), 0 when
// the ground hides it; the same for a direction from the eye.
u16 ZbfPointVisible(const i32 point[3], i16 kind);
i16 ZbfDirectionVisible(f32 bearing, f32 elevation, f32 squared_distance, i16 kind);
// The screen row just above the farthest silhouette in front of a point given by its camera
// angles and camera-space depth, or the buffer's no-occluder row (INT16_MAX for an empty slot).
i16 ZbfOccluderRow(f32 across, f32 up, f32 depth, i16 kind);

// The expander and its pieces (the data kit's encoder decodes with them): the whole
// expansion into a destination of `size` bytes; one column's tags into the running row by the
// rules of a version; and the three changes a tag makes to a row (count: the column's,
// previous_count: the column before's).
u16 ZbfExpand(u8* destination, u32 size, const u8* source, u32 source_size);
void ZbfDecodeColumn(ZBF_ROW* row, ZBF_STREAM* stream, f32 angle, u8 version);
void ZbfDeltaSpan(ZBF_SPAN* span, u8 tag, f32 angle);
void ZbfRemoveSpan(ZBF_ROW* row, u16 at, u16 previous_count, u8 version);
void ZbfInsertSpan(ZBF_ROW* row, u16 at, u16 previous_count, ZBF_SPAN span, u8 version);

// Back to the state at process start (for tests).
void ZbfResetModule();
