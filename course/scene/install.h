// What the floors below reach of the scene: the scene floor puts its services into the scene
// provider of the world's lower floors.
#pragma once

// Made once at process start by the process entry, before the play floor's.
void ScnInstallHooks();
