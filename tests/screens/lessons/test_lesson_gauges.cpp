// The swing meters and the feedback on the lesson panel: the power bar drawn between the centre
// and the gauge and never past its picture, the feedback plate after a section start, a swing
// tip while a remark is still being typed, the remarks' speech blocks by column, and the
// feedback's generator seeded when practice starts.
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/maths.h"
#include "core/settings.h"
#include "gfx/draw.h"
#include "gfx/toolkit/typewriter.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lesson_fixture.h"
#include "screens/lessons/media.h"
#include "screens/lessons/scripts.h"
#include "screens/lessons/swingmeters.h"

namespace {
const LESSON_SCRIPT_ROW TRY_INTRO_ROW = {0, LES_OP_TRY_INTRO, 1, 1, 0, "TRY0"};
const LESSON_SCRIPT_ROW TRY_ROW = {0, LES_OP_TRY, 1, 1, 0, "TRY"};

struct DrawnRect {
  i16 src_x, x, w;
};
std::vector<DrawnRect>& Drawn() {
  static std::vector<DrawnRect> drawn;
  return drawn;
}
i16 RecordRect(const u16*, const i16* src, const i16* dst) {
  Drawn().push_back({src[0], dst[0], dst[2]});
  return 0;
}

class LessonGaugesTest : public LessonTest {
 protected:
  void SetUp() override {
    LessonTest::SetUp();
    BuildScreen();
    ASSERT_EQ(PlrSelect(AddPlayer("Ann Lee", 100), 0), 0);
  }
  void TearDown() override {
    if (saved_rect_) ScrDrawImageRect = saved_rect_;
    LessonTest::TearDown();
  }
  void Panel(u16 handed) {
    LesSetLessonHand(handed);
    TypInitLessonChannels();
    ASSERT_EQ(LesBuildLessonPanel(), 0);
  }
  // The power bar's paint at a gauge value: the rectangles it drew.
  std::vector<DrawnRect> PaintBar(f32 value) {
    LesPlotSwingGaugePeak(1, value);
    Drawn().clear();
    saved_rect_ = ScrDrawImageRect;
    ScrDrawImageRect = RecordRect;
    WinSendMessageByID(LES_WID_POWER_BAR, MSG_PAINT, 0, 0);
    ScrDrawImageRect = saved_rect_;
    saved_rect_ = nullptr;
    return Drawn();
  }
  // The feedback text of the lesson language written afresh with these sections ("[NAME]
  // SAMPLE" and a line of text each), and a sample file of that many bytes for each named.
  void WriteFeedback(const std::vector<std::string>& sections, u32 sample_bytes = 4410) {
    char folder[320];
    LesLessonsFolder(folder, sizeof folder);
    std::string host;
    ASSERT_TRUE(PltHostPath((std::string(folder) + CfgGetLessonLanguage()).c_str(), &host));
    const std::string file = host + "/feedback." + CfgGetLanguageCode();
    std::filesystem::remove(file);  // a link into the shared installation is not written through
    std::ofstream out(file, std::ios::binary);
    for (const std::string& s : sections) {
      const std::string name = s.substr(0, s.find(' '));
      const std::string sample = s.substr(s.find(' ') + 1);
      out << "[" << name << "] " << sample << "\r\nThe remark " << name
          << " typed word by word on the plate.\r\n";
      std::filesystem::remove(host + "/" + sample);
      std::ofstream(host + "/" + sample, std::ios::binary) << std::string(sample_bytes, '\x88');
    }
  }
  static std::string PlateText() {
    std::string text;
    for (const auto& line : TypGetChannel(2)->line) text += line;
    return text;
  }
  SCR_DRAW_IMAGE_RECT saved_rect_ = nullptr;
};

TEST_F(LessonGaugesTest, ThePowerBarDrawsFromTheCentreToTheGaugeAndNoFurtherThanItsPicture) {
  for (u16 handed : {1, 0}) {
    SCOPED_TRACE(handed);
    Panel(handed);
    BITMAP_INFO* picture = nullptr;
    ASSERT_EQ(WinGetBitmapInfo(WinGetWinHandleFromWindowID(LES_WID_POWER_BAR), &picture), 0);
    const i16 end = static_cast<i16>(188 + picture->width);  // past the picture's last column
    ASSERT_LT(end, 505);
    LesSetCurrentRow(&TRY_ROW);
    const struct {
      f32 value;
      DrawnRect side1, side0;  // picture column, screen column, width
    } cases[] = {
        {0.5f, {52, 240, 102}, {102, 290, 102}},
        {-0.5f, {26, 214, 26}, {204, 392, 26}},
        {1.3f, {52, 240, static_cast<i16>(end - 240)}, {0, 188, 204}},  // an overswing: 505
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.value);
      const std::vector<DrawnRect> drawn = PaintBar(c.value);
      ASSERT_EQ(drawn.size(), 1u);
      const DrawnRect& want = handed ? c.side1 : c.side0;
      EXPECT_EQ(drawn[0].src_x, want.src_x);
      EXPECT_EQ(drawn[0].x, want.x);
      EXPECT_EQ(drawn[0].w, want.w);
      EXPECT_LE(drawn[0].src_x + drawn[0].w, picture->width);
    }
    EXPECT_TRUE(PaintBar(0.0f).empty());  // nothing between the centre and itself
    LesSetCurrentRow(&TRY_INTRO_ROW);
    EXPECT_TRUE(PaintBar(0.5f).empty());
    LesDestroyLessonPanel();
  }
}

