// Stored times shown to the player: the formats of the directives, the month names of the
// program's own table under whatever locale the host has, and the cut at the buffer's end.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "game/storedtime.h"
#include "platform/clock.h"

namespace {
class StoredTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const i32 utc = 0;
    PltClockSetZone(&utc);
  }
  void TearDown() override { PltClockReset(); }
  static std::string Format(u32 seconds, const char* format, u32 size = 64) {
    char out[64];
    std::memset(out, 'x', sizeof out);
    GamFormatStoredTime(seconds, format, out, size);
    return out;
  }
};

const u32 kChristmasEve = 851432625u;  // 24 December 1996, 13:03:45 UTC

TEST_F(StoredTimeTest, EachDirectiveWritesItsField) {
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%d %b '%y %H:%M", "24 Dec '96 13:03"},  // the saved shot's date
      {"%Y-%m-%d %H:%M:%S", "1996-12-24 13:03:45"},
      {"100%% at %H", "100% at 13"},
      {"%q%", "%q%"},  // a directive not listed, and a lone percent at the end
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(kChristmasEve, c.format), c.expected) << c.format;
  // In a zone an hour and a half west the day is the same, the hour not; in one eleven hours
  // east it is Christmas Day.
  const i32 west = -5400, east = 11 * 3600;
  PltClockSetZone(&west);
  EXPECT_EQ(Format(kChristmasEve, "%d %H:%M"), "24 11:33");
  PltClockSetZone(&east);
  EXPECT_EQ(Format(kChristmasEve, "%d %b %H:%M"), "25 Dec 00:03");
}

// The C locale's abbreviations of the twelve months, under every locale the host offers: the
// C one, and whichever of the others below it has.
TEST_F(StoredTimeTest, TheMonthNamesAreTheProgramsOwnUnderAnyLocale) {
  const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string old = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", ""}) {
    if (!std::setlocale(LC_ALL, locale)) continue;
    SCOPED_TRACE(locale);
    for (u32 month = 0; month < 12; ++month) {
      // The 15th of each month of 1997, at noon.
      const u32 days_before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
      const u32 seconds = 852076800u + (days_before[month] + 14) * 86400u + 12 * 3600u;
      EXPECT_EQ(Format(seconds, "%d %b %Y"), std::string("15 ") + months[month] + " 1997");
    }
  }
  std::setlocale(LC_ALL, old.c_str());
}

TEST_F(StoredTimeTest, TheTextIsCutToTheBufferAndAlwaysEnded) {
  const struct {
    u32 size;
    const char* expected;
  } cases[] = {{17, "24 Dec '96 13:03"}, {8, "24 Dec "}, {1, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(Format(kChristmasEve, "%d %b '%y %H:%M", c.size), c.expected) << c.size;
  char untouched[4] = "abc";
  GamFormatStoredTime(kChristmasEve, "%H", untouched, 0);
  EXPECT_STREQ(untouched, "abc");
}
}  // namespace
