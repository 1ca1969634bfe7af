// The view panel button: the current player's photo made current again over the game screen.
#include <string>
#include <vector>

#include "../course/scene/photo_fixture.h"
#include "course/scene/photo.h"
#include "game/game.h"
#include "game/player.h"
#include "game/windows.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "core/playmode.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "swing/animation.h"

namespace {
// Photos 1 and 2 of hole 1, the toolkit started with the game screen 200 and the view panel
// button, and a current player whose photo is 2 while photo 1 is current.
class ViewPanelButtonTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    WriteToolkitData();
    ASSERT_EQ(WinStartup(), 0);
    WinCreateRootWindow(4);
    WinRegisterClass(CLS_VIEWPANELBUTTON, 4, GamViewPanelButtonProc);
    WritePhotos(MakePhotos(2));
    LoadDatabase(true);
    ASSERT_EQ(WinCreateWindow(&screen_, WID_GAMESCREEN, CLS_BITMAP, WSTYLE_ENABLED, 0, 0, 640, 480,
                              WIN_ROOT, 1),
              0);
    ASSERT_EQ(WinCreateWindow(&button_, WID_VIEWPANELBUTTON, CLS_VIEWPANELBUTTON, WSTYLE_ENABLED, 0,
                              0, 20, 20, screen_, 0),
              0);
    PLAYER_SLOT player{};
    PlrInitNewSlot(&player);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&player, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
    PlrSetCourseNumber(1);
    PlrSetHoleNumber(1);
    PlrSetPhotoNumber(2);
    MEMHANDLE image = 0;
    const PHOTO_KEY other = Key(1);
    ASSERT_EQ(PhoMakeCurrent(&other, &image, 1), 0);
    ASSERT_EQ(PhoSetCurrent(other), 0);
    WinSetBitmapPixels(screen_, image);
  }
  void TearDown() override {
    PmdSetLesson(0);
    // The game screen's picture goes with its window: the cache forgets it.
    MEMHANDLE pixels = 0;
    WinGetBitmapPixels(screen_, &pixels);
    u16 root = WIN_ROOT;
    WinDestroyWindow(&root);
    PhoForgetImage(pixels);
    PhotoTest::TearDown();
  }
  u16 screen_ = 0, button_ = 0;
};

// In a lesson the click makes the player's photo current with its pixels in window 200 and the
// golfer's background, the right-click mode and toggle cleared.
TEST_P(ViewPanelButtonTest, AClickMakesThePlayersPhotoCurrentAgain) {
  PmdSetLesson(1);
  GamSetRightClickMode(1);
  GamSetRightClickToggle(1);
  EXPECT_EQ(WinSendMessage(button_, MSG_CLICK, 0, 0), 0);
  PHOTO_KEY current = 0;
  PhoGetCurrentKey(&current);
  EXPECT_EQ(current, Key(2));
  const i16 slot = PhoFindSlot(Key(2));
  ASSERT_GE(slot, 0);
  MEMHANDLE shown = 0;
  WinGetBitmapPixels(screen_, &shown);
  EXPECT_EQ(shown, PhoGetSlot(static_cast<u16>(slot))->image);
  EXPECT_EQ(GamGetRightClickMode(), 0);
  EXPECT_EQ(GamGetRightClickToggle(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ViewPanelButtonTest, testing::Values(16u));
}  // namespace
