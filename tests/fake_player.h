// A current player for the tests of the floors below round play: the club and attributes that
// the feedback bar and the swing catalogue read through their hooks, as the test sets them.
#pragma once

#include "core/types.h"

// Puts the fake into the feedback bar's provider and the catalogue's attribute hook, every
// value 0.
void FakePlayerInstall();
void FakePlayerSetClub(u8 club);
void FakePlayerSetAttribute(u16 attribute, u16 value);
// The putting scale the bar is given (null: the club distances').
void FakePlayerSetPuttScale(const f32* step, const u16* positions);
