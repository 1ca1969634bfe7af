// Pending screen show routines, until their screens exist.
#pragma once

// The system options screen and the player menu: nothing is shown yet.
void GamShowSystemOptionsScreen();
void GamShowPlayerMenuScreen();
