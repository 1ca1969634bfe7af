// Radio buttons, rectangles, selection groups and text entry: radio looks and states, the
// looks of rectangles painted into the back buffer, the frame thickness rule, framing another
// window, the group's choice and style rules, windows without the record, and the text entry
// field's edit from click to Enter with its keys, caret and limits.
#include <map>

#include "core/error.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {
typedef std::vector<std::string> LINES;

class ControlsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ScrFillRect(0, 0, 0, 0, 640, 480);
  }

  // The back buffer's pixel of a palette colour (drawn in a corner and read back).
  static u16 PixelOf(u8 colour) {
    u16 pixel = 0;
    ScrFillRect(0, colour, 639, 479, 1, 1);
    ScrGrabRect(&pixel, 639, 479, 1, 1);
    return pixel;
  }
  // The screen rectangle as rows of characters, one per pixel: the legend's character for the
  // pixel of that colour, '?' for any other.
  static LINES Picture(i16 x, i16 y, i16 w, i16 h, const std::map<u8, char>& legend) {
    std::map<u16, char> chars;
    for (const auto& [colour, c] : legend) chars[PixelOf(colour)] = c;
    std::vector<u16> pixels(static_cast<size_t>(w * h));
    ScrGrabRect(pixels.data(), x, y, w, h);
    LINES rows;
    for (i16 r = 0; r < h; ++r) {
      std::string row;
      for (i16 c = 0; c < w; ++c) {
        auto it = chars.find(pixels[static_cast<size_t>(r * w + c)]);
        row += it == chars.end() ? '?' : it->second;
      }
      rows.push_back(row);
    }
    return rows;
  }

  u16 MakeRect(u16 wid, i16 x, i16 y, u16 w, u16 h, u16 parent = WIN_ROOT) {
    return Make(wid, x, y, w, h, parent, 0, CLS_RECT);
  }
};

// Fills through the slot, recorded as {colour, x, y, w, h}.
std::vector<std::vector<i32>>& Fills() {
  static std::vector<std::vector<i32>> fills;
  return fills;
}
i16 RecordFill(u32, u8 colour, i16 x, i16 y, i16 w, i16 h) {
  Fills().push_back({colour, x, y, w, h});
  return 0;
}

TEST_F(ControlsTest, RectangleLooksAreFillFrameAndBevelInThatOrder) {
  const std::map<u8, char> legend{{0, '.'}, {1, '1'}, {52, 'F'}, {60, 'R'}};
  struct CASE {
    u16 style;
    u8 frame;
    LINES picture;
  } cases[] = {
      {RECT_FILLED,
       60,
       {"FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF",
        "FFFFFFFF"}},
      // Framed alone: the frame takes the fill colour, the frame byte is its thickness.
      {RECT_FRAMED,
       0,
       {"FFFFFFFF", "F......F", "F......F", "F......F", "F......F", "F......F", "F......F",
        "FFFFFFFF"}},
      {RECT_FRAMED,
       3,
       {"FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFF..FFF", "FFF..FFF", "FFFFFFFF", "FFFFFFFF",
        "FFFFFFFF"}},
      // Filled and framed: a one-pixel frame in the frame colour.
      {RECT_FILLED | RECT_FRAMED,
       60,
       {"RRRRRRRR", "RFFFFFFR", "RFFFFFFR", "RFFFFFFR", "RFFFFFFR", "RFFFFFFR", "RFFFFFFR",
        "RRRRRRRR"}},
      {RECT_BEVELLED,
       60,
       {"11111111", "1RRRRRR1", "1R1111R1", "1R1FF1R1", "1R1FF1R1", "1R1111R1", "1RRRRRR1",
        "11111111"}},
      // Filled, then bevelled over it.
      {RECT_FILLED | RECT_BEVELLED,
       60,
       {"11111111", "1RRRRRR1", "1R1111R1", "1R1FF1R1", "1R1FF1R1", "1R1111R1", "1RRRRRR1",
        "11111111"}},
      {0,
       60,
       {"........", "........", "........", "........", "........", "........", "........",
        "........"}},
  };
  for (const CASE& c : cases) {
    u16 rect = MakeRect(20, 100, 100, 8, 8);
    EXPECT_EQ(WinSetRectStyle(rect, c.style, 52, c.frame), 0);
    EXPECT_EQ(Picture(100, 100, 8, 8, legend), LINES(8, "........")) << "nothing is redrawn";
    WinSendMessage(rect, MSG_PAINT, 0, 0);
    EXPECT_EQ(Picture(100, 100, 8, 8, legend), c.picture) << "style " << c.style;
    WinDestroyWindow(&rect);
    ScrFillRect(0, 0, 100, 100, 8, 8);
  }
}

