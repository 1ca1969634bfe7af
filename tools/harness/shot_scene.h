// The demo installation's hole 1 on the pending game screen, for the shot's tests and its
// benchmark: the installation's drives mapped, the memory, the screen and the game started,
// course 1 and hole 1 loaded with a photo of the tee on the game screen, the flag placed and
// the screen drawn; the golfer window stays hidden until the caller loads a golfer.
#pragma once

#include <string>

#include "core/types.h"

// The installation is a folder the data tool wrote ("verdant" and "cd" in it). False with the
// reason.
bool DemoStartShotScene(const std::string& installation, std::string* error);
// The current player's photo (photo 1 while there is none) on the game screen and behind the
// golfer, the flag placed and the screen drawn and presented; false when it does not load.
bool DemoShowPlayerPhoto();
void DemoRedrawShotScene();
// The photo on the game screen (its pixels are the photo cache's).
MEMHANDLE DemoShotScenePhoto();
// A full drive with the 1 Wood from the hole's men's tee: launched, simulated to its rest and
// its playback started again from the launch.
void DemoLaunchSceneDrive();
// The game shut down and the prefetch list's block freed.
void DemoStopShotScene();
