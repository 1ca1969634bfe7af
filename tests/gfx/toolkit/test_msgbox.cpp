// The message box over a screen: its buttons and where the pointer stands, an answer given by
// a click in the modal loop, Escape inside and outside the modal loop, a second box in place
// of the first, the styles given back, a wrong restoration, and the course-disc requests.
#include <string>

#include "core/cdrom.h"
#include "core/input.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "platform/msgbox.h"
#include "screens/framework.h"
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {
enum : u16 { kScreen = 200, kEnabled = 201, kDisabled = 202 };

class MessageBoxTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    screen_ = Make(kScreen, 0, 0, 640, 480, WIN_ROOT, WSTYLE_ENABLED, kTraced, 3);
    enabled_ = Make(kEnabled, 20, 20, 50, 50, screen_);
    disabled_ = Make(kDisabled, 100, 20, 50, 50, screen_, 0);
    WinSetLayer(enabled_, 2);
  }
  u16 Box() const { return WinGetWinHandleFromWindowID(WID_MSGBOX); }
  std::string Text(u16 window) const {
    char buffer[256];
    WinGetText(window, buffer, sizeof buffer);
    return buffer;
  }
  // The screen's children as they were before any box.
  void ExpectChildrenBack() {
    EXPECT_EQ(WinIsMessageBoxOpen(), 0);
    EXPECT_EQ(WinTestStyle(enabled_, WSTYLE_ENABLED), 1);
    EXPECT_EQ(WinGetLayer(enabled_), 2);
    EXPECT_EQ(WinTestStyle(disabled_, WSTYLE_ENABLED), 0);
    EXPECT_EQ(WinGetPointerWindow(), screen_);
  }
  u16 screen_ = 0, enabled_ = 0, disabled_ = 0;
};

TEST_F(MessageBoxTest, ATypeTwoBoxAnsweredByAClickGivesTwoAndTheChildrenBack) {
  WinSetModalResult(7);
  ASSERT_EQ(WinMessageBox(screen_, 2, "Delete the player?", 0, 0), 0);
  EXPECT_EQ(WinGetModalResult(), 0);
  const u16 box = Box();
  EXPECT_EQ(WinGetParent(box), screen_);
  EXPECT_EQ(WinTestStyle(enabled_, WSTYLE_ENABLED), 0);
  ASSERT_EQ(WinGetChildCount(box), 3);
  const u16 line = WinGetChild(box, 0), first = WinGetChild(box, 1), second = WinGetChild(box, 2);
  EXPECT_EQ(Text(line), "Delete the player?");
  EXPECT_EQ(Text(first), WinGetTextByID(4));
  EXPECT_EQ(Text(second), WinGetTextByID(6));
  EXPECT_EQ(WinGetClassID(second), CLS_DLGBUTTON);
  i16 x, y;
  u16 w, h, buttons;
  WinGetRect(second, &x, &y, &w, &h);
  EXPECT_EQ(x, 339);
  EXPECT_EQ(y, 225);
  EXPECT_GT(w, 0);
  EXPECT_EQ(WinGetPointerWindow(), second);
  i16 mx, my;
  InpReadMouse(&buttons, &mx, &my);
  EXPECT_EQ(mx, x + w / 2);
  EXPECT_EQ(my, y + h / 2);
  LoadScript("100 button 1 tap\n");
  EXPECT_EQ(WinRunModalLoop(), 2);
  ExpectChildrenBack();
}

// Only the owner's own children lose their enabled bit: their children keep theirs (the hit
// test cannot reach them now), other windows stay as they are, and the box and its buttons
// take input.
TEST_F(MessageBoxTest, TheBoxDisablesExactlyTheOwnersChildren) {
  const u16 inner = Make(203, 25, 25, 10, 10, enabled_);
  const u16 other = Make(204, 0, 0, 10, 10, WIN_ROOT);
  ASSERT_EQ(WinMessageBox(screen_, 5, "Overwrite the course?", 0, 0), 0);
  const u16 box = Box();
  const struct {
    u16 window;
    u16 enabled;
  } styles[] = {{screen_, 1}, {enabled_, 0}, {disabled_, 0},           {inner, 1},
                {other, 1},   {box, 1},      {WinGetChild(box, 1), 1}, {WinGetChild(box, 2), 1}};
  for (const auto& s : styles)
    EXPECT_EQ(WinTestStyle(s.window, WSTYLE_ENABLED), s.enabled) << s.window;
  u16 hit = 0;
  WinHitTest(WIN_ROOT, &hit, WinPackPoint(30, 30));  // on the inner window
  EXPECT_EQ(hit, screen_);
  WinCloseMessageBox();
  ExpectChildrenBack();
  EXPECT_EQ(WinTestStyle(inner, WSTYLE_ENABLED), 1);
}

TEST_F(MessageBoxTest, EscapeAnswersTwoInTheModalLoopAndNothingOutsideIt) {
  ASSERT_EQ(WinMessageBox(screen_, 5, "Insert the disc", 0, 0), 0);
  LoadScript("100 key escape tap\n");  // to the button under the pointer, then up to the box
  EXPECT_EQ(WinRunModalLoop(), 2);
  ExpectChildrenBack();
  // Not modal: the result stays as it was.
  ASSERT_EQ(WinMessageBox(screen_, 4, "A notice", 0, 0), 0);
  EXPECT_EQ(WinGetChildSlot(Box(), 1), 0);  // the text alone
  WinCloseMessageBox();
  EXPECT_EQ(WinGetModalResult(), 0);
  ExpectChildrenBack();
}

