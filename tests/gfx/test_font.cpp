// The bitmap fonts in both pixel layouts: measuring and drawing with a hand-built font of
// three glyphs (lines, blanks, pen columns, colour codes, lines too wide), the shade ramps and
// colour slots, the checks made when a font is loaded, the loading of the sixteen fonts, and
// a sheet of all sixteen demo fonts.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/memory.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "platform/surface.h"
#include "platform/sysinfo.h"
#include "screen_fixture.h"

namespace {
const u16 kBack = 0x1234;  // a background no ramp entry has

class FontTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    PltSetPhysicalMemory(32u << 20);
    ASSERT_EQ(MemInit(8912896, 17301504), 0);
    WriteFont("TEST.ADF", {A(), B(), W()});
    ASSERT_EQ(FntLoadFont(0, "TEST.ADF"), 0);
    FntSelectFont(0);
    FntSetTextColour(1);
    FntSetTextBackground(45);
    FillBack(kBack);
    ScrFlushDirtyRects();
  }

  static DEMO_GLYPH Glyph(u8 code, u8 lead, u8 top, u8 width, u8 height, std::vector<u8> levels) {
    return DEMO_GLYPH{code, lead, top, width, height, std::move(levels)};
  }
  // Levels 1 to 12, row after row.
  static DEMO_GLYPH A() { return Glyph('A', 1, 2, 3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); }
  // Full intensity with a transparent middle column.
  static DEMO_GLYPH B() {
    std::vector<u8> levels(5 * 7, 15);
    for (int r = 0; r < 7; ++r) levels[r * 5 + 2] = 0;
    return Glyph('B', 2, 0, 5, 7, levels);
  }
  static DEMO_GLYPH W() { return Glyph('W', 0, 1, 200, 3, std::vector<u8>(600, 9)); }

  void WriteFont(const std::string& name, const std::vector<DEMO_GLYPH>& glyphs) {
    std::string bytes;
    ASSERT_TRUE(DemoEncodeAdf(glyphs, &bytes));
    WriteFile("DATA/" + name, bytes);
  }
  struct Size {
    i16 status;
    u16 width, height;
  };
  static Size Measure(const std::string& text) {
    Size s{0, 1234, 5678};
    s.status = FntMeasureText(text.c_str(), &s.width, &s.height);
    return s;
  }
  i32 Changed() {
    i32 n = 0;
    for (i32 i = 0; i < 640 * 480; ++i) n += Back()[i] != kBack;
    return n;
  }
  static i32 Inked(const DEMO_GLYPH& g) {
    i32 n = 0;
    for (u8 v : g.levels) n += v != 0;
    return n;
  }
  // The glyph's rectangle at (x, y): its levels through the ramp of the slot, the background
  // where a level is 0.
  void ExpectGlyph(const DEMO_GLYPH& g, i32 x, i32 y, u16 slot) {
    for (i32 r = 0; r < g.height; ++r)
      for (i32 c = 0; c < g.width; ++c) {
        u8 level = g.levels[r * g.width + c];
        EXPECT_EQ(BackAt(x + c, y + r), level ? FntGetRampEntry(slot * 16 + level) : kBack)
            << "glyph " << g.code << " column " << c << " row " << r;
      }
  }
};

TEST_P(FontTest, MeasuresLinesByTheirGlyphs) {
  struct Case {
    std::string text;
    u16 width, height;
  } cases[] = {
      {"", 0, 8},
      {"A", 4, 6},  // lead 1 + width 3; top 2 + height 4
      {"AB", 11, 7},
      {"A\nB", 7, 6 + 2 + 7},  // the wider line; the lines and the leading
      {"A\n\nB", 7, 6 + 2 + 0 + 2 + 7},
      {"A\n", 4, 8},
      {" ", 8, 8},  // a space without a glyph
      {"A A", 16, 8},
      {"a", 0, 0},  // no glyph, no room
      {"\x01"
       "A\x1F",
       4, 6},
      {"\x02\x05\x09"
       "A",
       4, 6},  // a colour code takes its two bytes
      {"\x02"
       "AB"
       "A",
       4, 6},
      {"\x03"
       "120A",
       124, 6},  // the pen at column 120
      {"BB\x03"
       "5A",
       9, 7},  // moved back: the width is where the pen ends
      {"\x03"
       "A",
       4, 6},  // no digits: column 0
      {"WWW", 600, 4},
      {"WWWBBBBB", 635, 7},
      {"\x03"
       "640",
       640, 0},
      {"\x02", 0, 0},  // codes cut short by the end of the text
      {"A\x02", 4, 6},
      {"A\x02\x05", 4, 6},
      {"A\x03", 0, 6},
  };
  for (const Case& c : cases) {
    Size s = Measure(c.text);
    EXPECT_EQ(s.status, 0) << c.text;
    EXPECT_EQ(s.width, c.width) << c.text;
    EXPECT_EQ(s.height, c.height) << c.text;
  }
}

