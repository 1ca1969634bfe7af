// Typewriter channels: sections found in text files (headers, names without regard to case,
// sample names that would leave their folder, overlong lines and sections), the body grammar
// stepped at exact tick counts under the virtual clock, wrapping and scrolling, words too wide
// for a line, the speech's duration, end time and wrap of the tick clock, and the freeing of
// the caller's speech block.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/banks.h"
#include "audio/dsound.h"
#include "audio/effects.h"
#include "audio/sound_fixture.h"
#include "audio/voices.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/paths.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "core/playmode.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/media.h"
#include "screens/lessons/scripts.h"
#include "toolkit_fixture.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/sound/typewriter.h"

namespace toolkit_test {
namespace {
enum : u16 { kCounting = 103 };

u32& Paints(u16 wid) {
  static u32 paints[2000];
  return paints[wid];
}
i16 CountingProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_PAINT) ++Paints(WinGetWindowID(window));
  return WinDefWindowProc(window, message, wparam, lparam);
}

typedef std::vector<std::string> LINES;

class TypewriterTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    WinRegisterClass(kCounting, 0, CountingProc);
    for (u16 wid : {WID_LESSONSMALLTEXT, WID_LESSONUPPERTEXT, WID_LESSONLOWERTEXT, WID_QCBTEXT,
                    WID_LESSONINTROTEXT})
      Make(wid, 0, 0, 200, 52, WIN_ROOT, WSTYLE_ENABLED, kCounting, 0);
    PltClockSetVirtual(0, 0);  // the clock moves only when the test moves it
    TimStartClock();           // ticks = trunc(ms x 1193.046)
    TypInitLessonChannels();
    TypInitQcbChannel();
  }
  std::string Path(const std::string& name) { return std::string(PthGetPath(PTH_DEFAULT)) + name; }
  // A text file in the data folder; its path.
  std::string Text(const std::string& name, const std::string& bytes) {
    WriteFile("DATA/" + name, bytes);
    return Path(name);
  }
  void Load(u8 channel, const std::string& body, const char* section = "S") {
    TypLoadText(channel,
                Text("T.TXT", std::string("[") + section + "] s.raw\n" + body + "\n").c_str(),
                section);
  }
  LINES Lines(u8 channel) {
    const TYPE_CHANNEL* c = TypGetChannel(channel);
    return LINES(c->line, c->line + TYP_LINES);
  }
  static u16 Width(const std::string& text) {
    FntSelectFont(TYP_FONT);
    u16 w = 0, h = 0;
    EXPECT_EQ(FntMeasureText(text.c_str(), &w, &h), 0);
    return w;
  }
  // The voice playing a phrase; -1 for none.
  static i32 SpeechVoice() {
    for (u32 v = 0; v < VOICE_COUNT; ++v)
      if (voice_get(v)->effect == SFX_SPEECH && dsound_is_playing(v)) return static_cast<i32>(v);
    return -1;
  }
  // Steps the channel until it is finished (a step every `ms`); the number of steps.
  int RunToEnd(u8 channel, u32 ms, int limit = 10000) {
    MEMHANDLE speech = 0;
    for (int steps = 1; steps <= limit; ++steps) {
      PltClockAdvance(ms);
      if (TypStepChannel(channel, &speech) == TYP_ALL_DONE) return steps;
    }
    return -1;
  }
};

TEST_F(TypewriterTest, SectionsAreFoundByNameWithTheirSampleNames) {
  const std::string file = Text("LESSON.TXT",
                                "[INTRO] intro.raw\r\n"
                                "First line\r\n"
                                "[Second] two.raw trailing words\r\n"
                                "Line one\r\n"
                                "line two\r\n"
                                "[THIRD]\r\n"
                                "no sample\r\n"
                                "[LAST] last.raw\r\n");
  struct {
    const char* section;
    const char* text;
    const char* sound;
  } cases[] = {
      {"intro", "First line", "intro.raw"},
      {"SECOND", "Line one\nline two", "two.raw"},  // the final line end is dropped
      {"Third", "no sample", ""},
      {"LAST", "", "last.raw"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.section);
    TypLoadText(0, file.c_str(), k.section);
    const TYPE_CHANNEL* c = TypGetChannel(0);
    EXPECT_STREQ(c->text, k.text);
    EXPECT_STREQ(TypGetSectionSound(), k.sound);
    EXPECT_EQ(c->finished, 0);
    EXPECT_EQ(c->cursor, c->text);
  }
}

