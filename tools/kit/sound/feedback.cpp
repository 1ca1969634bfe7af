// The feedback texts of the lessons (see feedback.h): the remarks, their order from the
// program's feedback table, the writer through the lesson texts' folder writer, and the check
// that reads every section back with the program's own typewriter and lays it out by its rules.
#include "tools/kit/sound/feedback.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "core/settings.h"
#include "gfx/font.h"
#include "gfx/toolkit/typewriter.h"
#include "screens/lessons/feedback.h"
#include "tools/kit/sound/typewriter.h"

namespace {
const DEMO_TYPE_SECTION demo_feedback_remarks[] = {
#include "tools/kit/sound/feedback_remarks.inc"
};

const char* DemoFeedbackRowName(u32 row) { return LesGetFeedbackRow(static_cast<u16>(row))->name; }

const char demo_feedback_stem[] = "feedback";
const char demo_feedback_prefix[] = "FB";
const u8 demo_feedback_channel = 2;  // the lesson panel's lower text
// A spoken remark lasts two to five seconds (two 4-bit codes a byte, 22,050 a second).
const u32 demo_feedback_shortest = 22050 / 2 * 2, demo_feedback_longest = 22050 / 2 * 5;

std::string DemoFeedbackFile(u32 folder, u32 language) {
  return std::string("D:\\VERDANT\\LESSONS\\") + demo_language_folders[folder] + "\\" +
         demo_feedback_stem + "." + demo_language_codes[language];
}

// A text's width in the current font, its characters measured one by one as the typewriter
// measures them.
u32 DemoWidth(const std::string& text) {
  u32 sum = 0;
  for (char c : text) {
    const char one[2] = {c, 0};
    u16 width = 0, height = 0;
    FntMeasureText(one, &width, &height);
    sum += width;
  }
  return sum;
}

// The widest word of a section (words as the typewriter splits them); its width.
u32 DemoWidestWord(const std::string& text, std::string* widest) {
  u32 most = 0;
  std::string word;
  for (char c : text + " ") {
    if (!std::strchr(" -\\#~\n", c)) {
      word += c;
      continue;
    }
    if (!word.empty() && DemoWidth(word) >= most) {
      most = DemoWidth(word);
      *widest = word;
    }
    word.clear();
  }
  return most;
}

// The lines a section takes in the channel, laid out by the typewriter's rules: characters
// measured one by one, a line end read as a space, a space at a line's start dropped, a space,
// hyphen or word placed while the line stays narrower than the wrap width, else begun anew on
// the next line.
u32 DemoTypedLines(const std::string& text, u16 wrap) {
  u32 lines = 1, width = 0;
  bool start = true;
  for (size_t at = 0; at < text.size();) {
    const char c = text[at] == '\n' ? ' ' : text[at];
    size_t end = at + 1;
    if (c == ' ' && start) {
      at = end;
      continue;
    }
    if (c != ' ' && c != '-')
      while (end < text.size() && !std::strchr(" -\n", text[end])) ++end;
    const u32 item = DemoWidth(text.substr(at, end - at));
    if (width + item < wrap || width == 0) {
      width += item;
      start = false;
      at = end;
    } else {
      ++lines;
      width = 0;
      start = true;
    }
  }
  return lines;
}

// A row's section in one file; its sample checked once for the folder (heard: the samples
// checked so far).
void DemoCheckRow(const DEMO_TARGET& target, u32 folder, u32 language, const char* row,
                  std::set<std::string>* heard, std::vector<std::string>* failures) {
  const std::string file = DemoFeedbackFile(folder, language);
  auto fail = [&](const std::string& why) {
    failures->push_back(file + " [" + row + "]: " + why);
  };
  TypClearChannel(demo_feedback_channel);
  TypLoadText(demo_feedback_channel, file.c_str(), row);
  const std::string text = TypGetChannel(demo_feedback_channel)->text;
  if (text.empty()) return fail("no text");
  const std::string sample = TypGetSectionSound();
  std::error_code ignored;
  const std::string host = DemoLessonFolder(target, folder) + sample;
  const u64 size = sample.empty() ? 0 : std::filesystem::file_size(host, ignored);
  if (sample.empty() || ignored || size == 0) {
    fail("no sample \"" + sample + "\"");
  } else if (heard->insert(sample).second && sample != DEMO_LESSON_SILENCE &&
             (size < demo_feedback_shortest || size > demo_feedback_longest)) {
    char seconds[80];
    std::snprintf(seconds, sizeof seconds, "the sample %s lasts %.1f s, not 2 to 5",
                  sample.c_str(), size * 2.0 / 22050);
    fail(seconds);
  }
  FntSelectFont(TYP_FONT);
  const u16 wrap = TypGetChannel(demo_feedback_channel)->wrap_width;
  std::string widest;
  if (DemoWidestWord(text, &widest) >= wrap)
    return fail("the word \"" + widest + "\" is " + std::to_string(DemoWidth(widest)) +
                " pixels wide, a line " + std::to_string(wrap));
  const u32 lines = DemoTypedLines(text, wrap);
  if (lines > TYP_LINES)
    fail("takes " + std::to_string(lines) + " lines of " + std::to_string(wrap) + " pixels, not " +
         std::to_string(TYP_LINES));
}

// The remark written for a feedback row; null when there is none.
const DEMO_TYPE_SECTION* DemoFeedbackRemark(const char* row) {
  for (const DEMO_TYPE_SECTION& remark : demo_feedback_remarks)
    if (std::strcmp(remark.name, row) == 0) return &remark;
  return nullptr;
}

// The remarks in the order of the program's feedback table; false naming a row without a
// remark or a remark of no row.
bool DemoFeedbackSet(std::vector<DEMO_TYPE_SECTION>* sections, std::string* error) {
  sections->clear();
  LesFeedbackResetModule();  // the table as the program's start-up builds it
  for (u32 row = 0; row < LES_FEEDBACK_ROWS; ++row) {
    const DEMO_TYPE_SECTION* remark = DemoFeedbackRemark(DemoFeedbackRowName(row));
    if (!remark) {
      *error = std::string("the feedback row ") + DemoFeedbackRowName(row) + " has no remark";
      return false;
    }
    sections->push_back(*remark);
  }
  for (const DEMO_TYPE_SECTION& remark : demo_feedback_remarks)
    if (LesFindFeedbackEntry(remark.name) < 0) {
      *error = std::string("the remark ") + remark.name + " answers no feedback row";
      return false;
    }
  return true;
}
}  // namespace

