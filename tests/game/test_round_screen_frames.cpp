// Frames of the scorecard and the leaderboard to look at, in the frames folder: the card of a
// four-player points round with handicaps on both nines, a match's card with its halved
// holes, the leaderboard in both views and a handicap message over it.
#include <fstream>
#include <iterator>
#include <string>

#include "game/handicap.h"
#include "game/leaderboard.h"
#include "game/round_screens_fixture.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "platform/surface.h"
#include "tools/harness/pointer.h"

namespace {
class RoundScreenFramesTest : public RoundScreensTest {
 protected:
  // The screen drawn and dumped as round_screen_<name>.png: the file's bytes.
  static std::string Dump(const std::string& name) {
    WinRedrawAll();
    ScrUpdate();
    const std::string path = DemoFramesFolder() + "/round_screen_" + name + ".png";
    EXPECT_TRUE(PltDumpFrame(path.c_str())) << path;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

const std::vector<ROUND_PLAYER> kFour = {
    {"Morning Mist", {6, 5, 7, 4, 5, 3, 5, 6, 5, 5, 4, 6}, {}, 0, 280},
    {"Silver Birch", {5, 4, 6, 4, 4, 3, 4, 5, 4, 4, 3, 5}, {}, 0, 150},
    {"Copper Kettle", {4, 3, 5, 4, 3, 2, 4, 5, 4, 4, 3, 4}, {12}, 0, 90},
    {"North Wind", {4, 2, 4, 3, 4, 3, 4, 4, 4, 3, 3, 5}, {}, 0, -20, true}};

TEST_F(RoundScreenFramesTest, TheScreensAreDrawnToLookAt) {
  GopSetOption(GOP_MATCH_TYPE, 2);
  GopSetOption(GOP_USE_HANDICAPS, 1);
  GopSetOption(GOP_PLAY_FOR_HANDICAPS, 1);
  CrsSetCurrentHole(12);
  AddPlayers(kFour);
  ASSERT_EQ(SccBuildScorecard(), 0);
  const std::string front = Dump("scorecard_front");
  ASSERT_EQ(SccToggleNine(), 0);
  const std::string back = Dump("scorecard_back");
  EXPECT_NE(front, back);

  PlrClearAllSlots(1);
  GopSetOption(GOP_MATCH_TYPE, 1);
  GopSetOption(GOP_USE_HANDICAPS, 0);
  CrsSetCurrentHole(4);
  AddPlayers({{"Morning Mist", {4, 3, 6, 4}}, {"Copper Kettle", {5, 3, 5, 4}}});
  ASSERT_EQ(SccBuildScorecard(), 0);
  Dump("scorecard_match");

  PlrClearAllSlots(1);
  GopSetOption(GOP_MATCH_TYPE, 0);
  AddPlayers(kFour);
  for (u16 slot = 0; slot < 4; ++slot)
    for (i8 strokes : PlrGetSlot(slot)->strokes)
      PlrSlotAt(slot)->running_score = static_cast<i16>(PlrSlotAt(slot)->running_score + strokes);
  ASSERT_EQ(LdbBuildLeaderboard(), 0);
  const std::string detailed = Dump("leaderboard_detailed");
  LdbSetView(LDB_COMPACT);
  const std::string compact = Dump("leaderboard_compact");
  EXPECT_NE(detailed, compact);
  char text[256];
  HcpNewHandicapText("Morning Mist", 197, 1, text, sizeof text);
  ASSERT_EQ(WinMessageBox(Window(WID_LEADERBOARD), 3, text, HCP_CLS_NEXT_PLAYER, 0), 0);
  Dump("handicap_message");
}
}  // namespace