TEST_P(FontTest, LinesWiderThan640PixelsAreRefusedWithTheSizesUntouched) {
  for (const char* text : {"WWWW", "WWWBBBBBB", "A\nWWWW",
                           "WWW\x03"
                           "700",
                           "\x03"
                           "641",
                           "\x03"
                           "99999999999999999999A"}) {
    Size s = Measure(text);
    EXPECT_EQ(s.status, EC_TEXT_TOO_WIDE) << text;
    EXPECT_EQ(s.width, 1234);
    EXPECT_EQ(s.height, 5678);
  }
}

TEST_P(FontTest, CapitalsLastForOneMeasurement) {
  FntSetCapitals(1);
  EXPECT_EQ(Measure("").width, 0);                       // an empty text keeps the flag
  EXPECT_EQ(Measure("aWWWW").status, EC_TEXT_TOO_WIDE);  // so does a failure
  Size s = Measure("a");
  EXPECT_EQ(s.width, 4);
  EXPECT_EQ(s.height, 6);
  EXPECT_EQ(FntGetCapitals(), 0);
  EXPECT_EQ(Measure("a").width, 0);
  // Drawing takes each character as it is.
  FntSetCapitals(1);
  EXPECT_EQ(FntDrawText("aA", 0, 0), 0);
  EXPECT_EQ(Changed(), Inked(A()));
  ExpectGlyph(A(), 1, 2, 0);

  // The capitals of code page 850 are those of the characters the bytes stand for.
  for (u32 c = 0; c < 256; ++c) {
    const u32 code = DemoCodePage850ToUnicode(static_cast<u8>(c));
    const bool small = (code >= 'a' && code <= 'z') ||
                       (code >= 0xE0 && code <= 0xFE && code != 0xF7 && code != 0xFF);
    const u8 capital = FntUpperCase(static_cast<u8>(c));
    if (small)
      EXPECT_EQ(DemoCodePage850ToUnicode(capital), code - 0x20) << c;
    else
      EXPECT_EQ(capital, c) << c;
  }
}

TEST_P(FontTest, ShadeRampsRunFromTheKeyToTheTextColour) {
  FntSetTextColour(1);  // white, the default background
  FntBuildShadeRamp();
  EXPECT_EQ(FntGetRampEntry(0), Wide() ? 0xF81F : 0x7C1F);
  EXPECT_EQ(FntGetRampEntry(8), Pack(255, 235, 209));
  EXPECT_EQ(FntGetRampEntry(15), Pack(255, 255, 255));
  FntSetTextBackground(0);  // stands for palette entry 9
  FntBuildShadeRamp();
  u8 nine[3];  // blue, green, red
  ScrPaletteToRgb(9, nine);
  EXPECT_EQ(FntGetRampEntry(1),
            Pack(17 + nine[2] * 14 / 15, 17 + nine[1] * 14 / 15, 17 + nine[0] * 14 / 15));
  EXPECT_EQ(FntGetRampEntry(14), Pack(238 + nine[2] / 15, 238 + nine[1] / 15, 238 + nine[0] / 15));
  EXPECT_NE(FntGetRampEntry(1), FntGetRampEntry(14));

  // Colour slots: a colour already held is found; otherwise the least recently used slot.
  struct Step {
    u8 colour;
    u16 found, slot;
  } steps[] = {{5, 0, 1}, {1, 1, 0}, {6, 0, 2}, {7, 0, 3}, {5, 1, 1}, {8, 0, 0}, {6, 1, 2}};
  for (const Step& s : steps) {
    EXPECT_EQ(FntSetColourSlot(s.colour), s.found) << int(s.colour);
    EXPECT_EQ(FntGetColourSlot(), s.slot) << int(s.colour);
    if (!s.found) FntSetTextColour(s.colour);
  }
}

