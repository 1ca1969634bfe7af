// Text and bitmap windows: text margins and the kept flags, the id-or-raw rule, capitals, the
// game text's last line, bounded copies of a text, text files, animation strips and stills
// given frames, pictures reloaded without their alpha forms, paint results, the clipped copy
// of a rectangle, the pixel hit test in every layout and the byte masks.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/error.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/toolkit/textbitmap.h"
#include "platform/surface.h"
#include "toolkit_fixture.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace toolkit_test {
namespace {
const u16 kFont = 15;  // the slot the test font is loaded into

// The fixture gives each test a selected font with known glyph sizes, so the expected widths and
// heights can be worked out by hand. The drawing helpers read and write the back surface directly.
class TextBitmapTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // "O" and "K" 10 x 12 each: "OK" measures 20 x 12; "I" and "i" 4 x 12.
    std::vector<DEMO_GLYPH> glyphs;
    // The pixel vector holds one byte for each pixel of the glyph, so its length must be width
    // times height: 10 x 12 = 120 here and 4 x 12 = 48 below. A changed glyph size needs a changed
    // length, and new expected sizes in the tests.
    for (u8 code : {'O', 'K'})
      glyphs.push_back(DEMO_GLYPH{code, 0, 0, 10, 12, std::vector<u8>(120, 15)});
    for (u8 code : {'I', 'i'})
      glyphs.push_back(DEMO_GLYPH{code, 0, 0, 4, 12, std::vector<u8>(48, 15)});
    std::string bytes;
    ASSERT_TRUE(DemoEncodeAdf(glyphs, &bytes));
    WriteFile("DATA/TEST.ADF", bytes);
    ASSERT_EQ(FntLoadFont(kFont, "TEST.ADF"), 0);
    // A window takes the font selected when it gets its first text, so the selection must be made
    // before a test sets one.
    FntSelectFont(kFont);
  }

  // A fresh id for every window lets a test make several without a clash. The window is a child of
  // the root unless a parent is given, so x and y are then screen positions.
  u16 Window(u16 class_id, i16 x, i16 y, u16 w, u16 h, u16 parent = WIN_ROOT) {
    return Make(WinAllocWindowID(), x, y, w, h, parent, WSTYLE_ENABLED, class_id, 2);
  }
  static u16* Back() { return PltSurfacePixels(DspGetBackSurface()); }
  // The index takes a row of the back surface to be exactly 640 pixels with no padding, the same
  // layout that FillBack clears.
  static u16 BackAt(i32 x, i32 y) { return Back()[y * 640 + x]; }
  static void FillBack(u16 pixel) {
    for (i32 i = 0; i < 640 * 480; ++i) Back()[i] = pixel;
  }
  void WritePicture(const std::string& name, const DEMO_PICTURE& p, bool alpha) {
    WriteFile("DATA/" + name, DemoEncodeTga(p, {alpha, false, false}));
  }
  // A strip of frames of one colour each: frame n has red 40 x (n + 1).
  void WriteStrip(const std::string& name, u16 frames, u16 w, u16 h) {
    std::vector<DEMO_PICTURE> pictures;
    // The red value must fit a byte: n = 4 gives 200 and n = 5 gives 240, but a seventh frame
    // would give 280, which wraps to 24. Keep strips to six frames for the colours to stay as
    // described.
    for (u16 n = 0; n < frames; ++n)
      pictures.push_back(DemoMakePicture(w, h, static_cast<u8>(40 * (n + 1)), 0, 0));
    std::string bytes;
    ASSERT_TRUE(DemoEncodeQgbStrip(pictures, &bytes));
    WriteFile("DATA/" + name, bytes);
  }
  // The buffer is filled with '#', so the zero that ends the result has to come from WinGetText
  // itself. Size must therefore be at least 1; a copy of size 0 writes nothing and is tested with
  // a buffer of its own.
  static std::string Text(u16 window, u32 size = 256) {
    std::vector<char> buffer(size + 1, '#');
    WinGetText(window, buffer.data(), size);
    return buffer.data();
  }
};

