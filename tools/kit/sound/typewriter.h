// The typewriter texts of the demo installation, with their spoken samples.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"

// The typewriter text of a language: sections "[NAME] SAMPLE" of CR LF lines, code page 850, a
// sentence a line, each after the first due ("#ms#") when it is spoken. The speech of each
// section: the sample its header names and where its sentences start (ms); without it every
// header names the silent "TYPEDEMO.RAW" and the starts are estimated.
enum : u32 { DEMO_TYPE_SECTIONS = 2 };
// A section and its sentences in each language (up to three, the unused ones null); its spoken
// sample's name in a lessons folder (null: named by its set).
struct DEMO_TYPE_SECTION {
  const char* name;
  const char* sample;
  const char* sentences[DEMO_LANGUAGES][3];
};
// A file of typewriter sections: the silent sample named without speech; paced, each sentence
// after the first is due when it is spoken and the last begins a line, else the sentences are
// typed at the channel's own pace; the prefix of a sample named by its set (null: the demo's
// "TD" + three letters of the section + the language code).
struct DEMO_TYPE_SET {
  const DEMO_TYPE_SECTION* sections;
  u32 count;
  const char* silent;
  bool paced;
  const char* prefix;
};
struct DEMO_TYPE_SPEECH {
  std::string sample;
  std::vector<u32> starts_ms;
};
bool DemoBuildTypewriterText(u32 language, std::string* bytes, std::string* error,
                             const DEMO_TYPE_SPEECH* spoken = nullptr);
// The typewriter texts with their spoken samples (English only when quick).
bool DemoWriteTypewriterText(const DEMO_TARGET& target);

// The professional's lines of the lessons, "Ardley." + language code, in the same grammar: one
// section for each name of a line the program's scripts speak or show (and the lesson intro's
// "NEWINTRO" and "NEWHANDED"), a sentence a line. Each lesson-language folder of the disc's
// "VERDANT\LESSONS\" ("English" ... "Italiano") holds the five, each typed in its own language
// over the folder's speech: a sample a section (its name + ".RAW", or the intro's "INTRO.RAW"
// and "HANDED.RAW") spoken in the folder's language; without them (a quick installation's
// other folders) every header names the silent "SILENCE.RAW" and the sentences are due at
// estimated times. False naming a line the scripts name without a text.
bool DemoWriteLessonTexts(const DEMO_TARGET& target);
inline constexpr char DEMO_LESSON_SILENCE[] = "SILENCE.RAW";
// A lesson-language folder of the disc, with its closing slash.
std::string DemoLessonFolder(const DEMO_TARGET& target, u32 folder);
// A set written as the file stem + "." + each language code into every lesson-language
// folder, spoken as the professional's lines are.
bool DemoWriteFolderTexts(const DEMO_TARGET& target, const DEMO_TYPE_SET& set, const char* stem);
// The names of the lines as the scripts give them, in order of first use: shown as a video's
// text (typewriter channel 0), spoken (channel 1), or both.
struct DEMO_LESSON_LINE_NAME {
  std::string name;
  bool video, spoken;
};
std::vector<DEMO_LESSON_LINE_NAME> DemoLessonLineNames();
// Every folder's every "Ardley" file against the names: a section for each, within the
// typewriter's limits (2,047 characters, 254 a line, no word as wide as 143 pixels in its font
// for a spoken line or 196 for a video's text), its sample in the folder; false naming each
// fault.
enum : u16 {
  DEMO_TYPE_SECTION_LIMIT = 2047,
  DEMO_TYPE_LINE_LIMIT = 254,
  DEMO_SPOKEN_WORD_LIMIT = 143,
  DEMO_VIDEO_WORD_LIMIT = 196,
};
bool DemoCheckLessonTexts(const DEMO_TARGET& target);
// The same on a lessons folder ("...\LESSONS\") with the fonts loaded: each fault, naming the
// folder, the file, the section and the value against its limit.
void DemoCheckLessonFolders(const std::string& lessons, std::vector<std::string>* failures);