TEST_P(FontTest, DrawsRowsThroughTheKeyedSlot) {
  EXPECT_EQ(FntDrawText("A", 10, 20), 0);
  ExpectGlyph(A(), 11, 22, 0);
  EXPECT_EQ(Changed(), Inked(A()));
  // One row at a time, each as wide as the line.
  std::string rows;
  for (int r = 0; r < 6; ++r) rows += "10," + std::to_string(20 + r) + ",4,1;";
  EXPECT_EQ(DirtyList(), rows);

  // The second line starts 2 pixels below the first; an empty line takes no room.
  for (const char* text : {"A\nB", "A\n\nB", "A\n\n\nB"}) {
    FillBack(kBack);
    u16 h = 0;
    EXPECT_EQ(FntDrawText(text, 0, 0), 0);
    ExpectGlyph(A(), 1, 2, 0);
    ExpectGlyph(B(), 2, 6 + 2, 0);
    EXPECT_EQ(Changed(), Inked(A()) + Inked(B())) << text;
    EXPECT_EQ(FntDrawLine("B", 0, 0, &h), 0);
    EXPECT_EQ(h, 7);
  }
  // A space without a glyph moves the pen 8 pixels.
  FillBack(kBack);
  EXPECT_EQ(FntDrawText("A A", 0, 0), 0);
  ExpectGlyph(A(), 1 + 4 + 8, 2, 0);
  EXPECT_EQ(Changed(), 2 * Inked(A()));
  // A space with a glyph takes its room and is never painted.
  WriteFont("SPACE.ADF", {A(), Glyph(' ', 1, 0, 6, 6, std::vector<u8>(36, 15))});
  ASSERT_EQ(FntLoadFont(1, "SPACE.ADF"), 0);
  FntSelectFont(1);
  EXPECT_EQ(Measure("A A").width, 4 + 7 + 4);
  FillBack(kBack);
  EXPECT_EQ(FntDrawText("A A", 0, 0), 0);
  ExpectGlyph(A(), 1 + 4 + 7, 2, 0);
  EXPECT_EQ(Changed(), 2 * Inked(A()));
  // Nothing at all for an empty text.
  FillBack(kBack);
  u16 h = 99;
  EXPECT_EQ(FntDrawText("", 0, 0), 0);
  EXPECT_EQ(FntDrawLine("", 0, 0, &h), 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(Changed(), 0);
}

TEST_P(FontTest, PenColumnsAndAPenMovedBackBeyondTheLinesWidth) {
  EXPECT_EQ(FntDrawText("B\x03"
                        "120A",
                        0, 0),
            0);
  ExpectGlyph(B(), 2, 0, 0);
  ExpectGlyph(A(), 121, 2, 0);
  EXPECT_EQ(Changed(), Inked(A()) + Inked(B()));

  // A long run, then the pen back to column 10: measured 14 wide, drawn as far as the run.
  FillBack(kBack);
  EXPECT_EQ(Measure("WWW\x03"
                    "10A")
                .width,
            14);
  EXPECT_EQ(FntDrawText("WWW\x03"
                        "10A",
                        0, 100),
            0);
  const u16 w = FntGetRampEntry(9);
  for (i32 x : {0, 300, 599}) EXPECT_EQ(BackAt(x, 101), w) << x;
  EXPECT_EQ(BackAt(600, 101), kBack);
  EXPECT_EQ(BackAt(12, 101), w);  // A has no row there
  ExpectGlyph(A(), 11, 102, 0);   // over the run
  EXPECT_EQ(Changed(), 600 * 3 + 3 * 2);
}

TEST_P(FontTest, AColourCodeInTheMiddleLeavesThePartBeforeItInTheStartingColour) {
  // White on green up to the code, then colour 5 on colour 9.
  const std::string text =
      "A\x02\x05\x09"
      "B";
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    FntSetTextColour(1);
    FntSetTextBackground(45);
    FillBack(kBack);
    ASSERT_EQ(FntGetColourSlot(), 0);
    EXPECT_EQ(FntDrawText(text.c_str(), 0, 0), 0);
    ExpectGlyph(A(), 1, 2, 0);
    ExpectGlyph(B(), 4 + 2, 0, 1);
    EXPECT_EQ(FntGetRampEntry(15), MainColour(1));
    EXPECT_EQ(FntGetRampEntry(16 + 15), MainColour(5));
    EXPECT_NE(FntGetRampEntry(1), FntGetRampEntry(16 + 1));
    // Back to the starting slot for the next pass (the last code left slot 1 current).
    FntSetColourSlot(1);
  }
}

