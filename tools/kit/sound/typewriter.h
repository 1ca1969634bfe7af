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
