// The quick start's set-up: the input is the plain text, which the body scrambles and saves as
// "QCKSTART.SET" in the quick demo installation (course 1 and four players). A set-up the load
// takes is one the program can start: holes 1 to 18 with as many holes counted, one to four
// players whose files exist, course 1 current; saved again it loads back the same.
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/memory.h"
#include "core/scramble.h"
#include "course/course.h"
#include "fuzz/harness.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/quickstart.h"

namespace {
std::string Held() {
  const QUICKSTART_DATA& q = *QckGetData();
  std::string s = std::to_string(q.course) + " " + std::to_string(q.player_count);
  for (u16 p = 0; p < q.player_count; ++p)
    s += " " + std::to_string(q.players[p].profile.file_number);
  for (u16 o = 0; o < GOP_OPTION_COUNT; ++o) s += " " + std::to_string(GopGetOption(o));
  for (u16 h = 0; h < GOP_HOLES; ++h) s += GopGetPlayableHole(h) ? "1" : "0";
  return s;
}

void Body(const u8* data, size_t size) {
  if (size == 0) return;
  MEMHANDLE block = 0;
  void* p = nullptr;
  if (MemAllocateMemory(static_cast<u32>(size), &block, &p, MID_DATA, 0) != 0) return;
  std::memcpy(p, data, size);
  u32 scrambled = static_cast<u32>(size);
  if (EncEncryptBlock(&block, &scrambled) != 0 || MemGetPointerFromID(block, &p) != 0) {
    MemFreeMemory(&block);
    return;
  }
  const u16 written = FilReplaceWhole(p, scrambled, QCK_FILE_NAME, FIL_BINARY);
  MemFreeMemory(&block);
  if (written != 0) FuzzFault("the set-up cannot be written");
  QckResetModule();
  if (QckLoadQuickstartData() == 0) return;
  const u16 holes = GopGetOption(GOP_NUMBER_OF_HOLES);
  u16 playable = 0;
  for (u16 h = 0; h < GOP_HOLES; ++h) playable += GopGetPlayableHole(h) != 0;
  if (holes < 1 || holes > GOP_HOLES || playable != holes) FuzzFault("a set-up without its holes");
  if (GopGetOption(GOP_HOLES_LEFT) != holes) FuzzFault("the holes left are not the holes");
  const u16 players = QckGetPlayerCount();
  if (players < 1 || players > QCK_PLAYERS) FuzzFault("a player count out of range");
  for (u16 i = 0; i < players; ++i)
    if (!PlrFileExists(QckGetPlayerFileNumber(i))) FuzzFault("a player without a file");
  if (CrsGetCurrentCourse() != QckGetCourse()) FuzzFault("the course is not current");
  // Its players in the match and the set-up saved again: it loads back the same.
  const std::string before = Held();
  PlrClearAllSlots(1);
  for (u16 i = 0; i < players; ++i) {
    PLAYER_SLOT slot{};
    PlrLoadFileIntoSlot(&slot, QckGetPlayerFileNumber(i));
    u16 index = PLR_FIRST_FREE;
    if (PlrAddSlot(&slot, &index) != 0) FuzzFault("a player cannot join the match");
  }
  if (QckSaveQuickstart() != 0) FuzzFault("the set-up cannot be saved");
  QckResetModule();
  if (QckLoadQuickstartData() != 1) FuzzFault("a saved set-up is refused");
  FuzzExpectSame(before, Held(), "a saved set-up loads back differently");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "QCKPLAIN.TXT", data, size, Body);
}
