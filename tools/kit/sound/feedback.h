// The professional's remarks after a lesson swing: "feedback." + language code in each
// lesson-language folder of the disc, one section for each row of the lessons' feedback table
// (named from the program's own table), typed into the lesson panel's lower channel at its own
// pace and spoken from "FB" + the row's name + ".RAW" in the folder's language (a quick
// installation's other folders name the silent sample).
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/sound/typewriter.h"

// The remark written for a feedback row; null when there is none.
const DEMO_TYPE_SECTION* DemoFeedbackRemark(const char* row);
// The remarks in the order of the program's feedback table; false naming a row without a
// remark or a remark of no row.
bool DemoFeedbackSet(std::vector<DEMO_TYPE_SECTION>* sections, std::string* error);

// Writes the feedback texts and their speech, then checks them.
bool DemoWriteFeedbackTexts(const DEMO_TARGET& target);
// Every folder and text language against the program's feedback table, the fonts loaded: each
// row's section present, its header naming a sample of the folder (a spoken one lasting two to
// five seconds), the section typed whole into the lower channel's four lines with no word as
// wide as a line. One failure a line, naming the file, the row and the fault.
void DemoCheckFeedbackTexts(const DEMO_TARGET& target, std::vector<std::string>* failures);
