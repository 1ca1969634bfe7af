// A player file in the player folder: the list takes it exactly when a read by number does;
// a file taken is written back as file 1 and read again, which must give the same profile.
#include <string>

#include "core/options.h"
#include "fuzz/harness.h"
#include "game/profile.h"
#include "game/shotfiles.h"

namespace {
std::string Encoded(const PLAYER_PROFILE& profile) {
  u8 bytes[PLR_PROFILE_BYTES];
  PlrEncodeProfile(&profile, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

void Body(const u8*, size_t) {
  if (SvrCreateSaveFolders() != 0) FuzzFault("the save folders cannot be made");
  const u16 count = PlrGetFileCount();
  if (count > 1 || (count == 1 && PlrGetListedFileNumber(0) != 1)) FuzzFault("a wrong list");
  if (count == 0) {
    if (FuzzSurvives([] { PlrReadFile(1); })) FuzzFault("a file left out of the list is read");
    return;
  }
  PlrReadFile(1);
  // Written as file 1, with an id of its own when it had none.
  PLAYER_PROFILE expected = *PlrEditBuffer();
  expected.file_number = 1;
  PlrWriteFile(1);
  if (PlrEditBuffer()->unique_id == 0) FuzzFault("a written profile has no id");
  if (expected.unique_id == 0) expected.unique_id = PlrEditBuffer()->unique_id;
  PlrReadFile(1);
  FuzzExpectSame(Encoded(expected), Encoded(*PlrEditBuffer()),
                 "the written profile reads back differently");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The system options, which a profile without an id saves its new id counter into: removed
  // after the run.
  const u8 options[OPT_RECORD_SIZE] = {};
  FuzzPutFile("SYSOPTS.CFG", options, sizeof options);
  return FuzzInput(FUZZ_MEMORY, "SAVED/PLAYERS/00000001.PLR", data, size, Body);
}
