/*
 * Turns timed text lines into events and replays them into the keyboard, mouse, window and display
 * code. Loading builds a separate list, sorts it by time and replaces plt_events only when every
 * line was good. PltScriptRun then walks the list with plt_next, which moves forward until the
 * next load or reset. Times are kept relative to plt_start and compared on a 32-bit millisecond
 * clock that may wrap.
 */
#include "platform/script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/devices.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {
enum PLT_SCRIPT_KIND {
  PLT_KEY,
  PLT_MOVE,
  PLT_BUTTON,
  PLT_FOCUS,
  PLT_CLOSE,
  PLT_DEVICE,
  PLT_EXPOSE,
  PLT_DUMP,
  PLT_QUIT
};

// The meaning of a and b depends on kind: code and pressed flag for a key or button, dx and dy for
// a move, 1 or 0 in a for focus, the message's wparam in a for a device. Only a dump uses path.
struct PLT_SCRIPT_EVENT {
  u32 at;  // milliseconds after the start
  PLT_SCRIPT_KIND kind;
  i32 a, b;
  std::string path;
};

const u32 PLT_TAP_MS = 100;
const u32 PLT_SCRIPT_MAX_MS = 86400000;  // a day

// Sorted by at; the entries before index plt_next have run already.
std::vector<PLT_SCRIPT_EVENT> plt_events;
size_t plt_next = 0;
u32 plt_start = 0;
PLT_SCRIPT_QUIT plt_quit = nullptr;

// Accepts the text only when strtol consumed all of it. The empty test is needed because strtol
// stops at the terminator there too, so a bare "+" as time would otherwise read as 0. On failure
// *value is left alone.
bool PltParseInt(const std::string& text, i32 low, i32 high, i32* value) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || v < low || v > high) return false;
  *value = static_cast<i32>(v);
  return true;
}

// down, up or tap: 1, 0 or 2.
bool PltParseAction(const std::string& word, i32* action) {
  if (word == "down")
    *action = 1;
  else if (word == "up")
    *action = 0;
  else if (word == "tap")
    *action = 2;
  else
    return false;
  return true;
}

// One line's events; the reason in *error when the line is wrong.
bool PltParseLine(const std::vector<std::string>& w, u32 at, std::vector<PLT_SCRIPT_EVENT>* out,
                  std::string* error) {
  const std::string& command = w[1];
  // The caller must pass at least two words, or this unsigned subtraction wraps.
  size_t args = w.size() - 2;
  // A tap becomes two events: at 250 it pushes a press at 250 and a release at 350.
  auto pressed = [&](PLT_SCRIPT_KIND kind, i32 code, i32 action) {
    out->push_back({at, kind, code, action == 0 ? 0 : 1, {}});
    if (action == 2) out->push_back({at + PLT_TAP_MS, kind, code, 0, {}});
  };
  i32 a = 0, b = 0;
  if (command == "key" && args == 2) {
    a = PltScanCodeFromName(w[2].c_str());
    // The comma expression stores the reason and returns false in one statement; scan code 0 means
    // the name was not found.
    if (a == 0) return *error = "unknown key \"" + w[2] + "\"", false;
    if (!PltParseAction(w[3], &b)) return *error = "key wants down, up or tap", false;
    pressed(PLT_KEY, a, b);
  } else if (command == "move" && args == 2) {
    if (!PltParseInt(w[2], -32768, 32767, &a) || !PltParseInt(w[3], -32768, 32767, &b))
      return *error = "move wants two counts", false;
    out->push_back({at, PLT_MOVE, a, b, {}});
  } else if (command == "button" && args == 2) {
    if (!PltParseInt(w[2], 1, 3, &a)) return *error = "button wants 1, 2 or 3", false;
    if (!PltParseAction(w[3], &b)) return *error = "button wants down, up or tap", false;
    // Scripts count buttons from 1, the mouse code from 0, in the same order PltSdlButton gives.
    pressed(PLT_BUTTON, a - 1, b);
  } else if (command == "focus" && args == 1 && (w[2] == "in" || w[2] == "out")) {
    out->push_back({at, PLT_FOCUS, w[2] == "in", 0, {}});
  } else if (command == "close" && args == 0) {
    out->push_back({at, PLT_CLOSE, 0, 0, {}});
  } else if (command == "device" && args == 1 && (w[2] == "arrived" || w[2] == "removed")) {
    out->push_back(
        {at,
         PLT_DEVICE,
         static_cast<i32>(w[2] == "arrived" ? PLT_DEVICE_ARRIVAL : PLT_DEVICE_REMOVE_COMPLETE),
         0,
         {}});
  } else if (command == "expose" && args == 0) {
    out->push_back({at, PLT_EXPOSE, 0, 0, {}});
  } else if (command == "dump" && args == 1) {
    out->push_back({at, PLT_DUMP, 0, 0, w[2]});
  } else if (command == "quit" && args == 0) {
    out->push_back({at, PLT_QUIT, 0, 0, {}});
  } else {
    return *error = "unknown command \"" + command + "\" or wrong arguments", false;
  }
  return true;
}

