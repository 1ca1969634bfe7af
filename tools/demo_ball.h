// The ball sprite of the demo installation.
#pragma once

#include <string>

#include "tools/demo.h"

// The bytes of "BALL.B24".
std::string DemoEncodeBallSprite();
// Writes "DATA\BALL.B24" and reads it back through the program; false on failure.
bool DemoWriteBallSprite(const DEMO_TARGET& target);