TEST_F(ControlsTest, AFrameAloneIsOneTo250PixelsThick) {
  const SCR_FILL_RECT fill = ScrFillRect;
  u16 rect = MakeRect(20, 10, 20, 600, 400);
  for (auto [byte, thickness] :
       {std::pair<u8, i32>{0, 1}, {1, 1}, {3, 3}, {250, 250}, {255, 250}}) {
    WinSetRectStyle(rect, RECT_FRAMED, 52, byte);
    Fills().clear();
    ScrFillRect = RecordFill;
    WinSendMessage(rect, MSG_PAINT, 0, 0);
    ScrFillRect = fill;
    const i32 t = thickness;
    EXPECT_EQ(Fills(), (std::vector<std::vector<i32>>{{52, 10, 20, 600, t},
                                                      {52, 10, 20 + t, t, 400 - 2 * t},
                                                      {52, 610 - t, 20 + t, t, 400 - 2 * t},
                                                      {52, 10, 420 - t, 600, t}}))
        << "frame byte " << int{byte};
  }
}

TEST_F(ControlsTest, RectanglePaintsItsShownChildrenOverItAndNotWhenHidden) {
  const std::map<u8, char> legend{{0, '.'}, {52, 'F'}, {60, 'R'}};
  u16 rect = MakeRect(20, 100, 100, 6, 3);
  u16 inner = MakeRect(21, 102, 101, 2, 1, rect);
  u16 hidden = Make(22, 101, 101, 1, 1, rect, WSTYLE_HIDDEN, CLS_RECT);
  WinSetRectStyle(rect, RECT_FILLED, 52, 0);
  WinSetRectStyle(inner, RECT_FILLED, 60, 0);
  WinSetRectStyle(hidden, RECT_FILLED, 60, 0);
  WinSendMessage(rect, MSG_PAINT, 0, 0);
  EXPECT_EQ(Picture(100, 100, 6, 3, legend), (LINES{"FFFFFF", "FFRRFF", "FFFFFF"}));

  ScrFillRect(0, 0, 100, 100, 6, 3);
  WinSendMessage(rect, MSG_HIDE, 0, 0);
  WinSendMessage(rect, MSG_PAINT, 0, 0);
  EXPECT_EQ(Picture(100, 100, 6, 3, legend), LINES(3, "......"));
}

TEST_F(ControlsTest, RectangleFramesAnotherWindowAndKeepsItsStyleBits) {
  u16 target = Make(30, 100, 50, 40, 20);
  u16 rect = MakeRect(20, 0, 0, 1, 1);
  EXPECT_EQ(WinSendMessage(rect, MSG_COMMAND, CMD_FRAME_WINDOW, target), 0);
  i16 x, y;
  u16 w, h;
  WinGetRect(rect, &x, &y, &w, &h);
  EXPECT_EQ((std::vector<i32>{x, y, w, h}), (std::vector<i32>{99, 49, 42, 22}));

  // Enabling and disabling leave the style as created; other commands go to the default.
  EXPECT_EQ(WinSendMessage(rect, MSG_ENABLE, 0, 0), 0);
  EXPECT_EQ(WinTestStyle(rect, WSTYLE_ENABLED), 0);
  WinSendMessage(rect, MSG_DISABLE, 0, 0);
  EXPECT_EQ(WinSendMessage(rect, MSG_COMMAND, CMD_REFRESH, 0), 1);

  WinSetRectColour(rect, 77);
  EXPECT_EQ(WinGetRectColour(rect), 77);
}