// The first text fixes the flags of its window, and each side becomes the larger of its old size
// and the text plus its margin. "OK" is 20 x 12, so flags 0x800 on a 10 x 10 window give 20 + 12 =
// 32 by 12 + 2 = 14, while a 50 x 5 window keeps its width and only grows to 14 in height.
TEST_F(TextBitmapTest, ATextGrowsItsWindowByTheMarginsOfItsFlagsAndKeepsThem) {
  struct Case {
    u16 flags, w, h;  // the window's size before
    u16 want_w, want_h;
  } cases[] = {
      {0x800, 10, 10, 32, 14},  // tight: 12 and 2
      {0x801, 0, 0, 32, 14},    // the background style does not count
      {0x900, 10, 10, 22, 14},  // tight and aligned: 2 and 2
      {0xA00, 10, 10, 22, 14},  // centred
      {0xC00, 10, 10, 22, 14},  // right-aligned
      {0x000, 10, 10, 40, 32},  // loose: 20 and 20
      {0x200, 10, 10, 40, 32},  // alignment alone changes nothing
      {0x800, 50, 40, 50, 40},  // a larger window never shrinks
      {0x800, 50, 5, 50, 14},   // each side on its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const u16 window = Window(CLS_TEXT, 0, 0, c.w, c.h);
    ASSERT_EQ(WinSetTextString(window, "OK", c.flags), 0);
    u16 w, h;
    WinGetSize(window, &w, &h);
    EXPECT_EQ(w, c.want_w);
    EXPECT_EQ(h, c.want_h);
    EXPECT_EQ(WinGetFont(window), kFont);
  }
  // A second text with other flags keeps the first flags, colours and font.
  const u16 window = Window(CLS_TEXT, 0, 0, 0, 0);
  ASSERT_EQ(WinSetTextString(window, "OK", 0x801), 0);
  EXPECT_EQ(WinGetTextRecord(window)->text_colour, 7);
  EXPECT_EQ(WinGetTextRecord(window)->background_colour, 4);
  EXPECT_EQ(WinGetTextColour3(window), 50);
  WinSetTextColours(window, 33, 34);
  // Another font is selected so that a second text measured or recorded with the current
  // selection, not with the window's own font, would be noticed.
  FntSelectFont(0);
  // These flags lack the tight bit 0x800 and name another background style, so taking them over
  // would change both the record and the margins.
  ASSERT_EQ(WinSetTextString(window, "OKOK", 0x2002), 0);
  const TEXT_INFO* info = WinGetTextRecord(window);
  EXPECT_EQ(info->flags, 0x801);
  EXPECT_EQ(info->text_colour, 33);
  EXPECT_EQ(info->background_colour, 34);
  EXPECT_EQ(info->font, kFont);
  u16 w, h;
  WinGetSize(window, &w, &h);
  // "OKOK" is 40 wide and the kept tight margin adds 12, which gives 52. The loose margin of the
  // second call's flags would have given 60.
  EXPECT_EQ(w, 52);  // measured in the window's font
  EXPECT_EQ(Text(window), "OKOK");
}

TEST_F(TextBitmapTest, DefaultColoursFollowTheBackgroundStyle) {
  // Styles 1 and 2 share the text and background colours and differ only in the third, 50 against
  // 5. Style 0 and the value 7 both get the other set, so a style without colours of its own falls
  // back to that of 0.
  struct Case {
    u16 flags;
    u8 text, background, third;
  } cases[] = {{0x801, 7, 4, 50}, {0x802, 7, 4, 5}, {0x800, 18, 6, 20}, {0x807, 18, 6, 20}};
  for (const Case& c : cases) {
    const u16 window = Window(CLS_TEXT, 0, 0, 0, 0);
    ASSERT_EQ(WinSetTextString(window, "OK", c.flags), 0);
    const TEXT_INFO* info = WinGetTextRecord(window);
    EXPECT_EQ(info->text_colour, c.text) << c.flags;
    EXPECT_EQ(info->background_colour, c.background) << c.flags;
    EXPECT_EQ(info->third_colour, c.third) << c.flags;
  }
}

