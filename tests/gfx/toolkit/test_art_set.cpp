// The demo art set against the code that reads it: the toolkit starts on it (every look of a
// type of one size, alpha maps where the classes blend through them), a set that breaks those
// rules (toggle strips of too few frames too) is refused by name, the message box's captions
// fit its buttons in every language, the message box picture holds its text line and buttons,
// and a frame of a screen with every kind of button (written as a PNG for review).
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "core/paths.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "platform/surface.h"
#include "toolkit_fixture.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace toolkit_test {
namespace {
class ArtSetTest : public ToolkitTest {};

// The game texts of a language, by their line numbers.
void GameTextLines(u32 language, std::map<u32, std::string>* lines) {
  std::string bytes, error;
  ASSERT_TRUE(DemoBuildGameText(language, &bytes, &error)) << error;
  for (size_t at = 0, id = 0; at < bytes.size(); ++id) {
    const size_t end = bytes.find("\r\n", at);
    (*lines)[static_cast<u32>(id)] = bytes.substr(at, end - at);
    at = end + 2;
  }
}

TEST_F(ArtSetTest, EveryLookOfATypeHasOneSizeAndTheAlphaItsClassBlendsThrough) {
  struct Sets {
    u16 first, second, third;
    bool alpha;
  } sets[] = {{WIN_SKIN_PLAIN_UP, WIN_SKIN_PLAIN_DOWN, WIN_SKIN_PLAIN_DOWN, false},
              {WIN_SKIN_EXTRA_UP, WIN_SKIN_EXTRA_DOWN, WIN_SKIN_EXTRA_DOWN, true},
              {WIN_SKIN_NAV_NORMAL, WIN_SKIN_NAV_PRESSED, WIN_SKIN_NAV_DISABLED, true}};
  for (const Sets& s : sets)
    for (u16 type = 0; const IMAGE_DESC* a = WinGetSkin(s.first, type); ++type) {
      SCOPED_TRACE(WinGetSkinName(s.first, type));
      for (u16 other : {s.second, s.third}) {
        const IMAGE_DESC* b = WinGetSkin(other, type);
        EXPECT_EQ(b->width, a->width);
        EXPECT_EQ(b->height, a->height);
        EXPECT_EQ((b->flags & IMG_ALPHA) != 0, s.alpha);
      }
    }
  const BITMAP_INFO *box1 = WinGetToggleStrip(0), *box2 = WinGetToggleStrip(1);
  EXPECT_EQ(box1->frame_width, box2->frame_width);
  EXPECT_EQ(box1->height, box2->height);
  EXPECT_EQ(box1->height / box1->frame_height, 3);
  EXPECT_EQ(WinGetSkin(WIN_SKIN_TOGGLE_LABEL, 0)->width,
            WinGetSkin(WIN_SKIN_TOGGLE_LABEL, 1)->width);
}

// Sets that break the rules, each refused at the start with the files named.
struct BrokenSet {
  const char* file;
  DEMO_PICTURE picture;
  bool alpha;
  const char* message;
};
class BrokenArtTest : public ToolkitTest, public ::testing::WithParamInterface<int> {};

TEST_P(BrokenArtTest, IsRefusedWithTheFilesNamed) {
  const BrokenSet sets[] = {
      {"XBUTTDNM.TGA", DemoMakePicture(7, 5, 0, 90, 0), true,
       "Button skins XBUTTUPM.TGA and XBUTTDNM.TGA differ in size"},
      {"NAV2C.TGA", DemoMakePicture(110, 21, 0, 90, 0), false,
       "Button skin NAV2C.TGA has no alpha map"},
      {"STRKBAR2.TGA", DemoMakePicture(150, 24, 0, 90, 0), false,
       "Toggle pictures STRKBAR2.TGA and STRK0021.QGB differ in size"},
  };
  const BrokenSet& s = sets[GetParam()];
  WriteFile(std::string("DATA/") + s.file, DemoEncodeTga(s.picture, {s.alpha, false, false}));
  WinFreeSharedBitmaps();
  EXPECT_NE(FatalText([&] { WinStartup(); }).find(s.message), std::string::npos) << s.message;
}
INSTANTIATE_TEST_SUITE_P(Sets, BrokenArtTest, ::testing::Values(0, 1, 2));

// Toggle strips of the right frame size but only two frames (disabled, normal): the pressed
// frame would be read past the strip.
TEST_F(ArtSetTest, ToggleStripsWithoutTheirThreeFramesAreRefused) {
  const BITMAP_INFO* strip = WinGetToggleStrip(0);
  const u16 w = strip->frame_width, h = strip->frame_height;
  std::string bytes;
  ASSERT_TRUE(DemoEncodeQgbStrip(
      {DemoMakePicture(w, h, 0, 90, 0), DemoMakePicture(w, h, 0, 120, 0)}, &bytes));
  for (u16 type = 0; type < WIN_TOGGLE_TYPES; ++type)
    WriteFile(std::string("DATA/") + WinGetToggleStripName(type), bytes);
  WinFreeSharedBitmaps();
  EXPECT_NE(
      FatalText([&] { WinStartup(); }).find("Toggle strip STRK0011.QGB has fewer than 3 frames"),
      std::string::npos);
}

TEST_F(ArtSetTest, TheMessageBoxCaptionsFitItsButtonsInEveryLanguage) {
  const IMAGE_DESC* skin = WinGetSkin(WIN_SKIN_PLAIN_UP, 2);
  FntSelectFont(6);
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::map<u32, std::string> lines;
    ASSERT_NO_FATAL_FAILURE(GameTextLines(language, &lines));
    for (u32 id : {0, 1, 4, 5, 6}) {
      SCOPED_TRACE(demo_language_codes[language] + (" " + lines[id]));
      u16 w, h;
      ASSERT_FALSE(lines[id].empty());
      ASSERT_EQ(FntMeasureText(lines[id].c_str(), &w, &h), 0);
      EXPECT_LE(w, skin->width);
      EXPECT_LE(h, skin->height);
      EXPECT_LE(w + 16, skin->width);  // with room on either side
    }
  }
}

