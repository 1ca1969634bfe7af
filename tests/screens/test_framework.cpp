// The screens' framework and the main menu: the main menu's tree, Escape on the screens' top
// windows, the list rows, rectangle buttons and check boxes, the menu bar and the check-box row,
// and the screen switch, each against a recording of the messages the windows receive.
#include <algorithm>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/memory.h"
#include "game/game_classes_fixture.h"
#include "game/player.h"
#include "game/roundflow.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/record.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "screens/framework.h"
#include "screens/golden_tree.h"
#include "screens/mainmenu.h"

namespace {
// Test classes, beyond those the game registers.
enum : u16 {
  // The class ids have to be free in the game's own class table, which SetUp checks before it
  // registers them. The ids after 7000 are used for the children of screen A, such as kScreenA + 1
  // or kScreenA + 10 + n.
  kRecorder = 505,      // records its messages; a picture window otherwise
  kRow = 506,           // a list row
  kRectButton = 507,    // a rectangle button
  kCheckBox = 508,      // a check box
  kNavButton = 509,     // a navigation button that switches between the test screens
  kScreenA = 7000,      // the test screens' top windows
  kScreenB = 7100,
};

// The log keeps the order of arrival, because several tests compare positions in it and not just
// contents. Tests clear it after their windows are built, so that messages from the building don't
// count.
std::vector<std::string> g_log;  // "<wid> <message>" and the routines' own entries
u16 g_actions = 0;
u16 g_course_rows = 0;  // 1: the rows are the course list's (unselected 48)

// The format has to stay the same as that of Msg in the fixture, since the tests look entries up
// by comparing whole strings.
std::string Entry(u16 window, u16 message) {
  return std::to_string(WinGetWindowID(window)) + " " + std::to_string(message);
}
// Painting and creation are left out, so that the log doesn't depend on redraws or on how a window
// was set up. The entry is written before the picture procedure handles the message, so a window's
// own entry precedes those its handling causes.
i16 RecorderProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_PAINT && message != MSG_CREATE) g_log.push_back(Entry(window, message));
  return WinBitmapProc(window, message, wparam, lparam);
}
void CountAction(u16) { ++g_actions; }
// The unselected colour is picked anew at every message, so a test has to set g_course_rows before
// it sends its rows anything.
i16 RowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuListRowProc(window, message, wparam, lparam,
                        g_course_rows ? MNU_COLOUR_COURSE_ROW : MNU_COLOUR_TEXT, CountAction);
}
// The action reads the frame colour from the button's record at the moment it is called. The entry
// thus tells whether the button had its released look by then: 58 in the test below, against 33
// while pressed.
i16 RectButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuRectButtonProc(window, message, wparam, lparam, [](u16 w) {
    RECT_INFO r{};
    WinReadRecordBytes(WinFindRecord(w, 0, MID_RECT_INFO), &r, sizeof r);
    g_log.push_back("act with frame " + std::to_string(r.frame_colour));
    ++g_actions;
  });
}
u16 g_setting = 0;
// The action reads the state back from the window, so g_setting shows the value the box had when
// its action ran, not the one before the flip.
i16 CheckBoxProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuCheckBoxProc(window, message, wparam, lparam,
                         [](u16 w) { g_setting = WinGetRadioState(w); });
}

// The switch's routes, each recording what it sees.
u32 g_presents_before = 0;
// Logs the cursor and whether the screen has been presented since g_presents_before was taken,
// which shows whether the busy look reached the display before the build began. The result is that
// of the window's creation, 0 on success.
u16 BuildB() {
  g_log.push_back("build cursor " + std::to_string(ScrGetCursor()) + " presented " +
                  std::to_string(PltPresentCount() > g_presents_before));
  u16 top = 0;
  // Screen B starts hidden, so it comes into view through the show message in ShowB and not by
  // being built.
  return WinCreateWindow(&top, kScreenB, kRecorder, WSTYLE_HIDDEN, 0, 0, 640, 480, WIN_ROOT, 2);
}
// The old screen is found through the current screen's id, so that id may change only after the
// old screen has been disabled and hidden. Setting it first would send those two messages to
// screen B.
void ShowB() {
  g_log.push_back("show");
  WinSendMessageByID(MnuGetCurrentScreen(), MSG_DISABLE, 0, 0);
  WinSendMessageByID(MnuGetCurrentScreen(), MSG_HIDE, 0, 0);
  WinSendMessageByID(kScreenB, MSG_ENABLE, 1, 0);
  WinSendMessageByID(kScreenB, MSG_SHOW, 1, 0);
  MnuSetCurrentScreen(kScreenB);
}
// Builds nothing and returns the value that tells the switch to keep the present screen. Its entry
// also reveals when the wrong route was taken.
u16 StayOnA() {
  g_log.push_back("stay");
  return MNU_SWITCH_STAY;
}
// The routes are globals because a window procedure has a fixed signature and can't be handed
// them; a test sets them before it clicks.
MNU_ROUTE g_next = {BuildB, ShowB}, g_back = {BuildB, ShowB};
// A successful switch destroys the button along with its screen, so the result is returned at once
// and the window handle isn't used again.
i16 NavButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinTextProc(window, message, wparam, lparam);
  return MnuSwitchScreen(window, WinTextProc, wparam, lparam, g_next, g_back);
}

