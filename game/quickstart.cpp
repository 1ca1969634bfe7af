// The quick start's set-up (see quickstart.h).
#include "game/quickstart.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/scramble.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "game/profile.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

const char QCK_FILE_NAME[] = "QCKSTART.SET";

namespace {
// The QCK_KEY_ values are positions in qck_keys. Keys 4..16 map to options[key - 4], so "Tees=" at
// 5 is options[1].
enum : u16 {
  QCK_KEY_VERSION = 0,
  QCK_KEY_COURSE = 1,
  QCK_KEY_MATCH_VERSION = 2,
  QCK_KEY_FIRST_WORD = 3,  // keys 3..16: the set-up's words from its minor version on
  QCK_KEY_FIRST_OPTION = 4,
  QCK_KEY_LAST_OPTION = 16,
  QCK_KEY_HOLES_LEFT = 11,  // not written
  QCK_KEY_PLAYABLE_HOLES = 17,
  QCK_KEY_PLAYER_COUNT = 18,
  QCK_BOX_TYPE = 2,
  QCK_WID_QUICKSTART_BUTTON = 3,
  QCK_LINE_BYTES = 256,
};
// Writer and reader both find a key by its position here, so the order must match the QCK_KEY_
// values and QCK_KEY_PLAYER_FILE.
const char* const qck_keys[QCK_KEYS] = {
    "Quickstart Version=", "CourseID=",
    "MatchVersion=",       "not used 1",
    "MatchType=",          "Tees=",
    "Mulligans=",          "Gimmies=",
    "Hole Selection=",     "Randomise Holes=",
    "Number Of Holes=",    "not used 2",
    "Wind Speed=",         "Wind Variability=",
    "Weather Dryness=",    "Use Handicaps=",
    "Play For Handicaps=", "Playable Holes=",
    "Number Of Players=",  "PlayerName=",
    "PlayerSex=",          "PlayerHanded=",
    "PlayerMouseDir=",     "PlayerMouseSwap=",
    "PlayerFileNr=",
};
const char QCK_DEFAULT_NAME[] = "Milo Fenwick";

QUICKSTART_DATA qck;
// Set to 1 by QckSaveQuickstart and QckBuildDefaults. A load from the file leaves it 0, so the
// next load reads the file again.
u16 qck_holds_data = 0;

// Appends to the text block; the block is large enough for every line the file can have.
struct QCK_TEXT {
  char* at;
  // used leaves out the ending zero and stays at most size - 1.
  u32 used, size;
};
void QckAppend(QCK_TEXT* t, const char* format, ...) __attribute__((format(printf, 2, 3)));
void QckAppend(QCK_TEXT* t, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(t->at + t->used, t->size - t->used, format, args);
  va_end(args);
  // vsnprintf returns the length it wanted, not what fitted, hence the clamp: with 1990 of 2000
  // bytes used, a 20-character line leaves used at 1999, not 2010.
  if (n > 0) t->used = std::min(t->size - 1, t->used + static_cast<u32>(n));
}

u32 QckBuildText(QCK_TEXT* t) {
  const MATCH_SETUP& s = qck.setup;
  // The minor version has two digits, so 0 and 1 give "0.01", which QckReadVersion turns back into
  // 0 and 1.
  QckAppend(t, "%s%d.%02d\r\n", qck_keys[QCK_KEY_VERSION], qck.version_major, qck.version_minor);
  QckAppend(t, "%s%u\r\n", qck_keys[QCK_KEY_COURSE], static_cast<unsigned>(qck.course));
  QckAppend(t, "%s%d.%02d\r\n", qck_keys[QCK_KEY_MATCH_VERSION], s.version_major, s.version_minor);
  for (u16 key = QCK_KEY_FIRST_OPTION; key <= QCK_KEY_LAST_OPTION; ++key)
    if (key != QCK_KEY_HOLES_LEFT)
      QckAppend(t, "%s%d\r\n", qck_keys[key], s.options[key - QCK_KEY_FIRST_OPTION]);
  QckAppend(t, "%s", qck_keys[QCK_KEY_PLAYABLE_HOLES]);
  // Empty before the first hole and ", " afterwards: flags 0 and 8 give "1, 9".
  const char* separator = "";
  for (u16 h = 0; h < GOP_HOLES; ++h)
    if (s.playable_holes[h]) {
      QckAppend(t, "%s%d", separator, h + 1);
      separator = ", ";
    }
  QckAppend(t, "\r\n%s%d\r\n", qck_keys[QCK_KEY_PLAYER_COUNT], qck.player_count);
  // The player lines come last because QckParse stops once it has as many as the count line
  // announced.
  for (u16 p = 0; p < qck.player_count; ++p)
    QckAppend(t, "%s%08lu\r\n", qck_keys[QCK_KEY_PLAYER_FILE],
              static_cast<unsigned long>(qck.players[p].profile.file_number));
  return t->used + 1;  // with the ending zero
}

// A decimal number at the text's start (digits only, at most nine): 1 and its value, or 0.
u16 QckReadNumber(const char** text, u32* out) {
  // Works on a copy of the pointer, so a failure leaves both the caller's position and its value
  // unchanged.
  const char* p = *text;
  u32 value = 0, digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (++digits <= 9) value = value * 10 + static_cast<u32>(*p - '0');
  if (digits == 0 || digits > 9) return 0;
  *out = value;
  *text = p;
  return 1;
}
u16 QckWord(const char* text) {
  u32 value = 0;
  QckReadNumber(&text, &value);
  return static_cast<u16>(value);
}
// "major.minor": the two words (a missing minor reads 0).
void QckReadVersion(const char* text, u16* major, u16* minor) {
  // Both start at 0, so text without a number gives 0.0. The character after the major number is
  // skipped whatever it is.
  u32 a = 0, b = 0;
  if (QckReadNumber(&text, &a) && *text) {
    ++text;
    QckReadNumber(&text, &b);
  }
  *major = static_cast<u16>(a);
  *minor = static_cast<u16>(b);
}

// The holes of "Playable Holes=", each 1..18, separated by blanks or commas; a hole listed
// twice counts once. 0 for anything else, or for no hole at all.
u16 QckReadHoles(const char* text, MATCH_SETUP* s) {
  for (u16& flag : s->playable_holes) flag = 0;
  // The count is rebuilt from the list, so "1, 3, 3" gives 2. In a written file this line follows
  // "Number Of Holes=" and therefore replaces its value.
  s->options[GOP_NUMBER_OF_HOLES] = 0;
  while (*text) {
    if (*text == ' ' || *text == ',' || *text == '\t') {
      ++text;
      continue;
    }
    u32 hole = 0;
    if (!QckReadNumber(&text, &hole) || hole < 1 || hole > GOP_HOLES) return 0;
    if (!s->playable_holes[hole - 1]) ++s->options[GOP_NUMBER_OF_HOLES];
    s->playable_holes[hole - 1] = 1;
  }
  return s->options[GOP_NUMBER_OF_HOLES] != 0;
}

// The first key of the table that occurs in the line, QCK_KEYS when none.
u16 QckFindKey(const char* line) {
  for (u16 k = 0; k < QCK_KEYS; ++k)
    if (std::strstr(line, qck_keys[k])) return k;
  return QCK_KEYS;
}

// Reads the lines of the plain text into the block: 1 when every value was usable and every
// announced player line was there.
u16 QckParse(const char* text, u32 size) {
  u16 player_lines = 0;
  // One player line is expected until "Number Of Players=" says otherwise.
  u32 count = 1;
  u32 at = 0;
  // count never exceeds QCK_PLAYERS, so this test also keeps player_lines a valid index into
  // qck.players.
  while (player_lines < count && at < size) {
    char line[QCK_LINE_BYTES];
    u32 n = 0;
    for (; at < size && text[at] != '\n'; ++at)
      if (n + 1 < sizeof line) line[n++] = text[at];
    ++at;  // the line feed
    line[n] = 0;
    // Drops the carriage return and anything from a semicolon on: "Tees=2 ; note" is read as
    // "Tees=2 ".
    line[std::strcspn(line, ";\r")] = 0;
    const u16 key = QckFindKey(line);
    if (key == QCK_KEYS) continue;
    const char* value = line + std::strlen(qck_keys[key]);
    switch (key) {
      case QCK_KEY_VERSION: QckReadVersion(value, &qck.version_major, &qck.version_minor); break;
      case QCK_KEY_MATCH_VERSION:
        QckReadVersion(value, &qck.setup.version_major, &qck.setup.version_minor);
        break;
      case QCK_KEY_COURSE: {
        u32 course = 0;
        if (!QckReadNumber(&value, &course)) return 0;
        qck.course = course;
        break;
      }
      case QCK_KEY_PLAYABLE_HOLES:
        if (!QckReadHoles(value, &qck.setup)) return 0;
        break;
      case QCK_KEY_PLAYER_COUNT:
        if (!QckReadNumber(&value, &count) || count < 1 || count > QCK_PLAYERS) return 0;
        break;
      case QCK_KEY_PLAYER_FILE: {
        u32 number = 0;
        // File numbers are 16 bits wide and start at 1, so 0 and values above 65535 refuse the
        // whole file.
        if (!QckReadNumber(&value, &number) || number < 1 || number > 0xFFFF) return 0;
        qck.players[player_lines++].profile.file_number = static_cast<u16>(number);
        break;
      }
      default:
        // Key 3 goes to the minor version and keys 4..16 to the options: "Wind Speed=3" (key 12)
        // sets options[8] to 3. A value without digits reads as 0.
        if (key == QCK_KEY_FIRST_WORD)
          qck.setup.version_minor = QckWord(value);
        else if (key <= QCK_KEY_LAST_OPTION)
          qck.setup.options[key - QCK_KEY_FIRST_OPTION] = QckWord(value);
        break;  // the keys the reader does not use are skipped
    }
  }
  // The count is kept at 1 or more even when no player line was found; the return value still
  // reports that failure.
  qck.player_count = player_lines ? player_lines : 1;
  return player_lines == count;
}

// The block's course and set-up made current: 0 when the course file is not there, the set-up
// is refused or a player's file is missing.
u16 QckApplyBlock() {
  // Tested before the reset, so a missing course file leaves the current course in place.
  if (!CrsIsCourseReadable(qck.course)) return 0;
  CrsResetCourse();
  if (CrsLoadCourseFile(qck.course) != 0) return 0;
  CrsSetCourseNumber(qck.course);
  // The holes-left word is filled in on a copy. The file never carries it, and a newly applied
  // set-up has all its holes still to play.
  MATCH_SETUP setup = qck.setup;
  setup.options[GOP_HOLES_LEFT] = setup.options[GOP_NUMBER_OF_HOLES];
  if (!GopValidateAndApply(&setup)) return 0;
  for (u16 h = 0; h < GOP_HOLES; ++h) GopSetPlayableHole(h, setup.playable_holes[h]);
  for (u16 p = 0; p < qck.player_count; ++p)
    if (!PlrFileExists(qck.players[p].profile.file_number)) return 0;
  return 1;
}

u16 QckReadFile() {
  char name[sizeof QCK_FILE_NAME];
  std::memcpy(name, QCK_FILE_NAME, sizeof name);
  MEMHANDLE block = 0;
  // Success is 1 here, unlike the calls below that return 0. From here on every way out must free
  // the block.
  if (FilLoadWhole(name, &block, 0) != 1 || !block) return 0;
  u32 size = FilLastLoadSize();
  // Takes the addresses of handle and size, so the data pointer is fetched only afterwards, from
  // the handle as it then stands.
  if (EncDecryptBlock(&block, &size) != 0) {
    MemFreeMemory(&block);
    return 0;
  }
  void* data = nullptr;
  u16 parsed = 0;
  if (MemGetPointerFromID(block, &data) == 0 && data)
    parsed = QckParse(static_cast<const char*>(data), size);
  // QckParse has copied its values into qck, so nothing points into the block any more.
  MemFreeMemory(&block);
  return parsed;
}
}  // namespace

