// Buttons and toggles over a background picture: a press dragged off and released, a click;
// the extra buttons' skins blended over the picture under them in both pixel layouts; a
// disabled picture button; captions that do not fit; types that change the size; the labelled
// toggle's layout, its label acting as its box, and its enabling.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/error.h"
#include "gfx/blend.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/textbitmap.h"
#include "platform/surface.h"
#include "toolkit_fixture.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace toolkit_test {
namespace {
typedef std::vector<std::string> LINES;
enum : u16 { kScreenButton = 110, kScreenToggle = 111, kBackground = 5, kButton = 20 };

// A screen's own classes, recording what reaches them.
i16 ScreenButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  Note(window, message, wparam, lparam);
  return WinButtonProc(window, message, wparam, lparam);
}
i16 ScreenToggleProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  Note(window, message, wparam, lparam);
  return WinLabelToggleProc(window, message, wparam, lparam);
}

class ButtonTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    WinRegisterClass(kScreenButton, 4, ScreenButtonProc);
    WinRegisterClass(kScreenToggle, 4, ScreenToggleProc);
    // A full-screen picture whose every pixel differs from its neighbours': a copy of the
    // wrong rectangle shows.
    background_ = Make(kBackground, 0, 0, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP, 8);
    BITMAP_INFO record{};
    record.format = 6;
    record.width = 640;
    record.height = 480;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(640 * 480 * 2, &record.pixels, &p, MID_BITMAP, 0), 0);
    for (i32 y = 0; y < 480; ++y)
      for (i32 x = 0; x < 640; ++x)
        static_cast<u16*>(p)[y * 640 + x] =
            ImgConvertPixel(static_cast<u8>(x * 3), static_cast<u8>(y), static_cast<u8>(x + y));
    ASSERT_EQ(WinSetBitmapInfo(background_, &record), 0);
    WinRedrawAll();
  }

  u16 Background(i32 x, i32 y) const {
    return ImgConvertPixel(static_cast<u8>(x * 3), static_cast<u8>(y), static_cast<u8>(x + y));
  }
  static u16 BackAt(i32 x, i32 y) { return PltSurfacePixels(DspGetBackSurface())[y * 640 + x]; }
  static u16 SkinPixel(const IMAGE_DESC* skin, i32 x, i32 y) {
    void* p = nullptr;
    MemGetPointerFromID(skin->pixels, &p);
    return static_cast<u16*>(p)[y * skin->width + x];
  }
  static u8 SkinAlpha(const IMAGE_DESC* skin, i32 x, i32 y) {
    void* p = nullptr;
    MemGetPointerFromID(skin->mask, &p);
    return static_cast<u8*>(p)[y * skin->width + x];
  }
  // A pixel of the skin's lower half that is opaque, away from the caption.
  static void OpaquePixel(const IMAGE_DESC* skin, i32* x, i32* y) {
    *x = skin->width / 2;
    *y = skin->height - 4;
    ASSERT_NE(SkinPixel(skin, *x, *y), DspColourKey);
  }

  // A labelled toggle of type 1 at (100, 50), its caption game text 0.
  u16 MakeToggle() {
    u16 toggle = 0;
    EXPECT_EQ(WinCreateWindow(&toggle, 30, CLS_LABELTOGGLE, WSTYLE_ENABLED, 100, 50, 0, 0,
                              background_, 2),
              0);
    EXPECT_EQ(WinSetSecondChildText(toggle, 0, 0x1808), 0);
    return toggle;
  }

  u16 background_ = 0;
};

// Makes a button the way screens do: caption, colours, then the picture built in place.
u16 MakeButton(u16 window, const char* caption, u16 flags, u16 (*set_text)(u16, u16, u16)) {
  const u32 size = static_cast<u32>(std::string(caption).size() + 1);
  MEMHANDLE block = 0;
  void* p = nullptr;
  EXPECT_EQ(MemAllocateMemory(size, &block, &p, MID_WIN, 0), 0);
  std::memcpy(p, caption, size);
  EXPECT_EQ(set_text(window, block, flags), 0);
  WinSetTextColours(window, 32, 33);
  WinSendMessage(window, MSG_COMMAND, CMD_REFRESH, 1);
  return window;
}