TEST_F(TypewriterTest, SampleNamesThatLeaveTheirFolderAreRefused) {
  for (const char* name : {"..\\speech.raw", "sub/x.raw", "a\\b.raw", "x..raw", ".."}) {
    SCOPED_TRACE(name);
    TypLoadText(0, Text("S.TXT", std::string("[A] ") + name + "\nwords\n").c_str(), "A");
    EXPECT_STREQ(TypGetSectionSound(), "");
    EXPECT_STREQ(TypGetChannel(0)->text, "words");  // the text itself is loaded
  }
}

TEST_F(TypewriterTest, AMissingFileLeavesTheChannelFinishedAMissingSectionAnEmptyText) {
  Load(1, "Old words");
  TypLoadText(1, Path("NONE.TXT").c_str(), "S");
  EXPECT_EQ(TypGetChannel(1)->finished, 1);

  // A section that is not found starts an empty text: the old one does not type again.
  Load(1, "Old words");
  MEMHANDLE speech = 0;
  PltClockAdvance(1000);
  TypLoadText(1, Path("T.TXT").c_str(), "ABSENT");
  EXPECT_STREQ(TypGetChannel(1)->text, "");
  EXPECT_EQ(TypGetChannel(1)->due, 0u);
  EXPECT_EQ(TypGetChannel(1)->start, TimGetTicks());
  PltClockAdvance(1);
  EXPECT_EQ(TypStepChannel(1, &speech), TYP_ALL_DONE);
  EXPECT_EQ(Lines(1), (LINES{"", "", "", ""}));
}

TEST_F(TypewriterTest, OverlongLinesAndSectionsAreCutAtTheirLimits) {
  // The rest of a line past 255 characters is skipped, even a bracket in it.
  std::string overlong = std::string(300, 'a') + "[B] b.raw";
  TypLoadText(0, Text("L.TXT", "[A] a.raw\n" + overlong + "\nend\n").c_str(), "A");
  EXPECT_EQ(std::string(TypGetChannel(0)->text), std::string(255, 'a') + "end");

  // A section keeps its first 2,047 characters.
  std::string body;
  for (int i = 0; i < 40; ++i) body += std::string(79, 'x') + "\n";
  TypLoadText(0, Text("L.TXT", "[A] a.raw\n" + body).c_str(), "A");
  EXPECT_EQ(std::strlen(TypGetChannel(0)->text), 2047u);
}

// Damaged lines: the skip of an overlong line tests a piece's length before looking at its
// last byte, and ends at the real line end whatever bytes come first; NUL bytes are dropped.
TEST_F(TypewriterTest, NulBytesNeitherMoveNorHideLineEnds) {
  const std::string a255(255, 'a'), nul(1, '\0');
  struct Case {
    const char* what;
    std::string body;
    std::string text;
  } cases[] = {
      {"an overlong line whose next piece starts with a NUL", a255 + nul, a255},
      {"an overlong line ending in a NUL and a line end", a255 + nul + "\nnext\n", a255 + "next"},
      {"a NUL in the skipped piece", std::string(300, 'a') + "b" + nul + "c\nnext\n",
       a255 + "next"},
      {"a NUL in the first piece of an overlong line",
       "ab" + nul + std::string(300, 'c') + "\nnext\n", "ab" + std::string(252, 'c') + "next"},
      {"a NUL in a short line", "ab" + nul + "cd\nnext\n", "abcd\nnext"},
      {"a bracket after a NUL still makes a header", "x\ny" + nul + "[B]\nnext\n", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypLoadText(0, Text("D.TXT", "[A] a.raw\n" + c.body).c_str(), "A");
    EXPECT_EQ(std::string(TypGetChannel(0)->text), c.text);
  }
  // The whole file of that first case, without a header: nothing is read below the buffer.
  TypLoadText(0, Text("D.TXT", a255 + nul).c_str(), "A");
  EXPECT_STREQ(TypGetChannel(0)->text, "");
}

TEST_F(TypewriterTest, TheGrammarTypesAtItsTickCounts) {
  // Channel 0: 59,652 ticks a step, 596,523 for the pause; "#3000#" is due 3,579,000 ticks
  // after the start. A step is due once the elapsed ticks exceed the due time.
  Load(0, "Hello ~world #3000#next\\line");
  ASSERT_LT(Width("Hello world next"), 196);
  struct {
    u32 ms;  // since the load
    i16 result;
    const char* line2;
    const char* line3;
  } steps[] = {
      {0, TYP_SPEECH_DONE, "", ""},  // nothing is due before the first tick
      {1, TYP_SPEECH_DONE, "", "Hello"},
      {50, TYP_TYPING, "", "Hello"},  // 59,652 ticks not yet passed: waiting
      {51, TYP_SPEECH_DONE, "", "Hello "},
      {101, TYP_SPEECH_DONE, "", "Hello "},  // the pause sign
      {600, TYP_TYPING, "", "Hello "},       // due 715,827
      {601, TYP_SPEECH_DONE, "", "Hello world"},
      {651, TYP_SPEECH_DONE, "", "Hello world "},
      {701, TYP_SPEECH_DONE, "", "Hello world "},  // "#3000#"
      {2999, TYP_TYPING, "", "Hello world "},
      {3000, TYP_SPEECH_DONE, "", "Hello world next"},
      {3050, TYP_SPEECH_DONE, "Hello world next", ""},  // the backslash scrolls
      {3100, TYP_SPEECH_DONE, "Hello world next", "line"},
      {3150, TYP_ALL_DONE, "Hello world next", "line"},
      {3200, TYP_ALL_DONE, "Hello world next", "line"},
  };
  MEMHANDLE speech = 0;
  u32 now = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.ms);
    PltClockAdvance(s.ms - now);
    now = s.ms;
    EXPECT_EQ(TypStepChannel(0, &speech), s.result);
    EXPECT_EQ(Lines(0), (LINES{"", "", s.line2, s.line3}));
  }
  EXPECT_EQ(TypGetChannel(0)->finished, 1);
}

