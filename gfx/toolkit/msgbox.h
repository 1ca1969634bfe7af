// The message box: one picture ("DIALOGUE.TGA", from the current folder) with a line of text
// and up to two buttons, window 100 over a screen window (its owner). Opening it disables the
// owner's children, keeping their styles in a table; a button or Escape closes it and gives
// them back. The box does not wait: callers run the modal loop until a button has set the
// modal result (1 the first button, 2 the second), or let their own button classes act.
//
// Box types (low five bits): 1 two buttons captioned by game texts 0 and 1; 2 texts 4 and 6;
// 3 one button, text 4; 5 texts 4 and 5; any other none. The first button is of the caller's
// first class, the second of the second; a class of 0 stands for class 23, whose click sets
// the modal result and closes the box.
#pragma once

#include "core/types.h"

enum : u16 { WID_MSGBOX = 100 };

// Opens a box over the owner (a box already open is closed first, so a modal loop that is
// running answers for the new one), clears the modal result and puts the pointer on the
// button the type names. Errors of creating the windows, loading the picture or setting the
// captions are returned (the owner's children then stay disabled).
u16 WinMessageBox(u16 owner, u16 type, const char* text, u16 first_class, u16 second_class);
// The box and its text line, without buttons.
u16 WinCreateMessageBox(u16 owner, u16* box, const char* text);
// Saves the style of every direct child of the owner and clears their enabled bits; a table
// that cannot be made (also for an owner without child slots) is fatal.
void WinDisableChildren(u16 owner);
// Closes the box and puts the saved styles back (the layer bits stay); the owner becomes the
// pointer window. Another owner than the one saved, no table, or a child list that changed is
// fatal.
void WinRestoreChildren(u16 owner);
u16 WinIsMessageBoxOpen();
// Escape to the box, which closes it.
void WinCloseMessageBox();

// Escape closes the box; while the modal loop runs it also answers 2 (the second button's
// answer), outside it the result stays as it is. Other keys are swallowed.
i16 WinMsgBoxProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinDlgButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The course-disc request while the toolkit runs: a message box over the screen shown (the
// root without one) waits in the modal loop; 1 for Retry, 0 for Cancel. The root window's
// creation installs it and the request below in place of the platform box, its destruction
// takes them away.
u16 WinPromptForCourseDisc();
// The request for a given disc: a one-button box (type 3) over the parent, the button
// captioned by the game text given; it does not wait. The status of opening it.
u16 WinPromptForDisc(u16 disc, u16 parent, u16 first_text);
// The same with the type's caption and a button of the caller's class, which acts on the answer.
u16 WinPromptForDiscWithClass(u16 disc, u16 parent, u16 button_class);
// Who tells the screen shown (its top window's id, 0 for none); installed by the screens.
void WinSetScreenQuery(u16 (*query)());

// Back to the state at process start (for tests).
void WinResetMessageBoxModule();