TEST_F(ControlsTest, RectangleOperationsOnAnotherWindowAreFatal) {
  u16 other = Make(30, 0, 0, 10, 10);
  u16 text = 0;
  ASSERT_EQ(WinCreateWindow(&text, 31, CLS_TEXT, 0, 0, 0, 10, 10, WIN_ROOT, 0), 0);
  for (u16 window : {other, text}) {
    EXPECT_EQ(FatalText([=] { WinSetRectStyle(window, RECT_FILLED, 1, 2); }),
              "Error bad_window_handle");
    EXPECT_EQ(FatalText([=] { WinSetRectColour(window, 1); }), "Error bad_window_handle");
    EXPECT_EQ(FatalText([=] { WinGetRectColour(window); }), "Error bad_window_handle");
  }
}
TEST_F(ControlsTest, ARadioClickFlipsItsStateAndSelectionSetsIt) {
  u16 radio = Make(40, 100, 100, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_RADIOBUTTON);
  EXPECT_EQ(WinGetRadioState(radio), 0);
  struct STEP {
    u16 message, wparam;
    u32 lparam;
    u16 state, selected;
  } steps[] = {
      {MSG_CLICK, 0, 0, 1, 0},  // the click leaves the selected bit alone
      {MSG_CLICK, 0, 0, 0, 0},
      {MSG_SELECT, 0, 0, 1, 1},
      {MSG_SELECT, 0, 0, 1, 1},  // already on: stays on
      {MSG_CLICK, 0, 0, 0, 1},
      {MSG_DESELECT, 0, 0, 0, 0},
      {MSG_COMMAND, CMD_SETSTATE, 1, 1, 0},
      {MSG_DESELECT, 0, 0, 0, 0},
  };
  for (const STEP& s : steps) {
    EXPECT_EQ(WinSendMessage(radio, s.message, s.wparam, s.lparam), 0);
    EXPECT_EQ(WinGetRadioState(radio), s.state) << "after message " << s.message;
    EXPECT_EQ(WinTestStyle(radio, WSTYLE_SELECTED), s.selected) << "after message " << s.message;
  }
  // The state is set whatever the enabled bit.
  WinSendMessage(radio, MSG_DISABLE, 0, 0);
  WinSendMessage(radio, MSG_COMMAND, CMD_SETSTATE, 1);
  EXPECT_EQ(WinGetRadioState(radio), 1);
}

TEST_F(ControlsTest, ARadioIsSizedToItsLookAndPaintsTheFrameOfItsState) {
  u16 radio = Make(40, 200, 100, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_RADIOBUTTON);
  // Look 7 has no art of its own: it is drawn as look 6; 8 is look 0 again.
  for (auto [look, art] : {std::pair<u16, u16>{0, 0}, {5, 5}, {6, 6}, {7, 6}, {8, 0}, {15, 6}}) {
    EXPECT_EQ(WinSetRadioLook(radio, look), 0);
    const BITMAP_INFO* strip = WinGetRadioLook(art);
    u16 w, h;
    WinGetSize(radio, &w, &h);
    EXPECT_EQ(w, strip->frame_width) << "look " << look;
    EXPECT_EQ(h, strip->frame_height) << "look " << look;
    ASSERT_EQ(strip->height, 2 * strip->frame_height);
  }

  // Each state shows its frame over what was there; a state beyond the strip shows the last.
  WinSetRadioLook(radio, 2);
  const BITMAP_INFO* strip = WinGetRadioLook(2);
  const i16 fw = static_cast<i16>(strip->frame_width), fh = static_cast<i16>(strip->frame_height);
  auto painted = [&](u32 state) {
    ScrFillRect(0, 0, 200, 100, fw, fh);
    WinSendMessage(radio, MSG_COMMAND, CMD_SETSTATE, state);
    WinSendMessage(radio, MSG_PAINT, 0, 0);
    std::vector<u16> pixels(static_cast<size_t>(fw * fh));
    ScrGrabRect(pixels.data(), 200, 100, fw, fh);
    return pixels;
  };
  auto expected = [&](u16 frame) {
    ScrFillRect(0, 0, 300, 300, fw, fh);
    void* p = nullptr;
    EXPECT_EQ(MemGetPointerFromID(strip->pixels, &p), 0);
    ScrDrawImageKeyed(static_cast<const u16*>(p) + frame * fw * fh, 300, 300, fw, fh);
    std::vector<u16> pixels(static_cast<size_t>(fw * fh));
    ScrGrabRect(pixels.data(), 300, 300, fw, fh);
    return pixels;
  };
  EXPECT_NE(expected(0), expected(1));
  EXPECT_EQ(painted(0), expected(0));
  EXPECT_EQ(painted(1), expected(1));
  EXPECT_EQ(painted(9), expected(1));
  // Hidden: nothing.
  WinSendMessage(radio, MSG_HIDE, 0, 0);
  EXPECT_EQ(painted(1), std::vector<u16>(static_cast<size_t>(fw * fh), PixelOf(0)));

  u16 rect = MakeRect(41, 0, 0, 4, 4);
  EXPECT_EQ(FatalText([=] { WinSetRadioLook(rect, 1); }), "Error bad_window_handle");
  EXPECT_EQ(FatalText([=] { WinGetRadioState(rect); }), "Error bad_window_handle");
}

