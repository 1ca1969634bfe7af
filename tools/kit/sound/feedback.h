// The professional's remarks after a lesson swing: "feedback." + language code in each
// lesson-language folder of the disc, one section for each row of the lessons' feedback table
// (named from the program's own table), typed into the lesson panel's lower channel at its own
// pace and spoken from "FB" + the row's name + ".RAW" in the folder's language (a quick
// installation's other folders name the silent sample).
#pragma once

#include <string>
#include <vector>

#include "tools/kit/formats/demo.h"

// Writes the feedback texts and their speech, then checks them.
bool DemoWriteFeedbackTexts(const DEMO_TARGET& target);
// Every folder and text language against the program's feedback table, the fonts loaded: each
// row's section present, its header naming a sample of the folder (a spoken one lasting two to
// five seconds), the section typed whole into the lower channel's four lines with no word as
// wide as a line. One failure a line, naming the file, the row and the fault.
void DemoCheckFeedbackTexts(const DEMO_TARGET& target, std::vector<std::string>* failures);
