/*
 * Asks a question in an SDL message box, or answers it without one when the process is headless or
 * SDL cannot show the box. Both ways share one table that gives a box type its buttons and its
 * ending answer. An answer without a display comes from the front of a queue filled beforehand, or
 * else is the ending answer; it is then logged and added to a history that lasts until the reset.
 */
#include "platform/msgbox.h"

#include <SDL.h>

#include <cstdio>
#include <deque>

#include "platform/platform.h"
#include "platform/window.h"

namespace {
std::deque<u32> plt_answers;
std::vector<PLT_MSGBOX_SHOWN> plt_shown;  // boxes answered without a display

struct PLT_BUTTON {
  u32 id;
  const char* label;
};

// The buttons of each box type, and the answer that ends a question loop.
struct PLT_BOX_KIND {
  PLT_BUTTON buttons[3];
  int count;
  u32 ending_answer;
};
// Indexed by the low four bits of the type, so the rows must stay in the order of MBX_OK to
// MBX_RETRYCANCEL.
const PLT_BOX_KIND plt_box_kinds[] = {
    {{{MBX_IDOK, "OK"}}, 1, MBX_IDOK},
    {{{MBX_IDOK, "OK"}, {MBX_IDCANCEL, "Cancel"}}, 2, MBX_IDCANCEL},
    {{{MBX_IDABORT, "Abort"}, {MBX_IDRETRY, "Retry"}, {MBX_IDIGNORE, "Ignore"}}, 3, MBX_IDABORT},
    {{{MBX_IDYES, "Yes"}, {MBX_IDNO, "No"}, {MBX_IDCANCEL, "Cancel"}}, 3, MBX_IDCANCEL},
    {{{MBX_IDYES, "Yes"}, {MBX_IDNO, "No"}}, 2, MBX_IDNO},
    {{{MBX_IDRETRY, "Retry"}, {MBX_IDCANCEL, "Cancel"}}, 2, MBX_IDCANCEL},
};

const PLT_BOX_KIND& PltBoxKind(u32 type) {
  // Type 0x34 masks to 4 and picks the Yes/No row; button codes 6 to 15 have no row and count as a
  // plain OK box.
  u32 buttons = type & MBX_BUTTONS_MASK;
  if (buttons >= sizeof plt_box_kinds / sizeof plt_box_kinds[0]) buttons = 0;
  return plt_box_kinds[buttons];
}

// The caption of the button that gives an answer ("Retry"), or the answer's number.
std::string PltAnswerName(const PLT_BOX_KIND& kind, u32 answer) {
  // A queued answer may have no button in this box: 4 on a Yes/No box is logged as "4", not
  // "Retry".
  for (int i = 0; i < kind.count; ++i)
    if (kind.buttons[i].id == answer) return kind.buttons[i].label;
  return std::to_string(answer);
}

bool PltShowSystemBox(const char* text, const char* caption, u32 type, u32* answer) {
  const PLT_BOX_KIND& kind = PltBoxKind(type);
  SDL_MessageBoxButtonData buttons[3];
  for (int i = 0; i < kind.count; ++i) {
    buttons[i].flags = 0;
    if (i == 0) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (kind.buttons[i].id == kind.ending_answer && kind.count > 1)
      buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[i].buttonid = static_cast<int>(kind.buttons[i].id);
    buttons[i].text = kind.buttons[i].label;
  }
  u32 icon = type & MBX_ICON_MASK;
  SDL_MessageBoxData data{};
  data.flags = icon == MBX_ICONERROR         ? SDL_MESSAGEBOX_ERROR
               : icon == MBX_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING
                                             : SDL_MESSAGEBOX_INFORMATION;
  data.window = PltGetSdlWindow();  // in front of a full-screen main window
  data.title = caption;
  data.message = text;
  data.numbuttons = kind.count;
  data.buttons = buttons;
  // A box closed without a button press leaves a negative number here, which becomes the ending
  // answer below.
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
  *answer = pressed < 0 ? kind.ending_answer : static_cast<u32>(pressed);
  return true;
}
}  // namespace

u32 PltMessageBox(const char* text, const char* caption, u32 type) {
  u32 answer = 0;
  // When SDL fails to show the box, control falls through to the queue, so the caller still gets
  // an answer.
  if (!PltIsHeadless() && PltShowSystemBox(text, caption, type, &answer)) return answer;
  const PLT_BOX_KIND& kind = PltBoxKind(type);
  if (!plt_answers.empty()) {
    answer = plt_answers.front();
    plt_answers.pop_front();
  } else {
    answer = kind.ending_answer;
  }
  std::fprintf(stderr, "[%s] %s\n[%s] answered %s\n", caption, text, caption,
               PltAnswerName(kind, answer).c_str());
  plt_shown.push_back({caption, text, type, answer});
  return answer;
}

void PltMsgBoxQueueAnswer(u32 answer) { plt_answers.push_back(answer); }

const std::vector<PLT_MSGBOX_SHOWN>& PltMsgBoxHistory() { return plt_shown; }

void PltMsgBoxReset() {
  plt_answers.clear();
  plt_shown.clear();
}