TEST_F(TextBitmapTest, IdAndRawTextsDoNotMixInOneWindow) {
  const u16 raw = Window(CLS_TEXT, 0, 0, 0, 0);
  ASSERT_EQ(WinSetTextString(raw, "OK", 0x800), 0);
  // The first text decides which kind a window holds, and a call of the other kind ends in a fatal
  // error, not a returned code. The second half of the test checks the opposite order.
  EXPECT_NE(FatalText([&] {
              WinSetText(raw, 3, 0x1800);
            }).find("Text box should be ID based, not raw text"),
            std::string::npos);
  const u16 by_id = Window(CLS_TEXT, 0, 0, 0, 0);
  ASSERT_EQ(WinSetText(by_id, 3, 0x1800), 0);
  EXPECT_EQ(Text(by_id), WinGetTextByID(3));
  EXPECT_NE(FatalText([&] {
              WinSetTextString(by_id, "OK", 0x800);
            }).find("Text box should be raw text, not ID"),
            std::string::npos);
}

TEST_F(TextBitmapTest, TheGameTextBeyondItsLastLineGivesTheLastLine) {
  MEMHANDLE text, index;
  u16 count;
  WinGetGameText(&text, &index, &count);
  // The test looks at the line before the last, so at least two are needed. With one line, count -
  // 2 would be -1 and turn into 65535 as a u16 argument.
  ASSERT_GT(count, 1);
  const char* last = WinGetTextByID(count - 1);
  // These checks compare addresses, not characters. The line before the last must have another
  // address, or the two checks after it would prove nothing about which line an index beyond the
  // end gives.
  EXPECT_NE(WinGetTextByID(count - 2), last);
  EXPECT_EQ(WinGetTextByID(count), last);
  EXPECT_EQ(WinGetTextByID(65535), last);
}

TEST_F(TextBitmapTest, CopiesOfATextAreBoundedAndEnded) {
  const u16 window = Window(CLS_TEXT, 0, 0, 0, 0);
  const u16 bare = Window(kTraced, 0, 0, 0, 0);
  // The start value of 99 shows that the length is really written as 0 for a text window that has
  // no text yet.
  u32 length = 99;
  WinGetTextLength(window, &length);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(Text(window), "");
  EXPECT_EQ(Text(bare), "");
  ASSERT_EQ(WinSetTextString(window, "OKIiOK", 0x800), 0);
  WinGetTextLength(window, &length);
  // The length counts the ending zero: six characters and one more byte. It is thus the buffer
  // size that takes the whole text, while a size of 4 leaves room for three characters and a size
  // of 1 for the zero alone.
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(Text(window, 7), "OKIiOK");
  EXPECT_EQ(Text(window, 4), "OKI");
  EXPECT_EQ(Text(window, 1), "");
  // The second element is the zero that ends the string whatever WinGetText does, since a size of
  // 0 must leave even the first byte alone.
  char untouched[2] = {'#', 0};
  WinGetText(window, untouched, 0);
  EXPECT_EQ(untouched[0], '#');
}

TEST_F(TextBitmapTest, CapitalTextsDrawUpTo119Characters) {
  const u16 window = Window(CLS_TEXT, 0, 0, 0, 0);
  // Both cases of the letter are 4 wide in the test font, so the width is 119 x 4 = 476 whether it
  // is measured before or after the change to capitals. WinGetTextSize gives the text without the
  // window's margins.
  ASSERT_EQ(WinSetTextString(window, std::string(119, 'i').c_str(), 0x2800), 0);
  u16 w, h;
  WinGetTextSize(window, &w, &h);
  EXPECT_EQ(w, 119 * 4);
  WinRedrawWindow(window);
  // Setting 120 characters succeeds, as the limit is only met when the text is drawn. The flags of
  // 0 are ignored because the window keeps its first ones, so the text is still drawn in capitals.
  ASSERT_EQ(WinSetTextString(window, std::string(120, 'i').c_str(), 0), 0);
  EXPECT_NE(FatalText([&] {
              WinRedrawWindow(window);
            }).find("Capitalisation of longer text not handled yet!"),
            std::string::npos);
}

