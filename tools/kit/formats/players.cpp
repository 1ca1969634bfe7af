// The installation's save folders and its four players, made by the program's own calls: the
// folders as the start-up makes them, each player edited in the edit buffer and written as a
// new player file, its id from the installation's system options (player files left by an
// earlier run are deleted first).
#include "core/options.h"
#include "course/course.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/quickstart.h"
#include "game/shotfiles.h"
#include "tools/kit/formats/demo.h"

namespace {
struct DEMO_PLAYER {
  const char* name;
  u16 male, left_handed, golfer, shirt;
  i16 handicap;  // tenths, within the skill level's range
  u16 skill;
};
// The golfer models of the demo's swing sets (the women's set is model 1), both hands, both
// sexes; two words each, so that either half of a name shows.
const DEMO_PLAYER demo_players[DEMO_PLAYER_COUNT] = {
    {"Morning Mist", 1, 0, 1, 0, 280, 0},
    {"Silver Birch", 0, 0, 1, 1, 150, 1},
    {"Copper Kettle", 1, 1, 2, 2, 90, 1},
    {"North Wind", 0, 1, 1, 3, -20, 2},
};
}  // namespace

bool DemoWritePlayers(const DEMO_TARGET& target) {
  if (!DemoMapDrives(target) || SvrCreateSaveFolders() != 0) return false;
  OptLoadOptions();  // the counter the ids come from
  // The players of an earlier run go: the installation starts from its own four.
  for (u16 n = PlrEnumerateFiles(); n > 0; --n) PlrDeleteFile(PlrGetListedFileNumber(n - 1));
  for (const DEMO_PLAYER& player : demo_players) {
    PlrResetEditBuffer();
    PlrSetEditName(player.name);
    PlrSetProfileAttribute(nullptr, 1, player.male);
    PlrSetProfileAttribute(nullptr, 2, player.left_handed);  // with the swing hand
    PlrSetProfileAttribute(nullptr, 9, player.golfer);
    PlrSetProfileAttribute(nullptr, 10, player.shirt);
    PlrSetProfileAttribute(nullptr, 8, static_cast<u16>(player.handicap));
    PlrSetProfileAttribute(nullptr, 5, player.skill);
    PlrWriteFile(PlrGetAttribute(12, 1));
  }
  return PlrEnumerateFiles() == DEMO_PLAYER_COUNT && DemoWriteQuickstart();
}

const char* DemoPlayerName(u16 n) { return demo_players[n].name; }

bool DemoWriteQuickstart() {
  PlrClearAllSlots(1);
  GopResetModule();  // stroke play over all 18 holes
  CrsSetCourseNumber(DEMO_QUICKSTART_COURSE);
  for (u16 number = 1; number <= DEMO_QUICKSTART_PLAYERS; ++number) {
    PLAYER_SLOT slot{};
    PlrLoadFileIntoSlot(&slot, number);
    u16 index = PLR_FIRST_FREE;
    if (PlrAddSlot(&slot, &index) != 0) return false;
  }
  const u16 status = QckSaveQuickstart();
  PlrClearAllSlots(1);
  CrsSetCourseNumber(0);
  QckResetModule();
  return status == 0;
}