TEST_F(TypewriterTest, PausesAreShortOnChannelsTwoAndFour) {
  // Steps of 10 ticks; the pause is 10 ticks on channels 2 and 4, 894,784 on channel 3.
  struct {
    u8 channel;
    u32 ms;  // when the word after the pause shows
  } cases[] = {{2, 1}, {4, 1}, {3, 751}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.channel);
    Load(k.channel, "a ~b");
    MEMHANDLE speech = 0;
    const u16 wid = TypGetChannel(k.channel)->window_id;
    const u32 paints = Paints(wid);
    u32 now = 1;
    PltClockAdvance(1);
    i16 result = TypStepChannel(k.channel, &speech);
    if (k.ms > 1) {
      EXPECT_EQ(result, TYP_SPEECH_DONE);
      EXPECT_EQ(Lines(k.channel)[3], "a ");
      PltClockAdvance(k.ms - 1 - now);
      EXPECT_EQ(TypStepChannel(k.channel, &speech), TYP_TYPING);
      PltClockAdvance(1);
      result = TypStepChannel(k.channel, &speech);
    }
    // The last word and the end of the text in one step: the word is still painted.
    EXPECT_EQ(result, TYP_ALL_DONE);
    EXPECT_EQ(Lines(k.channel)[3], "a b");
    EXPECT_EQ(Paints(wid), paints + (k.ms > 1 ? 2 : 1));
  }
}

TEST_F(TypewriterTest, PastDueTimesTypeAtOnceAndSpacesStartNoLine) {
  Load(2, "one #5#two - three\\ four\\-five");
  PltClockAdvance(1);
  MEMHANDLE speech = 0;
  // "#5#" makes the rest due at 5,965 ticks: typing waits for it.
  EXPECT_EQ(TypStepChannel(2, &speech), TYP_SPEECH_DONE);
  EXPECT_EQ(Lines(2)[3], "one ");
  PltClockAdvance(5);
  EXPECT_EQ(TypStepChannel(2, &speech), TYP_SPEECH_DONE);
  EXPECT_EQ(Lines(2), (LINES{"", "", "one two - three", ""}));
  PltClockAdvance(1);
  EXPECT_EQ(TypStepChannel(2, &speech), TYP_SPEECH_DONE);  // the space after "\" is dropped
  EXPECT_EQ(Lines(2), (LINES{"", "one two - three", "four", ""}));
  PltClockAdvance(1);
  EXPECT_EQ(TypStepChannel(2, &speech), TYP_ALL_DONE);
  EXPECT_EQ(Lines(2)[3], "-five");  // a hyphen does start a line
}

TEST_F(TypewriterTest, AWordThatDoesNotFitMovesWholeToTheNextLine) {
  // Channel 1 wraps at 143 pixels.
  std::string words;
  while (Width(words + "word ") < 143) words += "word ";
  Load(1, words + "longerword end");
  ASSERT_GE(Width(words + "longerword"), 143);
  EXPECT_GT(RunToEnd(1, 60), 0);
  LINES lines = Lines(1);
  EXPECT_EQ(lines[2], words);
  EXPECT_EQ(lines[3], "longerword end");
}

