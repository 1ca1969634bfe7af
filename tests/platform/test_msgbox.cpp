// Headless message boxes: the scripted answers, and the log of each box on standard error
// with the answer it took.
#include <string>

#include "platform/msgbox.h"
#include "support.h"

namespace {
class MsgBoxTest : public StartupTest {};

TEST_F(MsgBoxTest, HeadlessEachBoxSaysOnStandardErrorWhichAnswerItTook) {
  const struct {
    u32 type, queued, answer;
    const char* said;
  } cases[] = {
      {MBX_OK, 0, MBX_IDOK, "OK"},
      {MBX_OKCANCEL | MBX_ICONQUESTION, 0, MBX_IDCANCEL, "Cancel"},
      {MBX_ABORTRETRYIGNORE, 0, MBX_IDABORT, "Abort"},
      {MBX_YESNOCANCEL, MBX_IDYES, MBX_IDYES, "Yes"},
      {MBX_YESNO, 0, MBX_IDNO, "No"},
      {MBX_RETRYCANCEL | MBX_ICONERROR, MBX_IDRETRY, MBX_IDRETRY, "Retry"},
      {MBX_OK, 9, 9, "9"},  // an answer no button gives
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    if (c.queued) PltMsgBoxQueueAnswer(c.queued);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PltMessageBox("Insert the course disc.", "The Verdant", c.type), c.answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("[The Verdant] Insert the course disc.\n[The Verdant] answered ") +
                  c.said + "\n");
    ASSERT_FALSE(PltMsgBoxHistory().empty());
    EXPECT_EQ(PltMsgBoxHistory().back().answer, c.answer);
  }
}
}  // namespace
