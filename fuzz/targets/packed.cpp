// Packed folders: the file loaded whole from the data folder, then every member its directory
// names (and a few names it may lack) looked up; each must lie within the block.
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/packfile.h"
#include "core/paths.h"
#include "fuzz/harness.h"

namespace {
// The 8.3 name of an 11-character directory name; "" when it has characters no name holds.
std::string ShortName(const u8* entry) {
  std::string name, extension;
  for (u32 i = 0; i < 11; ++i) {
    const char c = static_cast<char>(entry[i]);
    if (c == ' ') continue;
    if (c <= ' ' || c == '.' || c == '\\' || c == '/' || static_cast<u8>(c) > 126) return "";
    (i < 8 ? name : extension) += c;
  }
  if (name.empty()) return "";
  return extension.empty() ? name : name + "." + extension;
}

void Body(const u8*, size_t) {
  MEMHANDLE block = PakLoadPathFile(PTH_DEFAULT, "FUZZ.PAK");
  if (!block) return;
  void* pointer = nullptr;
  MemGetPointerFromID(block, &pointer);
  const u8* data = static_cast<const u8*>(pointer);
  const u32 size = MemGetSizeofMemoryBlock(block);
  std::vector<std::string> names = {"A", "MISSING.TXT", "X.Y"};
  for (u32 at = PAK_PACKED_DIRECTORY; at + 11 <= size && names.size() < 256;
       at += PAK_PACKED_ENTRY_SIZE)
    if (std::string name = ShortName(data + at); !name.empty()) names.push_back(name);
  for (const std::string& name : names) {
    u32 length = 0;
    const u8* member = static_cast<const u8*>(PakGetMemberPointer(block, name.c_str(), &length));
    if (member && (member < data || member + length > data + size))
      FuzzFault("a member lies outside its packed file");
    for (u32 i = 0; member && i < length; i += 97) (void)*(volatile const u8*)(member + i);
  }
  MemFreeMemory(&block);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "DATA/FUZZ.PAK", data, size, Body);
}