// The quick start's question: two lines of the message box's 280-pixel text line in font 6,
// the second after its indent of nine blanks.
TEST_F(ArtSetTest, TheQuickStartQuestionFitsTheMessageBoxInEveryLanguage) {
  FntSelectFont(6);
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::map<u32, std::string> lines;
    ASSERT_NO_FATAL_FAILURE(GameTextLines(language, &lines));
    for (const std::string& line : {lines[382], "         " + lines[383]}) {
      SCOPED_TRACE(demo_language_codes[language] + (" " + line));
      u16 w, h;
      ASSERT_NE(line.find_first_not_of(' '), std::string::npos) << "no text";
      ASSERT_EQ(FntMeasureText(line.c_str(), &w, &h), 0);
      EXPECT_LE(w, 280);
    }
  }
  FntSelectFont(0);
}

// The drop panel's buttons are plain buttons of the third type with a caption in font 7 (a
// caption wider than its button is fatal), its step arrows lie side by side before the confirm
// button, and its panel reaches past the cancel button on the screen's bottom rows.
TEST_F(ArtSetTest, TheDropPanelsCaptionsAndPicturesFitItsPlaces) {
  const IMAGE_DESC* skin = WinGetSkin(WIN_SKIN_PLAIN_UP, 2);
  FntSelectFont(7);
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::map<u32, std::string> lines;
    ASSERT_NO_FATAL_FAILURE(GameTextLines(language, &lines));
    for (u32 id : {184, 6}) {
      SCOPED_TRACE(demo_language_codes[language] + (" " + lines[id]));
      u16 w, h;
      ASSERT_FALSE(lines[id].empty());
      ASSERT_EQ(FntMeasureText(lines[id].c_str(), &w, &h), 0);
      EXPECT_LE(w + 8, skin->width);
      EXPECT_LE(h, skin->height);
    }
  }
  FntSelectFont(0);
  const struct {
    const char* file;
    i32 x, y, right;  // the picture ends before `right`, or reaches it (the panel)
    bool reaches;
  } pictures[] = {
      {"FORWARD.TGA", 200, 452, 230, false},
      {"BACKWARD.TGA", 230, 452, 263, false},
      {"DROPBACK.QGB", 193, 448, 387 + skin->width, true},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.file);
    IMAGE_DESC d{};
    ASSERT_EQ(ImgLoadImage((std::string(PthGetPath(PTH_DEFAULT)) + p.file).c_str(), &d), 0);
    if (p.reaches) {
      EXPECT_GE(p.x + d.width, p.right);
    } else {
      EXPECT_LE(p.x + d.width, p.right);
    }
    EXPECT_LE(p.x + d.width, 640);
    EXPECT_LE(p.y + d.height, 480);
    EXPECT_GE(d.height, skin->height);
    ScrFreeImage(&d);
  }
}