TEST_F(TypewriterTest, AWordWiderThanALineIsBrokenAndTheChannelFinishes) {
  // Channel 1 wraps at 143 pixels: n letters fit a line, the word has 2n + 1.
  size_t n = 0;
  while (Width(std::string(n + 1, 'W')) < 143) ++n;
  Load(1, "ab " + std::string(2 * n + 1, 'W') + " cd");
  EXPECT_GT(RunToEnd(1, 60, 200), 0);
  EXPECT_EQ(Lines(1), (LINES{"ab ", std::string(n, 'W'), std::string(n, 'W'), "W cd"}));

  // A letter wider than the whole line still moves on, one to a line.
  TypClearChannel(1);
  Load(1, "WW");
  TYPE_CHANNEL* c = const_cast<TYPE_CHANNEL*>(TypGetChannel(1));
  c->wrap_width = 2;
  EXPECT_GT(RunToEnd(1, 60, 200), 0);
  EXPECT_EQ(Lines(1), (LINES{"", "W", "W", ""}));
}

TEST_F(TypewriterTest, SpeechLastsItsSamplesAndTheStepWaitsForIt) {
  ASSERT_EQ(StartSound(), 1);
  MEMHANDLE block = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(22050, &block, &p, MID_GAME, 0), 0);
  EXPECT_EQ(TypPlaySpeech(22050, &block), 2386093u);
  // One segment, the whole block, on a voice of handle 0.
  const i32 voice = SpeechVoice();
  ASSERT_GE(voice, 0);
  EXPECT_EQ(voice_get(static_cast<u32>(voice))->handle, 0);
  EXPECT_EQ(sound_effect(SFX_SPEECH)->count, 1u);
  EXPECT_EQ(sound_sample(SFX_SPEECH_FIRST_SAMPLE)->data,
            reinterpret_cast<const u32*>(static_cast<u8*>(p) + 4));
  EXPECT_EQ(sound_sample(SFX_SPEECH_FIRST_SAMPLE)->length, (22050u - 4) / 4);
  // Length 0 starts nothing: the phrase playing keeps its end time.
  const u32 end = dsound_voice(static_cast<u32>(voice))->end_time;
  PltClockAdvance(10);
  EXPECT_EQ(TypPlaySpeech(0, &block), 0u);
  EXPECT_EQ(dsound_voice(static_cast<u32>(voice))->end_time, end);

  // A channel done typing reports 1 while the speech plays, then 3 with the block freed.
  TypPlaySpeech(22050, &block);
  Load(0, "Hi");
  EXPECT_EQ(RunToEnd(0, 100, 5), -1);
  EXPECT_EQ(TypStepChannel(0, &block), TYP_TEXT_DONE);
  EXPECT_NE(block, 0);
  PltClockAdvance(2000);
  EXPECT_EQ(TypStepChannel(0, &block), TYP_ALL_DONE);
  EXPECT_EQ(block, 0);
  EXPECT_EQ(TypGetSpeechEnd(), 0u);
}

TEST_F(TypewriterTest, TheSpeechEndSurvivesTheWrapOfTheTickClock) {
  // 2^32 ticks are 3,600,000 ms: a 2 s sample started a second before the wrap ends after it.
  PltClockAdvance(3599000);
  MEMHANDLE block = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(22050, &block, &p, MID_GAME, 0), 0);
  TypPlaySpeech(22050, &block);
  EXPECT_LT(TypGetSpeechEnd(), TimGetTicks());  // the end time has wrapped
  EXPECT_EQ(TypIsSpeechDone(), 0);
  PltClockAdvance(1999);
  EXPECT_EQ(TypIsSpeechDone(), 0);
  PltClockAdvance(2);
  EXPECT_EQ(TypIsSpeechDone(), 1);
  EXPECT_EQ(TypGetSpeechEnd(), 0u);
  EXPECT_EQ(TypIsSpeechDone(), 1);  // none
}