const char* QckKey(u16 index) { return index < QCK_KEYS ? qck_keys[index] : nullptr; }

u16 QckSaveQuickstart() {
  qck.version_major = QCK_VERSION_MAJOR;
  qck.version_minor = QCK_VERSION_MINOR;
  qck.course = CrsGetCurrentCourse();
  GopCopySetup(&qck.setup);
  const u16 count = PlrGetPlayerCount();
  // With more than four players in the game, only the first four used slots are kept.
  qck.player_count = count < QCK_PLAYERS ? count : u16{QCK_PLAYERS};
  for (u16 k = 0; k < qck.player_count; ++k) {
    const PLAYER_SLOT* slot = PlrGetSlot(PlrFindNthUsedSlot(k + 1));
    const u16 number = slot ? slot->profile.file_number : 0;
    qck.players[k] = PLAYER_SLOT{};
    // The player's file takes precedence over the slot. Without a file the slot's profile is
    // copied, and without a slot the entry stays zero.
    if (PlrFileExists(number))
      PlrLoadFileIntoSlot(&qck.players[k], number);
    else if (slot)
      qck.players[k].profile = slot->profile;
  }
  MEMHANDLE block = 0;
  void* data = nullptr;
  if (MemAllocateMemory(QCK_TEXT_BYTES, &block, &data, MID_DATA, 0) != 0 || !data) {
    ErrFatalF("Cannot save quickstart file!");
    return EC_NOT_ENOUGH_MEMORY;
  }
  QCK_TEXT text = {static_cast<char*>(data), 0, QCK_TEXT_BYTES};
  u32 size = QckBuildText(&text);
  u16 status = EncEncryptBlock(&block, &size);
  // The pointer is fetched again because encryption was given the handle's address. If encryption
  // failed, nothing is written and the old file stays.
  if (status == 0 && MemGetPointerFromID(block, &data) == 0 && data)
    status = FilReplaceWhole(data, size, QCK_FILE_NAME, FIL_BINARY);
  MemFreeMemory(&block);
  // Set even when the write failed: the block is complete in memory and can still serve the next
  // quick start.
  qck_holds_data = 1;
  return status;
}