TEST_F(ButtonTest, APressDraggedOffReleasesWithoutAClickAndAClickArrivesOnce) {
  const u16 button = Make(kButton, 300, 200, 0, 0, background_, WSTYLE_ENABLED, kScreenButton, 0);
  MakeButton(button, "OK", 0xA08, WinSetButtonText);
  const IMAGE_DESC* up = WinGetSkin(WIN_SKIN_PLAIN_UP, 0);
  const IMAGE_DESC* down = WinGetSkin(WIN_SKIN_PLAIN_DOWN, 0);
  i32 px, py;
  OpaquePixel(up, &px, &py);
  ASSERT_NE(SkinPixel(up, px, py), SkinPixel(down, px, py));
  // What the screen shows while the button is held.
  static std::vector<u16> seen;
  seen.clear();
  static i32 probe_x, probe_y;
  probe_x = 300 + px, probe_y = 200 + py;
  WinRegisterClass(kScreenButton, 4, [](u16 window, u16 message, u16 wparam, u32 lparam) {
    if (message == MSG_LBUTTONHELD) seen.push_back(BackAt(probe_x, probe_y));
    return ScreenButtonProc(window, message, wparam, lparam);
  });
  Trace().clear();
  RunMainLoop(
      "100 move -10 -30\n"  // onto the button at (310, 210)
      "200 button 1 down\n"
      "300 move 0 100\n"  // off it, held
      "400 button 1 up\n"
      "500 move 0 -100\n"  // back on
      "600 button 1 down\n"
      "700 button 1 up\n"
      "800 quit\n");
  LINES clicks;
  for (const std::string& line : TakeTrace())
    if (line.rfind("click", 0) == 0 || line.rfind("down", 0) == 0) clicks.push_back(line);
  EXPECT_EQ(clicks,
            (LINES{"down 20 at 310,210", "down 20 at 310,210", "click 20 for 20 at 310,210"}));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), SkinPixel(down, px, py));
  EXPECT_EQ(WinGetTextRecord(button)->pressed, 0);
  EXPECT_EQ(BackAt(probe_x, probe_y), SkinPixel(up, px, py));
}

TEST_F(ButtonTest, APressDraggedOffShowsTheUpLookAgain) {
  const u16 button = Make(kButton, 400, 200, 0, 0, background_, WSTYLE_ENABLED, CLS_BUTTON, 0);
  MakeButton(button, "OK", 0xA08, WinSetButtonText);
  const IMAGE_DESC* up = WinGetSkin(WIN_SKIN_PLAIN_UP, 0);
  i32 px, py;
  OpaquePixel(up, &px, &py);
  EXPECT_EQ(WinSendMessage(button, MSG_LBUTTONDOWN, 0, 0), 1);
  EXPECT_EQ(WinGetTextRecord(button)->pressed, 1);
  EXPECT_EQ(BackAt(400 + px, 200 + py), SkinPixel(WinGetSkin(WIN_SKIN_PLAIN_DOWN, 0), px, py));
  EXPECT_EQ(WinSendMessage(button, MSG_MOUSELEAVE, 0, 0), 0);
  EXPECT_EQ(WinGetTextRecord(button)->pressed, 0);
  EXPECT_EQ(BackAt(400 + px, 200 + py), SkinPixel(up, px, py));
  // Where the skin is the key the screen behind shows.
  EXPECT_EQ(SkinPixel(up, 0, 0), DspColourKey);
  EXPECT_EQ(BackAt(400, 200), Background(400, 200));
}

class LayoutButtonTest : public ButtonTest, public ::testing::WithParamInterface<u32> {
 protected:
  u32 Layout() const override { return GetParam(); }
};

