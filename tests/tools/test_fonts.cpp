// The font maker: every font of the demo installation loads, has a glyph for each character
// of code page 850 from 32 up (but 127), and fits the windows its texts are drawn in; the
// font command of the data tool writes a font the program reads; the font writer refuses
// what the format cannot hold.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "gfx/font.h"
#include "gfx/screen_fixture.h"
#include "tools/kit/pictures/pictures.h"

namespace {
class FontKitTest : public LayoutTest {
 protected:
  static void Size(const std::string& text, u16* w, u16* h) {
    EXPECT_EQ(FntMeasureText(text.c_str(), w, h), 0) << text;
  }
  int RunTool(const std::string& arguments) {
    std::string command =
        "cd '" + root_ + "' && '" VERDANT_DATA_TOOL "' " + arguments + " >tool.out 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_P(FontKitTest, EveryDemoFontHasTheCodePageAndFitsItsUses) {
  ASSERT_EQ(FntLoadFonts(), 0);  // written with the screen data
  for (u16 i = 0; i < FNT_FONTS; ++i) {
    FntSelectFont(i);
    for (u32 c = 33; c < 256; ++c) {
      if (c == 127 || c == 255) continue;  // delete; 255 is a no-break space
      u16 w = 0, h = 0;
      Size(std::string(1, static_cast<char>(c)), &w, &h);
      EXPECT_GT(w, 0) << FntFileNames[i] << " has no glyph for " << c;
      EXPECT_GT(h, 0) << FntFileNames[i] << " " << c;
    }
  }
  // The tallest and deepest letters: C cedilla, A ring, g, j.
  const std::string tall = "\x80\x8Fgj";
  struct Use {
    u16 font;
    std::string text;
    u16 width, height;  // at most
    const char* where;
  } uses[] = {
      {0, tall, 640, 12, "the start-up line"},
      {6, tall, 640, 14, "club names in windows 14 high, buttons 16 high"},
      {7, "0.00", 36, 18, "the ball's height, 36 x 18"},
      {8, tall, 640, 17, "list rows 18 high"},
      {9, tall, 640, 19, "first names and subheadings"},
      {10, "18", 20, 18, "the hole number, 20 x 18"},
      {11, tall, 640, 19, "headings"},
      {12, tall, 640, 13, "typewriter lines 13 pixels apart"},
      {12, "888", 24, 18, "club distances, 24 x 18"},
      {15, "45", 640, 10, "feedback-bar labels in the screen's last 10 rows"},
  };
  for (const Use& u : uses) {
    FntSelectFont(u.font);
    u16 w = 0, h = 0;
    Size(u.text, &w, &h);
    EXPECT_LE(w, u.width) << FntFileNames[u.font] << ": " << u.where;
    EXPECT_LE(h, u.height) << FntFileNames[u.font] << ": " << u.where;
  }
  // A blank is as high as the line, so a line of blanks keeps its height.
  FntSelectFont(15);
  u16 w, blank, line;
  Size("  ", &w, &blank);
  Size(tall, &w, &line);
  EXPECT_EQ(blank, line);
}

TEST_P(FontKitTest, TheFontCommandWritesAFontTheProgramReads) {
  EXPECT_EQ(RunTool("font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 12 DATA/MADE.ADF"), 0);
  ASSERT_EQ(FntLoadFont(3, "MADE.ADF"), 0);
  FntSelectFont(3);
  u16 w = 0, h = 0;
  Size(
      "\x9C"
      "5",
      &w, &h);  // the pound sign
  EXPECT_GT(w, 10);
  EXPECT_GE(h, 10);
  EXPECT_EQ(RunTool("font /no/such/face.ttf 12 DATA/NONE.ADF"), 1);
  EXPECT_NE(ReadFile("tool.out").find("cannot read the font /no/such/face.ttf"), std::string::npos);
  EXPECT_FALSE(FileExists("DATA/NONE.ADF"));
  EXPECT_EQ(RunTool("font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 0 DATA/NONE.ADF"), 2);
  EXPECT_EQ(RunTool("font DATA/MADE.ADF"), 2);
}

TEST_P(FontKitTest, TheFontWriterRefusesWhatTheFormatCannotHold) {
  std::string bytes;
  const DEMO_GLYPH a{'A', 0, 0, 2, 2, {1, 2, 3, 4}};
  EXPECT_TRUE(DemoEncodeAdf(std::vector<DEMO_GLYPH>(255, a), &bytes));
  EXPECT_FALSE(DemoEncodeAdf(std::vector<DEMO_GLYPH>(256, a), &bytes));
  EXPECT_FALSE(DemoEncodeAdf({{'A', 0, 0, 2, 2, {1, 2, 3}}}, &bytes));
  EXPECT_FALSE(DemoEncodeAdf({{31, 0, 0, 1, 1, {1}}}, &bytes));
}

INSTANTIATE_TEST_SUITE_P(Layouts, FontKitTest, ::testing::Values(16u), LayoutName);
}  // namespace
