// Ground files (".LND") checked by the program's loader, and the practice ground of the
// installation: its ground, its area list and its object lists with the flagstick.
#include <cmath>
#include <cstdint>

#include "course/ground.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/files.h"

namespace {
// Turns regions and a height function into the bytes of a ground file and lets the program's own
// check accept them before handing them on. DemoEncodeLnd is DemoEncodeLndRegions with one height
// function for all the regions. The practice ground is one region with level ground and banks,
// packed with its area and object lists by DemoPracticeGroundFiles and stored by
// DemoWritePracticeGround. On failure the encoders leave the output empty, and the file list comes
// back empty too.
const i32 DEMO_METRE = 65536;
// The practice ground: 8 m cells from (-256, -512) to (256, 128) m.
const DEMO_LND_REGION demo_practice_region = {-256 * DEMO_METRE, -512 * DEMO_METRE, 64, 80, 19, 19};
// Level over the range and 24 m beyond it (three cells: a patch reaches its neighbours'
// control heights); then banks rising as 0.001 d^2 for 40 m, then 8 in 100.
const f64 demo_level[4] = {-174.0, 174.0, -424.0, 84.0};  // x from, to; z from, to
const f64 DEMO_BANK_CURVE = 40.0, DEMO_BANK_SLOPE = 0.08;

// The shift must be 0 to 30 for the result to fit an i32; DemoEncodeLndRegions tests that before
// calling. A shift of 19 gives 524288 units, which is 8 m.
i32 DemoCellSize(i16 shift) { return i32{1} << shift; }

// The beyond-the-edge distance of a coordinate from [low, high].
f64 DemoOutside(f64 v, f64 low, f64 high) { return v < low ? low - v : v > high ? v - high : 0.0; }
}  // namespace

bool DemoEncodeLnd(const std::vector<DEMO_LND_REGION>& regions, const DEMO_HEIGHT& height,
                   std::string* out, std::string* error) {
  return DemoEncodeLndRegions(
      regions, [&height](size_t, i32 x, i32 z) { return height(x, z); }, out, error);
}

bool DemoEncodeLndRegions(const std::vector<DEMO_LND_REGION>& regions,
                          const DEMO_REGION_HEIGHT& height, std::string* out, std::string* error) {
  out->clear();
  if (regions.empty() || regions.size() > INT16_MAX) {
    *error = "a ground file holds 1 to 32767 regions";
    return false;
  }
  std::string records, heights;
  // The heights follow the records, whose total size is known from the start, so each record can
  // be given the absolute position of its heights while both strings still grow.
  const u64 heights_at = TER_REGIONS_OFFSET + TER_REGION_BYTES * regions.size();
  for (size_t index = 0; index < regions.size(); ++index) {
    const DEMO_LND_REGION& r = regions[index];
    if (r.x_shift < 0 || r.x_shift > 30 || r.z_shift < 0 || r.z_shift > 30 || r.columns < 1 ||
        r.rows < 1) {
      *error = "a region needs cells of 2^0 to 2^30 units and at least one column and row";
      return false;
    }
    // Worked out in 64 bits so that a region too large shows up in the test below instead of
    // wrapping round. The practice region ends at -256 + 64 x 8 = 256 m.
    const i64 max_x = r.min_x + static_cast<i64>(r.columns) * DemoCellSize(r.x_shift);
    const i64 max_z = r.min_z + static_cast<i64>(r.rows) * DemoCellSize(r.z_shift);
    // The control heights reach one cell before the region and two beyond it.
    if (max_x + DemoCellSize(r.x_shift) > INT32_MAX ||
        max_z + DemoCellSize(r.z_shift) > INT32_MAX ||
        static_cast<i64>(r.min_x) - DemoCellSize(r.x_shift) < INT32_MIN ||
        static_cast<i64>(r.min_z) - DemoCellSize(r.z_shift) < INT32_MIN ||
        heights_at + heights.size() > UINT32_MAX) {
      *error = "a region's control heights lie beyond the 32-bit coordinates";
      return false;
    }
    DemoPut32(&records, static_cast<u32>(r.min_x));
    DemoPut32(&records, static_cast<u32>(max_x));
    DemoPut32(&records, static_cast<u32>(r.min_z));
    DemoPut32(&records, static_cast<u32>(max_z));
    DemoPut32(&records, static_cast<u32>(DemoCellSize(r.x_shift)));
    DemoPut32(&records, static_cast<u32>(DemoCellSize(r.z_shift)));
    DemoPut16(&records, static_cast<u16>(r.columns));
    DemoPut16(&records, static_cast<u16>(r.rows));
    DemoPut16(&records, static_cast<u16>(r.x_shift));
    DemoPut16(&records, static_cast<u16>(r.z_shift));
    DemoPut16(&records, 0);
    // Must come before this region's heights are appended, as the string's present length is where
    // they begin.
    DemoPut32(&records, static_cast<u32>(heights_at + heights.size()));
    // Rows run outside and columns inside, so x varies fastest. The practice region of 64 by 80
    // cells stores 67 x 83 = 5561 heights.
    for (i32 j = 0; j < r.rows + 3; ++j)
      for (i32 i = 0; i < r.columns + 3; ++i) {
        // Index 0 lies one cell before the region and the last, columns + 2, one cell past its far
        // edge. The limits tested above cover both, so the casts to i32 below lose nothing.
        const i64 x = r.min_x + static_cast<i64>(i - 1) * DemoCellSize(r.x_shift);
        const i64 z = r.min_z + static_cast<i64>(j - 1) * DemoCellSize(r.z_shift);
        DemoPut32(&heights,
                  static_cast<u32>(height(index, static_cast<i32>(x), static_cast<i32>(z))));
      }
  }
  DemoPut32(out, 0);
  DemoPut16(out, static_cast<u16>(regions.size()));
  *out += records + heights;
  // The check reads the finished bytes as the program would read the file. Refused data is
  // cleared, so that a caller never finds it in the output.
  if (!TerCheckGroundData(reinterpret_cast<const u8*>(out->data()),
                          static_cast<u32>(out->size()))) {
    *error = "the program's loader refuses the regions";
    out->clear();
    return false;
  }
  return true;
}