TEST_P(LayoutButtonTest, ExtraButtonEdgesBlendTheSkinOverThePictureUnderThem) {
  ASSERT_EQ(DspColourDepth, GetParam());
  const i16 x = 123, y = 77;
  const u16 button = Make(kButton, x, y, 0, 0, background_, WSTYLE_ENABLED, CLS_XBUTTON, 0);
  MakeButton(button, "", 0x818, WinSetXButtonText);  // type 3
  const IMAGE_DESC* skin = WinGetSkin(WIN_SKIN_EXTRA_UP, 2);
  u16 w, h;
  WinGetSize(button, &w, &h);
  ASSERT_EQ(w, skin->width);
  ASSERT_EQ(h, skin->height);
  WinRedrawWindow(button);
  u32 soft = 0, clear = 0;
  for (i32 j = 0; j < h; ++j)
    for (i32 i = 0; i < w; ++i) {
      const u8 alpha = SkinAlpha(skin, i, j);
      const u16 under = Background(x + i, y + j), look = SkinPixel(skin, i, j);
      u16 want;
      ScrBlendImages(&want, &look, &under, &alpha, 1);
      if (alpha == 0) {
        ++clear;
        want = under;  // the key: drawn keyed, the screen shows through
      } else if (alpha < 255) {
        ++soft;
        EXPECT_NE(want, look);
      }
      ASSERT_EQ(BackAt(x + i, y + j), want) << i << "," << j << " alpha " << int{alpha};
    }
  EXPECT_GT(soft, 8u);  // the skin has soft edges to probe
  EXPECT_GT(clear, 0u);
}
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutButtonTest, ::testing::Values(16u, 15u));

TEST_F(ButtonTest, ADisabledPictureButtonShowsItsDisabledLookIgnoresPressesAndStillHovers) {
  const i16 x = 300, y = 300;
  const u16 button = Make(kButton, x, y, 0, 0, background_, 0, CLS_NAVBUTTON, 0);
  MakeButton(button, "", 0x808, WinSetNavButtonText);  // type 1
  const IMAGE_DESC* disabled = WinGetSkin(WIN_SKIN_NAV_DISABLED, 0);
  const IMAGE_DESC* normal = WinGetSkin(WIN_SKIN_NAV_NORMAL, 0);
  i32 px, py;
  OpaquePixel(disabled, &px, &py);
  ASSERT_EQ(SkinAlpha(disabled, px, py), 255);
  ASSERT_NE(SkinPixel(disabled, px, py), SkinPixel(normal, px, py));
  WinRedrawWindow(button);
  EXPECT_EQ(BackAt(x + px, y + py), SkinPixel(disabled, px, py));
  EXPECT_EQ(WinSendMessage(button, MSG_LBUTTONDOWN, 0, 0), 0);
  EXPECT_EQ(WinSendMessage(button, MSG_CLICK, 0, 0), 0);
  EXPECT_EQ(WinGetTextRecord(button)->pressed, 0);
  WinSendMessage(button, MSG_MOUSEENTER, 0, 0);
  EXPECT_EQ(WinGetTextRecord(button)->text_colour, 20);
  WinSendMessage(button, MSG_MOUSELEAVE, 0, 0);
  EXPECT_EQ(WinGetTextRecord(button)->text_colour, 32);
  // Enabled, it shows the normal look and answers a completed click.
  WinSendMessage(button, MSG_ENABLE, 0, 0);
  WinRedrawWindow(button);
  EXPECT_EQ(BackAt(x + px, y + py), SkinPixel(normal, px, py));
  EXPECT_EQ(WinSendMessage(button, MSG_LBUTTONDOWN, 0, 0), 1);
  EXPECT_EQ(BackAt(x + px, y + py), SkinPixel(WinGetSkin(WIN_SKIN_NAV_PRESSED, 0), px, py));
  EXPECT_EQ(WinSendMessage(button, MSG_CLICK, 0, 0), 1);
  EXPECT_EQ(BackAt(x + px, y + py), SkinPixel(normal, px, py));
}

// A grey of the screen layout: red, green and blue of one level.
bool IsGrey(u16 pixel) {
  const u32 r = pixel >> 11, g = (pixel >> 5) & 63, b = pixel & 31;
  return r == b && g >> 1 == r;
}