TEST_F(ArtSetTest, TheMessageBoxPictureHoldsItsTextLineAndButtons) {
  IMAGE_DESC d{};
  ASSERT_EQ(ImgLoadImage((std::string(PthGetPath(9)) + "DIALOGUE.TGA").c_str(), &d), 0);
  void* p = nullptr;
  ASSERT_EQ(MemGetPointerFromID(d.pixels, &p), 0);
  const u16* pixels = static_cast<const u16*>(p);
  const IMAGE_DESC* skin = WinGetSkin(WIN_SKIN_PLAIN_UP, 2);
  ASSERT_GE(d.width, 280);
  // The text line and both buttons lie on the picture, not on its keyed outside.
  struct Area {
    i32 x, y, w, h;
  } areas[] = {{0, 30, 280, 20},
               {53, 75, skin->width, skin->height},
               {159, 75, skin->width, skin->height},
               {103, 75, skin->width, skin->height}};
  for (const Area& a : areas) {
    ASSERT_LE(a.x + a.w, d.width);
    ASSERT_LE(a.y + a.h, d.height);
    for (i32 y = a.y; y < a.y + a.h; ++y)
      for (i32 x = std::max(a.x, 4); x < std::min(a.x + a.w, d.width - 4); ++x)
        ASSERT_NE(pixels[y * d.width + x], DspColourKey) << x << "," << y;
  }
  ScrFreeImage(&d);
}

// A box text of two lines: the toolkit draws both from the text line's top, and every pixel of
// them lies on the picture's band of colour 67, between y 180 and the buttons at y 225, none on
// the buttons. The pixels that differ from the same box with an empty text are the text's.
TEST_F(ArtSetTest, ABoxTextOfTwoLinesLiesOnTheBandAboveTheButtons) {
  const u16 screen = Make(2, 0, 0, 640, 480, WIN_ROOT, WSTYLE_ENABLED, kTraced, 4);
  ScrFillRect(0, 9, 0, 0, 640, 480);
  const auto frame = [&](const char* text) {
    EXPECT_EQ(WinMessageBox(screen, 1, text, 0, 0), 0);
    WinRedrawAll();
    ScrUpdate();
    return std::vector<u16>(PltPresentedFrame(), PltPresentedFrame() + 640 * 480);
  };
  const std::vector<u16> empty = frame("");
  ASSERT_EQ(WinMessageBox(screen, 1, "", 0, 0), 0);  // closes it
  const std::vector<u16> text = frame("Do you really want to quit?\nThe round is not saved.");
  ASSERT_TRUE(PltDumpFrame("message_box_two_lines.png"));
  const u8* palette = ScrGetMainPalette();  // blue, green, red
  const u16 band = ImgConvertPixel(palette[67 * 3], palette[67 * 3 + 1], palette[67 * 3 + 2]);
  const IMAGE_DESC* skin = WinGetSkin(WIN_SKIN_PLAIN_UP, 2);
  std::vector<bool> rows(480, false);
  for (i32 y = 0; y < 480; ++y)
    for (i32 x = 0; x < 640; ++x) {
      if (empty[y * 640 + x] == text[y * 640 + x]) continue;
      rows[y] = true;
      ASSERT_GE(y, 180) << x;
      ASSERT_LT(y, 225) << x;
      ASSERT_EQ(empty[y * 640 + x], band) << x << "," << y;
      for (i32 bx : {233, 339})
        ASSERT_FALSE(x >= bx && x < bx + skin->width && y >= 225 && y < 225 + skin->height);
    }
  // Two runs of rows with text, a gap between them.
  i32 runs = 0;
  for (i32 y = 1; y < 480; ++y) runs += rows[y] && !rows[y - 1];
  EXPECT_EQ(runs, 2);
}

// A slider of each style and direction gets a thumb as thick as its track, shorter than it, that
// lies on the track at both ends of the scale.
TEST_F(ArtSetTest, SliderThumbsFitTheirTracks) {
  for (u16 style = 0; style < WIN_ART_STYLES; ++style)
    for (u16 vertical : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " vertical " << vertical);
      const u16 flags = static_cast<u16>(style | (vertical ? SLD_VERTICAL : 0));
      u16 slider = vertical ? Make(WinAllocWindowID(), 300, 100, 0, 200, WIN_ROOT, WSTYLE_ENABLED,
                                   CLS_SLIDERBAR, 4)
                            : Make(WinAllocWindowID(), 100, 300, 200, 0, WIN_ROOT, WSTYLE_ENABLED,
                                   CLS_SLIDERBAR, 4);
      ASSERT_EQ(WinCreateSliderBar(slider, flags, 0, 0), 0);
      const u16 track = WinGetSliderPart(slider, SLD_PART_TRACK);
      const u16 thumb = WinGetSliderPart(slider, SLD_PART_THUMB);
      ASSERT_NE(thumb, 0);
      i16 tx, ty, x, y;
      u16 tw, th, w, h;
      WinGetRect(track, &tx, &ty, &tw, &th);
      const IMAGE_DESC* tile = WinGetTrackTile(style, vertical);
      EXPECT_EQ(vertical ? tw : th, vertical ? tile->width : tile->height);
      for (u32 percent : {0u, 100u}) {
        WinSetSliderPercent(slider, percent);
        WinGetRect(thumb, &x, &y, &w, &h);
        EXPECT_EQ(vertical ? w : h, vertical ? tw : th);
        EXPECT_LT(vertical ? h : w, vertical ? th : tw);
        EXPECT_GE(vertical ? y : x, vertical ? ty : tx) << percent;
        EXPECT_LE(vertical ? y + h : x + w, vertical ? ty + th : tx + tw) << percent;
      }
    }
}