TEST_F(TypewriterTest, LoadingSpeechWaitsForThePreviousAndFreesTheOldBlock) {
  WriteFile("DATA/A.RAW", std::string(22050, '\x11'));
  MEMHANDLE block = 0;
  EXPECT_EQ(TypLoadSpeech(Path("A.RAW").c_str(), &block), 22050u);
  ASSERT_NE(block, 0);
  EXPECT_EQ(MemIsMemoryLocked(block), 1);
  void* p = nullptr;
  ASSERT_EQ(MemGetPointerFromID(block, &p), 0);
  EXPECT_EQ(static_cast<u8*>(p)[22049], 0x11);

  TypPlaySpeech(22050, &block);  // 2 s; the clock now moves 1 ms a read
  PltClockSetVirtual(PltClockMs(), 1);
  const u32 before = TimGetTicks();
  EXPECT_EQ(TypLoadSpeech(Path("A.RAW").c_str(), &block), 22050u);
  EXPECT_GE(TimGetTicks() - before, 2386093u);
  EXPECT_EQ(MemGetSizeofMemoryBlock(block), 22050u);

  // A file that cannot be read: 0, and the caller's old block is gone.
  EXPECT_EQ(TypLoadSpeech(Path("NONE.RAW").c_str(), &block), 0u);
  EXPECT_EQ(block, 0);
  i16 handles = 0, streams = 0;
  FilGetOpenCounts(&handles, &streams);
  EXPECT_EQ(streams, 0);
}

TEST_F(TypewriterTest, ClearingEmptiesTheLinesAndStopsTheSpeech) {
  Load(3, "typed words");
  RunToEnd(3, 1);
  MEMHANDLE block = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(22050, &block, &p, MID_GAME, 0), 0);
  ASSERT_EQ(StartSound(), 1);
  TypPlaySpeech(22050, &block);
  const i32 voice = SpeechVoice();
  ASSERT_GE(voice, 0);
  TypClearChannel(3);
  EXPECT_EQ(Lines(3), (LINES{"", "", "", ""}));
  EXPECT_EQ(dsound_is_playing(static_cast<u32>(voice)), 0u);
  EXPECT_EQ(TypStepChannel(3, &block), TYP_ALL_DONE);
  TypPlaySpeech(22050, &block);
  EXPECT_EQ(TypStepChannel(3, &block), TYP_TEXT_DONE);  // cleared, but new speech plays
}

TEST_F(TypewriterTest, TheDemoTextTypesToTheEndInEveryLanguage) {
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::string bytes, error;
    ASSERT_TRUE(DemoBuildTypewriterText(language, &bytes, &error)) << error;
    const std::string file = Text("TYPEDEMO.TXT", bytes);
    for (const char* section : {"WELCOME", "PUTTING"}) {
      SCOPED_TRACE(std::string(demo_language_codes[language]) + " " + section);
      TypClearChannel(0);
      TypLoadText(0, file.c_str(), section);
      EXPECT_STREQ(TypGetSectionSound(), "TYPEDEMO.RAW");
      EXPECT_GT(std::strlen(TypGetChannel(0)->text), 40u);
      EXPECT_GT(RunToEnd(0, 51), 10);
    }
  }
}
// The professional's first lines in every lesson-language folder of the demo's disc and every
// text language: within the typewriter's limits (no word wider than the small panel's line),
// each header naming a sample of its folder, typed to the end.
TEST_F(TypewriterTest, TheLessonTextsKeepTheLimitsAndTypeToTheEnd) {
  for (u32 folder = 0; folder < DEMO_LANGUAGES; ++folder)
    for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
      const std::string path = std::string(VERDANT_DEMO_DATA) + "/cd/VERDANT/LESSONS/" +
                               demo_language_folders[folder] + "/";
      std::ifstream in(path + "Ardley." + demo_language_codes[language], std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ASSERT_FALSE(bytes.empty());
      const std::string file = Text("ARDLEY.TXT", bytes);
      for (const char* section : {"NEWINTRO", "NEWHANDED"}) {
        SCOPED_TRACE(std::string(demo_language_folders[folder]) + " " +
                     demo_language_codes[language] + " " + section);
        TypClearChannel(0);
        TypLoadText(0, file.c_str(), section);
        EXPECT_TRUE(std::filesystem::exists(path + TypGetSectionSound())) << TypGetSectionSound();
        const std::string text = TypGetChannel(0)->text;
        EXPECT_GT(text.size(), 40u);
        EXPECT_LT(text.size(), 2048u);
        std::string word;
        for (char c : text + " ") {
          if (std::strchr(" -\\#~\n", c) == nullptr) {
            word += c;
            continue;
          }
          if (!word.empty()) {
            EXPECT_LT(Width(word), 196) << word;
          }
          word.clear();
        }
        EXPECT_GT(RunToEnd(0, 51), 10);
      }
    }
}

