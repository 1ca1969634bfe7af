// Concatenated files: the input is an index (".IND") followed by its data file (".CMP"), split
// where the index's header says its tables end. Every member the index names is looked up by
// name and read from the data file; each must lie within the offsets the index holds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/memory.h"
#include "core/packfile.h"
#include "fuzz/harness.h"

namespace {
u32 Read32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

// Where the index ends: the header, the type entries and the offsets its header counts.
size_t IndexSize(const u8* data, size_t size) {
  if (size < PAK_HEADER_SIZE) return size;
  const u32 count = Read32(data + 2);
  const u32 layout = data[6] | data[7] << 8, types = data[8] | data[9] << 8;
  const u64 entries = layout == PAK_LAYOUT_NUMBERED ? types : count;
  const u64 end = PAK_HEADER_SIZE + entries * PAK_TYPE_ENTRY_SIZE + u64{count} * 4;
  return static_cast<size_t>(std::min<u64>(end, size));
}

// The names the index gives its members: each entry's name (plain), or for each type every
// number of its series with the type's extension (numbered), a bounded number of each.
std::vector<std::string> MemberNames(const CONCAT_HEADER& h, const u8* types) {
  std::vector<std::string> names;
  const u32 entries = std::min<u32>(h.layout == PAK_LAYOUT_PLAIN ? h.count : h.types, 64);
  for (u32 i = 0; i < entries; ++i) {
    const u8* entry = types + i * PAK_TYPE_ENTRY_SIZE;
    const char* name = reinterpret_cast<const char*>(entry);
    if (h.layout == PAK_LAYOUT_PLAIN) {
      names.push_back(name);
      continue;
    }
    const char* first = reinterpret_cast<const char*>(types);
    const u32 digits = std::min<u32>(types[PAK_DIGITS_OFFSET] | types[PAK_DIGITS_OFFSET + 1] << 8,
                                     static_cast<u32>(std::strlen(first)));
    const u32 series = std::min<u32>(Read32(entry + PAK_COUNT_OFFSET), 64);
    const std::string stem(first, std::strlen(first) - digits);
    const u32 start = static_cast<u32>(std::atoll(first + stem.size()));
    for (u32 n = 0; n <= series && digits <= 9; ++n) {
      char number[16];
      std::snprintf(number, sizeof number, "%0*u", static_cast<int>(digits), start + n);
      names.push_back(stem + number + reinterpret_cast<const char*>(entry + PAK_EXTENSION_OFFSET));
    }
  }
  return names;
}

void Body(const u8*, size_t) {
  char index[] = "C:\\DATA\\FUZZ.IND";
  CONCAT_HEADER h{};
  MEMHANDLE types = 0, offsets = 0;
  if (PakOpenConcatFile(index, &h, &types, &offsets) != 0) return;
  void* pointer = nullptr;
  MemGetPointerFromID(types, &pointer);
  std::vector<std::string> names = MemberNames(h, static_cast<const u8*>(pointer));
  MemGetPointerFromID(offsets, &pointer);
  const u32 last_end = Read32(static_cast<const u8*>(pointer) + 4 * (h.count - 1));
  char data[] = "C:\\DATA\\FUZZ.CMP";
  i16 file = 0;
  FilOpen(&file, data, FIL_READ | FIL_FATAL);
  for (std::string& name : names) {
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back(0);
    const i32 start = PakFindMember(buffer.data(), &h, types, offsets);
    const i32 length = PakGetMemberSize(buffer.data(), &h, types, offsets);
    if ((start < 0) != (length < 0)) FuzzFault("a member has a start but no size, or the reverse");
    if (start < 0) continue;
    if (static_cast<u64>(start) + static_cast<u64>(length) > last_end)
      FuzzFault("a member ends beyond the last end offset");
    std::vector<u8> member(std::min<i32>(length, 1 << 16));
    if (FilSeek(file, start, 0) >= 0) FilRead(file, member.data(), static_cast<u32>(member.size()));
  }
  FilClose(file);
  MemFreeMemory(&types);
  MemFreeMemory(&offsets);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t index = IndexSize(data, size);
  FuzzPutFile("DATA/FUZZ.CMP", data + index, size - index);
  return FuzzInput(FUZZ_MEMORY, "DATA/FUZZ.IND", data, index, Body);
}
