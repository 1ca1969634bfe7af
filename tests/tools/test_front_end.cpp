// The front end's register and its four checks on the demo data, each kind of fault reported
// with the entry's id, the language, the value and the limit; and frames to look at: the main
// menu's background with its texts in the five languages, and the palette sheet (every
// registered pair, its text colour set on its background, with its contrast ratio).
#include <algorithm>
#include <cstring>
#include <functional>

#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/game_screen.h"
#include "tools/kit/pictures/pictures.h"

namespace toolkit_test {
namespace {
class FrontEndTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    const DEMO_TARGET target{root_, root_ + "/cd", true};
    ASSERT_TRUE(DemoWriteFrontEndPictures(target));
    ASSERT_TRUE(DemoWriteCourseEmblem(target));
    ASSERT_TRUE(DemoWriteGameScreenPictures(target));
  }
  std::vector<std::string> Check(const std::vector<DEMO_REGISTERED_TEXT>& texts,
                                 const std::vector<std::string>& pictures) {
    std::vector<std::string> failures;
    DemoCheckRegister(root_, texts, pictures, &failures);
    return failures;
  }
  // The first registered entry of that name.
  static DEMO_REGISTERED_TEXT Entry(const char* name) {
    for (const DEMO_REGISTERED_TEXT& e : DemoFrontEndRegister())
      if (std::strcmp(e.name, name) == 0) return e;
    ADD_FAILURE() << "no entry " << name;
    return {};
  }
  // A 2 x 1 keyed TGA: the key and the given colour, stored as they are (blue, green, red).
  void WriteRawTga(const char* name, u8 r, u8 g, u8 b) {
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 1;
    bytes[16] = 24;
    bytes += std::string("\xFF\x00\xFF", 3);
    bytes += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    WriteFile(name, bytes);
  }
};

// On the quick demo installation, which holds every picture the register names (the course's
// among them).
TEST_F(FrontEndTest, TheRegistersChecksPassOnTheDemoData) {
  std::vector<std::string> failures;
  DemoCheckRegister(std::string(VERDANT_DEMO_DATA) + "/verdant", DemoFrontEndRegister(),
                    DemoFrontEndKeyedPictures(), &failures);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_GT(DemoFrontEndRegister().size(), 20u);
}