class ScreenFrameworkTest : public GameClassesTest {
 protected:
  // The base class comes first, as the check for free ids means something only once the game's
  // classes are registered. The globals outlive a test, so they are all put back here and no test
  // depends on the one before it.
  void SetUp() override {
    GameClassesTest::SetUp();
    for (u16 id : {kRecorder, kRow, kRectButton, kCheckBox, kNavButton})
      ASSERT_EQ(WinGetClass(id)->id, 0) << id << " is a class of the program";
    WinRegisterClass(kRecorder, 4, RecorderProc);
    WinRegisterClass(kRow, 2, RowProc);
    WinRegisterClass(kRectButton, 2, RectButtonProc);
    WinRegisterClass(kCheckBox, 2, CheckBoxProc);
    WinRegisterClass(kNavButton, 2, NavButtonProc);
    g_log.clear();
    g_actions = g_course_rows = g_setting = 0;
    g_next = g_back = {BuildB, ShowB};
  }
  // A test screen's top window on the root, current.
  static u16 Screen(u16 wid, u16 class_id = kRecorder, u16 children = 8) {
    u16 top = 0;
    // EXPECT is used since the ASSERT macros return without a value and so can't stand in a
    // function that returns one.
    EXPECT_EQ(WinCreateWindow(&top, wid, class_id, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT,
                              children),
              0);
    // ShowB disables and hides whatever screen is current, so the new window has to be made
    // current for a switch to leave it.
    MnuSetCurrentScreen(wid);
    return top;
  }
  // The position is on the display, not relative to the parent: the button at 358, 318 has its
  // caption at 358, 319. The slots are for the window's own children, such as 3 for a group of
  // three rows.
  static u16 Child(u16 wid, u16 class_id, u16 parent, i16 x, i16 y, u16 w, u16 h, u16 slots = 0) {
    u16 window = 0;
    EXPECT_EQ(WinCreateWindow(&window, wid, class_id, WSTYLE_ENABLED, x, y, w, h, parent, slots),
              0);
    return window;
  }
  static bool Logged(const std::string& entry) {
    return std::find(g_log.begin(), g_log.end(), entry) != g_log.end();
  }
  // A missing entry yields the size of the log, a position after all real ones. A comparison
  // "before" would then pass when the later entry is absent, so the tests also assert with Logged
  // that it is there.
  static size_t At(const std::string& entry) {
    return std::find(g_log.begin(), g_log.end(), entry) - g_log.begin();
  }
  static std::string Msg(u16 wid, u16 message) {
    return std::to_string(wid) + " " + std::to_string(message);
  }
  static u8 Colour(u16 window) { return WinGetTextRecord(window)->text_colour; }
  // Empty slots are skipped and the styles stay in slot order, so two results are equal only if
  // the same number of children have the same styles in the same order.
  static std::vector<u32> ChildStyles(u16 window) {
    std::vector<u32> styles;
    for (u16 n = 0; n < WinGetChildCount(window); ++n)
      if (const u16 child = WinGetChildSlot(window, n)) styles.push_back(WinGetStyle(child));
    return styles;
  }
  // The key goes straight to the given window, so the tests don't depend on which window has the
  // focus.
  static void Key(u16 window, u16 key) { WinSendMessage(window, MSG_KEY, key, 0); }
  // A new slot counts as a recorded opponent once its human option is cleared. The cast is needed
  // because the complement is computed as an int.
  static u16 RecordedOpponent() {
    PLAYER_SLOT s{};
    PlrInitNewSlot(&s);
    s.profile.options = static_cast<u8>(s.profile.options & ~PLR_OPT_HUMAN);
    u16 index = PLR_FIRST_FREE;
    EXPECT_EQ(PlrAddSlot(&s, &index), 0);
    return index;
  }
  // The text line of the open message box.
  static std::string BoxText() {
    // The first child of the text class is taken as the box's message; the buttons have other
    // classes.
    const u16 box = Window(WID_MSGBOX);
    for (u16 n = 0; n < WinGetChildCount(box); ++n)
      if (const u16 child = WinGetChildSlot(box, n))
        if (WinGetClassID(child) == CLS_TEXT) return Text(child);
    return "";
  }
  // Every child that isn't a text counts as a button. The counter is raised only after the class
  // test has passed, so first_class is written for the first button alone and keeps the caller's
  // value when there is none.
  static u16 BoxButtons(u16* first_class) {
    const u16 box = Window(WID_MSGBOX);
    u16 buttons = 0;
    for (u16 n = 0; n < WinGetChildCount(box); ++n)
      if (const u16 child = WinGetChildSlot(box, n))
        if (WinGetClassID(child) != CLS_TEXT && buttons++ == 0) *first_class = WinGetClassID(child);
    return buttons;
  }
};

