// The game's main: the ordered start-up, the hand-over to the main loop, and the staged
// shutdown that may be entered again from a fatal error.
#pragma once

#include "core/types.h"

// Installs, from the ground up, what each layer's hooks call in the layers above it; made once
// at process start, before anything else runs.
void SysInstallHooks();

u16 SysGameMain();
u16 RestoreMachineState();
u16 SysSkipIntro();
// Platform family and display-interface version of the host (0x501 = newest known).
void SysGetDirectXVersion(u32* version, u32* platform);

enum : u16 { SYS_SHUTDOWN_STAGES = 15 };
u16 SysGetShutdownStage();

// Watches the start-up and the shutdown: called with the text of each service call just
// before it is made, and with "stage N" as each shutdown stage begins. Off when null.
typedef void (*SYS_RECORDER)(const char* call);
void SysSetRecorder(SYS_RECORDER recorder);

// Back to the state at process start (for tests).
void SysResetModule();