u16 QckLoadQuickstartData() {
  if (qck_holds_data) return QckApplyBlock();
  // Gives every option the file may leave out a value. It also loads the default course and may
  // write player file 1.
  QckBuildDefaults();
  // QckBuildDefaults has just set this to 1. Left so, a failed read would make the next call apply
  // the block as if it were good.
  qck_holds_data = 0;
  // Marks the four version words as not given; any still holding 12345 after the read means that
  // its line was missing, and the load fails.
  qck.version_major = qck.version_minor = QCK_NOT_READ;
  qck.setup.version_major = qck.setup.version_minor = QCK_NOT_READ;
  if (!QckReadFile()) return 0;
  for (u16 word :
       {qck.version_major, qck.version_minor, qck.setup.version_major, qck.setup.version_minor})
    if (word == QCK_NOT_READ) return 0;
  return QckApplyBlock();
}

void QckBuildDefaults() {
  qck_holds_data = 1;
  qck = QUICKSTART_DATA{};
  qck.version_major = QCK_VERSION_MAJOR;
  qck.version_minor = QCK_VERSION_MINOR;
  CrsResetCourse();
  qck.course = QCK_DEFAULT_COURSE;
  // Without course 1 the set-up stays unusable and the question comes again.
  if (CrsIsCourseReadable(qck.course)) {
    if (u16 status = CrsLoadCourseFile(qck.course)) ErrFatal(status);
    CrsSetCourseNumber(qck.course);
  }
  GopCopySetup(&qck.setup);
  qck.player_count = 1;
  qck.players[0].profile.file_number = QCK_DEFAULT_PLAYER_FILE;
  if (!PlrFileExists(QCK_DEFAULT_PLAYER_FILE)) {
    PlrResetAll();
    // PlrWriteFile stores the edit buffer, so the name has to be in it first.
    PlrSetEditName(QCK_DEFAULT_NAME);
    if (u16 status = PlrWriteFile(QCK_DEFAULT_PLAYER_FILE)) ErrFatal(status);
  }
  std::snprintf(qck.players[0].profile.name, sizeof qck.players[0].profile.name, "%s",
                QCK_DEFAULT_NAME);
}

