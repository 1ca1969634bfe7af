// The scrambler: a plain file in the scrambled form the program unscrambles, made by the
// program's own routine (so it draws from the shared random generator).
#pragma once

#include <string>

// False with the reason for an empty text (its scrambled form would not unscramble).
bool DemoScramble(const std::string& plain, std::string* scrambled, std::string* error);
