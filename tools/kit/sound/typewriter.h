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
struct DEMO_TYPE_SPEECH {
  std::string sample;
  std::vector<u32> starts_ms;
};
bool DemoBuildTypewriterText(u32 language, std::string* bytes, std::string* error,
                             const DEMO_TYPE_SPEECH* spoken = nullptr);
// The typewriter texts with their spoken samples (English only when quick).
bool DemoWriteTypewriterText(const DEMO_TARGET& target);

// The professional's lines of the lessons, "Ardley." + language code, in the same grammar:
// "NEWINTRO" (his welcome) and "NEWHANDED" (the question of the hand), a sentence a line.
// Each lesson-language folder of the disc's "VERDANT\LESSONS\" ("English" ... "Italiano")
// holds the five, each typed in its own language over the folder's speech: "INTRO.RAW" and
// "HANDED.RAW" spoken in the folder's language; without them (a quick installation's other
// folders) every header names the silent "SILENCE.RAW" and the sentences are due at estimated
// times.
enum : u32 { DEMO_LESSON_SECTIONS = 2 };
bool DemoBuildLessonText(u32 language, std::string* bytes, std::string* error,
                         const DEMO_TYPE_SPEECH* spoken = nullptr);
bool DemoWriteLessonTexts(const DEMO_TARGET& target);