// Each fault, made in one entry, is reported naming the entry's text, the language, the
// measured value and the limit.
TEST_F(FrontEndTest, EachKindOfFaultIsReportedWithItsIdLanguageValueAndLimit) {
  struct Case {
    const char* fault;
    const char* entry;
    std::function<void(DEMO_REGISTERED_TEXT*)> change;
    std::vector<std::string> expected;
  } cases[] = {
      {"a caption too long for its skin",
       "main menu: the quit button",
       [](DEMO_REGISTERED_TEXT* e) {
         e->text = DEMO_LITERAL;
         e->literal = "Quit the game now and go back";
       },
       {"main menu: the quit button (literal, GER): fit: Button text too big for button, "
        "XBUTTUPN.TGA width ",
        ", limit <= 100"}},
      {"a button off the screen",
       "main menu: the quit button",
       [](DEMO_REGISTERED_TEXT* e) { e->x = 560; },
       {"main menu: the quit button (text 188, ITA): fit: XBUTTUPN.TGA ends at x 660, limit <= "
        "640"}},
      {"a pair below the contrast floor",
       "main menu: a text button",
       [](DEMO_REGISTERED_TEXT* e) { e->colour = 20, e->background = 35; },
       {"main menu: a text button (text 114, every language): legibility: 20 on 35, ratio 1.",
        "limit >= 3"}},
      {"a disabled look below its floor of 1.5",
       "message box: a button",
       [](DEMO_REGISTERED_TEXT* e) { e->colour = 31, e->background = 33, e->floor = 1.5; },
       {"message box: a button (text 0, every language): legibility: 31 on 33, ratio ",
        "limit >= 1.5"}},
      {"an exception below its stated ratio",
       "message box: a button",
       [](DEMO_REGISTERED_TEXT* e) { e->colour = 31, e->background = 33, e->exception = 1.6; },
       {"legibility: 31 on 33, ratio ", "limit >= 1.6"}},
      {"a band moved off its text",
       "message box: the quit question",
       [](DEMO_REGISTERED_TEXT* e) { e->picture_y = 162; },
       {"message box: the quit question (text 350, ITA): clean edges: DIALOGUE.TGA at ", "limit 0x",
        "(colour 67)"}},
      {"a button moved off its plaque",
       "main menu: a text button",
       [](DEMO_REGISTERED_TEXT* e) { e->x = static_cast<i16>(e->x + 150); },
       {"main menu: a text button (text 114, SPA): clean edges: DATA/MENUBACK.TGA at 275,157",
        "(colour 31)"}},
      {"a caption on a skin of another colour",
       "message box: a button",
       [](DEMO_REGISTERED_TEXT* e) { e->background = 12; },
       {"message box: a button (text 0, FRE): clean edges: DATA/BUTTUPN.TGA at ", "channel off by ",
        "limit 24"}},
      {"a box text of three lines",
       "message box: the quit question",
       [](DEMO_REGISTERED_TEXT* e) {
         e->text = DEMO_LITERAL;
         e->literal = "One\nTwo\nThree";
       },
       {"message box: the quit question (literal, ENG): fit: lines 3, limit <= 2"}},
      {"a box line too wide",
       "message box: the quit question",
       [](DEMO_REGISTERED_TEXT* e) {
         e->text = DEMO_LITERAL;
         e->literal = "A line of a message box that runs on and on well past its 280 pixels";
       },
       {"(literal, ENG): fit: line width ", "limit <= 280"}},
      {"a text over its byte limit",
       "message box: the quit question",
       [](DEMO_REGISTERED_TEXT* e) { e->byte_limit = 12; },
       {"message box: the quit question (text 350, FRE): fit: bytes 30, limit <= 12"}},
      {"a value right-aligned into the label before it",
       "hall of fame: a statistics value",
       [](DEMO_REGISTERED_TEXT* e) { e->literal = "+10.0 and a good many more words written after it"; },
       {"hall of fame: a statistics value (literal, ENG): fit: a value starts at x ",
        ", the end of \""}},
      {"a row whose format makes it too wide",
       "hall of fame: a saved shot's row",
       [](DEMO_REGISTERED_TEXT* e) { e->format = "%s 9999 and a good many words after it"; },
       {"hall of fame: a saved shot's row (text 448, ", "fit: width ", "limit <= 150"}},
      {"a text too wide for its window",
       "main menu: a text button",
       [](DEMO_REGISTERED_TEXT* e) { e->w = 40; },
       {"main menu: a text button (text 114, ENG): fit: width ", "limit <= 40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    DEMO_REGISTERED_TEXT e = Entry(c.entry);
    c.change(&e);
    const std::vector<std::string> failures = Check({e}, {});
    ASSERT_FALSE(failures.empty());
    bool found = false;
    for (const std::string& f : failures) {
      bool all = true;
      for (const std::string& part : c.expected) all = all && f.find(part) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << failures[0];
  }
}

// A keyed picture's opaque pixel that either layout turns into the key is reported with its
// place and colour; one just off the key in both layouts is not.
TEST_F(FrontEndTest, AnOpaquePixelThatConvertsToTheKeyIsReported) {
  struct Case {
    u8 r, g, b;
    const char* expected;  // null: no failure
  } cases[] = {
      {250, 3, 250,
       "DATA/KEYED.TGA (keyed picture, every language): key: at 1,0 the opaque "
       "pixel 250,3,250 converts to the key (5-6-5 0xF81F, 5-5-5 0x7C1F)"},
      {252, 6, 249, "the opaque pixel 252,6,249 converts to the key (5-6-5 0xF83F, 5-5-5 0x7C1F)"},
      {248, 8, 248, nullptr},
      {247, 0, 255, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << +c.r << "," << +c.g << "," << +c.b);
    WriteRawTga("DATA/KEYED.TGA", c.r, c.g, c.b);
    const std::vector<std::string> failures = Check({}, {"DATA/KEYED.TGA"});
    if (!c.expected) {
      EXPECT_TRUE(failures.empty()) << failures[0];
      continue;
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(c.expected), std::string::npos) << failures[0];
  }
  // In a strip, the second frame's pixel is placed under the first frame.
  std::string strip;
  ASSERT_TRUE(DemoEncodeQgbStrip({DemoMakePicture(3, 2, 0, 90, 0), DemoMakePicture(3, 2, 0, 90, 0)},
                                 &strip));
  const size_t pixel = QGB_HEADER_SIZE + (4 + 3 * 2 * 3) + 4 + (1 * 3 + 2) * 3;  // 2,1 of frame 1
  strip.replace(pixel, 3, std::string("\xFC\x02\xF9", 3));
  WriteFile("DATA/STRIP.QGB", strip);
  std::vector<std::string> failures = Check({}, {"DATA/STRIP.QGB"});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("key: at 2,3 the opaque pixel 249,2,252 converts"), std::string::npos)
      << failures[0];
  // A soft edge in a keyed picture's alpha plane.
  DEMO_PICTURE soft = DemoMakePicture(2, 1, 40, 90, 50);
  soft.rgba[3] = 128;
  WriteFile("DATA/SOFT.TGA", DemoEncodeTga(soft, {true, false, false}));
  failures = Check({}, {"DATA/SOFT.TGA"});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("key: at 0,0 alpha 128, limit 0 or 255"), std::string::npos)
      << failures[0];
}

// The tee panel is the game screen's information strip, which the scorecard and the leaderboard
// draw unkeyed: every pixel opaque, none the key in either layout, and every text registered on
// it, the tee panel's and the game screen's, stands on clean edges there.
TEST_F(FrontEndTest, TheTeePanelHasNoKeyPixelAndCarriesTheTextsOfBothItsScreens) {
  const DEMO_PICTURE panel = DemoBluePanel();
  ASSERT_EQ(panel.width, 210);
  ASSERT_EQ(panel.height, 20);
  for (size_t at = 3; at < panel.rgba.size(); at += 4) ASSERT_EQ(panel.rgba[at], 255) << at / 4;
  WriteFile("DATA/BLUEPAN.TGA", DemoEncodeTga(panel, {false, false, false}));
  std::vector<DEMO_REGISTERED_TEXT> on_panel;
  size_t tee_panel = 0, game_screen = 0;
  for (const DEMO_REGISTERED_TEXT& e : DemoFrontEndRegister()) {
    if (!e.picture || std::strcmp(e.picture, "DATA/BLUEPAN.TGA") != 0) continue;
    on_panel.push_back(e);
    if (std::strncmp(e.name, "tee panel:", 10) == 0) ++tee_panel;
    if (std::strncmp(e.name, "game screen:", 12) == 0) ++game_screen;
  }
  EXPECT_EQ(tee_panel, 6u);
  EXPECT_EQ(game_screen, 5u);
  const std::vector<std::string> failures = Check(on_panel, {"DATA/BLUEPAN.TGA"});
  EXPECT_TRUE(failures.empty()) << failures[0];
}

TEST(FrontEndContrastTest, RatiosOfKnownPairs) {
  u8 palette[768] = {};
  const u8 colours[][3] = {{0, 0, 0}, {255, 255, 255}, {119, 119, 119}, {255, 0, 0}};
  for (int i = 0; i < 4; ++i) std::memcpy(palette + i * 3, colours[i], 3);
  struct Case {
    u8 a, b;
    f64 ratio;
  } cases[] = {{0, 1, 21.0}, {1, 0, 21.0}, {1, 1, 1.0}, {1, 2, 4.48}, {3, 0, 5.25}};
  for (const Case& c : cases)
    EXPECT_NEAR(DemoContrastRatio(palette, c.a, c.b), c.ratio, 0.01) << +c.a << " on " << +c.b;
}

// The main menu's background with its seven texts and the quit button, in each language.
TEST_F(FrontEndTest, TheMainMenusBackgroundWithItsTextsInEveryLanguage) {
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::string bytes, error;
    ASSERT_TRUE(DemoBuildGameText(language, &bytes, &error)) << error;
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size(); at = bytes.find("\r\n", at) + 2)
      lines.push_back(bytes.substr(at, bytes.find("\r\n", at) - at));
    u16 screen = Make(2, 0, 0, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP, 10);
    ASSERT_EQ(WinSetBitmapFromFile(screen, PTH_DEFAULT, "MENUBACK.TGA", 0), 0);
    FntSelectFont(6);
    for (const DEMO_MENU_BUTTON& b : demo_menu_buttons) {
      u16 text = Make(WinAllocWindowID(), b.x, b.y, DEMO_MENU_BUTTON_W, DEMO_MENU_BUTTON_H, screen,
                      WSTYLE_ENABLED, CLS_TEXT, 0);
      ASSERT_EQ(WinSetTextString(text, lines[b.text].c_str(), 0x900), 0);
      WinSetTextColours(text, 32, b.background);
      u16 w, h;
      WinGetSize(text, &w, &h);
      EXPECT_EQ(w, DEMO_MENU_BUTTON_W) << lines[b.text];  // the text does not grow its window
      EXPECT_EQ(h, DEMO_MENU_BUTTON_H) << lines[b.text];
    }
    u16 quit = Make(10, 532, 454, 0, 0, screen, WSTYLE_ENABLED, CLS_XBUTTON, 0);
    MEMHANDLE caption = 0;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(static_cast<u32>(lines[188].size() + 1), &caption, &p, MID_WIN, 0),
              0);
    std::memcpy(p, lines[188].c_str(), lines[188].size() + 1);
    ASSERT_EQ(WinSetXButtonText(quit, caption, 0xA18), 0);
    WinSetTextColours(quit, 32, 31);
    WinSendMessage(quit, MSG_COMMAND, CMD_REFRESH, 1);
    FntSelectFont(0);
    WinRedrawAll();
    ScrUpdate();
    const std::string path = std::string("main_menu_") + demo_language_codes[language] + ".png";
    ASSERT_TRUE(PltDumpFrame(path.c_str()));
    WinSendMessage(screen, MSG_DESTROY, 0, 0);
  }
}