// Members that record the selection messages they get.
std::vector<std::string>& Selections() {
  static std::vector<std::string> lines;
  return lines;
}
i16 MemberProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_SELECT || message == MSG_DESELECT)
    Selections().push_back((message == MSG_SELECT ? "select " : "deselect ") +
                           std::to_string(WinGetWindowID(window)));
  return WinDefWindowProc(window, message, wparam, lparam);
}

class GroupTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    WinRegisterClass(kMember, 0, MemberProc);
    parent_ = Make(50, 0, 0, 640, 480);
    group_ = Make(60, 10, 10, 300, 100, parent_, WSTYLE_ENABLED, CLS_GROUP, 4);
    members_[0] = Make(61, 10, 10, 30, 30, group_, WSTYLE_ENABLED, kMember);
    u16 gone = Make(62, 50, 50, 30, 30, group_, WSTYLE_ENABLED, kMember);
    members_[1] = Make(63, 50, 10, 30, 30, group_, WSTYLE_ENABLED, kMember);
    members_[2] = Make(64, 90, 10, 30, 30, group_, WSTYLE_ENABLED, kMember);
    WinDestroyWindow(&gone);  // an empty slot in the list
    Selections().clear();
    Trace().clear();
  }
  enum : u16 { kMember = 110 };
  u16 parent_ = 0, group_ = 0, members_[3] = {};
};

TEST_F(GroupTest, SelectingAMemberSelectsItOnceAndDeselectsEveryOther) {
  EXPECT_EQ(WinGetGroupSelection(group_), 0);
  EXPECT_EQ(WinSendMessage(group_, MSG_COMMAND, CMD_GROUP_SELECT, members_[2]), 0);
  EXPECT_EQ(Selections(), (LINES{"deselect 61", "deselect 63", "select 64"}));
  EXPECT_EQ(WinGetGroupSelection(group_), members_[2]);
  EXPECT_EQ(TakeTrace(), LINES{}) << "the group tells its parent nothing";

  Selections().clear();
  WinSendMessage(group_, MSG_COMMAND, CMD_GROUP_SELECT, members_[0]);
  EXPECT_EQ(Selections(), (LINES{"select 61", "deselect 63", "deselect 64"}));
  EXPECT_EQ(WinGetGroupSelection(group_), members_[0]);

  // A handle that is no member deselects them all; the first selected member is the choice.
  Selections().clear();
  WinSendMessage(group_, MSG_COMMAND, CMD_GROUP_SELECT, parent_);
  EXPECT_EQ(Selections(), (LINES{"deselect 61", "deselect 63", "deselect 64"}));
  EXPECT_EQ(WinGetGroupSelection(group_), 0);
  WinSendMessage(members_[2], MSG_SELECT, 0, 0);
  WinSendMessage(members_[1], MSG_SELECT, 0, 0);
  EXPECT_EQ(WinGetGroupSelection(group_), members_[1]);

  // Other commands do nothing.
  Selections().clear();
  EXPECT_EQ(WinSendMessage(group_, MSG_COMMAND, CMD_SETSTATE, members_[0]), 0);
  EXPECT_EQ(Selections(), LINES{});
}

