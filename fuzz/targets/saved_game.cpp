// A saved game in the first slot: its details read as an empty slot unless the check takes the
// file whole. A file taken loads without ending the run: the table holds the slots the check
// decoded (commentary handles apart), each used slot's temporary file is recreated from its
// bytes, and the file stands as it was but for its reload count, one more.
#include <string>
#include <vector>

#include "core/bytes.h"
#include "fuzz/harness.h"
#include "game/savedgames.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"

namespace {
std::string Slot(const PLAYER_SLOT* slot) {
  u8 bytes[PLR_SLOT_BYTES];
  PlrEncodeSlot(slot, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void Body(const u8* data, size_t size) {
  SvrCreateSaveFolders();  // as the program's start-up does
  static SVG_GAME game;
  const bool taken = SvgCheckGame(data, static_cast<u32>(size), &game) == nullptr;
  SAVED_GAME_BLOCK block;
  if (!FuzzSurvives([&] { SvgLoadGame(0, &block, 0); })) FuzzFault("the details end the run");
  if ((block.players != 0) != taken) FuzzFault("the details and the check disagree");
  if (!taken) return;
  if (!FuzzSurvives([&] { SvgLoadGame(0, &block, 1); })) FuzzFault("a game taken ends the run");
  if (block.reload_count != game.block.reload_count + 1)
    FuzzFault("the loaded game's reload count is not raised");
  for (u16 i = 0; i < PLR_SLOTS; ++i) {
    PLAYER_SLOT loaded = *PlrGetSlot(i);
    loaded.commentary = 0;
    if (loaded.in_use != game.slots[i].in_use) FuzzFault("a slot's use differs from the file's");
    if (!loaded.in_use) continue;
    // The reload count and the statistics follow the players' files.
    PLAYER_SLOT saved = game.slots[i];
    saved.reload_count = loaded.reload_count;
    saved.profile = loaded.profile;
    saved.detached = loaded.detached;
    FuzzExpectSame(Slot(&saved), Slot(&loaded), "a loaded slot");
    char path[32];
    SvrTempPath(i, path, sizeof path);
    std::vector<u8> temp;
    ShrLoadFileBytes(path, &temp);
    FuzzExpectSame(std::string(temp.begin(), temp.end()),
                   std::string(reinterpret_cast<const char*>(data) + game.temp_at[i],
                               game.temp_size[i]),
                   "a recreated temporary file");
  }
  std::string expected(reinterpret_cast<const char*>(data), size);
  BytPutU16(reinterpret_cast<u8*>(&expected[0]) + 1060, block.reload_count);
  FuzzExpectSame(FuzzReadFile("SAVED/GAMES/GAME01.SAV"), expected, "the file after the load");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "SAVED/GAMES/GAME01.SAV", data, size, Body);
}