// Out of reach, because it is disabled or only its screen is (as under a message box), every
// button looks disabled: a picture button with a disabled picture of its own shows that, every
// other button (a picture button whose disabled picture is its normal one, type 3, too) its
// normal look in grey. Within reach again it shows its normal look.
TEST_F(ButtonTest, EveryButtonOutOfReachShowsADisabledLook) {
  const u16 panel = Make(40, 0, 0, 640, 480, background_, WSTYLE_ENABLED, CLS_DEFAULT, 4);
  const struct {
    const char* kind;
    u16 class_id, flags;
    u16 (*set_text)(u16, u16, u16);
    u16 normal;
    u16 type;
    bool own_picture;
  } cases[] = {
      {"plain", CLS_BUTTON, 0x818, WinSetButtonText, WIN_SKIN_PLAIN_UP, 2, false},
      {"extra", CLS_XBUTTON, 0x828, WinSetXButtonText, WIN_SKIN_EXTRA_UP, 4, false},
      {"picture type 3", CLS_NAVBUTTON, 0x818, WinSetNavButtonText, WIN_SKIN_NAV_NORMAL, 2, false},
      {"picture type 4", CLS_NAVBUTTON, 0x820, WinSetNavButtonText, WIN_SKIN_NAV_NORMAL, 3, true},
  };
  for (const auto& c : cases)
    for (const u16 out_of_reach : {panel, u16{0}}) {
      SCOPED_TRACE(testing::Message()
                   << c.kind << (out_of_reach ? ", screen" : ", button") << " disabled");
      const i16 x = 200, y = 300;
      u16 button = Make(kButton, x, y, 0, 0, panel, WSTYLE_ENABLED, c.class_id, 0);
      MakeButton(button, "", c.flags, c.set_text);
      const IMAGE_DESC* normal = WinGetSkin(c.normal, c.type);
      const IMAGE_DESC* disabled = WinGetSkin(WIN_SKIN_NAV_DISABLED, c.type);
      i32 px, py;
      OpaquePixel(normal, &px, &py);
      if (normal->flags & IMG_ALPHA) {
        ASSERT_EQ(SkinAlpha(normal, px, py), 255);
      }
      ASSERT_FALSE(IsGrey(SkinPixel(normal, px, py)));
      WinSendMessage(out_of_reach ? out_of_reach : button, MSG_DISABLE, 0, 0);
      WinRedrawWindow(button);
      if (c.own_picture)
        EXPECT_EQ(BackAt(x + px, y + py), SkinPixel(disabled, px, py));
      else
        EXPECT_TRUE(IsGrey(BackAt(x + px, y + py))) << BackAt(x + px, y + py);
      WinSendMessage(out_of_reach ? out_of_reach : button, MSG_ENABLE, 0, 0);
      WinRedrawWindow(button);
      EXPECT_EQ(BackAt(x + px, y + py), SkinPixel(normal, px, py));
      WinDestroyWindow(&button);
    }
}

// With only its labelled toggle disabled (a message box over its screen does that), the box
// draws frame 0 and the label its caption in the disabled colour; the stored state stays for
// when the toggle takes input again.
TEST_F(ButtonTest, AToggleOutOfReachDrawsDisabledAndKeepsItsState) {
  const u16 toggle = MakeToggle();
  const u16 box = WinGetChild(toggle, 0), label = WinGetChild(toggle, 1);
  WinSetTextColours(label, 32, 9);
  const BITMAP_INFO* strip = WinGetToggleStrip(0);
  void* p = nullptr;
  MemGetPointerFromID(strip->pixels, &p);
  const u16* frames = static_cast<const u16*>(p);
  const i32 cx = strip->frame_width / 2, cy = strip->frame_height / 2;
  // Pixels of the label in a palette colour.
  auto caption_pixels = [label](u8 colour) {
    u16 pixel;
    ScrPaletteTo565(colour, &pixel);
    i16 x, y;
    u16 w, h;
    WinGetRect(label, &x, &y, &w, &h);
    u32 count = 0;
    for (i32 j = y; j < y + h; ++j)
      for (i32 i = x; i < x + w; ++i) count += BackAt(i, j) == pixel;
    return count;
  };
  for (const bool reachable : {false, true}) {
    SCOPED_TRACE(reachable);
    WINDOW_RECORD* r = WinGetWindowRecord(toggle);
    r->style = reachable ? r->style | WSTYLE_ENABLED : r->style & ~WSTYLE_ENABLED;
    WinRedrawWindow(toggle);
    const u32 frame = reachable ? strip->frame_height : 0;
    EXPECT_EQ(BackAt(100 + cx, 50 + cy), frames[(frame + cy) * strip->frame_width + cx]);
    EXPECT_EQ(caption_pixels(12) > 0, !reachable);
    EXPECT_EQ(caption_pixels(32) > 0, reachable);
    EXPECT_EQ(WinGetBitmapRecord(box)->source_y, strip->frame_height);
    EXPECT_EQ(WinGetTextRecord(label)->text_colour, 32);
  }
}