TEST_F(GroupTest, EnablingWithChildrenTouchesTheMembersOnlyAndWithoutTheGroupOnly) {
  WinSendMessage(group_, MSG_DISABLE, 1, 0);
  EXPECT_EQ(WinTestStyle(group_, WSTYLE_ENABLED), 1);
  for (u16 m : members_) EXPECT_EQ(WinTestStyle(m, WSTYLE_ENABLED), 0);
  WinSendMessage(group_, MSG_DISABLE, 0, 0);
  EXPECT_EQ(WinTestStyle(group_, WSTYLE_ENABLED), 0);
  WinSendMessage(group_, MSG_ENABLE, 1, 0);
  EXPECT_EQ(WinTestStyle(group_, WSTYLE_ENABLED), 0);
  for (u16 m : members_) EXPECT_EQ(WinTestStyle(m, WSTYLE_ENABLED), 1);
  // A disabled group hides its enabled members from hit testing.
  u16 hit = 0;
  WinHitTest(WIN_ROOT, &hit, WinPackPoint(60, 20));
  EXPECT_EQ(hit, parent_);
  WinSendMessage(group_, MSG_ENABLE, 0, 0);
  EXPECT_EQ(WinTestStyle(group_, WSTYLE_ENABLED), 1);
  WinHitTest(WIN_ROOT, &hit, WinPackPoint(60, 20));
  EXPECT_EQ(hit, members_[1]);
}
TEST(EditKeys, TheFilterPassesPrintableEnterAndEditKeys) {
  for (u16 key : {8, 13, 32, 65, 90, 91, 95, 96, 97, 122, 199, 203, 205, 207, 210, 211})
    EXPECT_EQ(WinFilterEditChar(key), key) << key;
  for (u16 key : {0, 5, 27, 31, 123, 127, 187, 196, 200, 208, 255, 256 + 65})
    EXPECT_EQ(WinFilterEditChar(key), 0) << key;
  for (u16 key : {8, 199, 203, 205, 207, 210, 211}) EXPECT_EQ(WinIsEditKey(key), 1) << key;
  for (u16 key : {13, 27, 65, 200, 208, 209, 212}) EXPECT_EQ(WinIsEditKey(key), 0) << key;
}

// The field's parent records its paints and the keys that reach it.
std::vector<std::string>& ParentLines() {
  static std::vector<std::string> lines;
  return lines;
}
i16 FieldParentProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_PAINT) ParentLines().push_back("paint");
  if (message == MSG_KEY) {
    ParentLines().push_back("key " + std::to_string(wparam));
    return 0;
  }
  return WinDefWindowProc(window, message, wparam, lparam);
}

class TextEntryTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    WinRegisterClass(kFieldParent, 0, FieldParentProc);
    parent_ = Make(70, 50, 100, 400, 40, WIN_ROOT, WSTYLE_ENABLED, kFieldParent, 2);
    field_ = Make(71, 60, 110, 300, 20, parent_, WSTYLE_ENABLED, CLS_TEXTENTRY, 0);
  }
  void SetText(const std::string& text) {
    ASSERT_EQ(WinSetTextString(field_, text.c_str(), TXT_TIGHT), 0);
  }
  std::string Text() {
    char buffer[200];
    WinGetText(field_, buffer, sizeof buffer);
    return buffer;
  }
  // The edit started by a click; the parent's lines so far forgotten.
  void Click() {
    EXPECT_EQ(WinSendMessage(field_, MSG_CLICK, 0, 0), 0);
    ParentLines().clear();
  }
  void Key(u16 key) { EXPECT_EQ(WinSendMessage(field_, MSG_KEY, key, 0), 0); }
  enum : u16 { kFieldParent = 111 };
  u16 parent_ = 0, field_ = 0;
};