TEST_F(ScreenFrameworkTest, TheMainMenuIsBuiltAsItsTableSays) {
  // Another font is selected beforehand, so that finding font 0 after the build proves that the
  // build set it.
  FntSelectFont(3);
  ASSERT_EQ(MnuBuildMainMenu(), 0);
  EXPECT_EQ(GoldenTreeDifference(Window(WID_MAINMENU), "main_menu.txt"), "");
  EXPECT_EQ(WinGetParent(Window(WID_MAINMENU)), WIN_ROOT);
  EXPECT_EQ(FntGetCurrentFont(), 0);
  for (u16 wid = 3; wid <= 10; ++wid) EXPECT_NE(Text(Window(wid)), "") << wid;
  EXPECT_EQ(WinGetButtonType(Window(WID_MAINMENUQUIT)), BTN_THIRD);
  WinRedrawAll();
}

TEST_F(ScreenFrameworkTest, EscapeOnTheMainMenuAsksToQuitAndASecondEscapeTakesTheQuestionBack) {
  ASSERT_EQ(MnuBuildMainMenu(), 0);
  const u16 menu = Window(WID_MAINMENU);
  // The styles are kept to show later that closing the question restores each child exactly, not
  // merely that it enables them.
  const std::vector<u32> before = ChildStyles(menu);
  Key(menu, 'a');
  Key(menu, KEY_ENTER);
  EXPECT_FALSE(WinIsMessageBoxOpen()) << "a key other than Escape opened a box";
  EXPECT_EQ(ChildStyles(menu), before);
  Key(menu, MNU_KEY_ESCAPE);
  ASSERT_TRUE(WinIsMessageBoxOpen());
  EXPECT_TRUE(WinIsWindowIDInUse(WID_MSGBOX));
  EXPECT_EQ(BoxText(), WinGetTextByID(350));
  u16 first_class = 0;
  EXPECT_EQ(BoxButtons(&first_class), 2);
  EXPECT_EQ(first_class, 41);
  for (u16 wid = 3; wid <= 10; ++wid)
    EXPECT_FALSE(WinTestStyleByID(wid, WSTYLE_ENABLED)) << wid << " under the question";
  // The second Escape is sent to the menu again, not to the box: the menu's own procedure has to
  // notice the open box and close it instead of asking once more.
  Key(menu, MNU_KEY_ESCAPE);
  EXPECT_FALSE(WinIsMessageBoxOpen());
  EXPECT_FALSE(WinIsWindowIDInUse(WID_MSGBOX));
  EXPECT_EQ(ChildStyles(menu), before) << "every child has its enabled bit back";
  EXPECT_FALSE(WinIsQuitting());
}