TEST_P(FontTest, TextsEndingInACodeReadNothingPastTheirEnd) {
  for (const char* text : {"A\x02", "A\x02\x05", "\x02", "A\x03",
                           "A\x03"
                           "1"}) {
    // Exactly as long as the text, so that a read past it is caught.
    std::vector<char> exact(text, text + std::strlen(text) + 1);
    u16 w, h;
    EXPECT_EQ(FntMeasureText(exact.data(), &w, &h), 0);
    FillBack(kBack);
    EXPECT_EQ(FntDrawText(exact.data(), 0, 0), 0);
    EXPECT_EQ(FntDrawLine(exact.data(), 0, 0, &h), 0);
  }
}

TEST_P(FontTest, AWideLineEndsTheDrawingWithTheLinesBeforeItDrawn) {
  EXPECT_EQ(FntDrawText("A\nWWWW\nB", 0, 0), EC_TEXT_TOO_WIDE);
  ExpectGlyph(A(), 1, 2, 0);
  EXPECT_EQ(Changed(), Inked(A()));
  u16 h = 99;
  EXPECT_EQ(FntDrawLine("WWWW", 0, 0, &h), EC_TEXT_TOO_WIDE);
}

TEST_P(FontTest, FontFilesAreCheckedWhenLoaded) {
  // A font written field by field: count, table offset, intensity data, glyph entries.
  auto font = [](u32 count, u32 offset, const std::string& levels,
                 const std::vector<FNT_GLYPH>& glyphs) {
    std::string bytes(FNT_HEADER_SIZE, '\0');
    bytes[6] = static_cast<char>(count);
    bytes[7] = static_cast<char>(count >> 8);
    for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<char>(offset >> (8 * i));
    bytes += levels;
    for (const FNT_GLYPH& g : glyphs) {
      u8 entry[FNT_GLYPH_SIZE];
      FntStoreGlyph(g, entry);
      bytes.append(reinterpret_cast<char*>(entry), sizeof entry);
    }
    return bytes;
  };
  const std::string four(4, '\x05');
  const FNT_GLYPH a{0, 0, 0, 2, 2, 'A'};
  std::vector<FNT_GLYPH> many(256, a);
  struct Case {
    const char* what;
    std::string bytes;
    i16 status;
  } cases[] = {
      {"a good font", font(1, 18, four, {a}), 0},
      {"no glyphs", font(0, 14, "", {}), 0},
      {"a glyph of no pixels", font(1, 14, "", {{0, 3, 0, 0, 5, ' '}}), 0},
      {"255 glyphs", font(255, 18, four, std::vector<FNT_GLYPH>(255, a)), 0},
      {"256 glyphs", font(256, 18, four, many), EC_FONT_LOAD},
      {"a code below 32", font(1, 18, four, {{0, 0, 0, 2, 2, 31}}), EC_FONT_LOAD},
      {"a rectangle past the data", font(1, 18, four, {{1, 0, 0, 2, 2, 'A'}}), EC_FONT_LOAD},
      {"an offset past the data", font(1, 18, four, {{0xFFFFFFFF, 0, 0, 1, 1, 'A'}}), EC_FONT_LOAD},
      {"a table past the file", font(2, 18, four, {a}), EC_FONT_LOAD},
      {"a table offset inside the header", font(1, 10, four, {a}), EC_FONT_LOAD},
      {"a table offset past the file", font(1, 100, four, {a}), EC_FONT_LOAD},
      {"a header cut short", std::string(10, '\0'), EC_FONT_LOAD},
      {"an empty file", "", EC_FONT_LOAD},
  };
  const u32 free_before = MemGetFreeMemory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("DATA/CASE.ADF", c.bytes);
    EXPECT_EQ(FntLoadFont(5, "CASE.ADF"), c.status);
    FntSelectFont(5);
    EXPECT_EQ(FntGetCurrentFont(), c.status ? 0 : 5);
    FntSelectFont(0);
    FntFreeFont(5);
    EXPECT_EQ(MemGetFreeMemory(), free_before);
  }

  // Intensities keep their low four bits; a later glyph of a character replaces an earlier one.
  WriteFont("LEVELS.ADF", {Glyph('A', 0, 0, 2, 1, {0x1F, 0xF0}), Glyph('B', 0, 0, 1, 1, {15}),
                           Glyph('A', 0, 0, 3, 1, {0x13, 0x20, 0xF7})});
  ASSERT_EQ(FntLoadFont(5, "LEVELS.ADF"), 0);
  FntSelectFont(5);
  EXPECT_EQ(Measure("A").width, 3);
  ASSERT_EQ(FntDrawText("A", 0, 0), 0);
  EXPECT_EQ(BackAt(0, 0), FntGetRampEntry(3));
  EXPECT_EQ(BackAt(1, 0), kBack);
  EXPECT_EQ(BackAt(2, 0), FntGetRampEntry(7));
  EXPECT_EQ(FatalText([] { FntLoadFont(5, "NONE.ADF"); }), "Failed to open C:\\DATA\\NONE.ADF\r\n");
}