TEST_F(TypewriterTest, TheDemoSectionIsTypedInStepWithItsSpokenSample) {
  std::ifstream text_in(VERDANT_DEMO_DATA "/verdant/DATA/TYPEDEMO.ENG", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(text_in)),
                         std::istreambuf_iterator<char>());
  std::ifstream sample_in(VERDANT_DEMO_DATA "/verdant/DATA/TDWELENG.RAW", std::ios::binary);
  const std::string sample((std::istreambuf_iterator<char>(sample_in)),
                           std::istreambuf_iterator<char>());
  ASSERT_GT(sample.size(), 4000u);
  WriteFile("DATA/TYPEDEMO.ENG", text);
  WriteFile("DATA/TDWELENG.RAW", sample);
  testing::internal::CaptureStdout();
  ASSERT_EQ(StartSound(), 1);
  testing::internal::GetCapturedStdout();

  TypLoadText(0, Path("TYPEDEMO.ENG").c_str(), "WELCOME");
  ASSERT_STREQ(TypGetSectionSound(), "TDWELENG.RAW");
  // The sentences after the first are due at their marks: "#ms#" and their first word.
  struct MARK {
    u32 ms;
    std::string word;
    i64 typed;  // when the word appeared
  };
  std::vector<MARK> marks;
  const std::string section = TypGetChannel(0)->text;
  for (size_t at = section.find('#'); at != std::string::npos; at = section.find('#', at + 1)) {
    const size_t close = section.find('#', at + 1);
    const size_t word_end = section.find(' ', close);
    marks.push_back({static_cast<u32>(std::stoul(section.substr(at + 1, close - at - 1))),
                     section.substr(close + 1, word_end - close - 1), -1});
    at = close;
  }
  ASSERT_EQ(marks.size(), 2u);

  MEMHANDLE block = 0;
  const u32 size = TypLoadSpeech(Path("TDWELENG.RAW").c_str(), &block);
  ASSERT_EQ(size, sample.size());
  const u32 start = PltClockMs();
  EXPECT_EQ(TypPlaySpeech(size, &block), static_cast<u32>(size * 2.0 / 22.05 * 1193.0465));
  const u32 spoken_ms = (size - 4) * 2 * 1000 / 22050;
  i64 done = -1;
  for (u32 ms = 10; ms <= spoken_ms + 1000 && done < 0; ms += 10) {
    PltClockAdvance(10);
    if (TypStepChannel(0, &block) == TYP_ALL_DONE) done = ms;
    for (MARK& m : marks)
      for (const std::string& line : Lines(0))
        if (m.typed < 0 && line.find(m.word) != std::string::npos) m.typed = ms;
  }
  // Each sentence is typed as it is spoken: speech starts at its mark, after the pause
  // between sentences.
  for (const MARK& m : marks) {
    SCOPED_TRACE(m.word);
    EXPECT_GE(m.typed, m.ms);
    EXPECT_LE(m.typed, m.ms + 110);
    const size_t frame = (m.ms - start) * 441 / 10;
    EXPECT_GT(sound_test::Rms(sound_test::Channel(0, frame, 13230)), 1000);
    EXPECT_LT(sound_test::Rms(sound_test::Channel(0, frame - 11025, 8820)), 100);
  }
  // The channel finishes when the speech does.
  EXPECT_GE(done, spoken_ms);
  EXPECT_LE(done, spoken_ms + 20);
  EXPECT_EQ(block, 0);
}
}  // namespace
}  // namespace toolkit_test

namespace toolkit_test {
namespace {
// The panels: backgrounds by situation, windows larger than their background, hidden panels,
// and the lesson's stepping by timer.
class TypePanelTest : public TypewriterTest {
 protected:
  void SetUp() override {
    TypewriterTest::SetUp();
    TypRegisterPanelClass();
    // Each background's pixel tells its window and place: (wid, x, y) folded into 16 bits.
    for (u16 wid : {WID_LESSONINTRO, WID_LESSONPANEL, WID_LESSONSMALLPANEL, WID_QCB})
      Background(wid, 300, 460);
  }
  static u16 Code(u16 wid, i32 x, i32 y) {
    return static_cast<u16>((wid % 7) << 13 | (y % 32) << 8 | (x % 256));
  }
  void Background(u16 wid, u16 w, u16 h) {
    u16 window = Make(wid, 0, 0, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP, 4);
    MEMHANDLE pixels = 0;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(u32{w} * h * 2, &pixels, &p, MID_BITMAP, 0), 0);
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x) static_cast<u16*>(p)[y * w + x] = Code(wid, x, y);
    BITMAP_INFO info{};
    info.format = 6;
    info.width = w;
    info.height = h;
    info.pixels = pixels;
    ASSERT_EQ(WinSetBitmapInfo(window, &info), 0);
  }
  // Replaces a counting text window by a panel.
  u16 Panel(u16 wid, i16 x, i16 y, u16 w = 40, u16 h = 30) {
    u16 old = WinGetWinHandleFromWindowID(wid);
    WinDestroyWindow(&old);
    return Make(wid, x, y, w, h, WIN_ROOT, WSTYLE_ENABLED, CLS_TYPEPANEL, 0);
  }
  static u16 Screen(i16 x, i16 y) {
    u16 pixel = 0;
    ScrGrabRect(&pixel, x, y, 1, 1);
    return pixel;
  }
};