// Every screen of the family: its class, its Escape target, whether a click on its background
// explains a recorded opponent's fixed settings.
struct TOP_WINDOW_CASE {
  // The target is the id of the child that Escape clicks; the notice tells whether a background
  // click opens the explanation.
  u16 class_id, target;
  bool notice;
};
// Class 194 is absent from the table on purpose: the tests check separately that it has no Escape
// target and doesn't use the shared procedure.
const TOP_WINDOW_CASE kTopWindows[] = {
    {187, 10, false},  {186, 1010, false}, {188, 510, false},  {189, 698, false},
    {190, 899, true},  {191, 999, true},   {192, 402, false},  {193, 3002, false},
    {195, 738, false}, {196, 1916, false}, {197, 1211, false}, {198, 2002, false},
};

TEST_F(ScreenFrameworkTest, EscapeOnEveryScreenClicksItsTargetUnlessABoxIsOpen) {
  for (const TOP_WINDOW_CASE& c : kTopWindows) {
    SCOPED_TRACE(c.class_id);
    EXPECT_EQ(MnuEscapeTarget(c.class_id), c.target);
    u16 top = Screen(kScreenA, c.class_id);
    // A recorder takes the place of the real target, so that the click shows up in the log without
    // setting off a screen's own action.
    Child(c.target, kRecorder, top, 300, 300, 40, 20);
    g_log.clear();
    Key(top, 'x');
    EXPECT_TRUE(g_log.empty()) << "another key did something";
    Key(top, MNU_KEY_ESCAPE);
    // The whole log is compared, so a second click or a message to another window would fail as
    // well.
    EXPECT_EQ(g_log, std::vector<std::string>{Msg(c.target, MSG_CLICK)});
    ASSERT_EQ(WinMessageBox(top, MNU_BOX_ONE_BUTTON, "A box", 0, 0), 0);
    // Cleared after the box is open, since opening it may send messages of its own.
    g_log.clear();
    Key(top, MNU_KEY_ESCAPE);
    EXPECT_FALSE(WinIsMessageBoxOpen());
    EXPECT_FALSE(Logged(Msg(c.target, MSG_CLICK))) << "Escape with a box open clicked the target";
    // Without the target (a screen still being built) Escape does nothing.
    u16 target = Window(c.target);
    WinDestroyWindow(&target);
    g_log.clear();
    Key(top, MNU_KEY_ESCAPE);
    EXPECT_TRUE(g_log.empty());
    // The next case uses the same window ids, so this screen has to be gone first.
    WinDestroyWindow(&top);
  }
  EXPECT_EQ(MnuEscapeTarget(194), 0) << "the game screen has a procedure of its own";
}

TEST_F(ScreenFrameworkTest, AClickOnTheOptionsScreensBackgroundExplainsARecordedOpponent) {
  // The case without an opponent has to run first, because the slot added in the second pass stays
  // for the rest of the test.
  for (bool recorded : {false, true}) {
    if (recorded) RecordedOpponent();
    for (const TOP_WINDOW_CASE& c : kTopWindows) {
      SCOPED_TRACE(std::to_string(c.class_id) + (recorded ? " with" : " without") +
                   " a recorded opponent");
      u16 top = Screen(kScreenA, c.class_id);
      Child(c.target, kRecorder, top, 300, 300, 40, 20);
      const i16 result = WinSendMessage(top, MSG_CLICK, 0, 0);
      if (c.notice) {
        EXPECT_EQ(result, 0);
      }
      // A box is expected exactly when both conditions hold: class 190 opens one in the second
      // pass and not in the first, while class 187 opens none in either.
      ASSERT_EQ(WinIsMessageBoxOpen() != 0, recorded && c.notice);
      if (WinIsMessageBoxOpen()) {
        EXPECT_EQ(BoxText(), WinGetTextByID(MNU_TEXT_RECORDED_FIXES));
        u16 first_class = 0;
        EXPECT_EQ(BoxButtons(&first_class), 1) << "a one-button box";
        EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), top);
        WinCloseMessageBox();
      }
      WinDestroyWindow(&top);
    }
  }
  EXPECT_NE(std::string(WinGetTextByID(MNU_TEXT_RECORDED_FIXES)), "");
}

TEST_F(ScreenFrameworkTest, TheTopWindowProcedureIsInstalledForTheTwelveClasses) {
  for (const TOP_WINDOW_CASE& c : kTopWindows)
    EXPECT_EQ(WinGetClassProcedure(c.class_id), MnuTopWindowProc) << c.class_id;
  EXPECT_NE(WinGetClassProcedure(194), MnuTopWindowProc);
}

