// The match set-up record as a saved file holds it: read, then loaded through the checks. A
// record loaded has a course's tee set and no replay match type, and written and read again it
// loads to the same record; a record refused leaves the current one as it was.
#include <cstring>
#include <string>

#include "core/files.h"
#include "fuzz/harness.h"
#include "game/options.h"

namespace {
std::string Current() {
  MATCH_SETUP setup;
  GopCopySetup(&setup);
  u8 bytes[GOP_SETUP_BYTES];
  GopEncodeSetup(&setup, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// GopReadSetup of a data file into out: its status.
u16 Read(const char* name, MATCH_SETUP* out) {
  char path[64];
  std::snprintf(path, sizeof path, "%s", FuzzDataPath(name));
  i16 file = -1;
  if (FilOpen(&file, path, FIL_READ | FIL_BINARY) != 0) FuzzFault("the input does not open");
  const u16 status = GopReadSetup(file, out);
  FilClose(file);
  return status;
}

void Body(const u8*, size_t size) {
  MATCH_SETUP read{};
  const u16 status = Read("MATCH.SET", &read);
  if ((status == 0) != (size >= GOP_SETUP_BYTES)) FuzzFault("a short record is read as whole");
  if (status != 0) return;
  const std::string before = Current();
  if (!GopLoadSetup(&read)) {
    FuzzExpectSame(before, Current(), "a refused record changed the current one");
    return;
  }
  if (GopGetOption(GOP_TEES) > 3) FuzzFault("a tee set past the course's is loaded");
  if (GopGetOption(GOP_MATCH_TYPE) == GOP_MATCH_TYPE_REPLAY) FuzzFault("a replay type is loaded");
  const std::string loaded = Current();
  char path[64];
  std::snprintf(path, sizeof path, "%s", FuzzDataPath("AGAIN.SET"));
  i16 file = -1;
  if (FilOpen(&file, path, FIL_WRITE | FIL_BINARY) != 0) FuzzFault("the copy does not open");
  if (GopWriteSetup(file, 0) != 0) FuzzFault("the record is not written whole");
  FilClose(file);
  if (Read("AGAIN.SET", &read) != 0 || !GopLoadSetup(&read))
    FuzzFault("a record written is not loaded");
  FuzzExpectSame(loaded, Current(), "the record changes on its way");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "DATA/MATCH.SET", data, size, Body);
}