u16 QckGetPlayerCount() { return qck.player_count; }
u32 QckGetCourse() { return qck.course; }
u16 QckGetPlayerFileNumber(u16 i) {
  // Tests the array's size as well as the count, so an index of 4 or more gives 0 whatever the
  // count holds.
  return i < qck.player_count && i < QCK_PLAYERS ? qck.players[i].profile.file_number : 0;
}
u16 QckHoldsData() { return qck_holds_data; }
const QUICKSTART_DATA* QckGetData() { return &qck; }

void QckShowMissingDataBox() {
  // Room for two full text lines; the line feed, the blanks and the ending zero fit in the extra
  // 16 bytes.
  char text[2 * TXT_LINE_MAX + 16];
  std::snprintf(text, sizeof text, "%s\n         %s", WinGetTextByID(QCK_TEXT_MISSING),
                WinGetTextByID(QCK_TEXT_DEFAULTS));
  WinMessageBox(WinGetWinHandleFromWindowID(WID_MAINMENU), QCK_BOX_TYPE, text, QCK_CLASS_ANSWER,
                QCK_CLASS_ANSWER);
}

i16 QckDefaultsAnswerProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The ordinary button behaviour runs first for every message; only a click goes on to answer the
  // question.
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  // The box's first child is its text line, then its buttons in order.
  const bool first = WinGetChildSlot(WinGetParent(window), 1) == window;
  WinRestoreChildren(WinGetWinHandleFromWindowID(WID_MAINMENU));
  if (first) {
    QckBuildDefaults();
    // The block now counts as holding data, so a load started by this click applies the defaults
    // from memory without reading the file.
    WinSendMessageByID(QCK_WID_QUICKSTART_BUTTON, MSG_CLICK, 0, 0);
  } else {
    WinResetPreviousPointerWindow();
    WinRedrawAll();
  }
  return 0;
}

void QckResetModule() {
  // The file on disk is not touched, so the next load reads it again.
  qck = QUICKSTART_DATA{};
  qck_holds_data = 0;
}
