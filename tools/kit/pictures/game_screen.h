// The game screen's pictures, in the data folder, drawn with the front end's drawing kit
// (house_style.h): the hole plate, the name panel, the information strip, the height plate and
// its sign, the lie pictograms, the re-view button, the view toggle with its shadow, the chip
// bar with the stance buttons, the club bag, the after-shot bar (in play; out of play or a
// replay) with its top strip and its information plates, the recording sign and the aim
// marker. Under every text window the program writes on them each is flat in the text's
// background colour; the keyed ones are pure colour key outside, with hard edges. Nothing is
// lettered.
//
// Beside them, the register's entries of the game screen, its bars and its question boxes, and
// its keyed pictures (the flag's, the ball marker's and the presentation's frame among them).
#pragma once

#include <string>
#include <vector>

#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/front_end.h"

bool DemoWriteGameScreenPictures(const DEMO_TARGET& target);

void DemoAddGameScreenTexts(std::vector<DEMO_REGISTERED_TEXT>* texts);
void DemoAddGameScreenKeyedPictures(std::vector<std::string>* pictures);

// The frames of the lie pictograms, by GamShowLie's frame number.
enum : u16 { DEMO_LIE_FRAMES = 13, DEMO_VIEW_TOGGLE_FRAMES = 4, DEMO_HEIGHT_SIGN_FRAMES = 3 };
