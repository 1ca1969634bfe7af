// The fatal-error routine, its texts and the warnings file.
#include <cstdio>

#include "app/system.h"
#include "core/error.h"
#include "platform/msgbox.h"
#include "support.h"

namespace {
class ErrorTest : public StartupTest {
 protected:
  // Raises through f and returns what was printed; the exit status goes to *code.
  template <class F>
  std::string Raise(F f, int* code) {
    testing::internal::CaptureStdout();
    *code = ExpectExit(f);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(ErrorTest, FatalErrorPrintsKeepsAndLaunchesTheViewer) {
  int code = 0;
  std::string out = Raise([] { ErrFatal(EC_OPEN_FILE_NAMED, "C:\\DATA\\X.TGA"); }, &code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "Unable to open file (C:\\DATA\\X.TGA)\n X:  0.0, Y:  0.0, Z:  0.0\n");
  EXPECT_EQ(ReadFile("error.txt"), "Unable to open file (C:\\DATA\\X.TGA)");
  EXPECT_EQ(launches_.size(), 1u);
  EXPECT_EQ(SysGetShutdownStage(), SYS_SHUTDOWN_STAGES);
}

// Outside the shutdown every fatal call ends the program with its message; once the shutdown
// has begun the closing-safe calls return, printing and keeping nothing.
TEST_F(ErrorTest, TheClosingSafeCallsEndTheProgramUntilTheShutdownBegins) {
  const struct {
    const char* what;
    void (*raise)();
  } calls[] = {
      {"ErrFatalUnlessClosing", [] { ErrFatalUnlessClosing(EC_OPEN_FILE_NAMED, "A.BIN"); }},
      {"ErrFatalFUnlessClosing",
       [] { ErrFatalFUnlessClosing("Unable to open file (%s)", "A.BIN"); }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FatalText(c.raise), "Unable to open file (A.BIN)");
    ErrSetShutdownGuard();
    testing::internal::CaptureStdout();
    c.raise();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(ErrIsErrorPending());
    EXPECT_STREQ(ErrGetKeptText(), "");
    EXPECT_TRUE(launches_.empty());
    ResetAfterFatal();
  }
}

TEST_F(ErrorTest, CodeZeroEndsWithoutAReport) {
  int code = -1;
  Raise([] { ErrFatal(EC_NONE); }, &code);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(FileExists("error.txt"));
  EXPECT_TRUE(launches_.empty());
  EXPECT_EQ(SysGetShutdownStage(), SYS_SHUTDOWN_STAGES);
}

TEST_F(ErrorTest, LongMessagesAreCutTo159Characters) {
  std::string text(300, 'a');
  int code = 0;
  Raise([&] { ErrFatalF("%s!", text.c_str()); }, &code);
  EXPECT_EQ(ReadFile("error.txt"), std::string(159, 'a'));
}

TEST_F(ErrorTest, CodesOutsideTheTableGiveAGenericText) {
  EXPECT_STREQ(ErrGetText(EC_TEXT), "%s");
  EXPECT_STREQ(ErrGetText(89), "Unknown error code 89");
  int code = 0;
  Raise([] { ErrFatal(500, "ignored"); }, &code);
  EXPECT_EQ(ReadFile("error.txt"), "Unknown error code 500");
}

TEST_F(ErrorTest, WarningsFileFillsAtMostThirteenEntries) {
  std::string twenty;
  for (int i = 1; i <= 20; ++i) twenty += "line " + std::to_string(i) + "\r\n";
  WriteFile("WARNINGS.TXT", twenty);
  ASSERT_EQ(ErrLoadWarnings(), 0);
  EXPECT_STREQ(ErrGetWarningLine(0), "There is no WARNINGS.TXT file available");
  EXPECT_STREQ(ErrGetWarningLine(1), "line 1\n");
  EXPECT_STREQ(ErrGetWarningLine(13), "line 13\n");

  ErrResetModule();
  WriteFile("WARNINGS.TXT", "a\r\nb\r\nc\r\n");
  ASSERT_EQ(ErrLoadWarnings(), 0);
  EXPECT_STREQ(ErrGetWarningLine(3), "c\n");
  for (u16 line = 4; line <= 13; ++line) EXPECT_STREQ(ErrGetWarningLine(line), "");

  // A line longer than an entry continues in the next one.
  ErrResetModule();
  WriteFile("WARNINGS.TXT", std::string(130, 'z') + "\r\nnext\r\n");
  ASSERT_EQ(ErrLoadWarnings(), 0);
  EXPECT_EQ(std::string(ErrGetWarningLine(1)), std::string(119, 'z'));
  EXPECT_EQ(std::string(ErrGetWarningLine(2)), std::string(11, 'z') + "\n");
  EXPECT_STREQ(ErrGetWarningLine(3), "next\n");

  // A NUL byte hides the rest of its entry, never the line end: the later entries stay put.
  ErrResetModule();
  WriteFile("WARNINGS.TXT", std::string("a\0b\r\n\0\r\nc\r\n", 11));
  ASSERT_EQ(ErrLoadWarnings(), 0);
  EXPECT_STREQ(ErrGetWarningLine(1), "a");
  EXPECT_STREQ(ErrGetWarningLine(2), "");
  EXPECT_STREQ(ErrGetWarningLine(3), "c\n");

  std::remove((root_ + "/WARNINGS.TXT").c_str());
  EXPECT_EQ(ErrLoadWarnings(), 2);
}

TEST_F(ErrorTest, OnlyLineSixIsFormattedAndOnlyWithOneIntConversion) {
  struct Case {
    u16 line;
    const char* warnings_line6;
    const char* kept;
  } cases[] = {
      {6, "Needs %d MB.", "Needs 8 MB."},
      {6, "Needs %d MB (%d%%).", "Needs %d MB (%d%%)."},  // two conversions: literal
      {6, "Needs %s MB.", "Needs %s MB."},                // not an integer: literal
      {6, "100%% needs %d MB.", "100% needs 8 MB."},
      {2, "unused", "Warning 2."},
      {14, "unused", "Warning 7."},  // 14 and above raise line 7
      {200, "unused", "Warning 7."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warnings_line6);
    ErrResetModule();
    SysResetModule();
    std::string text;
    for (int i = 1; i <= 13; ++i)
      text +=
          (i == 6 ? std::string(c.warnings_line6) : "Warning " + std::to_string(i) + ".") + "\r\n";
    WriteFile("WARNINGS.TXT", text);
    ASSERT_EQ(ErrLoadWarnings(), 0);
    int code = 0;
    u16 line = c.line;
    Raise([line] { ErrWarning(line, 8); }, &code);
    EXPECT_EQ(code, 1);
    // The line end read with the line is written back as a DOS text file's CR LF.
    EXPECT_EQ(ReadFile("error.txt"), std::string(c.kept) + "\r\n");
  }
}

TEST_F(ErrorTest, MessageBoxShowsTheWarningLine) {
  WriteWarnings();
  ASSERT_EQ(ErrLoadWarnings(), 0);
  PltMsgBoxQueueAnswer(MBX_IDRETRY);
  EXPECT_EQ(ErrMessageBox(5, MBX_RETRYCANCEL), MBX_IDRETRY);
  EXPECT_EQ(ErrMessageBox(20, MBX_OK), MBX_IDOK);
  const auto& boxes = PltMsgBoxHistory();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Warning 5.\n");
  EXPECT_EQ(boxes[0].caption, "The Verdant");
  EXPECT_EQ(boxes[1].text, "Unknown warning line 20");
}
}  // namespace