// The heading band at 30, 54 with the room's heading in font 11 from x 73 and a subheading in
// font 9 after it, both in capitals and sized to their texts as the register measures them.
TEST_F(FrontEndTest, TheHeadingBandHoldsAHeadingAndItsSubheading) {
  u16 screen = Make(2, 0, 0, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP, 4);
  ASSERT_EQ(WinSetBitmapFromFile(screen, PTH_DEFAULT, "MENUBACK.TGA", 0), 0);
  u16 bar = Make(WinAllocWindowID(), 30, 54, 0, 0, screen, 0, CLS_BITMAP, 0);
  ASSERT_EQ(WinSetBitmapFromFile(bar, PTH_DEFAULT, "MENUSBAR.TGA", 1), 0);
  i16 x = 73;
  for (const char* name : {"menu bar: the heading's room", "menu bar: the subheading's room"}) {
    const DEMO_REGISTERED_TEXT e = Entry(name);
    FntSelectFont(e.font);
    u16 text = Make(WinAllocWindowID(), x, 58, 0, 0, screen, 0, CLS_TEXT, 0);
    ASSERT_EQ(WinSetTextString(text, e.literal, e.flags), 0);
    WinSetTextColours(text, e.colour, e.background);
    u16 w, h, tw, th;
    WinGetSize(text, &w, &h);
    FntSetCapitals(1);
    ASSERT_EQ(FntMeasureText(e.literal, &tw, &th), 0);
    EXPECT_EQ(w, tw + 12) << name;  // the margins the register's fit takes
    EXPECT_EQ(h, th + 2) << name;
    EXPECT_LE(w, e.w) << name;
    x = static_cast<i16>(x + w + 8);
  }
  FntSelectFont(0);
  WinRedrawAll();
  ScrUpdate();
  ASSERT_TRUE(PltDumpFrame("menu_bar.png"));
}