TEST_F(TextBitmapTest, TextPaintingFillsItsWindowAndPlacesTheTextByItsFlags) {
  // Unless the text is centred or right-aligned, it starts half a margin in from the corner: 12 /
  // 2 = 6 for tight, 2 / 2 = 1 for tight and aligned, 20 / 2 = 10 for loose. The window is 100 x
  // 40, larger than "OK" with any of these margins, so setting the text does not resize it.
  struct Case {
    u16 flags;
    i32 x, y;  // where the text's first column and row land, from the window's corner
  } cases[] = {
      {0x801, 6, 1},  {0x901, 1, 1},  {0x101, 1, 10}, {0x001, 10, 10},
      {0xA01, 39, 1}, {0xC01, 78, 1},  // 100 wide: (100 - 20) / 2 - 1, 100 - 20 - 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    FillBack(0);
    const u16 window = Window(CLS_TEXT, 100, 100, 100, 40);
    ASSERT_EQ(WinSetTextString(window, "OK", c.flags), 0);
    WinSetTextColours(window, 32, 4);
    WinRedrawWindow(window);
    // The bottom left corner is a sure background sample: the lowest text starts at row 10 and is
    // 12 high, so it ends well above row 39. The surface was cleared to 0, so another value proves
    // that the fill reached the edge.
    const u16 background = BackAt(100, 139);
    EXPECT_NE(background, 0);  // filled, edges included
    EXPECT_EQ(BackAt(99, 100), 0);
    EXPECT_EQ(BackAt(200, 100), 0);
    i32 first_x = -1, first_y = -1;
    // Two scans are needed. This one goes row by row to find the top row of the text, the next
    // goes column by column to find its left column. The break leaves only the inner loop; the
    // test for a negative value ends the outer one. If nothing was drawn, -1 remains and the
    // checks fail.
    for (i32 y = 100; y < 140 && first_y < 0; ++y)
      for (i32 x = 100; x < 200; ++x)
        if (BackAt(x, y) != background) {
          first_y = y - 100;
          break;
        }
    for (i32 x = 100; x < 200 && first_x < 0; ++x)
      for (i32 y = 100; y < 140; ++y)
        if (BackAt(x, y) != background) {
          first_x = x - 100;
          break;
        }
    EXPECT_EQ(first_x, c.x);
    EXPECT_EQ(first_y, c.y);
    // WinDestroyWindow takes the handle by address, so the constant handle is copied first. Each
    // case thus starts without the window of the case before at the same place.
    u16 gone = window;
    WinDestroyWindow(&gone);
  }
}

TEST_F(TextBitmapTest, ATextFileBecomesTheWindowsTextWithItsLineEnds) {
  // Without a CR every byte of the file arrives: the ending zero needs a byte of its own.
  WriteFile("DATA/NOTE.TXT", "first\r\nsecond\r\n");
  WriteFile("DATA/BARE.TXT", "first\nsecond");
  const u16 window = Window(CLS_TEXT, 0, 0, 0, 0);
  ASSERT_EQ(WinLoadTextFile(window, PTH_DEFAULT, "NOTE.TXT"), 0);
  EXPECT_EQ(Text(window), "first\nsecond\n");
  EXPECT_EQ(WinGetTextRecord(window)->flags, 0x800);
  ASSERT_EQ(WinLoadTextFile(window, PTH_DEFAULT, "BARE.TXT"), 0);
  EXPECT_EQ(Text(window), "first\nsecond");
  // The length of 18 is given because the literal holds NUL bytes, at which the string would
  // otherwise end. The NUL inside "first" is dropped, and the line holding only a NUL arrives as
  // an empty line.
  WriteFile("DATA/NUL.TXT", std::string("fi\0rst\r\n\0\r\nsecond\0", 18));
  ASSERT_EQ(WinLoadTextFile(window, PTH_DEFAULT, "NUL.TXT"), 0);
  EXPECT_EQ(Text(window), "first\n\nsecond");  // NUL bytes hide no line
  EXPECT_NE(FatalText([&] {
              WinLoadTextFile(window, PTH_DEFAULT, "NONE.TXT");
            }).find("Problem with using"),
            std::string::npos);
}

