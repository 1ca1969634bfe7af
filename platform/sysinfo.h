// What the host reports about itself to the start-up checks.
#pragma once

#include "platform/types.h"

// System family (1 = the family the program was made for) and the version of the display
// and input interfaces (0x501 = the newest the program knows). Tests inject other answers.
void PltGetSystemVersion(u32* platform, u32* version);
void PltSetSystemVersion(u32 platform, u32 version);
void PltResetSystemVersion();

// Total physical memory in bytes, clamped to 0xFFFFFFFF. Tests inject the host's figure,
// which is clamped the same way.
u32 PltGetPhysicalMemory();
void PltSetPhysicalMemory(u64 bytes);
void PltResetPhysicalMemory();
