// Stored times shown to the player: the seconds since 1970 that the save files keep, in local
// time, written by a format of the C library's kind. The month's name comes from the program's
// own table (the C locale's abbreviations), so that no host locale changes a date.
#pragma once

#include "core/types.h"

// Writes the time by the format into out (size bytes, always ended by a zero, cut to fit):
// %d day of the month (01-31), %m month (01-12), %b its abbreviated name ("Jan" .. "Dec"),
// %y year of the century (00-99), %Y the year, %H hour (00-23), %M minute, %S second, %% a
// percent sign; any other character, or a directive not listed, as it stands.
void GamFormatStoredTime(u32 seconds, const char* format, char* out, u32 size);