TEST_F(TextBitmapTest, AStripShowsEachFrameAndWrapsToTheFirst) {
  WriteStrip("FIVE.QGB", 5, 40, 30);
  const u16 window = Window(CLS_BITMAP, 10, 20, 0, 0);
  ASSERT_EQ(WinSetAnimBitmapFromFile(window, PTH_DEFAULT, "FIVE.QGB", 1), 0);
  // The pointer is fetched once and read again after each frame command, so it shows the window's
  // live record and not a snapshot.
  BITMAP_INFO* b = nullptr;
  ASSERT_EQ(WinGetBitmapInfo(window, &b), 0);
  EXPECT_EQ(b->height, 150);
  EXPECT_EQ(b->frame_height, 30);
  u16 w, h, frames;
  WinGetSize(window, &w, &h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  // The last argument selects the answer: 1 gives the number of frames, 0 the current frame.
  WinGetAnimFrame(window, &frames, 1);
  EXPECT_EQ(frames, 5);
  for (u16 frame : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(frame);
    WinSendMessage(window, MSG_COMMAND, CMD_SETSTATE, frame);
    // Frame 5 is one past the last of five and must show frame 0. The others show themselves at 30
    // rows a frame, so frame 3 starts at source row 90.
    const u16 shown = frame < 5 ? frame : 0;
    EXPECT_EQ(b->source_y, 30 * shown);
    u16 current;
    WinGetAnimFrame(window, &current, 0);
    EXPECT_EQ(current, shown);
    FillBack(0);
    WinRedrawWindow(window);
    const u16 want = ImgConvertPixel(0, 0, static_cast<u8>(40 * (shown + 1)));
    EXPECT_EQ(BackAt(10, 20), want);
    // The window covers columns 10 to 49 and rows 20 to 49, so this is its last pixel. The next
    // two checks look one column and one row further, where a strip drawn at its full height of
    // 150 would show.
    EXPECT_EQ(BackAt(49, 49), want);
    EXPECT_EQ(BackAt(50, 49), 0);
    EXPECT_EQ(BackAt(49, 50), 0);
  }
}

TEST_F(TextBitmapTest, AStillPictureGivenAFrameCommandHasOneFrame) {
  WritePicture("STILL.TGA", DemoMakePicture(8, 6, 200, 100, 0), false);
  const u16 window = Window(CLS_BITMAP, 0, 0, 0, 0);
  ASSERT_EQ(WinSetBitmapFromFile(window, PTH_DEFAULT, "STILL.TGA", 0), 0);
  // Frame 3 is out of range for a single picture, so it wraps to frame 0 and the source row stays
  // at 0.
  WinSendMessage(window, MSG_COMMAND, CMD_SETSTATE, 3);
  u16 frames = 0, current = 9;
  EXPECT_EQ(WinGetAnimFrame(window, &frames, 1), 0);
  EXPECT_EQ(WinGetAnimFrame(window, &current, 0), 0);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(WinGetBitmapRecord(window)->source_y, 0);
  // A window without a record.
  const u16 bare = Window(kTraced, 0, 0, 0, 0);
  EXPECT_EQ(WinSetAnimFrame(bare, 1), EC_BAD_WINDOW_HANDLE);
}

TEST_F(TextBitmapTest, APictureReloadedWithoutAlphaDropsTheOldCopyAndMap) {
  DEMO_PICTURE soft = DemoMakePicture(8, 6, 10, 200, 10, 128);
  WritePicture("SOFT.TGA", soft, true);
  WriteFile("DATA/LEVEL.QGB",
            DemoEncodeQgb(DemoMakePicture(8, 6, 10, 200, 10), QGB_CONSTALPHA, 77));
  WritePicture("HARD.TGA", DemoMakePicture(4, 4, 10, 200, 10), false);
  const u16 window = Window(CLS_BITMAP, 0, 0, 0, 0);
  // It must be static because the heap callbacks are plain function pointers, so their lambdas
  // cannot capture a local variable.
  static i32 live = 0;  // blocks of the runtime heap
  const MEM_HEAP counting = {[](size_t size) { return ++live, std::malloc(size); },
                             [](void* block, size_t size) { return std::realloc(block, size); },
                             [](void* block) { --live, std::free(block); }};
  MemSetHeap(&counting);
  // The count is taken after the window was made, so the difference at the end covers only what
  // the pictures allocated.
  const i32 before = live;
  ASSERT_EQ(WinSetBitmapFromFile(window, PTH_DEFAULT, "SOFT.TGA", 1), 0);
  const BITMAP_INFO* b = WinGetBitmapRecord(window);
  // The top three bits of the format tell the alpha form: 0xC0 with a map for each pixel, 0xA0
  // with one constant level, 0 with none. The map has a byte for each of the 8 x 6 = 48 pixels,
  // the copy two bytes, which makes 96.
  EXPECT_EQ(b->format & 0xE0, 0xC0);
  EXPECT_EQ(MemGetSizeofMemoryBlock(b->alpha), 48u);
  EXPECT_EQ(MemGetSizeofMemoryBlock(b->copy), 96u);
  // The constant level is no block: it is not freed or reused as one.
  ASSERT_EQ(WinSetBitmapFromFile(window, PTH_DEFAULT, "LEVEL.QGB", 1), 0);
  EXPECT_EQ(b->format & 0xE0, 0xA0);
  EXPECT_EQ(b->alpha, 77);
  EXPECT_NE(b->copy, 0);
  // The soft picture is loaded again so that the reload without alpha has both a map and a copy to
  // free.
  ASSERT_EQ(WinSetBitmapFromFile(window, PTH_DEFAULT, "SOFT.TGA", 1), 0);
  ASSERT_EQ(WinSetBitmapFromFile(window, PTH_DEFAULT, "HARD.TGA", 0), 0);
  EXPECT_EQ(b->format & 0xE0, 0);
  EXPECT_EQ(b->alpha, 0);
  EXPECT_EQ(b->copy, 0);
  u16 w, h;
  WinGetSize(window, &w, &h);
  EXPECT_EQ(w, 8);  // the first picture sized the window
  // Only the record and its pixel block are left.
  EXPECT_EQ(live, before + 2);
  MemSetHeap(nullptr);
  EXPECT_NE(FatalText([&] {
              // The name has 35 characters and no such file was written, so the message shows that
              // the length is checked before the file is looked for.
              WinSetBitmapFromFile(window, PTH_DEFAULT, "A234567890123456789012345678901.TGA", 0);
            }).find("Setting window bitmap with too long a filename"),
            std::string::npos);
}

TEST_F(TextBitmapTest, WindowsWithoutTheirRecordOrPixelsPaintNothingNorTheirChildren) {
  const u16 picture = Window(CLS_BITMAP, 0, 0, 20, 20);
  const u16 text = Window(CLS_TEXT, 0, 0, 20, 20);
  for (u16 parent : {picture, text}) {
    Window(kTraced, 0, 0, 5, 5, parent);
    EXPECT_EQ(WinSendMessage(parent, MSG_PAINT, 0, 0), 0);
  }
  // The record has a size and a format but its pixel handle stays 0. The window then counts as
  // having bitmap data, yet WinGetBitmapInfo reports no bitmap and clears the caller's pointer, so
  // a caller must check the result and not rely on WinHasBitmapData.
  BITMAP_INFO record{};
  record.width = record.height = 20;
  record.format = 6;
  ASSERT_EQ(WinSetBitmapInfo(picture, &record), 0);
  EXPECT_EQ(WinSendMessage(picture, MSG_PAINT, 0, 0), 0);
  BITMAP_INFO* out = &record;
  EXPECT_EQ(WinGetBitmapInfo(picture, &out), EC_NO_WINDOW_BITMAP);
  EXPECT_EQ(out, nullptr);
  // A handle that is not 0 shows that the failing call clears it and does not leave the old value
  // for the caller to use.
  MEMHANDLE pixels = 9;
  EXPECT_EQ(WinGetBitmapPixels(text, &pixels), EC_NO_BITMAP_INFO);
  EXPECT_EQ(pixels, 0);
  EXPECT_EQ(WinHasBitmapData(picture), 1);
  EXPECT_EQ(WinHasBitmapData(text), 0);
  EXPECT_EQ(WinHasBitmapByID(WinGetWindowID(picture)), 0);
  // A text window's record is not a picture's, and the reverse.
  EXPECT_EQ(WinGetBitmapRecord(text), nullptr);
  EXPECT_EQ(WinGetTextRecord(picture), nullptr);
  EXPECT_NE(FatalText([&] { WinSetTextString(picture, "OK", 0x800); }), "");
}

TEST_F(TextBitmapTest, ACopiedRectangleIsClippedToThePicture) {
  // A 4 x 3 picture at (10, 20), pixel (x, y) = 16 x y + x + 1.
  const u16 window = Window(CLS_BITMAP, 10, 20, 0, 0);
  BITMAP_INFO record{};
  record.format = 6;
  record.width = 4;
  record.height = 3;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(24, &record.pixels, &p, MID_BITMAP, 0), 0);
  // The added 1 keeps every pixel of the picture above 0, so a 0 in a copy can only mean a place
  // outside the picture.
  for (u16 i = 0; i < 12; ++i) static_cast<u16*>(p)[i] = static_cast<u16>(16 * (i / 4) + i % 4 + 1);
  ASSERT_EQ(WinSetBitmapInfo(window, &record), 0);
  // The rectangle is in screen positions, not relative to the window. For (11, 21) the first pixel
  // is column 1, row 1 of the picture: 16 + 1 + 1 = 18.
  struct Case {
    i16 x, y, w, h;
    std::vector<u16> want;
  } cases[] = {
      {11, 21, 2, 2, {18, 19, 34, 35}},
      {12, 21, 3, 3, {19, 20, 0, 35, 36, 0, 0, 0, 0}},  // past the right and bottom edges
      {9, 19, 2, 2, {0, 0, 0, 1}},                      // left of and above the picture
      {30, 30, 2, 1, {0, 0}},                           // outside
  };
  for (const Case& c : cases) {
    // The output starts as 0xFFFF, so the zeros expected outside the picture must be written by
    // the call and not merely left there.
    std::vector<u16> out(c.want.size(), 0xFFFF);
    EXPECT_EQ(WinCopyBitmapRect(window, c.x, c.y, c.w, c.h, reinterpret_cast<u8*>(out.data())), 0);
    EXPECT_EQ(out, c.want) << c.x << "," << c.y;
  }
  std::vector<u16> out(4, 0xFFFF);
  const u16 bare = Window(kTraced, 0, 0, 0, 0);
  WinCopyBitmapRect(bare, 0, 0, 2, 2, reinterpret_cast<u8*>(out.data()));
  EXPECT_EQ(out, std::vector<u16>(4, 0));
}

