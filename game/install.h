// What the floors below reach of round play: the game floor puts its services into their hooks.
#pragma once

// Made once at process start by the game main, after the lower floors' own.
void GamInstallHooks();