// A group of three rows on a test screen.
struct ROW_CASE {
  // The course flag goes into g_course_rows and so chooses the colour RowProc hands on; the
  // unselected colour is what the test then expects to see, 48 for the course list and 32
  // otherwise.
  const char* name;
  bool course;
  u8 unselected;
};
const ROW_CASE kRowCases[] = {{"SelectionList", false, 32}, {"CourseList", true, 48}};

TEST_F(ScreenFrameworkTest, AListRowIsSelectedThroughItsGroupAndActsOnce) {
  for (const ROW_CASE& c : kRowCases) {
    SCOPED_TRACE(c.name);
    g_course_rows = c.course;
    g_actions = 0;
    u16 top = Screen(kScreenA);
    const u16 group = Child(kScreenA + 1, CLS_GROUP, top, 100, 100, 200, 60, 3);
    u16 rows[3];
    for (u16 n = 0; n < 3; ++n) {
      // The rows start at 100, 120 and 140 and are 18 high, so the last ends at 158, inside the
      // group that reaches to 160.
      rows[n] = Child(static_cast<u16>(kScreenA + 10 + n), kRow, group, 100,
                      static_cast<i16>(100 + 20 * n), 200, 18);
      ASSERT_EQ(WinSetText(rows[n], 114, 0x1800), 0);
      WinSetTextColours(rows[n], c.unselected, 31);
    }
    // The click is sent to the row itself; the other rows change because the row selects itself
    // through its group.
    WinSendMessage(rows[1], MSG_CLICK, 0, 0);
    EXPECT_TRUE(WinTestStyle(rows[1], WSTYLE_SELECTED));
    EXPECT_EQ(Colour(rows[1]), 35);
    EXPECT_EQ(g_actions, 1);
    WinSendMessage(rows[2], MSG_CLICK, 0, 0);
    EXPECT_TRUE(WinTestStyle(rows[2], WSTYLE_SELECTED));
    EXPECT_FALSE(WinTestStyle(rows[1], WSTYLE_SELECTED)) << "the group deselects the others";
    EXPECT_EQ(Colour(rows[1]), c.unselected);
    EXPECT_EQ(g_actions, 2);
    WinSendMessage(rows[2], MSG_CLICK, 0, 0);
    EXPECT_EQ(g_actions, 2) << "a row clicked while selected acted again";
    EXPECT_TRUE(WinTestStyle(rows[2], WSTYLE_SELECTED));
    // The pointer's colour is 20 on any row, but leaving has to restore the colour that fits the
    // row's state: 35 for row 2, which is still selected, and the unselected colour for row 0.
    const struct {
      u16 row, message;
      u8 colour;
    } kHover[] = {{2, MSG_MOUSEENTER, 20}, {2, MSG_MOUSELEAVE, 35},
                  {0, MSG_MOUSEENTER, 20}, {0, MSG_MOUSELEAVE, c.unselected}};
    for (const auto& h : kHover) {
      WinSendMessage(rows[h.row], h.message, 0, 0);
      EXPECT_EQ(Colour(rows[h.row]), h.colour) << h.row << " " << h.message;
    }
    WinDestroyWindow(&top);
  }
}