TEST_F(TextEntryTest, AClickStartsTheEditWithTheCaretAtTheEndAndEnterEndsIt) {
  SetText("ABC");
  WinSetTextColour3(field_, 60);
  Key('x');
  EXPECT_EQ(Text(), "ABC") << "an idle field passes keys on";
  EXPECT_EQ(ParentLines(), LINES{"key 120"});
  EXPECT_EQ(WinGetEditCaret(), -1);

  Click();
  EXPECT_EQ(WinTestStyle(field_, WSTYLE_SELECTED), 1);
  EXPECT_EQ(WinGetEditCaret(), 3) << "placed by the first painting";
  EXPECT_EQ(ScrIsCursorShown(), 0);
  // The mouse is held inside the field.
  InpSetMousePosition(0, 0);
  u16 buttons;
  i16 x, y;
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ((std::vector<i32>{x, y}), (std::vector<i32>{60, 110}));
  InpSetMousePosition(1000, 1000);
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ((std::vector<i32>{x, y}), (std::vector<i32>{359, 129}));

  // The caret: a line after the text in the third colour, from the second row to the third
  // from the bottom.
  u16 w = 0, h = 0;
  FntSelectFont(WinGetFont(field_));
  FntMeasureText("ABC", &w, &h);
  const i16 cx = static_cast<i16>(60 + 6 + w);
  ScrFillRect(0, 0, 0, 0, 640, 480);
  WinSendMessage(field_, MSG_PAINT, 0, 0);
  EXPECT_EQ(Picture(cx, 110, 1, 20, {{0, '.'}, {60, 'C'}}),
            (LINES{".", "C", "C", "C", "C", "C", "C", "C", "C", "C",
                   "C", "C", "C", "C", "C", "C", "C", "C", ".", "."}));
  EXPECT_EQ(FntGetCurrentFont(), 0);

  Key('d');
  EXPECT_EQ(Text(), "ABCd");
  Key(KEY_ENTER);
  EXPECT_EQ(Text(), "ABCd");
  EXPECT_EQ(WinTestStyle(field_, WSTYLE_SELECTED), 0);
  EXPECT_EQ(WinGetEditCaret(), -1);
  EXPECT_EQ(ScrIsCursorShown(), 1);
  EXPECT_EQ(ParentLines(), (LINES{"paint", "paint"}));
  InpSetMousePosition(1000, 1000);
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ((std::vector<i32>{x, y}), (std::vector<i32>{640, 480})) << "the mouse is free";
  // Ending the edit leaves the third colour as the text colour.
  EXPECT_EQ(WinGetTextRecord(field_)->text_colour, 60);
}

TEST_F(TextEntryTest, EditingKeysMoveTheCaretAndChangeTheText) {
  SetText("ABC");
  Click();
  struct STEP {
    u16 key;
    std::string text;
    i16 caret;
    bool parent_painted;
  } steps[] = {
      {KEY_LEFT, "ABC", 2, true},   {KEY_LEFT, "ABC", 1, true},     {KEY_BACKSPACE, "BC", 0, true},
      {KEY_DELETE, "C", 0, true},   {KEY_LEFT, "C", 0, true},       {KEY_BACKSPACE, "C", 0, false},
      {'z', "zC", 1, true},         {KEY_RIGHT, "zC", 2, true},     {KEY_RIGHT, "zC", 2, true},
      {KEY_DELETE, "zC", 2, false}, {'_', "zC_", 3, true},          {' ', "zC_ ", 4, true},
      {'[', "zC_ ", 4, false},      {'`', "zC_ ", 4, false},        {KEY_HOME, "zC_ ", 4, false},
      {KEY_END, "zC_ ", 4, false},  {KEY_INSERT, "zC_ ", 4, false}, {KEY_BACKSPACE, "zC_", 3, true},
  };
  for (const STEP& s : steps) {
    ParentLines().clear();
    Key(s.key);
    EXPECT_EQ(Text(), s.text) << "key " << s.key;
    EXPECT_EQ(WinGetEditCaret(), s.caret) << "key " << s.key;
    EXPECT_EQ(ParentLines(), s.parent_painted ? LINES{"paint"} : LINES{}) << "key " << s.key;
  }
  // Escape is no edit key: it goes to the parent and the edit goes on.
  ParentLines().clear();
  Key(27);
  EXPECT_EQ(ParentLines(), LINES{"key 27"});
  EXPECT_EQ(WinTestStyle(field_, WSTYLE_SELECTED), 1);
  // Destroying the field forgets the caret.
  WinDestroyWindow(&field_);
  EXPECT_EQ(WinGetEditCaret(), -1);
}

