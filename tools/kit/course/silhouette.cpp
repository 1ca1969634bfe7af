// The silhouette encoder: per column, from the bottom row up, runs of 4 or more equal codes as
// control bytes and shorter stretches as literals between two 2-bit 3s; the empty cells below
// the first coded cell are counted in the column table, those above the last non-empty cell
// are left out.
#include "tools/kit/course/objects.h"

namespace {
const u16 DEMO_MASK_MAGIC = 7855;
const u32 DEMO_RUN_SHORTEST = 4, DEMO_RUN_LONGEST = 67;
const u32 DEMO_OFFSET_LIMIT = 1u << 18, DEMO_LEADING_LIMIT = (1u << 14) - 1;
const u8 DEMO_LITERAL_MARK = 3;

// Bits appended least significant first.
struct DEMO_BITS {
  std::string* out;
  u32 bit = 0;
  void Put(u32 value, u32 bits) {
    for (u32 i = 0; i < bits; ++i, ++bit) {
      if (bit % 8 == 0) out->push_back('\0');
      if (value >> i & 1) out->back() = static_cast<char>(out->back() | 1 << (bit % 8));
    }
  }
};

void DemoPutColumn(const std::vector<u8>& codes, std::string* out) {
  DEMO_BITS bits{out};
  std::vector<u8> literals;
  auto flush = [&] {
    if (literals.empty()) return;
    bits.Put(DEMO_LITERAL_MARK, 2);
    for (u8 c : literals) bits.Put(c, 2);
    bits.Put(DEMO_LITERAL_MARK, 2);
    literals.clear();
  };
  for (size_t i = 0; i < codes.size();) {
    size_t run = 1;
    while (i + run < codes.size() && codes[i + run] == codes[i]) ++run;
    if (run < DEMO_RUN_SHORTEST) {
      literals.insert(literals.end(), codes.begin() + static_cast<long>(i),
                      codes.begin() + static_cast<long>(i + run));
      i += run;
      continue;
    }
    flush();
    i += run;
    while (run > 0) {
      size_t take = run < DEMO_RUN_LONGEST ? run : DEMO_RUN_LONGEST;
      if (run - take > 0 && run - take < DEMO_RUN_SHORTEST) take = run - DEMO_RUN_SHORTEST;
      bits.Put(static_cast<u32>((take - DEMO_RUN_SHORTEST) << 2 | codes[i - run]), 8);
      run -= take;
    }
  }
  flush();
}
}  // namespace

bool DemoEncodeSilhouette(const DEMO_SILHOUETTE& mask, std::string* out, std::string* error) {
  const i32 w = mask.columns, h = mask.rows;
  if (w < 1 || h < 1 || mask.cells.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
    *error = "a silhouette needs at least one cell and a code for each";
    return false;
  }
  std::string head, streams;
  DemoPut16(&head, DEMO_MASK_MAGIC);
  DemoPut16(&head, 0);
  DemoPut16(&head, static_cast<u32>(w));
  DemoPut16(&head, static_cast<u32>(h));
  const u32 first = 8 + 4 * static_cast<u32>(w + 1);
  std::vector<u32> table;
  for (i32 c = 0; c < w; ++c) {
    std::vector<u8> codes;
    for (i32 r = h - 1; r >= 0; --r) {
      const u8 code = mask.cells[static_cast<size_t>(r * w + c)];
      if (code > 2) {
        *error = "a silhouette cell holds a code above 2";
        return false;
      }
      codes.push_back(code);
    }
    while (!codes.empty() && codes.back() == 0) codes.pop_back();
    u32 leading = 0;
    while (leading < codes.size() && leading < DEMO_LEADING_LIMIT && codes[leading] == 0) ++leading;
    codes.erase(codes.begin(), codes.begin() + leading);
    table.push_back((first + static_cast<u32>(streams.size())) | leading << 18);
    DemoPutColumn(codes, &streams);
  }
  table.push_back(first + static_cast<u32>(streams.size()));
  if (first + streams.size() >= DEMO_OFFSET_LIMIT) {
    *error = "a silhouette's code streams reach past 256 KiB";
    return false;
  }
  *out = head;
  for (u32 entry : table) DemoPut32(out, entry);
  *out += streams;
  out->push_back('\0');  // the spare byte the last read may touch
  return true;
}
