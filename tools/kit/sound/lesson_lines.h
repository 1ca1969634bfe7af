// The professional's lines of the lessons, by section name, in the five languages.
#pragma once

#include "core/types.h"
#include "tools/kit/sound/typewriter.h"

extern const DEMO_TYPE_SECTION demo_lesson_lines[];
extern const u32 demo_lesson_line_count;