TEST_F(TypePanelTest, EachPanelRestoresTheBackgroundOfItsSituation) {
  struct {
    u16 lesson, qcb;
    u8 channel;
    u16 background;
    i16 x, y;
  } cases[] = {
      {1, 0, 1, WID_LESSONPANEL, 14, 6},
      {1, 1, 2, WID_LESSONPANEL, 14, 50},
      {1, 0, 0, WID_LESSONSMALLPANEL, 9, 16},
      {1, 1, 3, WID_QCB, 12, 214},  // channels 3 and 4 read as outside a lesson
      {1, 0, 4, WID_LESSONINTRO, 221, 414},
      {0, 1, 0, WID_QCB, 12, 214},
      {0, 1, 4, WID_QCB, 12, 214},
      {0, 0, 4, WID_LESSONINTRO, 221, 414},
      {0, 0, 3, WID_LESSONSMALLPANEL, 9, 16},
      {0, 0, 1, WID_LESSONSMALLPANEL, 9, 16},
  };
  const u16 wids[TYP_CHANNELS] = {WID_LESSONSMALLTEXT, WID_LESSONUPPERTEXT, WID_LESSONLOWERTEXT,
                                  WID_QCBTEXT, WID_LESSONINTROTEXT};
  for (u8 channel = 0; channel < TYP_CHANNELS; ++channel)
    Panel(wids[channel], static_cast<i16>(100 + 60 * channel), 300);
  static u16 presentation_running = 0;
  const TYP_PROVIDER provider = {LesStepTextChannels, [] { return presentation_running; }};
  TypSetProvider(&provider);
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.channel) + " lesson " + std::to_string(k.lesson) + " qcb " +
                 std::to_string(k.qcb));
    PmdSetLesson(k.lesson);
    presentation_running = k.qcb;
    ScrFillRect(0, 0, 0, 0, 640, 480);
    EXPECT_EQ(WinSendMessageByID(wids[k.channel], MSG_PAINT, 0, 0), 1);
    const i16 left = static_cast<i16>(100 + 60 * k.channel);
    EXPECT_EQ(Screen(left, 300), Code(k.background, k.x, k.y));
    EXPECT_EQ(Screen(left + 39, 329), Code(k.background, k.x + 39, k.y + 29));
  }
}

TEST_F(TypePanelTest, PanelsDrawTheirLinesAndHiddenOnesNothing) {
  u16 panel = Panel(WID_LESSONSMALLTEXT, 200, 100, 196, 52);
  Load(0, "Typed");
  RunToEnd(0, 60);
  ScrFillRect(0, 0, 0, 0, 640, 480);
  WinSendMessage(panel, MSG_PAINT, 0, 0);
  // The word's glyphs stand on the background in the last line (13 pixels a line).
  int glyph_pixels = 0;
  for (i16 y = 139; y < 152; ++y)
    for (i16 x = 200; x < 240; ++x)
      if (Screen(x, y) != Code(WID_LESSONSMALLPANEL, 9 + x - 200, 16 + y - 100)) ++glyph_pixels;
  EXPECT_GT(glyph_pixels, 10);
  EXPECT_EQ(Screen(395, 100), Code(WID_LESSONSMALLPANEL, 9 + 195, 16));

  WinSendMessage(panel, MSG_HIDE, 0, 0);
  ScrFillRect(0, 0, 0, 0, 640, 480);
  WinSendMessage(panel, MSG_PAINT, 0, 0);
  EXPECT_EQ(Screen(200, 100), Screen(0, 0));
}

