// The professional's lines of the lessons, by section name, in the five languages.
#pragma once

#include "core/types.h"
#include "tools/kit/formats/demo.h"

// A typewriter section: its name, its sample (null: named by the file it goes into), and up to three
// sentences a language (UTF-8; null past the last).
struct DEMO_TYPE_SECTION {
  const char* name;
  const char* sample;
  const char* sentences[DEMO_LANGUAGES][3];
};
extern const DEMO_TYPE_SECTION demo_lesson_lines[];
extern const u32 demo_lesson_line_count;
