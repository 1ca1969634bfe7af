// The golfer's spans in view 0 from the current player's ball: the ball's point, scale and
// depth, the body and feet spans agreeing with the spans at the ball, the refusals (a scale
// below 10 % is out of a camera's reach: its floor is 30 %), and the frame span of the loaded
// animation where the animation draws it.
#include <string>
#include <vector>

#include "core/display.h"
#include "core/error.h"
#include "core/port.h"
#include "course/course.h"
#include "course/views.h"
#include "game/player.h"
#include "platform/surface.h"
#include "support.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/rle.h"
#include "tools/kit/golfer/swing.h"

namespace {
const i32 M = 65536;

class GolferSpanTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    CamSetViewport(640, 480, 0, 0, 0);
    const i32 eye[3] = {0, 16 * M / 10, 0}, target[3] = {0, 0, -9 * M};
    CamLookAt(eye, target, 0.8f, 0);
    const i32 pin[3] = {0, 0, -200 * M};
    CrsSetPinPosition(pin);
  }
  void AddPlayer(u16 left_handed, const i32 ball[3]) {
    PLAYER_SLOT s{};
    PlrInitNewSlot(&s);
    s.profile.options = static_cast<u8>(left_handed ? s.profile.options | PLR_OPT_LEFT_HANDED
                                                    : s.profile.options & ~PLR_OPT_LEFT_HANDED);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&s, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
    PlrSetBallPosition(ball);
  }
};

TEST_F(GolferSpanTest, BodyAndFeetSpansInTheViewAgreeWithTheSpansAtTheBall) {
  const i32 balls[][3] = {{-1 * M, 0, -9 * M}, {2 * M, 0, -12 * M}, {0, 0, -30 * M}};
  for (u16 left = 0; left < 2; ++left) {
    for (const auto& ball : balls) {
      SCOPED_TRACE(std::to_string(left) + " " + std::to_string(ball[0]) + " " +
                   std::to_string(ball[2]));
      PlrClearAllSlots(1);
      AddPlayer(left, ball);
      i16 screen[2];
      ASSERT_EQ(CamProjectPoint(ball, screen, 0), 0);
      const i32 depth = CamLastDepth();
      i16 body[3], feet[3];
      ASSERT_EQ(PlrGolferSpanAtBall(body, feet, screen, depth), 0);

      for (u16 mode : {1, 2, 4, 7}) {
        PLR_GOLFER_SPAN span;
        ASSERT_EQ(PlrGolferSpanForView(&span, mode), 0) << mode;
        EXPECT_EQ(span.x, screen[0]);
        EXPECT_EQ(span.y, screen[1]);
        EXPECT_EQ(span.scale, static_cast<u16>(body[2]));
        EXPECT_EQ(span.depth, depth);
        const i16* want = mode == 2 ? body : mode == 4 ? feet : nullptr;
        EXPECT_EQ(span.left, want ? want[0] : 0) << mode;
        EXPECT_EQ(span.right, want ? want[1] : 0) << mode;
        if (want) {
          // The golfer stands on the side of the ball that the hand gives.
          const i32 behind = left ? span.right - span.x : span.x - span.left;
          const i32 ahead = left ? span.x - span.left : span.right - span.x;
          EXPECT_GT(behind, ahead) << mode;
        }
      }
    }
  }
}

TEST_F(GolferSpanTest, ABallOutsideTheViewOrAtAScaleOutOfRangeHasNoSpan) {
  struct Case {
    const char* what;
    i32 ball[3];
  } cases[] = {
      {"behind the eye", {0, 0, 5 * M}},
      {"far to the side", {-60 * M, 0, -9 * M}},
      {"too near: above 200 %", {0, 14 * M / 10, -1 * M}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlrClearAllSlots(1);
    AddPlayer(0, c.ball);
    for (u16 mode : {1, 2, 3, 4}) {
      PLR_GOLFER_SPAN span;
      EXPECT_EQ(PlrGolferSpanForView(&span, mode), EC_POSITION_NOT_IN_PHOTO) << mode;
    }
  }
}

// The animation built through the players' hooks: the frame span is the frame as drawn.
class GolferFrameTest : public GolferSpanTest {
 protected:
  void SetUp() override {
    GolferSpanTest::SetUp();
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
    WriteFile("SWINGS/MPLR0001/SWING.BIN", DemoEncodeOneSwingCatalogue());
    ASSERT_EQ(SwgLoadSwingInfo(1), 0);
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    DspRelease();
    PltSetPixelLayout(16);
    ASSERT_EQ(DspInit(1, 0), 1u);
  }
  // A film of solid frames, its ball 8 pixels from the left edge.
  void WriteFilm(i16 w, i16 h) {
    std::vector<u16> pixels(static_cast<size_t>(w), 0x4208);
    std::vector<u8> row(RleRowBytesMax(w));
    std::string frame;
    for (i16 y = 0; y < h; ++y)
      frame.append(reinterpret_cast<char*>(row.data()), RleEncodeRow(row.data(), pixels.data(), w));
    frame.push_back(static_cast<char>(RLE_FRAME_END));
    WriteFile("SWINGS/MPLR0001/PT000.S16",
              DemoEncodeS16({w, h, 8, static_cast<i16>(h - 2), {frame, frame}}));
  }
};

TEST_F(GolferFrameTest, TheFrameSpanIsWhereTheAnimationDrawsTheFrameAndHoldsTheBall) {
  const i32 ball[3] = {-1 * M, 0, -9 * M};
  WriteFilm(40, 60);
  for (u16 left = 0; left < 2; ++left) {
    SCOPED_TRACE(left);
    PlrClearAllSlots(1);
    AddPlayer(left, ball);
    AnmSetRebuildFlag(1);
    ASSERT_EQ(AnmLoadSwing(0), 0);
    PLR_GOLFER_SPAN span;
    ASSERT_EQ(PlrGolferSpanForView(&span, 3), 0);
    ASSERT_GE(span.scale, 25);
    ASSERT_LE(span.scale, 150);
    u16 x, y, w, h;
    AnmGetScreenPos(&x, &y);
    AnmGetFrameSize(&w, &h);
    EXPECT_EQ(span.left, static_cast<i16>(x));
    EXPECT_EQ(span.right - span.left, w);
    EXPECT_LE(span.left, span.x);
    EXPECT_GE(span.right, span.x);
    // The film's ball is 8 pixels from its left edge; mirrored, from its right edge.
    const i32 ball_offset = span.scale * 8 / 100;
    EXPECT_EQ(left ? span.x - span.left : span.right - span.x, ball_offset);
  }
}
}  // namespace