TEST_F(LessonGaugesTest, ASectionStartLeavesTheFeedbackPlateEmptyAndLoadsItsColumnsSpeech) {
  LesEnableSpeech();
  WriteFeedback({"NOTHING nothing.raw", "TEE2A tee2a.raw", "PUTTING1B putt1b.raw"});
  Panel(1);
  LesSetSection(4);  // column 4: "TEE2A" is there, "PUTTING1B" is not
  LesPreloadFeedbackSpeech();
  for (int i = 0; i < 50; ++i) {
    LesStepFeedbackText();
    PltClockAdvance(100);
  }
  EXPECT_EQ(PlateText(), "");
  const LESSON_FEEDBACK_ROW* tee = LesGetFeedbackRow(LesFindFeedbackEntry("TEE2A"));
  const LESSON_FEEDBACK_ROW* putt = LesGetFeedbackRow(LesFindFeedbackEntry("PUTTING1B"));
  EXPECT_NE(tee->speech, 0);
  EXPECT_EQ(tee->speech_length, 4410u);
  EXPECT_EQ(putt->speech, 0);
  // The putting column: the tee shot's block freed, the putt's loaded.
  LesSetSection(11);
  LesPreloadFeedbackSpeech();
  EXPECT_EQ(tee->speech, 0);
  EXPECT_NE(putt->speech, 0);
  // A chosen remark is typed and spoken; the gate lasts its speech and 1.5 s more.
  LesSetCurrentRow(&TRY_ROW);
  LesMarkFeedback("PUTTING1B");
  const u32 now = TimGetTicks();
  LesChooseFeedback(11);
  const f64 speech_ticks = 4410 * 2 * 1193046.0 / 22050;
  EXPECT_NEAR(static_cast<f64>(LesGetFeedbackState()->earliest_next - now),
              speech_ticks + 1789570.0, 50 * 1193.0);
  LesFinishFeedbackText();
  EXPECT_NE(PlateText().find("The remark PUTTING1B"), std::string::npos) << PlateText();
  EXPECT_NE(putt->speech, 0);  // its block stays for the section
  LesFreeLessonSpeech();
  EXPECT_EQ(putt->speech, 0);
}

TEST_F(LessonGaugesTest, ATipWhileARemarkIsStillTypedMarksNothing) {
  WriteFeedback({"TIMID timid.raw", "MOUSEDIR mousedir.raw"});
  Panel(1);
  LesSetCurrentRow(&TRY_INTRO_ROW);
  LesSetSection(0);
  LesMarkFeedback("TIMID");
  LesChooseFeedback(0);
  ASSERT_NE(TypGetChannel(2)->finished, 1);
  LesGiveSwingFeedback(2);
  EXPECT_EQ(LesGetFeedbackState()->tip, 2);
  EXPECT_EQ(LesGetFeedbackRow(LesFindFeedbackEntry("MOUSEDIR"))->mark, 0);
  // The hook typed the remark out before it let the swing go on.
  EXPECT_NE(PlateText().find("The remark TIMID"), std::string::npos) << PlateText();
}

using LessonSeedTest = LessonTest;

TEST_F(LessonSeedTest, PracticeSeedsTheFeedbacksGeneratorFromTheTickClock) {
  LesSeedFeedbackRandom(0);
  PltClockAdvance(5000);
  const u32 before = TimGetTicks();
  PractiseAt(1);
  const u32 seed = LesGetFeedbackRandomState();
  EXPECT_GE(seed, before);
  EXPECT_LE(seed, TimGetTicks());
}
}  // namespace