TEST_F(TextBitmapTest, TheHitTestSkipsTransparentPixels) {
  const u16 window = Window(CLS_BITMAP, 0, 0, 0, 0);
  BITMAP_INFO record{};
  record.format = 6;
  record.width = 2;
  record.height = 1;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(4, &record.pixels, &p, MID_BITMAP, 0), 0);
  static_cast<u16*>(p)[0] = DspColourKey;
  static_cast<u16*>(p)[1] = 0x1234;
  ASSERT_EQ(WinSetBitmapInfo(window, &record), 0);
  // The rectangle is left, top, right, bottom with both ends included, so 100 to 101 is two pixels
  // wide. The pixel is found from the point's distance to this corner, not from the window's own
  // place at (0, 0): 101 - 100 = 1 picks the second pixel.
  const i16 rect[4] = {100, 50, 101, 50};
  EXPECT_EQ(WinBitmapHitTest(window, WinPackPoint(100, 50), rect), 0);
  EXPECT_EQ(WinBitmapHitTest(window, WinPackPoint(101, 50), rect), 1);
  EXPECT_EQ(WinBitmapHitTest(window, WinPackPoint(102, 50), rect), 0);
  EXPECT_EQ(WinBitmapHitTest(window, WinPackPoint(101, 51), rect), 0);
}

