// The swing catalogue of golfer 1: loaded, then every swing's identity, linkage and file name
// asked for, and the swings of every club listed. A catalogue that loads must hold only swings
// whose code names a file and whose linkage the power meter can drive.
#include <cctype>

#include "core/memory.h"
#include "core/settings.h"
#include "fuzz/harness.h"
#include "swing/catalogue.h"

namespace {
void Body(const u8*, size_t) {
  CfgSetDefaults();  // set 1 installed in C:\SWINGS\ (the file's folder)
  SwgLoadSwingInfo(1);
  const u16 count = SwgGetSwingCount();
  for (u16 s = 0; s < count; ++s) {
    SWING_IDENTITY id;
    SWING_LINKAGE link;
    SwgGetSwingInfo(&id, static_cast<u8>(s));
    SwgGetSwingLinkage(&link, static_cast<u8>(s));
    if (!SwgIsLinkageSound(&link)) FuzzFault("a loaded swing has a linkage the meter cannot use");
    char path[32] = "";
    SwgAppendSwingFileName(path, sizeof path, static_cast<u8>(s));
    for (const char* p = path; *p; ++p)
      if (!std::isalnum(static_cast<unsigned char>(*p)))
        FuzzFault("a swing's file name leaves its folder");
    SwgAppendExtraClipName(path, sizeof path, static_cast<u8>(count + s));
  }
  for (u16 club = 0; club < 40; ++club) {
    MEMHANDLE list = 0;
    const u16 found = SwgListValidSwings(&list, club);
    if (found > count || MemGetSizeofMemoryBlock(list) != (found ? found * 10u : 1u))
      FuzzFault("a list of swings does not hold its swings");
    MemFreeMemory(&list);
  }
  SwgFreeSwingInfo();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "SWINGS/MPLR0001/SWING.BIN", data, size, Body);
}
