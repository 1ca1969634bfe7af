// Depth buffers (".ZB"), plain and compressed. The compressed writer decodes every column it
// writes with the program's expander, so that what it reports as written is what the program
// reads.
#include <cmath>
#include <cstring>

#include "course/views.h"
#include "tools/kit/course/files.h"

namespace {
const u32 DEMO_ZB_VERSION = 2;
const u32 DEMO_ZB_MOST_IN_COLUMN = 255;
const f64 DEMO_ZB_DELTA_STEP = 4096.0;  // 1/16 m, the distance step of a delta

void DemoPutCamera(std::string* out, const CAMERA_VIEW& camera) {
  u8 bytes[CAM_RECORD_BYTES];
  CamWriteRecord(bytes, &camera);
  out->append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The header bytes both forms share after the camera: the kept word, the occluder query's
// columns, the kept half and the no-occluder row.
void DemoPutHeadFields(std::string* out, const DEMO_ZB& b) {
  DemoPut32(out, b.kept_word);
  for (i16 v : {b.first_column, b.end_column, b.kept_half, b.no_occluder_row})
    DemoPut16(out, static_cast<u16>(v));
}

void DemoPutSpan(std::string* out, const ZBF_SPAN& span) {
  DemoPutF32(out, span.distance);
  DemoPutF32(out, span.elevation);
}

bool DemoZbCountsFit(const DEMO_ZB& b, u32 most_in_column, std::string* error) {
  u64 total = 0;
  for (const std::vector<ZBF_SPAN>& column : b.columns) {
    if (column.size() > most_in_column) {
      *error = "a column holds more than " + std::to_string(most_in_column) + " spans";
      return false;
    }
    total += column.size();
  }
  if (b.columns.size() > ZBF_MOST_SPANS || total > ZBF_MOST_SPANS) {
    *error = "a depth buffer holds at most 65535 columns and 65535 spans";
    return false;
  }
  return true;
}

// How far a decoded span lies from the span meant, in delta steps, when it is neither nearer
// nor higher, at most one step farther and at most `lowest` steps lower; a negative value
// otherwise.
f64 DemoDeltaError(const ZBF_SPAN& got, const ZBF_SPAN& meant, f32 angle, f64 lowest) {
  if (!(got.distance >= meant.distance && got.elevation <= meant.elevation)) return -1.0;
  const f64 farther =
      (std::sqrt(static_cast<f64>(got.distance)) - std::sqrt(static_cast<f64>(meant.distance))) /
      DEMO_ZB_DELTA_STEP;
  const f64 lower = (static_cast<f64>(meant.elevation) - got.elevation) / angle;
  return farther <= 1.0 && lower <= lowest ? farther + lower : -1.0;
}

// The delta tag that turns `from` into the span nearest to `meant` within one step, decoded by
// the expander's own delta; false when none does.
bool DemoPickDelta(const ZBF_SPAN& from, const ZBF_SPAN& meant, f32 angle, f64 lowest, u8* tag) {
  f64 best = -1.0;
  for (u32 bits = 0; bits < 128; ++bits) {
    ZBF_SPAN got = from;
    const u8 candidate = static_cast<u8>(ZBF_TAG_DELTA | bits);
    ZbfDeltaSpan(&got, candidate, angle);
    const f64 error = DemoDeltaError(got, meant, angle, lowest);
    if (error >= 0.0 && (best < 0.0 || error < best)) {
      best = error;
      *tag = candidate;
    }
  }
  return best >= 0.0;
}

void DemoPutLiteral(std::string* tags, u8 tag, const ZBF_SPAN& span) {
  *tags += static_cast<char>(tag);
  DemoPutSpan(tags, span);
}

// The tags of one column against the running row: where the previous column's span at the
// position can be moved to the span meant, a delta; where its next one can (a span vanished),
// a removal; where the span meant next can be reached from it (a span appeared), an insertion;
// else a literal. The row is changed as the expander changes it.
std::string DemoEncodeColumn(ZBF_ROW* row, const std::vector<ZBF_SPAN>& meant, f32 angle,
                             f64 lowest) {
  std::string tags;
  const u16 previous = row->count, count = static_cast<u16>(meant.size());
  // An empty column always says so: without its count byte, it would take the next column's.
  if (count != previous || count == 0) {
    tags += static_cast<char>(count ? ZBF_COUNT_SET : ZBF_COUNT_EMPTY);
    if (count) tags += static_cast<char>(count);
  }
  row->count = count;
  u16 old_left = previous;  // spans of the previous column from position i on
  for (u16 i = 0; i < count;) {
    u8 tag = 0;
    if (old_left > 0 && DemoPickDelta(row->spans[i], meant[i], angle, lowest, &tag)) {
      tags += static_cast<char>(tag);
      ZbfDeltaSpan(&row->spans[i++], tag, angle);
      --old_left;
    } else if (old_left > 1 && DemoPickDelta(row->spans[i + 1], meant[i], angle, lowest, &tag)) {
      tags += static_cast<char>(ZBF_TAG_REMOVE);
      ZbfRemoveSpan(row, i, previous, DEMO_ZB_VERSION);
      --old_left;
    } else if (old_left > 0 && i + 1 < count &&
               DemoPickDelta(row->spans[i], meant[i + 1], angle, lowest, &tag)) {
      DemoPutLiteral(&tags, ZBF_TAG_INSERT, meant[i]);
      ZbfInsertSpan(row, i, previous, meant[i], DEMO_ZB_VERSION);
      ++i;
    } else {
      DemoPutLiteral(&tags, ZBF_TAG_LITERAL, meant[i]);
      row->spans[i] = meant[i];
      ++i;
      if (old_left) --old_left;
    }
  }
  return tags;
}
}  // namespace

bool DemoEncodeZbPlain(const DEMO_ZB& buffer, std::string* out, std::string* error) {
  out->clear();
  if (!DemoZbCountsFit(buffer, ZBF_MOST_SPANS, error)) return false;
  DemoPutCamera(out, buffer.camera);
  DemoPutHeadFields(out, buffer);
  DemoPutF32(out, buffer.angle);
  DemoPut16(out, static_cast<u32>(buffer.columns.size()));
  u32 spans = 0;
  for (const std::vector<ZBF_SPAN>& column : buffer.columns) {
    DemoPut16(out, spans);
    spans += static_cast<u32>(column.size());
  }
  DemoPut16(out, spans);
  for (const std::vector<ZBF_SPAN>& column : buffer.columns)
    for (const ZBF_SPAN& span : column) DemoPutSpan(out, span);
  return true;
}

bool DemoEncodeZbCompressed(const DEMO_ZB& buffer, std::string* out, DEMO_ZB* decoded,
                            std::string* error) {
  out->clear();
  if (!DemoZbCountsFit(buffer, DEMO_ZB_MOST_IN_COLUMN, error)) return false;
  *decoded = buffer;
  decoded->columns.clear();
  std::string stream;
  ZBF_ROW row;
  std::memset(&row, 0, sizeof row);
  u64 spans = 0;
  for (const std::vector<ZBF_SPAN>& meant : buffer.columns) {
    ZBF_ROW before = row;
    const std::string tags = DemoEncodeColumn(&row, meant, buffer.angle, buffer.delta_lowest);
    // What the program reads of these tags is what the buffer holds.
    ZBF_STREAM read = {reinterpret_cast<const u8*>(tags.data()), static_cast<u32>(tags.size()), 0};
    ZbfDecodeColumn(&before, &read, buffer.angle, DEMO_ZB_VERSION);
    if (read.position != tags.size() || before.count != row.count ||
        std::memcmp(before.spans, row.spans, sizeof row.spans) != 0) {
      *error = "the expander reads a column otherwise than it was written";
      return false;
    }
    decoded->columns.emplace_back(row.spans, row.spans + row.count);
    stream += tags;
    spans += row.count;
  }
  DemoPut32(out, ZBF_MAGIC + DEMO_ZB_VERSION);
  DemoPut32(out,
            static_cast<u32>(ZBF_HEAD_BYTES + 2 * buffer.columns.size() + ZBF_SPAN_BYTES * spans));
  DemoPutCamera(out, buffer.camera);
  DemoPutHeadFields(out, buffer);
  DemoPutF32(out, buffer.angle);
  DemoPut16(out, static_cast<u32>(buffer.columns.size()));
  *out += stream;
  // The columns decode as written also one after another (a column's first byte is never
  // taken for the one before's count byte).
  std::string plain;
  if (!DemoEncodeZbPlain(*decoded, &plain, error)) return false;
  std::vector<u8> expanded(plain.size());
  ZbfExpand(expanded.data(), static_cast<u32>(expanded.size()),
            reinterpret_cast<const u8*>(out->data()), static_cast<u32>(out->size()));
  if (std::memcmp(expanded.data(), plain.data(), plain.size()) != 0) {
    *error = "the expander reads the buffer otherwise than it was written";
    return false;
  }
  return true;
}

DEMO_ZB DemoSampleDepthBuffer() {
  DEMO_ZB buffer{};
  buffer.camera = {1886493, 125211, -719021, -3211, 16066, -1496, 16315, 764, 764};
  buffer.end_column = 40;
  buffer.no_occluder_row = 480;
  buffer.angle = 0.02f;
  for (u32 c = 0; c < 40; ++c) {
    std::vector<ZBF_SPAN> column;
    for (u32 k = 0; k < 3; ++k) {
      if (k == 1 && c % 16 >= 10) continue;  // the middle ridge vanishes for a while
      const f64 metres = 30.0 + 50.0 * k - 0.2 * c + 4.0 * std::sin(c / 6.0 + k);
      const f64 top = -0.06 + 0.02 * k + 0.01 * std::cos(c / 9.0);
      column.push_back({static_cast<f32>(metres * 65536 * metres * 65536), static_cast<f32>(top)});
    }
    buffer.columns.push_back(column);
  }
  return buffer;
}