// A font of glyphs as wide and as high as the smallest plain skin ("F"), one pixel wider
// ("W") and one pixel higher ("H").
class CaptionButtonTest : public ButtonTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    const IMAGE_DESC* small = WinGetSkin(WIN_SKIN_PLAIN_UP, 2);
    std::vector<DEMO_GLYPH> glyphs = {
        {'F', 0, 0, static_cast<u8>(small->width), 8, {}},
        {'W', 0, 0, static_cast<u8>(small->width + 1), 8, {}},
        {'H', 0, 0, 4, static_cast<u8>(small->height + 1), {}},
    };
    for (DEMO_GLYPH& g : glyphs) g.levels.assign(size_t{g.width} * g.height, 15);
    std::string bytes;
    ASSERT_TRUE(DemoEncodeAdf(glyphs, &bytes));
    WriteFile("DATA/WIDE.ADF", bytes);
    ASSERT_EQ(FntLoadFont(15, "WIDE.ADF"), 0);
    FntSelectFont(15);
  }
};

TEST_P(CaptionButtonTest, ACaptionLargerThanItsSkinIsFatal) {
  const u16 button = Make(kButton, 0, 0, 0, 0, background_, WSTYLE_ENABLED, CLS_BUTTON, 0);
  MakeButton(button, "F", 0x818, WinSetButtonText);
  const std::string text =
      FatalText([&] { MakeButton(button, GetParam(), 0x818, WinSetButtonText); });
  EXPECT_NE(text.find(std::string("Button text too big for button ") + GetParam()),
            std::string::npos);
}
INSTANTIATE_TEST_SUITE_P(Sides, CaptionButtonTest, ::testing::Values("W", "H"));

TEST_F(ButtonTest, TheTypeOfTheFlagsSizesAButton) {
  // The type the flags give sizes the button; the blocks are grown, not replaced.
  const u16 button =
      Make(WinAllocWindowID(), 0, 0, 0, 0, background_, WSTYLE_ENABLED, CLS_BUTTON, 0);
  MakeButton(button, "OK", 0x818, WinSetButtonText);
  const BITMAP_INFO* b = WinBitmapFromBlock(WinGetClassWord(button, 1));
  const MEMHANDLE pixels = b->pixels, copy = b->copy;
  MakeButton(button, "OK", 0x808, WinSetButtonText);
  const IMAGE_DESC* large = WinGetSkin(WIN_SKIN_PLAIN_UP, 0);
  u16 w, h;
  WinGetSize(button, &w, &h);
  EXPECT_EQ(w, large->width);
  EXPECT_EQ(h, large->height);
  EXPECT_EQ(WinGetButtonType(button), BTN_BACK);
  EXPECT_EQ(b->pixels, pixels);
  EXPECT_EQ(b->copy, copy);
  EXPECT_GE(MemGetSizeofMemoryBlock(b->pixels), u32{w} * h * 2);
  EXPECT_EQ(b->alpha, 255);
  EXPECT_EQ(b->format, 0xA6);
}