TEST_F(TextEntryTest, TypingStopsAt78CharactersAndAtTheParentsWidth) {
  SetText(std::string(78, 'i'));
  Click();
  Key('a');
  EXPECT_EQ(Text(), std::string(78, 'i'));
  EXPECT_EQ(WinGetEditCaret(), 78);
  EXPECT_EQ(ParentLines(), LINES{}) << "at 78 nothing happens at all";
  Key(KEY_BACKSPACE);
  Key('a');
  EXPECT_EQ(Text(), std::string(77, 'i') + "a");

  // A parent just wide enough for "WW" and 5 pixels more takes no third W.
  Key(KEY_ENTER);
  u16 w2 = 0, w3 = 0, h = 0;
  FntSelectFont(WinGetFont(field_));
  FntMeasureText("WW", &w2, &h);
  FntMeasureText("WWW", &w3, &h);
  ASSERT_GT(w3, w2);
  WinSetSize(parent_, static_cast<u16>(w3 + 5), 40);
  SetText("WW");
  Click();
  Key('W');
  EXPECT_EQ(Text(), "WW");
  EXPECT_EQ(WinGetEditCaret(), 2);
  EXPECT_EQ(ParentLines(), LINES{"paint"});
  WinSetSize(parent_, static_cast<u16>(w3 + 6), 40);
  Key('W');
  EXPECT_EQ(Text(), "WWW");
  EXPECT_EQ(WinGetEditCaret(), 3);

  // In a parent as wide as the screen, a character that takes the text past the widest line
  // a font can measure (640 pixels) is refused too, and the field still paints.
  Key(KEY_ENTER);
  WinSetSize(parent_, 640, 40);
  std::string text;  // wide letters, then narrow ones, as far as the parent takes them
  FntSelectFont(WinGetFont(field_));
  for (char c : {'W', 'i'})
    for (u16 tw = 0; FntMeasureText((text + c).c_str(), &tw, &h) == 0 && tw + 5 < 640;) text += c;
  ASSERT_EQ(FntMeasureText((text + "W").c_str(), &w3, &h), EC_TEXT_TOO_WIDE);
  FntSelectFont(0);
  ASSERT_LT(text.size(), 78u);
  SetText(text);
  Click();
  Key('W');
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(WinGetEditCaret(), static_cast<i16>(text.size()));
  EXPECT_EQ(ParentLines(), LINES{"paint"});
}

TEST_F(TextEntryTest, ALongTextIsCutTo79AndAFieldSelectedWithoutAClickGetsItsCaret) {
  // 100 characters put into the field: the edit works on the first 79.
  SetText(std::string(100, 'a'));
  Click();
  EXPECT_EQ(WinGetEditCaret(), 79);
  Key('b');
  EXPECT_EQ(Text(), std::string(100, 'a')) << "79 characters: no typing";
  Key(KEY_BACKSPACE);
  EXPECT_EQ(Text(), std::string(78, 'a'));
  EXPECT_EQ(WinGetEditCaret(), 78);
  Key(KEY_ENTER);

  // Selected by a screen without a click (nothing painted it): the caret goes to the end.
  SetText("AB");
  WinLockPaint();
  WinSendMessage(field_, MSG_SELECT, 0, 0);
  WinUnlockPaint();
  EXPECT_EQ(WinGetEditCaret(), -1);
  Key('c');
  EXPECT_EQ(Text(), "ABc");
  EXPECT_EQ(WinGetEditCaret(), 3);
  // A caret left beyond a text made shorter goes back to its end.
  SetText("A");
  Key(KEY_BACKSPACE);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(WinGetEditCaret(), 0);
}
}  // namespace
}  // namespace toolkit_test