TEST_F(TextBitmapTest, TheHitTestTakesTransparencyFromThePixelLayout) {
  // The picture bytes are given in memory order, low byte of the 16-bit key first.
  const u8 key_lo = static_cast<u8>(DspColourKey & 0xFF);
  const u8 key_hi = static_cast<u8>(DspColourKey >> 8);
  // In 24 bits a pixel is transparent when its first and third bytes are at least 252 and its
  // middle byte at most 3, hence the cases one step to either side of these bounds. The 16-bit key
  // must match exactly: a change of its lowest bit already makes a hit. An unknown layout never
  // hits.
  struct Case {
    u8 format;
    std::vector<u8> pixel;
    u16 hit;
  } cases[] = {
      {1, {0}, 0},  // palette index 0
      {1, {7}, 1},
      {0x85, {key_lo, key_hi}, 0},  // the colour key, in either 16-bit code
      {6, {key_lo, key_hi}, 0},
      {6, {static_cast<u8>(key_lo ^ 1), key_hi}, 1},
      {7, {255, 0, 255}, 0},  // near magenta in 24 bits
      {7, {252, 3, 252}, 0},
      {7, {251, 0, 255}, 1},
      {7, {255, 4, 255}, 1},
      {7, {255, 0, 251}, 1},
      {2, {0, 0}, 0},  // no layout the test knows
  };
  for (const Case& c : cases) {
    // The values are turned into int because a u8 would be printed as a character.
    SCOPED_TRACE(testing::Message()
                 << "format " << int{c.format} << " first byte " << int{c.pixel[0]});
    const u16 window = Window(CLS_BITMAP, 0, 0, 0, 0);
    BITMAP_INFO record{};
    record.format = c.format;
    record.width = record.height = 1;
    void* p = nullptr;
    const u32 bytes = static_cast<u32>(c.pixel.size());
    ASSERT_EQ(MemAllocateMemory(bytes, &record.pixels, &p, MID_BITMAP, 0), 0);
    std::memcpy(p, c.pixel.data(), bytes);
    ASSERT_EQ(WinSetBitmapInfo(window, &record), 0);
    const i16 rect[4] = {30, 40, 30, 40};
    EXPECT_EQ(WinBitmapHitTest(window, WinPackPoint(30, 40), rect), c.hit);
  }
}