TEST_F(ButtonTest, ALabelledToggleLaysOutItsBoxAndLabelAndTheLabelActsAsTheBox) {
  u16 toggle = 0;
  ASSERT_EQ(
      WinCreateWindow(&toggle, 30, kScreenToggle, WSTYLE_ENABLED, 100, 50, 0, 0, background_, 2),
      0);
  ASSERT_EQ(WinSetSecondChildText(toggle, 0, 0x1810), 0);  // type 2
  const BITMAP_INFO* strip = WinGetToggleStrip(0);
  const IMAGE_DESC* label_skin = WinGetSkin(WIN_SKIN_TOGGLE_LABEL, 0);
  const u16 box = WinGetChild(toggle, 0), label = WinGetChild(toggle, 1);
  i16 x, y;
  u16 w, h;
  WinGetRect(toggle, &x, &y, &w, &h);
  EXPECT_EQ(w, strip->frame_width + label_skin->width);
  EXPECT_EQ(h, std::max(strip->frame_height, label_skin->height));
  WinGetRect(label, &x, &y, &w, &h);
  EXPECT_EQ(x, 100 + strip->frame_width);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(WinGetGroupButtonType(toggle), 1);
  const i16 box_x = static_cast<i16>(100 + strip->frame_width / 2 - 320);
  const i16 label_x = static_cast<i16>((strip->frame_width + label_skin->width) / 2);
  Trace().clear();
  RunMainLoop("100 move " + std::to_string(box_x) + " -185\n" +  // onto the box at y 55
              "200 button 1 tap\n"
              "400 move " +
              std::to_string(label_x) + " 0\n" +  // onto the label
              "500 button 1 tap\n"
              "700 quit\n");
  LINES commands;
  for (const std::string& line : TakeTrace())
    if (line.rfind("command", 0) == 0) commands.push_back(line);
  EXPECT_EQ(commands, (LINES{"command 11 to 30", "command 6 to 30", "command 7 to 30",
                             "command 13 to 30", "command 6 to 30", "command 7 to 30"}));
  EXPECT_EQ(WinGetBitmapRecord(box)->source_y, strip->frame_height);  // released
}

TEST_F(ButtonTest, ToggleBoxFramesFollowTheEnabledState) {
  const u16 toggle = MakeToggle();
  const u16 box = WinGetChild(toggle, 0), label = WinGetChild(toggle, 1);
  const BITMAP_INFO* b = WinGetBitmapRecord(box);
  const i16 frame = static_cast<i16>(WinGetToggleStrip(0)->frame_height);
  EXPECT_EQ(b->source_y, frame);  // created normal
  WinSendMessage(box, MSG_COMMAND, CMD_SETSTATE, 2);
  EXPECT_EQ(b->source_y, 2 * frame);
  EXPECT_EQ(WinSendMessage(toggle, MSG_DISABLE, 0, 0), 0);
  for (u16 w : {toggle, box, label}) EXPECT_EQ(WinTestStyle(w, WSTYLE_ENABLED), 0);
  EXPECT_EQ(b->source_y, 0);
  EXPECT_EQ(WinGetTextRecord(label)->text_colour, 12);
  WinSendMessage(box, MSG_COMMAND, CMD_SETSTATE, 2);
  EXPECT_EQ(b->source_y, 0);  // a disabled box shows frame 0
  EXPECT_EQ(WinSendMessage(toggle, MSG_ENABLE, 0, 0), 0);
  for (u16 w : {toggle, box, label}) EXPECT_EQ(WinTestStyle(w, WSTYLE_ENABLED), 1);
  EXPECT_EQ(b->source_y, frame);
  EXPECT_EQ(WinGetTextRecord(label)->text_colour, 32);
  // The box draws the frame of its state from the strip of the label's type.
  WinRedrawWindow(toggle);
  void* p = nullptr;
  MemGetPointerFromID(WinGetToggleStrip(0)->pixels, &p);
  const u16* strip = static_cast<const u16*>(p);
  const u16 width = WinGetToggleStrip(0)->frame_width;
  const i32 cx = width / 2, cy = frame / 2;
  EXPECT_EQ(BackAt(100 + cx, 50 + cy), strip[(frame + cy) * width + cx]);
}
}  // namespace
}  // namespace toolkit_test