TEST_F(TypePanelTest, EachPanelTypesInItsColourWithEdgesBlendedTowardColourTwelve) {
  // The lower lesson text is typed in colour 33, the intro's in 70, the others in 20; every
  // glyph pixel is a step of the ramp from colour 12 to that colour, whatever lies under it.
  u16 intro = WinGetWinHandleFromWindowID(WID_LESSONINTRO);
  WinDestroyWindow(&intro);
  Background(WID_LESSONINTRO, 640, 480);
  struct {
    u16 wid;
    u8 channel, colour;
    u16 background;
    i16 x, y;  // the source corner
  } cases[] = {
      {WID_LESSONSMALLTEXT, 0, 20, WID_LESSONSMALLPANEL, 9, 16},
      {WID_LESSONUPPERTEXT, 1, 20, WID_LESSONSMALLPANEL, 9, 16},
      {WID_LESSONLOWERTEXT, 2, 33, WID_LESSONSMALLPANEL, 9, 16},
      {WID_QCBTEXT, 3, 20, WID_LESSONSMALLPANEL, 9, 16},
      {WID_LESSONINTROTEXT, 4, 70, WID_LESSONINTRO, 221, 414},
  };
  for (u16 i = 0; i < TYP_CHANNELS; ++i)
    Panel(cases[i].wid, 100, static_cast<i16>(20 + 90 * i), 196, 52);
  for (u16 i = 0; i < TYP_CHANNELS; ++i) {
    const auto& k = cases[i];
    SCOPED_TRACE(k.wid);
    Load(k.channel, "Typed words");
    RunToEnd(k.channel, 60);
    ScrFillRect(0, 0, 0, 0, 640, 480);
    WinSendMessageByID(k.wid, MSG_PAINT, 0, 0);
    // The ramp of that text colour over colour 12: level 15 the colour itself.
    FntSetTextColour(k.colour);
    FntSetTextBackground(12);
    FntBuildShadeRamp();
    std::vector<u16> ramp;
    for (u16 level = 1; level < FNT_RAMP_LEVELS; ++level)
      ramp.push_back(
          FntGetRampEntry(static_cast<u16>(FntGetColourSlot() * FNT_RAMP_LEVELS + level)));
    int full = 0, blended = 0, other = 0;
    const i16 top = static_cast<i16>(20 + 90 * i);
    for (i16 y = top; y < top + 52; ++y)
      for (i16 x = 100; x < 296; ++x) {
        const u16 pixel = Screen(x, y);
        if (pixel == Code(k.background, k.x + x - 100, k.y + y - top)) continue;
        const auto at = std::find(ramp.begin(), ramp.end(), pixel);
        if (at == ramp.end())
          ++other;
        else if (at + 1 == ramp.end())
          ++full;
        else
          ++blended;
      }
    EXPECT_GT(full, 10);
    EXPECT_GT(blended, 10);
    EXPECT_EQ(other, 0);
  }
}

TEST_F(TypePanelTest, APanelLargerThanItsBackgroundIsFilledAsFarAsItReaches) {
  u16 small = WinGetWinHandleFromWindowID(WID_LESSONINTRO);
  WinDestroyWindow(&small);
  Background(WID_LESSONINTRO, 240, 420);  // 19 x 6 pixels from the corner (221, 414)
  Panel(WID_LESSONINTROTEXT, 100, 100, 196, 52);
  ScrFillRect(0, 0, 0, 0, 640, 480);
  WinSendMessageByID(WID_LESSONINTROTEXT, MSG_PAINT, 0, 0);
  EXPECT_EQ(Screen(118, 105), Code(WID_LESSONINTRO, 239, 419));
  EXPECT_EQ(Screen(119, 105), Screen(0, 0));
  EXPECT_EQ(Screen(118, 106), Screen(0, 0));
}

TEST_F(TypePanelTest, TheLessonStepsOnATimerAndClicksWhenTextAndSpeechAreOver) {
  u16 panel = Panel(WID_LESSONUPPERTEXT, 100, 100);
  Panel(WID_LESSONSMALLTEXT, 100, 200);
  Panel(WID_LESSONLOWERTEXT, 100, 150);
  Make(WID_LESSONTEXTDONE, 0, 0, 10, 10);
  TakeTrace();

  // No lesson, or a hidden panel: nothing happens.
  EXPECT_EQ(WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0), 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 0);
  PmdSetLesson(1);
  WinSendMessage(panel, MSG_HIDE, 0, 0);
  WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 0);
  WinSendMessage(panel, MSG_SHOW, 0, 0);

  Load(1, "upper");
  WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 1);
  WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 1);  // re-armed, not added
  EXPECT_EQ(TakeTrace(), LINES{});
  Load(0, "small");
  for (int i = 0; i < 10 && Trace().empty(); ++i) {
    PltClockAdvance(100);
    WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0);
  }
  EXPECT_EQ(Lines(1)[3], "upper");
  EXPECT_EQ(Lines(0)[3], "small");
  ASSERT_FALSE(Trace().empty());
  EXPECT_EQ(Trace()[0].substr(0, 10), "click 1280");

  WinSendMessage(panel, MSG_DISABLE, 0, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 0);
}
}  // namespace
}  // namespace toolkit_test
