// Input scripts: timed key, mouse and window events read from a text file, so that a whole
// run of the program can be driven without anyone at the keyboard. VERDANT_INPUT_SCRIPT
// names the file; its times count from the creation of the main window.
//
//   # a comment; blank lines are skipped
//   <time> <command> [arguments]
//
// <time> is milliseconds after the start, or +N: N milliseconds after the line before.
//   key <name> down|up|tap    a key by name ("a", "escape", "up", "kp8", "f11", "lshift",
//                             ...) or set-1 scan code; tap is down, then up 100 ms later
//   move <dx> <dy>            relative mouse motion in device counts (y grows downwards)
//   button <1|2|3> down|up|tap  the first (left), second (right) or third mouse button
//   focus in|out              the window gains or loses the focus
//   close                     a request to close the window
//   device arrived|removed    a device or disc arrives, or its removal is complete
//   expose                    the window is uncovered
//   dump <file.png>           writes the presented frame (a path of the host)
//   quit                      ends the run: the program's quit handler is called; the script
//                             waits at this line until the program has installed one
#pragma once

#include <string>

#include "platform/types.h"

// Loads a script whose time 0 is start_ms; replaces any script loaded before. False, with
// the reason in *error ("line 3: unknown command"), when it cannot be used.
bool PltScriptLoadText(const std::string& text, u32 start_ms, std::string* error);
bool PltScriptLoadFile(const char* path, u32 start_ms, std::string* error);
// Loads the file VERDANT_INPUT_SCRIPT names, if any; a bad script is reported on standard
// error and ignored.
void PltScriptStartFromSetting(u32 start_ms);
// Runs every event due by now_ms.
void PltScriptRun(u32 now_ms);
// Events not run yet.
u32 PltScriptPending();
// When the next event is due (false when none is left).
bool PltScriptNextDue(u32* at_ms);
// What a quit line calls (null: none yet; a quit line then waits).
typedef void (*PLT_SCRIPT_QUIT)();
void PltScriptSetQuitHandler(PLT_SCRIPT_QUIT handler);

// The script and the quit handler gone (for tests).
void PltResetScript();