void PltRunEvent(const PLT_SCRIPT_EVENT& e) {
  // The scheduled time, not the time of the pump, so motion keeps the script's spacing even when
  // several events run late together.
  u32 time = plt_start + e.at;
  switch (e.kind) {
    case PLT_KEY: PltKeyboardFeed(static_cast<u8>(e.a), e.b != 0); break;
    case PLT_MOVE: PltMouseFeedMotion(e.a, e.b, time); break;
    case PLT_BUTTON: PltMouseFeedButton(static_cast<u32>(e.a), e.b != 0, time); break;
    case PLT_FOCUS: PltSetWindowFocus(e.a != 0); break;
    case PLT_CLOSE: PltRequestClose(); break;
    case PLT_DEVICE: PltPostMessage(PLT_WM_DEVICECHANGE, static_cast<u32>(e.a), 0); break;
    case PLT_EXPOSE: PltExposeWindow(); break;
    case PLT_DUMP:
      if (!PltDumpFrame(e.path.c_str()))
        std::fprintf(stderr, "The Verdant: the frame could not be written to %s.\n",
                     e.path.c_str());
      break;
    // PltScriptRun holds a quit event back while there is no handler, so the pointer is set here.
    case PLT_QUIT: plt_quit(); break;
  }
}
}  // namespace

bool PltScriptLoadText(const std::string& text, u32 start_ms, std::string* error) {
  // Collected apart from plt_events, so a bad line leaves the script loaded before as it was.
  std::vector<PLT_SCRIPT_EVENT> events;
  std::istringstream lines(text);
  std::string line;
  // Time written on the last good line; the release of a tap does not move it. After a tap at 250,
  // a "+50" line is due at 300, before the release at 350.
  u32 previous = 0;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    std::string why;
    i32 offset = 0;
    bool relative = w[0][0] == '+';
    // Words are taken as C strings further on: a NUL would cut one short unseen.
    if (line.find('\0') != std::string::npos) {
      why = "a NUL byte in the line";
    } else if (w.size() < 2 ||
               !PltParseInt(relative ? w[0].substr(1) : w[0], 0, PLT_SCRIPT_MAX_MS, &offset)) {
      why = "a line starts with its time in milliseconds, then a command";
    } else {
      // Both terms are at most 86400000, so the sum fits in 32 bits before the limit is tested.
      u32 at = (relative ? previous : 0) + static_cast<u32>(offset);
      if (at > PLT_SCRIPT_MAX_MS)
        why = "time beyond a day";
      else if (PltParseLine(w, at, &events, &why))
        previous = at;
    }
    if (!why.empty()) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  // Lines may be out of order and taps add later releases. The sort must be stable so that events
  // of the same millisecond run in the order of the text.
  std::stable_sort(
      events.begin(), events.end(),
      [](const PLT_SCRIPT_EVENT& x, const PLT_SCRIPT_EVENT& y) { return x.at < y.at; });
  plt_events = std::move(events);
  plt_next = 0;
  plt_start = start_ms;
  return true;
}

bool PltScriptLoadFile(const char* path, u32 start_ms, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return PltScriptLoadText(text.str(), start_ms, error);
}

void PltScriptStartFromSetting(u32 start_ms) {
  const char* path = std::getenv("VERDANT_INPUT_SCRIPT");
  if (!path || !*path) return;
  std::string error;
  if (!PltScriptLoadFile(path, start_ms, &error))
    std::fprintf(stderr, "The Verdant: input script %s: %s.\n", path, error.c_str());
}

void PltScriptRun(u32 now_ms) {
  // The signed difference survives a clock wrap: with now 5 and a due time of 0xFFFFFFFB it is 10,
  // so the event is due.
  while (plt_next < plt_events.size() &&
         static_cast<i32>(now_ms - (plt_start + plt_events[plt_next].at)) >= 0) {
    // A waiting quit also holds back everything sorted after it.
    if (plt_events[plt_next].kind == PLT_QUIT && !plt_quit) return;
    // The index moves on before the event runs, so the event no longer counts as pending while its
    // effects take place.
    PltRunEvent(plt_events[plt_next++]);
  }
}

u32 PltScriptPending() { return static_cast<u32>(plt_events.size() - plt_next); }

// The time may already be past, as when a quit event waits for its handler.
bool PltScriptNextDue(u32* at_ms) {
  if (plt_next >= plt_events.size()) return false;
  *at_ms = plt_start + plt_events[plt_next].at;
  return true;
}

void PltScriptSetQuitHandler(PLT_SCRIPT_QUIT handler) { plt_quit = handler; }

void PltResetScript() {
  plt_events.clear();
  plt_next = 0;
  plt_start = 0;
  plt_quit = nullptr;
}