TEST_F(MessageBoxTest, ASecondBoxReplacesTheFirst) {
  ASSERT_EQ(WinMessageBox(screen_, 1, "First?", 0, 0), 0);
  ASSERT_EQ(WinMessageBox(screen_, 3, "Second", 0, 0), 0);
  const u16 box = Box();
  EXPECT_EQ(Text(WinGetChild(box, 0)), "Second");
  EXPECT_EQ(WinGetChildSlot(box, 2), 0);
  EXPECT_EQ(WinTestStyle(enabled_, WSTYLE_ENABLED), 0);
  // The one button answers 1 and gives back the styles from before the first box.
  WinSendMessage(WinGetChild(box, 1), MSG_CLICK, 0, 0);
  EXPECT_EQ(WinGetModalResult(), 1);
  ExpectChildrenBack();
}

TEST_F(MessageBoxTest, RestoringAnotherWindowsChildrenIsFatal) {
  ASSERT_EQ(WinMessageBox(screen_, 3, "Notice", 0, 0), 0);
  EXPECT_NE(FatalText([&] {
              WinRestoreChildren(enabled_);
            }).find("Invalid restoration of disabled window state!"),
            std::string::npos);
}

TEST_F(MessageBoxTest, AChildListChangedUnderTheBoxIsFatal) {
  ASSERT_EQ(WinMessageBox(screen_, 3, "Notice", 0, 0), 0);
  Make(300, 20, 20, 50, 50, screen_);  // a child the table does not know
  EXPECT_NE(FatalText([&] { WinCloseMessageBox(); }).find("Restored window style table mismatch"),
            std::string::npos);
}

TEST_F(MessageBoxTest, TheCourseDiscRequestAsksInABoxOverTheScreenShown) {
  MnuSetCurrentScreen(kScreen);
  // The first button tries again; Escape gives up.
  LoadScript("100 button 1 tap\n");
  EXPECT_EQ(CdrPromptForCourseDisc(), 1);
  ExpectChildrenBack();
  LoadScript("100 key escape tap\n");
  EXPECT_EQ(CdrPromptForCourseDisc(), 0);
  ExpectChildrenBack();
  // Without a screen the box stands over the root; the text names the course and the disc.
  MnuSetCurrentScreen(0);
  CdrSetDiscState(2);
  static std::string asked;
  asked.clear();
  WinRegisterClass(CLS_DLGBUTTON, 4, [](u16 window, u16 message, u16 wparam, u32 lparam) {
    if (message == MSG_CLICK) {
      const u16 box = WinGetParent(window);
      char buffer[256];
      WinGetText(WinGetChild(box, 0), buffer, sizeof buffer);
      asked = std::to_string(WinGetParent(box)) + ":" + buffer;
    }
    return WinDlgButtonProc(window, message, wparam, lparam);
  });
  LoadScript("100 button 1 tap\n");
  EXPECT_EQ(CdrPromptForCourseDisc(), 1);
  EXPECT_EQ(asked, std::string("1:") + WinGetTextByID(348) + "\n  Harrowmere " +
                       WinGetTextByID(349) + " 2");
}

TEST_F(MessageBoxTest, TheRequestForAGivenDiscOpensOneButtonAndDoesNotWait) {
  CdrSetDiscState(1);
  ASSERT_EQ(CdrPromptForDisc(2, screen_, 7), 0);
  const u16 box = Box();
  ASSERT_NE(box, 0);
  EXPECT_EQ(WinGetParent(box), screen_);
  EXPECT_EQ(WinTestStyle(enabled_, WSTYLE_ENABLED), 0);
  EXPECT_EQ(Text(WinGetChild(box, 0)),
            std::string(WinGetTextByID(348)) + "\n  Harrowmere " + WinGetTextByID(349) + " 2");
  EXPECT_EQ(Text(WinGetChild(box, 1)), WinGetTextByID(7));
  EXPECT_EQ(WinGetPointerWindow(), WinGetChild(box, 1));
  LoadScript("100 button 1 tap\n");
  EXPECT_EQ(WinRunModalLoop(), 1);
  ExpectChildrenBack();
  // With the root gone no box opens, not even the platform's.
  u16 root = WIN_ROOT;
  WinDestroyWindow(&root);
  EXPECT_EQ(CdrPromptForDisc(2, 0, 7), 0);
  EXPECT_TRUE(PltMsgBoxHistory().empty());
}

TEST_F(MessageBoxTest, TheRequestGoesBackToThePlatformBoxWithTheRoot) {
  // The toolkit's box asks while the root window stands; with the root gone the platform box
  // asks again, and the course title hook names the course in both.
  CdrSetCourseTitleHook([](u16) -> const char* { return "Brackwater"; });
  LoadScript("100 button 1 tap\n");
  EXPECT_EQ(CdrPromptForCourseDisc(), 1);
  EXPECT_TRUE(PltMsgBoxHistory().empty());
  u16 root = WIN_ROOT;
  WinDestroyWindow(&root);
  PltMsgBoxQueueAnswer(MBX_IDRETRY);
  EXPECT_EQ(CdrPromptForCourseDisc(), 1);
  ASSERT_EQ(PltMsgBoxHistory().size(), 1u);
  EXPECT_EQ(PltMsgBoxHistory()[0].text, "Please insert the course disc:\n  Brackwater Disc 0");
}
}  // namespace
}  // namespace toolkit_test