// Every kind of button on a photo, a labelled toggle of each type and a message box over it.
TEST_F(ArtSetTest, AScreenWithEveryKindOfButton) {
  u16 screen = Make(2, 0, 0, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP, 40);
  DEMO_PICTURE photo = DemoMakePhoto(640, 480, 7);
  WriteFile("DATA/BACK.TGA", DemoEncodeTga(photo, {false, false, false}));
  ASSERT_EQ(WinSetBitmapFromFile(screen, PTH_DEFAULT, "BACK.TGA", 0), 0);
  struct Kind {
    u16 class_id, count;
    u16 (*set_text)(u16, u16, u16);
    u16 font;
  } kinds[] = {{CLS_BUTTON, WIN_PLAIN_TYPES, WinSetButtonText, 6},
               {CLS_XBUTTON, WIN_EXTRA_TYPES, WinSetXButtonText, 8},
               {CLS_NAVBUTTON, WIN_NAV_TYPES, WinSetNavButtonText, 8}};
  const char* captions[] = {"Play", "Options",      "Back",  "Next", "Quit",
                            "Go",   "Hall of Fame", "Start", "",     ""};
  i16 y = 20;
  for (const Kind& k : kinds) {
    i16 x = 20;
    FntSelectFont(k.font);
    for (u16 type = 0; type < k.count; ++type) {
      const bool disabled = k.class_id == CLS_NAVBUTTON && type == 1;
      u16 button = Make(WinAllocWindowID(), x, y, 0, 0, screen, disabled ? 0 : u32{WSTYLE_ENABLED},
                        k.class_id, 0);
      // The picture buttons' arrows (the next arrow and the scroll arrows) carry no caption.
      const bool arrow = k.class_id == CLS_NAVBUTTON && (type == 3 || type >= 6);
      MEMHANDLE text = 0;
      void* p = nullptr;
      const std::string caption = arrow ? "" : captions[type];
      ASSERT_EQ(MemAllocateMemory(static_cast<u32>(caption.size() + 1), &text, &p, MID_WIN, 0), 0);
      std::memcpy(p, caption.c_str(), caption.size() + 1);
      ASSERT_EQ(k.set_text(button, text, static_cast<u16>(0xA00 | (type + 1) << 3)), 0);
      WinSetTextColours(button, 32, 9);
      WinSendMessage(button, MSG_COMMAND, CMD_REFRESH, 1);
      u16 w, h;
      WinGetSize(button, &w, &h);
      x = static_cast<i16>(x + w + 8);
      if (x > 520) x = 20, y = static_cast<i16>(y + 34);
    }
    y = static_cast<i16>(y + 40);
  }
  FntSelectFont(6);
  for (u16 type = 0; type < WIN_TOGGLE_TYPES; ++type) {
    u16 toggle = 0;
    ASSERT_EQ(WinCreateWindow(&toggle, WinAllocWindowID(), CLS_LABELTOGGLE, WSTYLE_ENABLED, 20,
                              static_cast<i16>(y + 30 * type), 0, 0, screen, 2),
              0);
    ASSERT_EQ(WinSetTextString(WinGetChild(toggle, 1), type ? "Commentary" : "Sound effects",
                               static_cast<u16>(0x900 | (type + 1) << 3)),
              0);
    WinSetTextColours(WinGetChild(toggle, 1), 32, 9);
  }
  // A pressed button; then the question over the screen, whose buttons it disables.
  WinSendMessage(WinGetChild(screen, 1), MSG_LBUTTONDOWN, 0, 0);
  WinRedrawAll();
  ASSERT_TRUE(PltDumpFrame("toolkit_screen.png"));
  ASSERT_EQ(WinMessageBox(screen, 2, "Delete the player Ardley?", 0, 0), 0);
  WinRedrawAll();
  ASSERT_TRUE(PltDumpFrame("toolkit_screen_box.png"));
}
}  // namespace
}  // namespace toolkit_test