TEST_F(ScreenFrameworkTest, ARectangleButtonShowsItsPressAndActsOnTheClick) {
  u16 top = Screen(kScreenA);
  const u16 button = Child(766, kRectButton, top, 358, 318, 157, 20, 1);
  ASSERT_EQ(WinSetRectStyle(button, RECT_BEVELLED, 52, 58), 0);
  const u16 caption = Child(767, CLS_TEXT, button, 358, 319, 157, 18);
  ASSERT_EQ(WinSetText(caption, 78, 0x1A00), 0);
  WinSetTextColours(caption, 58, 52);
  // Reads the record afresh at each call and gives style, fill and frame in that order. A press
  // changes the frame alone, from 58 to 33, and the release brings 58 back.
  auto rect = [&] {
    RECT_INFO r{};
    EXPECT_TRUE(WinReadRecordBytes(WinFindRecord(button, 0, MID_RECT_INFO), &r, sizeof r));
    return std::vector<u16>{r.style, r.fill_colour, r.frame_colour};
  };
  WinSendMessage(button, MSG_MOUSEENTER, 0, 0);
  EXPECT_EQ(Colour(caption), 20);
  WinSendMessage(button, MSG_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(rect(), (std::vector<u16>{16, 52, 33}));
  EXPECT_EQ(g_actions, 0) << "the press acted";
  WinSendMessage(button, MSG_CLICK, 0, 0);
  EXPECT_EQ(rect(), (std::vector<u16>{16, 52, 58}));
  EXPECT_EQ(g_log, std::vector<std::string>{"act with frame 58"}) << "acted before the release look";
  EXPECT_EQ(g_actions, 1);
  // A press that ends with the pointer leaving gets no click, so the leave message has to restore
  // both the frame and the caption's colour.
  WinSendMessage(button, MSG_LBUTTONDOWN, 0, 0);
  WinSendMessage(button, MSG_MOUSELEAVE, 0, 0);
  EXPECT_EQ(rect(), (std::vector<u16>{16, 52, 58}));
  EXPECT_EQ(Colour(caption), 58);
  // Enabling the button, even with its children, leaves its caption as it is.
  WinSendMessage(button, MSG_DISABLE, 0, 0);
  WinSendMessage(caption, MSG_DISABLE, 0, 0);
  WinSendMessage(button, MSG_ENABLE, 1, 0);
  EXPECT_TRUE(WinTestStyle(button, WSTYLE_ENABLED));
  EXPECT_FALSE(WinTestStyle(caption, WSTYLE_ENABLED));
  WinDestroyWindow(&top);
}

TEST_F(ScreenFrameworkTest, ACheckBoxFlipsAndWritesItsSetting) {
  u16 top = Screen(kScreenA);
  ASSERT_EQ(MnuBuildCheckBoxRow(top, kCheckBox, 742, 0, 743, 247, 126, 111, 17), 0);
  const u16 box = Window(743);
  // The box starts from 1, so three clicks give 0, 1 and 0, which covers both directions of the
  // flip.
  WinSendMessage(box, MSG_COMMAND, CMD_SETSTATE, 1);
  for (u16 expected : {0, 1, 0}) {
    WinSendMessage(box, MSG_CLICK, 0, 0);
    EXPECT_EQ(WinGetRadioState(box), expected);
    EXPECT_EQ(g_setting, expected);
  }
  WinDestroyWindow(&top);
}

TEST_F(ScreenFrameworkTest, TheMenuBarAndTheCheckBoxRowAreBuiltAsTheirTablesSay) {
  u16 top = Screen(kScreenA, CLS_DEFAULT);
  FntSelectFont(4);
  ASSERT_EQ(MnuBuildMenuBar(top, 731, 732, 733, 17, 16), 0);
  EXPECT_EQ(FntGetCurrentFont(), 0);
  // The band's size from its file's header; the texts' as the toolkit sizes a text window of
  // 0 x 0 to its text in the font.
  const std::string tga = ReadFile("DATA/MENUSBAR.TGA");
  ASSERT_GE(tga.size(), 18u);
  // Reads a 16-bit number stored low byte first; a TGA header holds the width at byte 12 and the
  // height at byte 14. The casts keep a byte above 127 from turning negative: 0x80 followed by
  // 0x02 gives 128 + 512 = 640.
  auto word = [&](size_t at) { return static_cast<u8>(tga[at]) | static_cast<u8>(tga[at + 1]) << 8; };
  auto size = [](u16 w, u16 h) { return std::to_string(w) + "x" + std::to_string(h); };
  // Measures a text with a throwaway window. The font has to be selected before the text is set,
  // as that is when the window takes its size, and font 0 is put back for what follows. A failed
  // ASSERT leaves only this lambda, so the caller's sizes start at 0.
  auto sized = [&](u16 font, u16 text, u16* w, u16* h) {
    u16 probe = 0;
    ASSERT_EQ(WinCreateWindow(&probe, 0x7F00, CLS_TEXT, 0, 0, 0, 0, 0, WIN_ROOT, 0), 0);
    FntSelectFont(font);
    ASSERT_EQ(WinSetText(probe, text, 0x3800), 0);
    WinGetSize(probe, w, h);
    WinDestroyWindow(&probe);
    FntSelectFont(0);
  };
  u16 hw = 0, hh = 0, sw = 0, sh = 0;
  sized(11, 17, &hw, &hh);
  sized(9, 16, &sw, &sh);
  EXPECT_GT(hw, 0);
  // The sizes depend on the fonts and the picture, so they are filled into the golden file's
  // placeholders. A heading 100 pixels wide puts the subheading at 73 + 100 + 8 = 181.
  EXPECT_EQ(GoldenTreeDifference(top, "menu_bar.txt",
                                 {{"bar", size(word(12), word(14))},
                                  {"heading", size(hw, hh)},
                                  {"subheading", size(sw, sh)},
                                  {"subheading_x", std::to_string(73 + hw + 8)}}),
            "");
  WinDestroyWindow(&top);
  top = Screen(kScreenA, CLS_DEFAULT);
  ASSERT_EQ(MnuBuildCheckBoxRow(top, CLS_RADIOBUTTON, 742, 0, 743, 247, 126, 111, 17), 0);
  u16 bw, bh;
  WinGetSize(Window(743), &bw, &bh);
  EXPECT_GT(bw, 0);
  EXPECT_EQ(GoldenTreeDifference(top, "check_box_row.txt", {{"box", size(bw, bh)}}), "");
  WinDestroyWindow(&top);
}

// The switch between two test screens, by the button's type.
struct SWITCH_CASE {
  // The type flags are combined with the text flags when the caption is set: 0x1A00 with 0x10
  // gives 0x1A10.
  const char* name;
  u16 type_flags;
  bool next;
};
// The third case has both bits set and still goes back, so the switch can't simply test the 0x10
// bit to choose the next route.
const SWITCH_CASE kSwitchCases[] = {
    {"Next", 0x10, true}, {"Back", 0x08, false}, {"ThirdTypeIsBack", 0x18, false}};

TEST_F(ScreenFrameworkTest, TheSwitchBuildsAndShowsTheNextScreenBeforeItDestroysItsOwn) {
  for (const SWITCH_CASE& c : kSwitchCases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    // Only the route the button's type chooses builds.
    (c.next ? g_back : g_next) = {StayOnA, ShowB};
    (c.next ? g_next : g_back) = {BuildB, ShowB};
    u16 a = Screen(kScreenA);
    const u16 button = Child(kScreenA + 1, kNavButton, a, 500, 440, 80, 20);
    ASSERT_EQ(WinSetText(button, 39, static_cast<u16>(0x1A00 | c.type_flags)), 0);
    Child(kScreenA + 2, kRecorder, a, 10, 10, 40, 20);
    // The pointer is placed on the button that is about to be destroyed, so that the checks below
    // can show that no handle to it is left behind.
    WinSetPointerWindow(button);
    ScrShowCursor();
    ScrSetCursor(CUR_ARROW);
    ScrUpdate();
    // Taken after the update, so that a present counted in BuildB must come from the switch
    // itself.
    g_presents_before = PltPresentCount();
    WinSendMessage(button, MSG_CLICK, 0, 0);
    // The button is gone with its screen: from here only ids.
    ASSERT_FALSE(Logged("stay")) << "the other route was taken";
    ASSERT_TRUE(Logged("build cursor 8 presented 1"));
    EXPECT_LT(At("build cursor 8 presented 1"), At("show"));
    // Screen B has to be enabled and shown before screen A is destroyed, so there is always a
    // screen to display during the change.
    EXPECT_LT(At(Msg(kScreenB, MSG_ENABLE)), At(Msg(kScreenA, MSG_DESTROY)));
    EXPECT_LT(At(Msg(kScreenB, MSG_SHOW)), At(Msg(kScreenA, MSG_DESTROY)));
    ASSERT_TRUE(Logged(Msg(kScreenA, MSG_DESTROY)));
    EXPECT_TRUE(Logged(Msg(kScreenA + 2, MSG_DESTROY))) << "with its children";
    // Adding 0 turns the first id into an int like the other two; a braced list in a range loop
    // needs elements of one type.
    for (int wid : {kScreenA + 0, kScreenA + 1, kScreenA + 2})
      EXPECT_FALSE(WinIsWindowIDInUse(static_cast<u16>(wid)));
    EXPECT_TRUE(WinIsShownByID(kScreenB));
    EXPECT_EQ(MnuGetCurrentScreen(), kScreenB);
    EXPECT_EQ(WinGetPointerWindow(), WIN_ROOT);
    EXPECT_EQ(WinGetPreviousPointerWindow(), WIN_ROOT);
    EXPECT_EQ(ScrGetCursor(), CUR_ARROW);
    u16 b = Window(kScreenB);
    WinDestroyWindow(&b);
  }
}

TEST_F(ScreenFrameworkTest, ABuildThatAsksLeavesTheScreenAsItIs) {
  // The caption's flags below are 0x1A10, so the click takes the next route, whose build declines.
  g_next = {StayOnA, ShowB};
  u16 a = Screen(kScreenA);
  const u16 button = Child(kScreenA + 1, kNavButton, a, 500, 440, 80, 20);
  ASSERT_EQ(WinSetText(button, 39, 0x1A10), 0);
  WinSendMessage(button, MSG_CLICK, 0, 0);
  EXPECT_TRUE(Logged("stay"));
  EXPECT_FALSE(Logged("show"));
  EXPECT_TRUE(WinIsWindowIDInUse(kScreenA + 1));
  EXPECT_EQ(MnuGetCurrentScreen(), kScreenA);
  // The switch changes the cursor before it builds, so it has to restore the arrow on this path
  // too, not just after a completed change.
  EXPECT_EQ(ScrGetCursor(), CUR_ARROW);
}

TEST_F(ScreenFrameworkTest, BackToTheMainMenuCancelsTheOldScreensTimerBeforeTheMenuShows) {
  // This route has no build step; its show routine alone brings up the main menu.
  g_back = {nullptr, GamGoToMainMenu};
  u16 a = Screen(kScreenA);
  const u16 button = Child(kScreenA + 1, kNavButton, a, 500, 440, 80, 20);
  ASSERT_EQ(WinSetText(button, 39, 0x1A08), 0);
  const u16 timed = Child(kScreenA + 2, kRecorder, a, 10, 10, 20, 20);
  // One timer belongs to a child and the other to the top window, so cancelling those of the top
  // window alone would not be enough.
  ASSERT_EQ(WinSetTimer(50, timed, MSG_COMMAND, 3, 0), 0);
  ASSERT_EQ(WinSetTimer(50, a, MSG_PRIVATE_BASE, 0, 0), 0);
  static u16 pending_when_left;
  // The starting value can't be mistaken for a count of 0, so the check fails if the screen never
  // receives its disable message. The variable is static because a lambda used as a window
  // procedure can't capture anything.
  pending_when_left = 0xFFFF;
  // Registering the class again swaps the procedure for the windows that already exist. The count
  // is taken when screen A is disabled, which is the moment the menu takes over.
  WinRegisterClass(kRecorder, 4, [](u16 window, u16 message, u16 wparam, u32 lparam) -> i16 {
    if (message == MSG_DISABLE && WinGetWindowID(window) == kScreenA)
      pending_when_left = WinCountTimers(WIN_ANY, WIN_ANY);
    return RecorderProc(window, message, wparam, lparam);
  });
  WinSendMessage(button, MSG_CLICK, 0, 0);
  EXPECT_EQ(pending_when_left, 0) << "a timer of the old screen was pending when the menu came";
  EXPECT_FALSE(WinIsWindowIDInUse(kScreenA));
  EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
  EXPECT_TRUE(WinIsShownByID(WID_MAINMENU));
  g_log.clear();
  // The clock runs well past the delay of 50, and after each step the timers are dispatched until
  // none is due, so a timer that survived the switch would reach the log.
  for (u32 t = 0; t < 200; ++t) {
    PltClockAdvance(1);
    WinAdvanceClock();
    while (WinDispatchTimers()) {
    }
  }
  EXPECT_FALSE(Logged(Msg(kScreenA + 2, MSG_COMMAND)));
  EXPECT_FALSE(Logged(Msg(kScreenA, MSG_PRIVATE_BASE)));
}

TEST_F(ScreenFrameworkTest, TheScreenIdsStartAtZeroAndHoldWhatIsSet) {
  // Both ids have to be zero before anything is set, so this holds only if earlier tests leave no
  // screen behind.
  EXPECT_EQ(MnuGetCurrentScreen(), 0);
  EXPECT_EQ(MnuGetReturnScreen(), 0);
  MnuSetReturnScreen(WID_MAINMENU);
  // No window with this id is created here: the setter just stores the number.
  MnuSetCurrentScreen(730);
  EXPECT_EQ(MnuGetReturnScreen(), WID_MAINMENU);
  EXPECT_EQ(MnuGetCurrentScreen(), 730);
  MnuResetScreens();
  EXPECT_EQ(MnuGetCurrentScreen(), 0);
  EXPECT_EQ(MnuGetReturnScreen(), 0);
}
}  // namespace