i32 DemoPracticeHeight(i32 x, i32 z) {
  const f64 dx = DemoOutside(x / 65536.0, demo_level[0], demo_level[1]);
  const f64 dz = DemoOutside(z / 65536.0, demo_level[2], demo_level[3]);
  // The straight distance from the level rectangle gives the banks rounded corners.
  const f64 d = std::sqrt(dx * dx + dz * dz);
  // The parabola's factor is derived from the two constants, so height and slope agree where the
  // straight bank takes over at 40 m: 1.6 m high, rising 8 in 100. At 20 m the bank is 0.4 m high,
  // at 50 m 2.4 m.
  const f64 h = d < DEMO_BANK_CURVE ? DEMO_BANK_SLOPE / (2 * DEMO_BANK_CURVE) * d * d
                                    : DEMO_BANK_SLOPE * DEMO_BANK_CURVE / 2 +
                                          DEMO_BANK_SLOPE * (d - DEMO_BANK_CURVE);
  return static_cast<i32>(h * DEMO_METRE);
}

std::vector<DEMO_FILE> DemoPracticeGroundFiles() {
  std::string ground, error;
  if (!DemoEncodeLnd({demo_practice_region}, DemoPracticeHeight, &ground, &error)) return {};
  const std::string none_hidden = DemoEncodeHiddenList({});
  // The flagstick's foot takes its height from the same function as the ground, so the two cannot
  // part when the banks are reshaped.
  return {{"HOLE00.LND", ground},
          {"HOLE00.BRD", CbPracticeAreaList()},
          {"COLL00.LST", DemoEncodeObjectList({DemoEncodeShapeRecord(DemoFlagstick(
                             0, DemoPracticeHeight(0, -225 * DEMO_METRE), -225 * DEMO_METRE))})},
          {"BMAP00.LST", DemoEncodeObjectList({})},
          {"COLL00.HDN", none_hidden},
          {"BMAP00.HDN", none_hidden}};
}

bool DemoWritePracticeGround(const DEMO_TARGET& target) {
  const std::vector<DEMO_FILE> files = DemoPracticeGroundFiles();
  if (files.empty()) return false;
  for (const DEMO_FILE& f : files)
    if (!DemoWriteFile(target.program + "/DATA/" + f.name, f.bytes)) return false;
  return true;
}

bool DemoSampleGround(std::string* out) {
  std::string error;
  // The second region lies inside the first with finer cells, 8 of 2 m by 4 of 4 m, both ways from
  // -8 to 8 m. Both take their heights from the same function.
  const std::vector<DEMO_LND_REGION> regions = {
      {-64 * DEMO_METRE, -64 * DEMO_METRE, 16, 16, 19, 19},
      {-8 * DEMO_METRE, -8 * DEMO_METRE, 8, 4, 17, 18}};
  return DemoEncodeLnd(
      regions,
      [](i32 x, i32 z) {
        return static_cast<i32>(2.0 * DEMO_METRE * std::sin(x / (20.0 * DEMO_METRE)) *
                                std::cos(z / (15.0 * DEMO_METRE)));
      },
      out, &error);
}