// The palette sheet: each registered pair as its text on its background, with its ratio.
TEST_F(FrontEndTest, ThePaletteSheetShowsEveryRegisteredPair) {
  u8 palette[768];
  DemoMainPalette(palette);
  ScrFillRect(0, 4, 0, 0, 640, 480);
  FntSelectFont(6);
  // The lines run down the screen in columns of 158 pixels (a long role runs under the next
  // column).
  i16 x = 4, y = 4;
  auto draw = [&](u8 colour, u8 background, const char* role) {
    if (y + 18 > 480) x = static_cast<i16>(x + 158), y = 4;
    char line[160];
    std::snprintf(line, sizeof line, "%u on %u  %.1f:1  %s", colour, background,
                  DemoContrastRatio(palette, colour, background), role);
    ScrFillRect(0, background, x, y, 156, 18);
    FntSetTextColour(colour);
    FntSetTextBackground(background);
    FntDrawText(line, static_cast<i16>(x + 4), static_cast<i16>(y + 2));
    y = static_cast<i16>(y + 20);
  };
  std::vector<std::pair<u8, u8>> pairs;
  for (const DEMO_REGISTERED_TEXT& e : DemoFrontEndRegister()) {
    const std::pair<u8, u8> pair{e.colour, e.background};
    if (std::find(pairs.begin(), pairs.end(), pair) != pairs.end()) continue;
    pairs.push_back(pair);
    EXPECT_GE(DemoContrastRatio(palette, e.colour, e.background),
              e.exception ? e.exception : e.floor)
        << +e.colour << " on " << +e.background;
    draw(e.colour, e.background, e.name);
  }
  // The other roles: hover 20, disabled 12 (the typewriter's ground), the fills 52 and 31, the
  // frames 0, 58 and 60, the meter's track 1 and the start-up line 18 on it.
  struct Role {
    u8 colour, background;
    const char* role;
  } roles[] = {{20, 31, "under the pointer"},
               {12, 31, "disabled"},
               {20, 12, "typewriter's lines"},
               {33, 12, "typewriter's lines"},
               {70, 12, "typewriter's intro"},
               {58, 52, "button frame on fill"},
               {0, 52, "panel frame on fill"},
               {60, 31, "frame 60"},
               {18, 1, "start-up line on the meter's track"}};
  for (const Role& r : roles) draw(r.colour, r.background, r.role);
  EXPECT_LT(x, 640) << "the sheet runs off the screen";
  FntSelectFont(0);
  ScrUpdate();
  ASSERT_TRUE(PltDumpFrame("palette_sheet.png"));
}
}  // namespace
}  // namespace toolkit_test
