// Stored times in local time (see storedtime.h).
#include "game/storedtime.h"

#include <cstdio>
#include <string>

#include "platform/clock.h"

namespace {
const char* const gam_month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string GamTwoDigits(u32 value) {
  char text[12];
  std::snprintf(text, sizeof text, "%02u", value % 100);
  return text;
}
}  // namespace

void GamFormatStoredTime(u32 seconds, const char* format, char* out, u32 size) {
  if (size == 0) return;
  PLT_LOCAL_TIME t;
  PltLocalTimeOf(seconds, &t);
  std::string text;
  for (const char* p = format; *p; ++p) {
    if (*p != '%' || !p[1]) {
      text += *p;
      continue;
    }
    switch (*++p) {
      case 'd': text += GamTwoDigits(t.day_of_month); break;
      case 'm': text += GamTwoDigits(t.month + 1u); break;
      case 'b': text += gam_month_names[t.month % 12]; break;
      case 'y': text += GamTwoDigits(t.year); break;
      case 'Y': text += std::to_string(t.year); break;
      case 'H': text += GamTwoDigits(t.hour); break;
      case 'M': text += GamTwoDigits(t.minute); break;
      case 'S': text += GamTwoDigits(t.second); break;
      case '%': text += '%'; break;
      default:
        text += '%';
        text += *p;
        break;
    }
  }
  std::snprintf(out, size, "%s", text.c_str());
}
