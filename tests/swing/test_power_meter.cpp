// The power meter on the feedback bar: the pixels of the values, the backswing's fill, the
// overswing beyond 100 %, the downswing's erasing and the timing marker; and frames of a whole
// swing with the golfer window and the bar, which end with the bar's bare track.
#include "core/display.h"
#include "core/options.h"
#include "game/windows.h"
#include "gfx/draw.h"
#include "gfx/toolkit/windowids.h"
#include "platform/surface.h"
#include "swing_fixture.h"

namespace swing_test {
namespace {

const i16 kRowY = 466;

class PowerMeterTest : public SwingTest {
 protected:
  void SetUp() override {
    SwingTest::SetUp();
    WinRegisterClass(CLS_LABEL, 2, GamLabelWindowProc);
    WinRegisterClass(CLS_FEEDBACKBAR, 4, WinFeedbackBarProc);
    OptSetOption(OPT_SWING_FEEDBACK, 1);
    ASSERT_EQ(WinCreateFeedbackBar(WIN_ROOT), 0);
    WinSendMessageByID(WID_FEEDBACKBAR, MSG_SHOW, 0, 0);
    MouResetMeterRows();
  }
  static u16 Colour(u8 index) {
    u16 pixel = 0;
    (DspColourDepth == 16 ? ScrPaletteTo565 : ScrPaletteTo555)(index, &pixel);
    return pixel;
  }
  // The colours of the meter's three lines at a meter pixel.
  static std::vector<u16> At(i16 pixel) {
    const u16* screen = PltSurfacePixels(DspGetBackSurface());
    std::vector<u16> lines;
    for (i16 line = 0; line < 3; ++line)
      lines.push_back(screen[(kRowY + line) * 640 + MOU_METER_BAR_X + pixel]);
    return lines;
  }
  static std::vector<u16> Style(u16 style) {
    static const u8 colours[3][3] = {{21, 22, 23}, {24, 25, 26}, {1, 1, 1}};
    return {Colour(colours[style][0]), Colour(colours[style][1]), Colour(colours[style][2])};
  }
  // Every pixel of a range of the meter in one style.
  static void ExpectRange(i16 from, i16 to, u16 style) {
    for (i16 x = from; x <= to; ++x) EXPECT_EQ(At(x), Style(style)) << x;
  }
};

TEST_F(PowerMeterTest, ValuesFallOnTheirPixels) {
  struct CASE {
    u8 club;
    f64 value;  // meter percent / 125
    i16 pixel;
  } cases[] = {
      {CLB_1W, 0.0, 101},   {CLB_1W, 0.8, 301},   {CLB_1W, 1.0, 351},   {CLB_1W, 0.4, 201},
      {CLB_1W, -0.8, 25},   {CLB_1W, -0.5, 54},   {CLB_PUTT, 0.4, 224},  // 200 (1.25 v)^0.7
      {CLB_PUTT, 0.1, 147}, {CLB_PUTT, 0.8, 301}, {CLB_PUTT, -0.5, 54},
  };
  for (const CASE& c : cases) {
    MouGetLie()->club = c.club;
    EXPECT_EQ(MouMeterPixel(c.value), c.pixel) << int(c.club) << " " << c.value;
  }
  // However deep the overswing, the meter never passes 125 %.
  MouGetLie()->club = CLB_1W;
  EXPECT_LE(MouMeterPercent(40, 0), 125);
  EXPECT_LE(MouMeterPixel(MouMeterPercent(40, 0) / 125), 351);
}

TEST_F(PowerMeterTest, TheBackswingFillsTheDownswingErasesAndTheMarkerShows) {
  ScrFillRect(0, 9, 0, kRowY, 640, 3);
  const std::vector<u16> untouched = At(360);
  MouDrawPowerMeter(0, 0, 1.0, 0);  // 125 %
  ExpectRange(101, 300, 0);
  ExpectRange(301, 351, 1);  // the overswing
  EXPECT_EQ(At(352), untouched);
  // The first downswing sample erases from its pixel to the largest extent less 3.
  MouDrawPowerMeter(0, 1, 0.4, 0);
  ExpectRange(105, 200, 0);
  ExpectRange(201, 349, 2);
  ExpectRange(350, 351, 1);
  // Past the ball: the part from 105 on is erased, the way beyond the ball fills from 97 down.
  MouDrawPowerMeter(0, 1, -0.8, 0);
  ExpectRange(105, 200, 2);
  ExpectRange(25, 97, 0);
  // The timing marker: one pixel in the overswing colours, none at 0.
  MouResetMeterRows();
  ScrFillRect(0, 9, 0, kRowY, 640, 3);
  MouDrawPowerMeter(0, 0, 0.2, 0.3);
  ExpectRange(105, 151, 0);
  ExpectRange(176, 176, 1);
  EXPECT_EQ(At(152), untouched);
  EXPECT_EQ(At(175), untouched);
  EXPECT_EQ(At(177), untouched);
}

// At the pause at the top, the frame as it stands.
void DumpAtTheTop() {
  const MOU_SWING* s = MouGetSwing();
  static bool dumped = false;
  if (Feed().passes == 1) dumped = false;
  if (dumped || s->frame != 1600 || (s->phase & MOU_PHASE_DOWNSWING)) return;
  dumped = true;
  ScrUpdate();
  EXPECT_TRUE(PltDumpFrame("swing_top.png"));
  EXPECT_EQ(MouGetSwingFrame(), 50);
}

TEST_F(PowerMeterTest, AWholeSwingFillsTheMeterToTheTopAndTheNextLeavesTheBareTrack) {
  Feed().each_pass = DumpAtTheTop;
  Script(FullSwing());
  ASSERT_EQ(Swing(), MOU_SWING_DONE);
  ScrUpdate();
  ASSERT_TRUE(PltDumpFrame("swing_release.png"));
  // The next swing starts at address: the meter's rows are reset and the bar repainted, so
  // every pixel the meter can draw shows the track again.
  std::vector<STEP> cancel;
  Add(&cancel, 2, {0, 0, false});
  Add(&cancel, 1, {0, 0, false, true});
  Feed() = FEED{};
  Script(cancel);
  EXPECT_EQ(Swing(), MOU_SWING_NONE);
  ExpectRange(26, 351, 2);
  ScrUpdate();
  ASSERT_TRUE(PltDumpFrame("swing_next_address.png"));
}

}  // namespace
}  // namespace swing_test