TEST_P(FontTest, TheSixteenFontsAreLoadedTogether) {
  FntFreeFont(0);
  const u32 free_before = MemGetFreeMemory();
  ASSERT_EQ(FntLoadFonts(), 0);
  const u32 loaded = MemGetFreeMemory();
  EXPECT_LT(loaded, free_before);
  // Loading again replaces them.
  ASSERT_EQ(FntLoadFonts(), 0);
  EXPECT_EQ(MemGetFreeMemory(), loaded);
  for (u16 i = FNT_FONTS; i-- > 0;) {
    FntSelectFont(i);
    EXPECT_EQ(FntGetCurrentFont(), i);
  }
  for (u16 i = 0; i < FNT_FONTS; ++i) FntFreeFont(i);
  EXPECT_EQ(MemGetFreeMemory(), free_before);

  // A font that is refused ends the loading; those before it stay.
  WriteFile("DATA/FUTBCN10.ADF", "not a font");
  EXPECT_EQ(FntLoadFonts(), EC_FONT_LOAD);
  for (u16 i = 0; i < FNT_FONTS; ++i) {
    FntSelectFont(0);
    FntSelectFont(i);
    EXPECT_EQ(FntGetCurrentFont(), i < 6 ? i : 0) << i;
  }
  // The screen layer's start makes it fatal; a missing font is fatal in the file layer.
  EXPECT_EQ(FatalText([] { ScrInit(); }), "Unable to load the font file");
  std::remove((root_ + "/DATA/FUTBCN10.ADF").c_str());
  EXPECT_EQ(FatalText([] { FntLoadFonts(); }), "Failed to open C:\\DATA\\FUTBCN10.ADF\r\n");
}

// All sixteen fonts of the demo installation with accented letters and the pound sign, white
// on the toolkit's dark green and in the start-up line's colours.
TEST_P(FontTest, FontSheet) {
  ASSERT_EQ(FntLoadFonts(), 0);
  FillBack(MainColour(45));
  ScrAddDirtyRect(0, 0, 640, 480);
  std::string sample;
  std::string error;
  ASSERT_TRUE(DemoToCodePage850(" Élan £25 Größe Ça déjà ñ ¿Qué? Ærø 1W 18", &sample, &error))
      << error;
  i32 y = 4;
  for (u16 i = 0; i < FNT_FONTS; ++i) {
    FntSelectFont(i);
    FntSetTextColour(i % 2 ? 32 : 1);
    FntSetTextBackground(45);
    std::string text = std::to_string(i) + " " + FntFileNames[i] + sample;
    u16 w, h;
    ASSERT_EQ(FntMeasureText(text.c_str(), &w, &h), 0) << i;
    ASSERT_EQ(FntDrawText(text.c_str(), 6, static_cast<i16>(y)), 0) << i;
    y += h + 4;
  }
  ASSERT_LT(y, 480);
  ScrUpdate();
  std::string startup;
  ASSERT_TRUE(DemoToCodePage850("Starting up: £ Ü é", &startup, &error));
  ScrPrintStartupLine(startup.c_str(), 420, 440);
  const std::string path = std::string("font_sheet_") + (Wide() ? "565" : "555") + ".png";
  ASSERT_TRUE(PltDumpFrame(path.c_str()));
}

INSTANTIATE_LAYOUTS(FontTest);
}  // namespace
