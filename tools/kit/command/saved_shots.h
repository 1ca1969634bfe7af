// The installation's saved shots, "SAVED\SHOTS\SHOT0001.REC" to "SHOT0003.REC": a drive from
// hole 1's tee, an approach from it that stops on the green and a putt that is holed, each by
// one of the demo players, played by script in the game's shot scene on the installation
// being written and saved by the program's own save at a fixed wall clock.
//
// The play is kept in the photo cache's folder (VERDANT_PHOTO_CACHE, none: no cache) under a
// key of the bytes of every file of the installation written so far and of the data tool's
// own executable, so a build that changed nothing plays nothing again. A shot that cannot be
// played fails the quick build; the full build warns and keeps the shots saved before it.
#pragma once

#include <string>

#include "tools/kit/formats/demo.h"

enum : u32 { DEMO_SAVED_SHOTS = 3, DEMO_SAVED_SHOT_CLOCK = 851212800u };  // 22 Dec 1996

bool DemoWriteSavedShots(const DEMO_TARGET& target);

// The play cache's key: a hash of the names and bytes of every file of the installation and the
// disc written so far and of the data tool's executable, in sixteen hex digits.
std::string DemoPlayKey(const DEMO_TARGET& target);
// The play cache's folder of a kind of play ("<cache>/<kind>/<key>"); empty without a cache.
std::string DemoPlayCacheFolder(const DEMO_TARGET& target, const char* kind);
