// Message boxes: a system dialogue with a display; headless, the text and then the answer a
// scripted responder gave ("[The Verdant] answered Retry") go to standard error.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Box types: buttons in the low four bits, icon in the next four.
enum : u32 {
  MBX_OK = 0x00,
  MBX_OKCANCEL = 0x01,
  MBX_ABORTRETRYIGNORE = 0x02,
  MBX_YESNOCANCEL = 0x03,
  MBX_YESNO = 0x04,
  MBX_RETRYCANCEL = 0x05,
  MBX_BUTTONS_MASK = 0x0F,
  MBX_ICONERROR = 0x10,
  MBX_ICONQUESTION = 0x20,
  MBX_ICONEXCLAMATION = 0x30,
  MBX_ICONINFORMATION = 0x40,
  MBX_ICON_MASK = 0xF0,
};

// Answers: the button pressed.
enum : u32 {
  MBX_IDOK = 1,
  MBX_IDCANCEL = 2,
  MBX_IDABORT = 3,
  MBX_IDRETRY = 4,
  MBX_IDIGNORE = 5,
  MBX_IDYES = 6,
  MBX_IDNO = 7,
};

u32 PltMessageBox(const char* text, const char* caption, u32 type);

// Headless responder: queued answers are used in order; with none left a box answers the way
// that ends a question loop (Cancel, No, Abort, or OK for a box with only OK).
void PltMsgBoxQueueAnswer(u32 answer);
struct PLT_MSGBOX_SHOWN {
  std::string caption;
  std::string text;
  u32 type;
  u32 answer;
};
const std::vector<PLT_MSGBOX_SHOWN>& PltMsgBoxHistory();
void PltMsgBoxReset();
