// The swing recorder: a scripted swing played through the program's own swing controller on
// the shot harness's test hole, its shot run to rest, and the swing record (header, samples,
// packed trajectory) it leaves, as the lessons' demonstration shots store it.
#pragma once

#include <string>

#include "swing/clubs.h"
#include "tools/harness/shot_harness.h"

struct DEMO_SWING_TAKE {
  u8 club = CLB_7I;
  SCRIPTED_SWING swing;  // the harness's script: backswing target, downswing, release
  u16 left_handed = 0;
};

// The record of the take, played from the test hole's tee (a putt from the green), with the
// harness's drive C: in the scratch folder (emptied first); the process state is the
// harness's afterwards, ready to replay the record. False with the reason when the swing struck no
// shot.
bool DemoRecordSwing(const std::string& scratch, const DEMO_SWING_TAKE& take, std::string* record,
                     std::string* error);
// The take from its words: club number (0 the 1 wood .. 18 the putter), backswing target
// (percent, 10..125), downswing speed (1..256 a sample), side motion (-256..256) and release
// (samples after the top, -1 held); false for any out of range.
bool DemoParseSwingTake(const std::string& club, const std::string& target,
                        const std::string& forward, const std::string& side,
                        const std::string& release, DEMO_SWING_TAKE* take);