void DemoCheckFeedbackTexts(const DEMO_TARGET& target, std::vector<std::string>* failures) {
  TypInitLessonChannels();
  const u16 font = FntGetCurrentFont();
  for (u32 folder = 0; folder < DEMO_LANGUAGES; ++folder) {
    std::set<std::string> heard;
    for (u32 language = 0; language < DEMO_LANGUAGES; ++language)
      for (u32 row = 0; row < LES_FEEDBACK_ROWS; ++row)
        DemoCheckRow(target, folder, language, DemoFeedbackRowName(row), &heard, failures);
  }
  TypClearChannel(demo_feedback_channel);
  FntSelectFont(font);
}

bool DemoWriteFeedbackTexts(const DEMO_TARGET& target) {
  const auto begun = std::chrono::steady_clock::now();
  std::vector<DEMO_TYPE_SECTION> sections;
  std::string error;
  if (!DemoFeedbackSet(&sections, &error)) {
    std::fprintf(stderr, "verdant-data: %s\n", error.c_str());
    return false;
  }
  const DEMO_TYPE_SET set{sections.data(), static_cast<u32>(sections.size()),
                          DEMO_LESSON_SILENCE, false, demo_feedback_prefix};
  if (!DemoWriteFolderTexts(target, set, demo_feedback_stem) || !DemoMapDrives(target))
    return false;
  CfgLoadSettings();
  if (FntLoadFonts() != 0) {
    std::fprintf(stderr, "verdant-data: the feedback texts: the fonts cannot be loaded\n");
    return false;
  }
  std::vector<std::string> failures;
  DemoCheckFeedbackTexts(target, &failures);
  for (u16 font = 0; font < 16; ++font) FntFreeFont(font);
  for (const std::string& f : failures)
    std::fprintf(stderr, "verdant-data: the feedback texts: %s\n", f.c_str());
  const std::chrono::duration<f64> took = std::chrono::steady_clock::now() - begun;
  std::printf("Feedback texts: %zu remarks in %u languages, spoken in %u, written and checked in "
              "%.1f s\n",
              sections.size(), u32{DEMO_LANGUAGES}, target.quick ? 1u : u32{DEMO_LANGUAGES},
              took.count());
  return failures.empty();
}
