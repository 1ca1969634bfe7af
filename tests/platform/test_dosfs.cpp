// The virtual DOS file system: the drive table, current folders, case-insensitive resolution,
// confinement to each drive, text mode and searches.
#include <sys/stat.h>

#include <filesystem>

#include "platform/dosfs.h"
#include "support.h"

namespace {
// Reaches the same files from two sides: a test creates them in the host folder root_, which
// stands for drive C:, and then names them by DOS path through the Plt calls. Host() shows which
// host path a DOS path resolves to, CurrentFolder() where relative paths start, and Find() what a
// search gives. The drive table, the current drive and each drive's current folder are shared by
// these calls, so the order of lines matters: a change of folder or drive decides how later
// relative paths resolve.
class DosFsTest : public StartupTest {
 protected:
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A refused path
  // is therefore recorded as a failure, but the caller goes on with whatever the string holds.
  std::string Host(const char* dos_path) {
    std::string host;
    EXPECT_TRUE(PltHostPath(dos_path, &host)) << dos_path;
    return host;
  }
  std::string CurrentFolder() {
    char folder[260];
    PltGetCurrentFolder(folder, sizeof folder);
    return folder;
  }
  // Gives the names in the order the search finds them. Attributes are appended in step with the
  // names, so a caller that uses the vector again must clear it first.
  std::vector<std::string> Find(const char* pattern, std::vector<u32>* attributes = nullptr) {
    std::vector<std::string> names;
    PLT_FIND_DATA data;
    u16 search = PltFindFirst(pattern, &data);
    // A handle of 0 means that nothing matched: the loop is skipped and data is not read.
    for (bool more = search != 0; more; more = PltFindNext(search, &data)) {
      names.push_back(data.name);
      if (attributes) attributes->push_back(data.attributes);
    }
    PltFindClose(search);
    return names;
  }
};

TEST_F(DosFsTest, EveryComponentIsResolvedWithoutRegardToCase) {
  WriteFile("course01/HOLE01/p0001.jpg", "photo");
  EXPECT_EQ(Host("C:\\COURSE01\\hole01\\P0001.JPG"), root_ + "/course01/HOLE01/p0001.jpg");
  PLT_STREAM* stream = PltFOpen("course01/Hole01\\P0001.jpg", "rb");
  ASSERT_NE(stream, nullptr);
  char text[8] = {};
  // The file has 5 bytes and the buffer 8, so the read comes back short, and the zeros left behind
  // the text end the string for the next check.
  EXPECT_EQ(PltFRead(text, sizeof text, stream), 5u);
  EXPECT_STREQ(text, "photo");
  PltFClose(stream);

  // A new name keeps the case given, inside the folders that exist.
  stream = PltFOpen("C:\\COURSE01\\New.Txt", "wb");
  ASSERT_NE(stream, nullptr);
  PltFClose(stream);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/course01/New.Txt"));
  // Resolving does not need the path to exist: from the first missing folder on, the components
  // are kept as they are spelt.
  EXPECT_EQ(Host("C:\\NOSUCH\\Sub\\x.TXT"), root_ + "/NOSUCH/Sub/x.TXT");

  // An exact match wins; otherwise the first of the names that differ only in case.
  std::filesystem::create_directories(root_ + "/data");
  std::filesystem::create_directories(root_ + "/DATA");
  EXPECT_EQ(Host("C:\\data"), root_ + "/data");
  // "Data" matches neither name exactly. In byte order "DATA" comes before "data", so it is the
  // one taken.
  EXPECT_EQ(Host("C:\\Data"), root_ + "/DATA");
}

TEST_F(DosFsTest, NoPathLeavesItsDrive) {
  std::filesystem::create_directories(root_ + "/A/B");
  ASSERT_TRUE(PltChangeFolder("C:\\A"));
  // Relative cases start from C:\A, set above. "B\..\..\x" goes to \A\B, back to \A, up to the
  // root and then to \x, which is allowed. "C:\A\..\..\x" steps above the root and is refused, not
  // held at the root. "C:B" has a drive but no leading backslash, so it continues from that
  // drive's current folder and gives /A/B.
  struct Case {
    const char* path;
    const char* host;  // null: refused
  } cases[] = {
      {"C:\\A\\..\\B", "/B"},   {"..\\x", "/x"},        {"B\\..\\..\\x", "/x"},
      {".\\B\\.\\y", "/A/B/y"}, {"C:\\..\\x", nullptr}, {"C:\\A\\..\\..\\x", nullptr},
      {"..\\..\\x", nullptr},   {"\\..", nullptr},      {"C:..\\..", nullptr},
      {"\xFF:\\x", nullptr},    {"\\:\\x", nullptr},    {"[:\\x", nullptr},
      {"Q:\\x", nullptr},       {"c:\\A", "/A"},        {"C:B", "/A/B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string host;
    ASSERT_EQ(PltHostPath(c.path, &host), c.host != nullptr);
    if (c.host) {
      EXPECT_EQ(host, root_ + c.host);
    }
  }
  // Letters outside A-Z are refused before any table is read.
  for (char letter : {'\0', static_cast<char>(0xFF), '\\', '['}) {
    // Counted from 'A', these letters fall outside 0 to 25: '[' comes directly after 'Z' and gives
    // 26, and '\0' gives -65.
    EXPECT_EQ(PltGetDriveKind(letter), PLT_DRIVE_NO_ROOT);
    EXPECT_FALSE(PltSetCurrentDrive(letter));
    u32 cluster, free;
    EXPECT_FALSE(PltGetDiskSpace(letter, &cluster, &free));
  }
  // The refused calls left the current drive as it was.
  EXPECT_EQ(PltGetCurrentDrive(), 'C');
}

TEST_F(DosFsTest, EachDriveKeepsItsOwnCurrentFolder) {
  std::filesystem::create_directories(root_ + "/A");
  std::string d = MapDrive('D', "disc", PLT_DRIVE_CDROM);
  std::filesystem::create_directories(d + "/B");
  EXPECT_EQ(CurrentFolder(), "C:\\");
  EXPECT_TRUE(PltChangeFolder("C:\\a\\"));
  EXPECT_TRUE(PltChangeFolder("D:\\B"));  // D's folder; C stays current
  // The folder is reported in the case it was given in, without the closing backslash, although
  // the host folder is "A".
  EXPECT_EQ(CurrentFolder(), "C:\\a");
  EXPECT_EQ(Host("D:x.txt"), d + "/B/x.txt");
  EXPECT_EQ(Host("x.txt"), root_ + "/A/x.txt");
  // A leading backslash without a drive letter starts at the root of the current drive, not in its
  // current folder.
  EXPECT_EQ(Host("\\x.txt"), root_ + "/x.txt");

  // The letter may be lower case, and D: comes back in the folder it was given while C: was
  // current.
  ASSERT_TRUE(PltSetCurrentDrive('d'));
  EXPECT_EQ(CurrentFolder(), "D:\\B");
  EXPECT_EQ(Host("x.txt"), d + "/B/x.txt");
  ASSERT_TRUE(PltSetCurrentDrive('C'));
  EXPECT_EQ(CurrentFolder(), "C:\\a");

  WriteFile("A/file", "");
  EXPECT_FALSE(PltChangeFolder("C:\\A\\file"));
  EXPECT_FALSE(PltChangeFolder("C:\\missing"));
  EXPECT_FALSE(PltSetCurrentDrive('E'));
  // A file, a missing folder and an unmapped drive were refused in turn; none of them changed the
  // current drive or folder.
  EXPECT_EQ(CurrentFolder(), "C:\\a");
}

TEST_F(DosFsTest, DriveTableFromText) {
  std::filesystem::create_directories(root_ + "/inst/sub");
  std::filesystem::create_directories(root_ + "/disc");
  // Entries are split at semicolons; spaces around the parts and the case of letters and kinds do
  // not matter.
  std::string table = "C=fixed:..; e = CDROM : " + root_ + "/disc ;F=floppy:x;G=cdrom:;junk;;";
  testing::internal::CaptureStderr();
  // The result counts the refused entries: "floppy" is no known kind, "G=cdrom:" names no folder
  // and "junk" has no drive. The empty entries between semicolons are not counted.
  EXPECT_EQ(PltConfigureDrives(table.c_str(), (root_ + "/inst/sub").c_str()), 3u);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("F=floppy:x"), std::string::npos);
  EXPECT_EQ(PltGetDriveKind('C'), PLT_DRIVE_FIXED);
  EXPECT_EQ(PltGetDriveKind('E'), PLT_DRIVE_CDROM);
  EXPECT_EQ(PltGetDriveKind('F'), PLT_DRIVE_NO_ROOT);
  EXPECT_EQ(PltGetDriveKind('G'), PLT_DRIVE_NO_ROOT);
  // Relative folders are taken from the start folder; it lies on C:, which is current there.
  EXPECT_EQ(Host("C:\\"), root_ + "/inst");
  // From /inst/sub the folder ".." is /inst, which becomes the root of C:, so the start folder is
  // \sub on it.
  EXPECT_EQ(CurrentFolder(), "C:\\sub");
  EXPECT_EQ(Host("E:\\x"), root_ + "/disc/x");

  // The deepest drive holding the start folder is current, in the folder it names.
  table = "C=fixed:" + root_ + ";E=cdrom:" + root_ + "/inst";
  // The start folder lies on both drives: as \inst\sub on C: and as \sub on E:. E: has the deeper
  // root and wins.
  EXPECT_EQ(PltConfigureDrives(table.c_str(), (root_ + "/inst/sub").c_str()), 0u);
  EXPECT_EQ(CurrentFolder(), "E:\\sub");
  // C: is the start folder when the table does not name it.
  EXPECT_EQ(PltConfigureDrives("E=remote:/", (root_ + "/inst").c_str()), 0u);
  EXPECT_EQ(CurrentFolder(), "C:\\");
  EXPECT_EQ(Host("C:\\x"), root_ + "/inst/x");
  EXPECT_EQ(PltGetDriveKind('E'), PLT_DRIVE_REMOTE);
  // The root of E: is the host's "/" itself, and joining must not double the slash.
  EXPECT_EQ(Host("E:\\tmp"), "/tmp");
}

TEST_F(DosFsTest, DefaultTableFindsTheDiscBesideTheInstallation) {
  std::filesystem::create_directories(root_ + "/verdant");
  // A null table asks for the default one: C: is the start folder, and D: is a folder "cd" next to
  // it if there is one.
  EXPECT_EQ(PltConfigureDrives(nullptr, (root_ + "/verdant").c_str()), 0u);
  EXPECT_EQ(PltGetDriveKind('D'), PLT_DRIVE_NO_ROOT);

  std::filesystem::create_directories(root_ + "/cd");
  // The table is made again because the new folder is looked for only when the drives are
  // configured.
  EXPECT_EQ(PltConfigureDrives(nullptr, (root_ + "/verdant").c_str()), 0u);
  EXPECT_EQ(PltGetDriveKind('C'), PLT_DRIVE_FIXED);
  EXPECT_EQ(PltGetDriveKind('D'), PLT_DRIVE_CDROM);
  EXPECT_EQ(CurrentFolder(), "C:\\");
  EXPECT_EQ(Host("C:\\WARNINGS.TXT"), root_ + "/verdant/WARNINGS.TXT");
  EXPECT_EQ(Host("D:\\VERDANT"), root_ + "/cd/VERDANT");
}

TEST_F(DosFsTest, TextStreamsTranslateLineEndsAndSeekOnDisk) {
  PLT_STREAM* out = PltFOpen("t.txt", "wt");
  ASSERT_NE(out, nullptr);
  // The count is of the caller's 5 bytes, while the position counts bytes on disk: each of the two
  // line ends grows by a CR, which makes 7.
  EXPECT_EQ(PltFWrite("a\nbc\n", 5, out), 5u);
  EXPECT_EQ(PltFTell(out), 7);
  PltFClose(out);
  EXPECT_EQ(ReadFile("t.txt"), "a\r\nbc\r\n");

  WriteFile("t.txt", "a\r\nbc\r\nx\ry\r");
  PLT_STREAM* in = PltFOpen("T.TXT", "rt");
  ASSERT_NE(in, nullptr);
  char line[16];
  ASSERT_NE(PltFGets(line, sizeof line, in), nullptr);
  EXPECT_STREQ(line, "a\n");
  EXPECT_EQ(PltFTell(in), 3);  // on-disk offset
  char rest[16] = {};
  // On disk 8 bytes are left after offset 3. The CR LF behind "bc" becomes one byte, so 7 arrive.
  EXPECT_EQ(PltFRead(rest, sizeof rest, in), 7u);
  EXPECT_EQ(std::string(rest), "bc\nx\ry\r");  // a lone CR stays
  EXPECT_EQ(PltFGets(line, sizeof line, in), nullptr);
  EXPECT_EQ(PltFSeek(in, 0, 2), 0);
  EXPECT_EQ(PltFTell(in), 11);
  // Offset 1 lies between "a" and its CR LF. The 4 bytes read from there, "\nbc\n", take up 6 on
  // disk.
  EXPECT_EQ(PltFSeek(in, 1, 0), 0);
  EXPECT_EQ(PltFRead(rest, 4, in), 4u);
  EXPECT_EQ(std::string(rest, 4), "\nbc\n");
  PltFClose(in);

  in = PltFOpen("t.txt", "rb");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(PltFRead(rest, sizeof rest, in), 11u);
  PltFClose(in);

  // The file exists, so the mode alone causes each refusal: "r" names neither text nor binary, and
  // "rbt" names both.
  for (const char* mode : {"r", "rx", "rbt", "", "xb", "r+"})
    EXPECT_EQ(PltFOpen("t.txt", mode), nullptr) << mode;
}

// The counted line read stores NUL bytes like any other, so a piece's count says whether it
// reached its line end; in both modes.
TEST_F(DosFsTest, CountedLineReadsSeeNulBytesAndTheRealLineEnd) {
  // The length is given because the text holds NUL bytes, at which a plain literal would end.
  WriteFile("n.txt", std::string("\0ab\0\r\n\0\ncdefgh", 14));
  struct Case {
    const char* mode;
    // A buffer of 5 takes 4 bytes and the closing zero. The first line's 4 bytes fill it, so its
    // line end comes as a piece of its own: "\n" in text mode, "\r\n" in binary.
    std::vector<std::string> pieces;  // with a buffer of 5 bytes
  } cases[] = {
      {"rt", {std::string("\0ab\0", 4), "\n", std::string("\0\n", 2), "cdef", "gh"}},
      {"rb", {std::string("\0ab\0", 4), "\r\n", std::string("\0\n", 2), "cdef", "gh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PLT_STREAM* in = PltFOpen("N.TXT", c.mode);
    ASSERT_NE(in, nullptr);
    char line[5];
    for (const std::string& piece : c.pieces) {
      // The returned count is the only measure of a piece: strlen would give 0 for one that starts
      // with a NUL.
      ASSERT_EQ(PltFGetLine(line, sizeof line, in), static_cast<i32>(piece.size()));
      EXPECT_EQ(std::string(line, piece.size()), piece);
      EXPECT_EQ(line[piece.size()], 0);
    }
    EXPECT_EQ(PltFGetLine(line, sizeof line, in), -1);
    EXPECT_EQ(PltFGets(line, sizeof line, in), nullptr);
    PltFClose(in);
  }
}

TEST_F(DosFsTest, RenameReplacesTheFileTheNewNameNames) {
  WriteFile("NEW.TMP", "new");
  WriteFile("Old.Ini", "old");
  EXPECT_TRUE(PltRename("new.tmp", "OLD.INI"));  // the existing name, whatever its case
  EXPECT_EQ(ReadFile("Old.Ini"), "new");
  EXPECT_FALSE(FileExists("NEW.TMP"));
  EXPECT_TRUE(PltRename("Old.Ini", "fresh.ini"));
  EXPECT_EQ(ReadFile("fresh.ini"), "new");
  EXPECT_FALSE(PltRename("missing", "other"));
  EXPECT_FALSE(PltRename("fresh.ini", "..\\..\\outside"));  // never out of the drive
  std::filesystem::create_directories(root_ + "/DIR/inner");
  EXPECT_FALSE(PltRename("fresh.ini", "dir"));  // a folder is not replaced
  EXPECT_EQ(ReadFile("fresh.ini"), "new");
}

// The host's own flushes: of a file that exists, and of the folder that holds a path, found
// without regard to case; nothing to flush is a failure.
TEST_F(DosFsTest, FilesAndFoldersAreFlushedToTheDisk) {
  WriteFile("SAVED/Game.Bin", "saved");
  EXPECT_TRUE(PltSyncFile("C:\\saved\\GAME.BIN"));
  EXPECT_TRUE(PltSyncFolderOf("C:\\saved\\GAME.BIN"));
  EXPECT_TRUE(PltSyncFolderOf("C:\\saved\\NEW.BIN"));  // the folder is there
  // A bare name lies in the current folder, here the root of C:.
  EXPECT_TRUE(PltSyncFolderOf("ROOT.BIN"));
  EXPECT_FALSE(PltSyncFile("C:\\saved\\NEW.BIN"));
  EXPECT_FALSE(PltSyncFolderOf("C:\\NODIR\\NEW.BIN"));
  EXPECT_FALSE(PltSyncFile("..\\..\\outside"));
}

TEST_F(DosFsTest, FoldersAndMissingFilesDoNotOpen) {
  std::filesystem::create_directories(root_ + "/DIR");
  EXPECT_EQ(PltFOpen("DIR", "rb"), nullptr);
  EXPECT_EQ(PltOpen("dir", PLT_OPEN_READ), -1);
  EXPECT_EQ(PltOpen("new.bin", PLT_OPEN_WRITE), -1);  // must exist without PLT_OPEN_CREATE
  i16 handle = PltOpen("new.bin", PLT_OPEN_WRITE | PLT_OPEN_CREATE);
  // In DOS the handles 0 to 4 belong to the standard devices, so files start at 5.
  ASSERT_GE(handle, 5);
  EXPECT_EQ(PltWrite(handle, "12345", 5), 5);
  EXPECT_EQ(PltLength(handle), 5);
  EXPECT_EQ(PltRead(handle, nullptr, 0), 0);
  EXPECT_TRUE(PltClose(handle));
  EXPECT_FALSE(PltClose(handle));
  EXPECT_EQ(PltRead(handle, nullptr, 1), -1);
  EXPECT_EQ(PltAccess("NEW.BIN", 0), 0);
  // Mode 0 asks whether the file exists and 6 whether it can be read and written. Mode 1 is
  // refused even for a file that exists.
  EXPECT_EQ(PltAccess("NEW.BIN", 6), 0);
  EXPECT_EQ(PltAccess("NEW.BIN", 1), -1);
  EXPECT_TRUE(PltDelete("New.Bin"));
  EXPECT_EQ(PltAccess("NEW.BIN", 0), -1);
}

TEST_F(DosFsTest, SearchesAreSortedCaseInsensitiveWithDosAttributes) {
  for (const char* name : {"b.txt", "A.TXT", "c.dat", "README", "ro.txt"}) WriteFile(name, "x");
  chmod((root_ + "/ro.txt").c_str(), 0444);
  std::filesystem::create_directories(root_ + "/Sub.d");
  chmod((root_ + "/Sub.d").c_str(), 0555);

  std::vector<u32> attributes;
  EXPECT_EQ(Find("C:\\*.TXT", &attributes), (std::vector<std::string>{"A.TXT", "b.txt", "ro.txt"}));
  // 0x20 is the archive bit of a plain file; 0x01 is added for ro.txt, which has no write
  // permission on the host.
  EXPECT_EQ(attributes, (std::vector<u32>{0x20, 0x20, 0x21}));
  attributes.clear();
  // "*.*" also takes README, which has no dot. In plain byte order README would come before b.txt.
  EXPECT_EQ(Find("*.*", &attributes),
            (std::vector<std::string>{"A.TXT", "b.txt", "c.dat", "README", "ro.txt", "Sub.d"}));
  EXPECT_EQ(attributes.back(), 0x10u);  // a read-only folder is still only a folder
  EXPECT_EQ(Find("\\sub.*"), std::vector<std::string>{"Sub.d"});
  EXPECT_TRUE(Find("C:\\nothing*").empty());
  EXPECT_TRUE(Find("C:\\").empty());
  EXPECT_TRUE(Find("C:\\missing\\*.*").empty());
  chmod((root_ + "/Sub.d").c_str(), 0755);

  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README", true},          {"*.*", "a.b", true},       {"*", ".x", true},
      {"*.TXT", "txt", false},          {"*.txt", "A.TXT", true},   {"course*", "COURSE01", true},
      {"course*", "xcourse", false},    {"HOLE??", "HOLE1", true},  {"HOLE??", "HOLE123", false},
      {"P????.JPG", "p0001.jpg", true}, {"?.txt", "ab.txt", false}, {"NAME.*", "NAME", true},
      {"a*b*c", "aXbYc", true},         {"a*b*c", "aXbY", false},   {"x.", "x", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PltMatchName(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(DosFsTest, SearchHandlesStayValidUntilClosedOrTooMany) {
  // Two files, so that the first search still has a name to give later.
  WriteFile("one", "");
  WriteFile("two", "");
  PLT_FIND_DATA data;
  u16 first = PltFindFirst("*", &data);
  ASSERT_NE(first, 0);
  EXPECT_STREQ(data.name, "one");
  for (int i = 0; i < 31; ++i) EXPECT_NE(PltFindFirst("*", &data), 0);
  EXPECT_TRUE(PltFindNext(first, &data));  // 32 open searches: the first still works
  EXPECT_STREQ(data.name, "two");
  EXPECT_NE(PltFindFirst("*", &data), 0);
  EXPECT_FALSE(PltFindNext(first, &data));  // dropped as the oldest
}

TEST_F(DosFsTest, DiskSpaceOfAMappedDrive) {
  u32 cluster = 0, free = 0;
  ASSERT_TRUE(PltGetDiskSpace('c', &cluster, &free));
  EXPECT_GT(cluster, 0u);
  EXPECT_GT(free, 0u);
  EXPECT_FALSE(PltGetDiskSpace('Q', &cluster, &free));
  // Mapping accepts a folder that does not exist: the drive keeps its kind, and only the question
  // for its space fails.
  PltMapDrive('E', (root_ + "/no-disc").c_str(), PLT_DRIVE_CDROM);  // a drive with no disc
  EXPECT_EQ(PltGetDriveKind('E'), PLT_DRIVE_CDROM);
  EXPECT_FALSE(PltGetDiskSpace('E', &cluster, &free));
}
}  // namespace