TEST_F(TextBitmapTest, MasksFromPixelsAndClipRectangles) {
  const u16 pixels[2] = {DspColourKey, 0xF800};
  // Bits 0 and 1 of the options each swap the two results, so both together cancel out: option 3
  // gives the same mask as option 0.
  struct PixelCase {
    u32 options;
    u8 want[2];
  } pixel_cases[] = {{0, {0, 255}}, {1, {255, 0}}, {2, {255, 0}}, {3, {0, 255}}};
  for (const PixelCase& c : pixel_cases) {
    u8 mask[2] = {7, 7};
    WinMaskFromPixels(mask, pixels, 2, c.options);
    EXPECT_EQ(mask[0], c.want[0]) << c.options;
    EXPECT_EQ(mask[1], c.want[1]) << c.options;
  }
  // A 4 x 2 mask at (10, 10)..(13, 11), a clip rectangle over its columns 11 and 12.
  const i16 mask_rect[4] = {10, 10, 13, 11}, clip[4] = {11, 0, 13, 100},
            apart[4] = {50, 50, 60, 60};
  // Bit 0 picks the bytes inside the clip rectangle, otherwise those outside; bit 1 clears them,
  // otherwise they are set. With a clip rectangle apart from the mask, option 1 finds nothing to
  // set and option 2 clears everything.
  struct ClipCase {
    const i16* clip;
    u32 options;
    const char* want;  // s set, c cleared, . untouched
  } clip_cases[] = {
      {clip, 0, "s..ss..s"}, {clip, 1, ".ss..ss."},  {clip, 2, "c..cc..c"},
      {clip, 3, ".cc..cc."}, {apart, 1, "........"}, {apart, 2, "cccccccc"},
  };
  for (const ClipCase& c : clip_cases) {
    MEMHANDLE mask = 0;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(8, &mask, &p, MID_DATA, 0), 0);
    // The value 7 is neither set nor cleared, so a byte that the call leaves alone shows up as a
    // dot.
    std::memset(p, 7, 8);
    WinMaskClipRect(mask_rect, c.clip, mask, c.options);
    std::string got;
    for (u32 i = 0; i < 8; ++i) {
      const u8 v = static_cast<u8*>(p)[i];
      got += v == 255 ? 's' : v == 0 ? 'c' : '.';
    }
    EXPECT_EQ(got, c.want) << c.options;
    MemFreeMemory(&mask);
  }
}
}  // namespace
}  // namespace toolkit_test
