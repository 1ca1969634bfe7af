// The ball sprite of the demo installation.
#pragma once

#include <string>

#include "tools/kit/formats/demo.h"

// The bytes of "BALL.B24".
std::string DemoEncodeBallSprite();
// The bytes of the shot view's ball marker "GOLFBALL.TGA": 6 x 6, a white ball with a soft grey
// underside on the colour key.
std::string DemoEncodeGolfBall();
// Writes "DATA\BALL.B24" and "DATA\GOLFBALL.TGA" and reads the sprite back through the
// program; false on failure.
bool DemoWriteBallSprite(const DEMO_TARGET& target);
