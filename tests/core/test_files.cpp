// The file layer: open flags, the CD retry and the disc request, whole files, searches, names,
// the open-file report and the sound polls around every call.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "platform/msgbox.h"
#include "support.h"

namespace {
// Runs the file layer on real host folders that stand in for DOS drives, and checks results, file
// contents and the names that calls rewrite. The two variables here are shared by the tests: the
// poll hook set in SetUp counts into the first and runs the second, which lets a test change the
// disk in the middle of a call. Many tests end by comparing the open counts with "0/0", so a
// handle or stream lost on a failure path shows up. CD drives take part in retries only after
// CdrScanDrives, so mapping comes first and the scan second.
u32 polls = 0;
// Runs at each sound poll made inside a file call. It may be empty, which the hook checks before
// calling it.
std::function<void()> on_poll;

class FileLayerTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // Cleared after the base set-up, so polls made during start-up are not counted against the
    // test.
    polls = 0;
    on_poll = nullptr;
    SetPollHook([] {
      ++polls;
      if (on_poll) on_poll();
    });
  }
  void TearDown() override {
    // A test may have stored a function that captures the fixture. It is dropped before the base
    // class is torn down, so a poll made there cannot run it.
    on_poll = nullptr;
    StartupTest::TearDown();
  }
  // Drives E: and F: on CD-ROM, classified by the scan; the host folders.
  void MapTwoCdDrives() {
    e_ = MapDrive('E', "e", PLT_DRIVE_CDROM);
    f_ = MapDrive('F', "f", PLT_DRIVE_CDROM);
    // Has to follow both mappings: a drive mapped after the scan would not count as CD-ROM and the
    // retry would pass it by.
    CdrScanDrives();
  }
  // Gives handles first, then streams: "1/0" means one open handle and no open stream.
  std::string OpenCounts() {
    i16 handles, streams;
    FilGetOpenCounts(&handles, &streams);
    return std::to_string(handles) + "/" + std::to_string(streams);
  }
  std::string e_, f_;
};

TEST_F(FileLayerTest, HandleOpenFlags) {
  struct Case {
    u16 flags;
    bool exists;
    u16 result;
    const char* after;  // the file after writing "new" through the handle; null: no file
  } cases[] = {
      {FIL_WRITE, false, 0, "new"},
      {FIL_WRITE, true, 0, "new"},  // emptied first
      {FIL_WRITE | FIL_FATAL, false, 0, "new"},
      {FIL_READWRITE, false, EC_OPEN_FAILED, nullptr},
      {FIL_READWRITE, true, 0, "new-data"},
      {FIL_APPEND, false, EC_OPEN_FAILED, nullptr},  // not created
      {FIL_APPEND, true, 0, "old-datanew"},
      {FIL_READ, false, EC_OPEN_FAILED, nullptr},
      {FIL_READ, true, 0, "old-data"},  // the write fails
      {FIL_READ | FIL_BINARY, true, 0, "old-data"},
      {FIL_READ | FIL_BINARY | 128, true, 0, "old-data"},
      {FIL_READ | FIL_READWRITE, true, 0, "old-data"},
  };
  // The "existing" file holds the eight bytes "old-data". Read-write access starts at offset 0 and
  // keeps the rest, so three bytes give "new-data"; append starts at the end and gives
  // "old-datanew".
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "flags " << c.flags << (c.exists ? " existing" : " missing"));
    std::filesystem::remove(root_ + "/H.BIN");
    if (c.exists) WriteFile("H.BIN", "old-data");
    // A writable array and not a literal, because an open may replace the drive letter in the
    // caller's name.
    char name[] = "C:\\H.BIN";
    i16 handle = 0;
    ASSERT_EQ(FilOpen(&handle, name, c.flags), c.result);
    if (c.result == 0) {
      EXPECT_EQ(OpenCounts(), "1/0");
      // FIL_READ wins over the other access flags: even together with FIL_READWRITE the handle
      // refuses the write with -1.
      EXPECT_EQ(FilWrite(handle, "new", 3), (c.flags & FIL_READ) ? -1 : 3);
      FilClose(handle);
    } else {
      // The handle held 0 before the call, so a failed open has to store -1 itself.
      EXPECT_EQ(handle, -1);
    }
    EXPECT_EQ(OpenCounts(), "0/0");
    EXPECT_EQ(FileExists("H.BIN"), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(ReadFile("H.BIN"), c.after);
    }
  }
}

TEST_F(FileLayerTest, StreamOpenFlags) {
  struct Case {
    u16 flags;
    bool exists;
    u16 result;
    const char* after;  // the file after writing "new\n" through the stream
  } cases[] = {
      {FIL_READ, false, EC_OPEN_FAILED, nullptr},
      {FIL_READ, true, 0, "old-data"},
      {FIL_WRITE, false, 0, "new\r\n"},  // text mode
      {FIL_WRITE | FIL_BINARY, true, 0, "new\n"},
      {0, true, 0, "new\r\n"},
      {FIL_APPEND, false, 0, "new\r\n"},  // "a" creates the file
      {FIL_APPEND | FIL_BINARY, true, 0, "old-datanew\n"},
      {FIL_READ | FIL_APPEND, true, 0, "old-datanew\r\n"},  // "a"
      {FIL_READ | FIL_WRITE, true, 0, "old-data"},          // "r"
      {FIL_READ | FIL_WRITE, false, EC_OPEN_FAILED, nullptr},
  };
  // Unlike a handle, a stream opened for append creates a missing file, and flags of 0 open for
  // writing. Text mode is the default and turns the four bytes "new\n" into "new\r\n"; FIL_BINARY
  // keeps them as they are.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "flags " << c.flags << (c.exists ? " existing" : " missing"));
    std::filesystem::remove(root_ + "/S.TXT");
    if (c.exists) WriteFile("S.TXT", "old-data");
    char name[] = "S.TXT";
    FIL_STREAM* stream = nullptr;
    ASSERT_EQ(FilFOpen(&stream, name, c.flags), c.result);
    if (c.result == 0) {
      EXPECT_EQ(OpenCounts(), "0/1");
      // The result is not checked: on a stream opened for reading the write has no effect, which
      // the unchanged file shows afterwards.
      FilFWrite("new\n", 4, 1, stream);
      FilFClose(stream);
    } else {
      EXPECT_EQ(stream, nullptr);
    }
    EXPECT_EQ(OpenCounts(), "0/0");
    EXPECT_EQ(FileExists("S.TXT"), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(ReadFile("S.TXT"), c.after);
    }
  }
}

TEST_F(FileLayerTest, FatalOpenTexts) {
  struct Case {
    // The name arrives here as a bare pointer, which has lost its array size, so the size is
    // passed beside it.
    std::function<void(char*, size_t)> open;
    const char* text;
  } cases[] = {
      {[](char* n, size_t s) {
         i16 h;
         FilOpen(&h, n, s, FIL_READ | FIL_FATAL);
       },
       "Failed to open C:\\NO\\X.BIN\r\n"},
      {[](char* n, size_t s) {
         i16 h;
         FilOpen(&h, n, s, FIL_WRITE | FIL_FATAL);
       },
       "Failed to open C:\\NO\\X.BIN\r\n"},
      {[](char* n, size_t s) {
         FIL_STREAM* f;
         FilFOpen(&f, n, s, FIL_READ | FIL_FATAL);
       },
       "Failed to open C:\\NO\\X.BIN (for read access)\r\n"},
      {[](char* n, size_t s) {
         FIL_STREAM* f;
         FilFOpen(&f, n, s, FIL_READ | FIL_WRITE | FIL_FATAL);
       },
       "Failed to open C:\\NO\\X.BIN (for read and write access)\r\n"},
      {[](char* n, size_t s) {
         FIL_STREAM* f;
         FilFOpen(&f, n, s, FIL_WRITE | FIL_FATAL);
       },
       "Failed to open C:\\NO\\X.BIN (for write access)\r\n"},
      {[](char* n, size_t s) {
         FIL_STREAM* f;
         FilFOpen(&f, n, s, FIL_APPEND | FIL_FATAL);
       },
       "Failed to open C:\\NO\\X.BIN (for  access)\r\n"},
  };
  // Handle opens report the name alone, stream opens add the access. Only read and write have a
  // word there, so append leaves the two spaces in "(for  access)".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char name[] = "C:\\NO\\X.BIN";  // the folder does not exist
    EXPECT_EQ(FatalText([&] { c.open(name, sizeof name); }), c.text);
  }

  // Once the shutdown has begun the open returns its failure instead.
  ErrSetShutdownGuard();
  char name[] = "C:\\NO\\X.BIN";
  i16 handle = 0;
  FIL_STREAM* stream = nullptr;
  EXPECT_EQ(FilOpen(&handle, name, FIL_READ | FIL_FATAL), EC_OPEN_FAILED);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(FilFOpen(&stream, name, FIL_READ | FIL_FATAL), EC_OPEN_FAILED);
  EXPECT_EQ(stream, nullptr);
  // Starts at a value other than 0 to show that the failed load clears the caller's handle.
  MEMHANDLE block = 7;
  EXPECT_EQ(FilLoadWhole(name, &block, FIL_FATAL), 0);
  EXPECT_EQ(block, 0);
}

TEST_F(FileLayerTest, AnUnterminatedNameNeverOpens) {
  WriteFile("ABCD", "x");
  // Four characters fill the array and leave no room for a terminating NUL. The file ABCD does
  // exist, so the open fails because of the name and not for want of a file; the fatal text must
  // still stop after the fourth character.
  char name[4] = {'A', 'B', 'C', 'D'};
  i16 handle;
  EXPECT_EQ(FilOpen(&handle, name, FIL_READ), EC_OPEN_FAILED);
  EXPECT_EQ(FatalText([&] { FilOpen(&handle, name, FIL_READ | FIL_FATAL); }),
            "Failed to open ABCD\r\n");
}

TEST_F(FileLayerTest, FailedCdReadIsRetriedOnTheOtherCdDrive) {
  MapTwoCdDrives();
  std::filesystem::create_directories(f_ + "/DATA");
  std::ofstream(f_ + "/DATA/X.BIN") << "disc two";

  char name[] = "E:\\DATA\\X.BIN";
  i16 handle;
  ASSERT_EQ(FilOpen(&handle, name, FIL_READ), 0);
  // The open writes the drive that had the file into the caller's name, so later uses of that name
  // go straight to F:.
  EXPECT_EQ(name[0], 'F');
  // One byte more than is read, zeroed, so that the text is terminated.
  char text[9] = {};
  EXPECT_EQ(FilRead(handle, text, 8), 8);
  EXPECT_STREQ(text, "disc two");
  FilClose(handle);

  char stream_name[] = "e:\\data\\x.bin";
  FIL_STREAM* stream;
  ASSERT_EQ(FilFOpen(&stream, stream_name, FIL_READ | FIL_BINARY), 0);
  // A lower-case letter is recognised as a CD drive too, and the letter put in its place is upper
  // case.
  EXPECT_EQ(stream_name[0], 'F');
  FilFClose(stream);

  char load_name[] = "E:\\DATA\\X.BIN";
  MEMHANDLE block;
  ASSERT_EQ(FilLoadWhole(load_name, &block, 0), 1);
  EXPECT_EQ(load_name[0], 'F');
  EXPECT_EQ(FilLastLoadSize(), 8u);
  MemFreeMemory(&block);
  // The disc request is the last resort: a file found on another CD drive brings up no box.
  EXPECT_TRUE(PltMsgBoxHistory().empty());

  // A miss on the fixed drive is not retried, though the file is on F:.
  char fixed[] = "C:\\DATA\\X.BIN";
  EXPECT_EQ(FilOpen(&handle, fixed, FIL_READ), EC_OPEN_FAILED);
  EXPECT_EQ(fixed[0], 'C');
  // Nor is a write.
  char write[] = "G:\\DATA\\X.BIN";
  EXPECT_EQ(FilFOpen(&stream, write, FIL_APPEND), EC_OPEN_FAILED);
  EXPECT_EQ(write[0], 'G');
  EXPECT_TRUE(PltMsgBoxHistory().empty());
  EXPECT_EQ(OpenCounts(), "0/0");
}

TEST_F(FileLayerTest, DiscRequestAnswers) {
  MapTwoCdDrives();
  CdrSetDiscState(2);

  // No answer (headless): the user gives up; the name keeps the last drive tried.
  char name[] = "E:\\DATA\\Y.BIN";
  i16 handle;
  EXPECT_EQ(FilOpen(&handle, name, FIL_READ), EC_OPEN_FAILED);
  EXPECT_EQ(name[0], 'F');
  ASSERT_EQ(PltMsgBoxHistory().size(), 1u);
  const PLT_MSGBOX_SHOWN& box = PltMsgBoxHistory()[0];
  EXPECT_EQ(box.text, "Please insert the course disc:\n  Harrowmere Disc 2");
  EXPECT_EQ(box.caption, "The Verdant");
  EXPECT_EQ(box.type, MBX_RETRYCANCEL | MBX_ICONEXCLAMATION);

  // Giving up with FIL_FATAL: the fatal text names the last drive tried.
  PltMsgBoxReset();
  char fatal[] = "E:\\DATA\\Y.BIN";
  FIL_STREAM* stream = nullptr;
  EXPECT_EQ(FatalText([&] { FilFOpen(&stream, fatal, FIL_READ | FIL_FATAL); }),
            "Failed to open F:\\DATA\\Y.BIN (for read access)\r\n");

  // Retry after the disc went in: the file opens and no further request is shown.
  PltMsgBoxReset();
  PltMsgBoxQueueAnswer(MBX_IDRETRY);
  // The file appears at the first poll after one box was shown, which is during the new attempt.
  // Without the count check it would exist from the first poll on and no request would be made.
  on_poll = [this] {
    if (PltMsgBoxHistory().size() == 1) WriteFile("e/DATA/Y.BIN", "found");
  };
  char retry[] = "E:\\DATA\\Y.BIN";
  ASSERT_EQ(FilOpen(&handle, retry, FIL_READ), 0);
  // The first round had left F: in the name; the attempt after Retry finds the file on E: and puts
  // that letter back.
  EXPECT_EQ(retry[0], 'E');
  EXPECT_EQ(PltMsgBoxHistory().size(), 1u);
  FilClose(handle);

  // Retry without the disc asks again.
  on_poll = nullptr;
  PltMsgBoxReset();
  // One Retry is queued. The first box uses it up, the second finds no answer and ends the open,
  // hence two boxes.
  PltMsgBoxQueueAnswer(MBX_IDRETRY);
  char again[] = "E:\\DATA\\Z.BIN";
  EXPECT_EQ(FilOpen(&handle, again, FIL_READ), EC_OPEN_FAILED);
  EXPECT_EQ(PltMsgBoxHistory().size(), 2u);
}

TEST_F(FileLayerTest, WithoutTheScanNoDriveCountsAsCdRom) {
  MapDrive('E', "e", PLT_DRIVE_CDROM);
  WriteFile("e/X.BIN", "x");
  char name[] = "E:\\Y.BIN";
  i16 handle;
  EXPECT_EQ(FilOpen(&handle, name, FIL_READ), EC_OPEN_FAILED);
  EXPECT_EQ(name[0], 'E');
  // A miss on C: shows no box, but this drive still gets one without the scan. Only the move to
  // another CD drive depends on the scan.
  EXPECT_EQ(PltMsgBoxHistory().size(), 1u);  // straight to the request
}

TEST_F(FileLayerTest, WholeFileLoad) {
  std::string data(20000, 0);
  // Since 7 and 256 share no factor, each run of 256 bytes holds all byte values, line ends and
  // NUL included. A load that translated text or stopped at a NUL would not match. The length also
  // takes more than two chunks of 8192 bytes.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  WriteFile("BIG.BIN", data);
  WriteFile("EMPTY.BIN", "");

  char big[] = "big.bin";
  MEMHANDLE block = 0;
  ASSERT_EQ(FilLoadWhole(big, &block, FIL_FATAL), 1);
  EXPECT_EQ(FilLastLoadSize(), 20000u);
  void* pointer;
  ASSERT_EQ(MemGetPointerFromID(block, &pointer), 0);
  EXPECT_EQ(std::string(static_cast<char*>(pointer), data.size()), data);
  u8 id = 0;
  MemGetMemoryID(block, &id);
  EXPECT_EQ(id, MID_FILELOAD);
  // The caller owns the loaded block and has to free it.
  MemFreeMemory(&block);

  char empty[] = "C:\\EMPTY.BIN";
  // An empty file counts as a failure: no block is handed out and the last size goes to 0. With
  // FIL_FATAL its text, ERR_ZEROLEN, tells it apart from a file that cannot be opened.
  EXPECT_EQ(FilLoadWhole(empty, &block, 0), 0);
  EXPECT_EQ(block, 0);
  EXPECT_EQ(FilLastLoadSize(), 0u);
  EXPECT_EQ(OpenCounts(), "0/0");
  EXPECT_EQ(FatalText([&] { FilLoadWhole(empty, &block, FIL_FATAL); }),
            "ERROR: ERR_ZEROLEN in file \"C:\\EMPTY.BIN\"");
  char missing[] = "C:\\MISSING.BIN";
  EXPECT_EQ(FilLoadWhole(missing, &block, FIL_READ), 0);  // only FIL_FATAL counts
  EXPECT_EQ(FatalText([&] { FilLoadWhole(missing, &block, FIL_FATAL); }),
            "ERROR: ERR_FOPEN in file \"C:\\MISSING.BIN\"");
  EXPECT_EQ(OpenCounts(), "0/0");
}

TEST_F(FileLayerTest, WholeFileSaveTakesMoreThan32767Bytes) {
  // 40000 does not fit a signed 16-bit count, so the save has to carry its size in 32 bits up to
  // the end.
  std::string data(40000, 'v');
  FilSaveWhole(data.data(), static_cast<u32>(data.size()), "C:\\SAVE.BIN");
  EXPECT_EQ(ReadFile("SAVE.BIN"), data);
  // Null data is allowed with a size of 0 and leaves an empty file, not a missing one.
  FilSaveWhole(nullptr, 0, "C:\\SAVE.BIN");
  EXPECT_EQ(ReadFile("SAVE.BIN"), "");
  EXPECT_EQ(OpenCounts(), "0/0");
  EXPECT_EQ(FatalText([&] { FilSaveWhole("x", 1, "C:\\NODIR\\X.BIN"); }),
            "ERROR: ERR_FOPEN in file \"C:\\NODIR\\X.BIN\"");

  char name[] = "SAVE.BIN";
  // Any value other than the real size will do; it shows that the call stores its result.
  u32 size = 99;
  FilSaveWhole(data.data(), 1234, "save.bin");
  EXPECT_EQ(FilSizeByName(name, &size), 0);
  EXPECT_EQ(size, 1234u);
  char missing[] = "NONE.BIN";
  EXPECT_EQ(FilSizeByName(missing, &size), EC_OPEN_FAILED);
  EXPECT_EQ(OpenCounts(), "0/0");
}

// A replaced file is written beside the old one and renamed over it: every failure, whether
// the write stops half way, the temporary cannot be made or the rename is refused, leaves the
// old file byte for byte and no temporary behind.
TEST_F(FileLayerTest, AFailedReplaceLeavesTheOldFileAsItWas) {
  // The old contents hold CR LF pairs, so a rewrite in text mode would show even if the words
  // survived. The new text has no line ends, which makes 1500 of its 3000 bytes exactly half.
  const std::string old_bytes = "old\r\ncontents\r\n", text(3000, 't');
  struct Case {
    const char* what;
    u32 stored;  // by the failing write; -1: no write fails
    const char* name;
    u16 failure;
  } cases[] = {
      {"the write stops half way", 1500, "C:\\KEEP.INI", ERR_FWRITE},
      {"the write stops at once", 0, "C:\\KEEP.INI", ERR_FWRITE},
      {"the rename is refused", ~0u, "C:\\FOLDER", ERR_FRENAME},
      {"the temporary cannot be made", ~0u, "C:\\NODIR\\KEEP.INI", ERR_FOPEN},
  };
  // A folder already has the target name of the third case. The temporary can be written there,
  // but a file cannot be renamed over a folder.
  std::filesystem::create_directories(root_ + "/FOLDER");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("KEEP.INI", old_bytes);
    // Armed only for cases in which a write is meant to fail. The value ~0u marks the others,
    // where the failure comes from the file system itself.
    if (c.stored != ~0u) FilFailNextWrite(c.stored);
    EXPECT_EQ(FilReplaceWhole(text.data(), static_cast<u32>(text.size()), c.name, 0), c.failure);
    EXPECT_EQ(ReadFile("KEEP.INI"), old_bytes);
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/FOLDER"));
    // Counting the entries catches a leftover temporary whatever it is called.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_),
                            std::filesystem::directory_iterator()),
              2);  // the file and the folder only
    EXPECT_EQ(OpenCounts(), "0/0");
  }
  FilFailNextWrite(10);
  // The same failure through FilSaveWhole ends the program, and the old file must survive that as
  // well.
  EXPECT_EQ(FatalText([&] { FilSaveWhole(text.data(), 20, "C:\\KEEP.INI"); }),
            "ERROR: ERR_FWRITE in file \"C:\\KEEP.INI\"");
  EXPECT_EQ(ReadFile("KEEP.INI"), old_bytes);

  // Written whole, in text mode unless asked for binary.
  EXPECT_EQ(FilReplaceWhole("a\nb\n", 4, "keep.ini", 0), ERR_OK);
  EXPECT_EQ(ReadFile("KEEP.INI"), "a\r\nb\r\n");
  EXPECT_EQ(FilReplaceWhole("a\nb\n", 4, "NEW.BIN", FIL_BINARY), ERR_OK);
  EXPECT_EQ(ReadFile("NEW.BIN"), "a\nb\n");
}

// A replaced file's new contents are flushed to the disk before the rename, and its folder
// after it; a flush of the contents that fails is a failed write that keeps the old file, one
// of the folder leaves the new file in place.
struct SYNC {
  std::string path;
  u16 folder;
  std::string file, temporary;  // the contents of both names at the flush ("-": none)
  // Needed by the comparison of whole vectors below, which checks the number and order of the
  // flushes together with their contents.
  bool operator==(const SYNC& o) const {
    return path == o.path && folder == o.folder && file == o.file && temporary == o.temporary;
  }
};
// GoogleTest finds this overload through the type's namespace and uses it when a comparison fails;
// otherwise it would print raw bytes.
void PrintTo(const SYNC& s, std::ostream* out) {
  *out << s.path << (s.folder ? " folder" : " file") << " with " << s.file << ", " << s.temporary;
}
std::vector<SYNC> syncs;
// A copy of the test's folder, because the recorder captures nothing and cannot reach the fixture.
std::string sync_root;
u16 refused_sync = 2;  // the kind of flush the host refuses (2: none)

std::string Contents(const std::string& host) {
  // The dash keeps a missing file apart from an empty one, which gives an empty string.
  if (!std::filesystem::exists(host)) return "-";
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FileLayerTest, AReplacedFileIsOnTheDiskBeforeTheRenameAndTheFolderAfter) {
  sync_root = root_;
  // Called at the moment of each flush, so reading both names there shows which steps are already
  // done. Returning false refuses the flush: with refused_sync at 0 the contents fail, at 1 the
  // folder fails, and 2 matches neither.
  PltSetSyncRecorder([](const char* path, u16 folder) {
    syncs.push_back(
        {path, folder, Contents(sync_root + "/SAVE.BIN"), Contents(sync_root + "/SAVE.BIN~")});
    return folder != refused_sync;
  });
  struct Case {
    const char* what;
    u16 refused;
    u16 failure;
    void PrintTo(const SYNC& s, std::ostream* out) {
      *out << s.path << (s.folder ? " folder" : " file") << " with " << s.file << ", "
           << s.temporary;
    }
    std::vector<SYNC> syncs;
    const char* left;  // SAVE.BIN afterwards
  } cases[] = {
      {"the host flushes both",
       2,
       ERR_OK,
       {{"SAVE.BIN~", 0, "old", "new"}, {"SAVE.BIN", 1, "new", "-"}},
       "new"},
      {"the contents cannot be flushed", 0, ERR_FWRITE, {{"SAVE.BIN~", 0, "old", "new"}}, "old"},
      {"the folder cannot be flushed",
       1,
       ERR_OK,
       {{"SAVE.BIN~", 0, "old", "new"}, {"SAVE.BIN", 1, "new", "-"}},
       "new"},
  };
  // At the first flush the old file is still in place beside the full temporary. At the second the
  // file is new and the temporary gone, so the rename lies between them. A refused first flush
  // ends the sequence, leaving one entry and the old file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("SAVE.BIN", "old");
    // The list outlives the case, so entries of the previous one must go first.
    syncs.clear();
    refused_sync = c.refused;
    EXPECT_EQ(FilReplaceWhole("new", 3, "SAVE.BIN", FIL_BINARY), c.failure);
    EXPECT_EQ(syncs, c.syncs);
    EXPECT_EQ(ReadFile("SAVE.BIN"), c.left);
    EXPECT_FALSE(FileExists("SAVE.BIN~"));
  }
  WriteFile("SAVE.BIN", "old");
  refused_sync = 0;
  EXPECT_EQ(FatalText([&] { FilSaveWhole("new", 3, "SAVE.BIN"); }),
            "ERROR: ERR_FWRITE in file \"SAVE.BIN\"");
  EXPECT_EQ(ReadFile("SAVE.BIN"), "old");
  // The recorder is set for the whole program and would go on recording, and refusing, flushes in
  // later tests.
  PltSetSyncRecorder(nullptr);
}

TEST_F(FileLayerTest, CountedLinesAndRenames) {
  // The length is given because the text starts with a NUL, at which a plain string would end:
  // NUL, x, CR, LF, y, y, LF make seven bytes.
  WriteFile("L.TXT", std::string("\0x\r\nyy\n", 7));
  char name[] = "L.TXT", line[8];
  FIL_STREAM* stream = nullptr;
  ASSERT_EQ(FilFOpen(&stream, name, FIL_READ), 0);
  // The count is what makes a line with a NUL usable. The CR LF is read as one line feed, so NUL,
  // x and LF give 3; the end of the file and a null stream both give -1.
  EXPECT_EQ(FilFGetLine(line, sizeof line, stream), 3);
  EXPECT_EQ(std::string(line, 3), std::string("\0x\n", 3));
  EXPECT_EQ(FilFGetLine(line, sizeof line, stream), 3);
  EXPECT_EQ(FilFGetLine(line, sizeof line, stream), -1);
  EXPECT_EQ(FilFGetLine(line, sizeof line, nullptr), -1);
  FilFClose(stream);

  EXPECT_EQ(FilRename("l.txt", "M.TXT"), 0);
  EXPECT_TRUE(FileExists("M.TXT"));
  // The first rename took the source away, so the same call now fails.
  EXPECT_EQ(FilRename("l.txt", "M.TXT"), ERR_FRENAME);
}

TEST_F(FileLayerTest, ChunkedReads) {
  WriteFile("D.BIN", std::string(100, 'd'));
  char name[] = "D.BIN";
  i16 handle;
  ASSERT_EQ(FilOpen(&handle, name, FIL_READ), 0);
  std::vector<char> buffer(20000);
  EXPECT_EQ(FilRead(handle, buffer.data(), 20000), 100);  // short at the end of the file
  EXPECT_EQ(FilTell(handle), 100);
  EXPECT_EQ(FilLength(handle), 100);
  EXPECT_EQ(FilSeek(handle, 10, 0), 10);
  // 5 is not a valid origin, so the seek is refused.
  EXPECT_EQ(FilSeek(handle, 0, 5), -1);
  FilClose(handle);

  // Opening for writing also empties the file, but the read fails because of the access mode: -1,
  // where an end of file would give a short count.
  ASSERT_EQ(FilOpen(&handle, name, FIL_WRITE), 0);  // a failing chunk gives -1
  EXPECT_EQ(FilRead(handle, buffer.data(), 10), -1);
  FilClose(handle);
  FilClose(handle);  // not open any more: the count stays right
  EXPECT_EQ(OpenCounts(), "0/0");
}

TEST_F(FileLayerTest, SearchesByAttribute) {
  for (const char* file : {"zeta.dat", "Alpha.TXT", "course09.txt"})
    WriteFile(std::string("disc/") + file, "");
  for (const char* folder : {"course02", "COURSE01", "extra"})
    std::filesystem::create_directories(root_ + "/disc/" + folder);

  auto names = [](const char* text, i32 attribute) {
    // The search may change the drive letter in its pattern, so it gets a writable copy. The copy
    // holds 63 characters at most.
    char pattern[64];
    std::strcpy(pattern, text);
    std::vector<std::string> found;
    FIL_FIND_RECORD record;
    u16 search;
    for (u16 more = FilFindFirst(pattern, attribute, &record, &search); more;
         more = FilFindNext(search, &record))
      found.push_back(record.name);
    return found;
  };
  using V = std::vector<std::string>;
  // Names match and sort without regard to case: COURSE01 comes before course02. The file
  // course09.txt fits the later course pattern as well, and only the attribute keeps it out of the
  // folder list.
  EXPECT_EQ(names("C:\\DISC\\*.*", FIL_FIND_FOLDERS), (V{"COURSE01", "course02", "extra"}));
  EXPECT_EQ(names("C:\\DISC\\*.*", FIL_FIND_FILES), (V{"Alpha.TXT", "course09.txt", "zeta.dat"}));
  EXPECT_EQ(names("C:\\DISC\\*.*", 2), (V{"Alpha.TXT", "course09.txt", "zeta.dat"}));
  EXPECT_EQ(names("disc\\COURSE*", FIL_FIND_FOLDERS), (V{"COURSE01", "course02"}));
  EXPECT_EQ(names("disc\\course*", FIL_FIND_FILES), (V{"course09.txt"}));
  EXPECT_TRUE(names("disc\\zeta*", FIL_FIND_FOLDERS).empty());  // entries, but none a folder

  char pattern[] = "C:\\DISC\\*.*";
  FIL_FIND_RECORD record;
  u16 search = 0;
  ASSERT_EQ(FilFindFirst(pattern, FIL_FIND_FOLDERS, &record, &search), 1);
  EXPECT_EQ(record.mask, FIL_MASK_FOLDERS);
  // Compares addresses: the name points into the record's own find data. It changes with the next
  // FilFindNext, so a caller that wants to keep it has to copy the text.
  EXPECT_EQ(record.name, record.found.name);
  // Running to the end is what closes the search, as the refused PltFindNext below shows.
  while (FilFindNext(search, &record)) {
  }
  PLT_FIND_DATA data;
  EXPECT_FALSE(PltFindNext(search, &data));  // the search was ended
  EXPECT_EQ(polls, 0u);
}

TEST_F(FileLayerTest, SearchMovesToTheCdDrives) {
  MapTwoCdDrives();
  std::filesystem::create_directories(f_ + "/VERDANT/course03");
  char pattern[] = "E:\\VERDANT\\course*";
  FIL_FIND_RECORD record;
  u16 search;
  ASSERT_EQ(FilFindFirst(pattern, FIL_FIND_FOLDERS, &record, &search), 1);
  EXPECT_STREQ(record.name, "course03");
  EXPECT_EQ(pattern[0], 'F');
  char none[] = "E:\\VERDANT\\hole*";
  // A search that finds nothing still leaves the last drive tried in the pattern.
  EXPECT_EQ(FilFindFirst(none, FIL_FIND_FOLDERS, &record, &search), 0);
  EXPECT_EQ(none[0], 'F');
  EXPECT_TRUE(PltMsgBoxHistory().empty());  // searches never ask for the disc
}

TEST_F(FileLayerTest, StatAndAccessOnAnyDrive) {
  MapTwoCdDrives();
  std::ofstream(f_ + "/L.REC") << "r";
  EXPECT_EQ(FilStatAnyDrive("E:\\L.REC"), 0);
  EXPECT_EQ(FilStatAnyDrive("E:\\M.REC"), -1);
  EXPECT_EQ(FilAccess("E:\\L.REC", 4), 0);
  EXPECT_EQ(FilAccess("E:\\L.REC", 0), -1);  // only mode 4 looks on the CD drives
  EXPECT_EQ(FilAccess("F:\\L.REC", 6), 0);
  // A name without a drive letter is not looked for on the CD drives, though L.REC is on F:.
  EXPECT_EQ(FilStatAnyDrive("L.REC"), -1);
  FilDelete("F:\\l.rec");
  EXPECT_EQ(FilStatAnyDrive("E:\\L.REC"), -1);
}

TEST_F(FileLayerTest, ReplaceExtension) {
  struct Case {
    const char* name;
    const char* extension;
    const char* result;
  } cases[] = {
      {"SWING.S16", "SHD", "SWING.SHD"},
      {"SWING", "SHD", "SWING.SHD"},
      {"SWING", ".SHD", "SWING.SHD"},
      {"A.BCD", "X", "A.X"},
      {"AB.CDEF", "X", "AB.CDEF.X"},
      {"DIR.X\\AB", "S", "DIR.X\\AB.S"},
      {"D.X/AB", "S", "D.X/AB.S"},
      {"C:AB", "S", "C:AB.S"},
      {"AB.", "S", "AB.S"},
      {"", "S", ".S"},
      {"C:\\D.Y\\P1.JPG", "SKY", "C:\\D.Y\\P1.SKY"},
  };
  // Up to three characters after the last dot count as an extension and are replaced. Four do not,
  // so "AB.CDEF" becomes "AB.CDEF.X". A dot in a folder name is left alone, a trailing dot is
  // reused, and the new extension may come with or without its own dot.
  for (const Case& c : cases) {
    char out[32];
    FilReplaceExtension(out, c.name, c.extension);
    EXPECT_STREQ(out, c.result) << c.name;
  }
  // Room for five characters and the NUL: "SWING.SHD" is cut to "SWING" and not written past the
  // end.
  char small[6];
  FilReplaceExtension(small, "SWING.S16", "SHD");
  EXPECT_STREQ(small, "SWING");
  char same[16] = "NAME.OLD";
  // Source and result may be the same buffer.
  FilReplaceExtension(same, same, "NEW");
  EXPECT_STREQ(same, "NAME.NEW");
}

TEST_F(FileLayerTest, ChangeDirectory) {
  std::filesystem::create_directories(root_ + "/SUB");
  std::string d = MapDrive('D', "d", PLT_DRIVE_FIXED);
  std::filesystem::create_directories(d + "/X");
  char folder[64];
  struct Case {
    const char* path;
    u16 result;
    const char* current;
  } cases[] = {
      {"C:\\SUB\\", 0, "C:\\SUB"},
      {"c:\\sub", 0, "C:\\sub"},
      {"C:\\", 0, "C:\\"},
      {"C:\\NONE", EC_SAVE_DIRS, "C:\\"},
      {"SUB", EC_SAVE_DIRS, "C:\\"},
      {"Q:\\", EC_SAVE_DIRS, "C:\\"},
      {"d:\\X\\", 0, "D:\\X"},
      {"C:\\SUB", 0, "C:\\SUB"},
      {"D:\\NONE", EC_SAVE_DIRS, "D:\\X"},
  };
  // The cases build on one another: a refused path is expected to leave the folder set by an
  // earlier case. "SUB" exists but is refused for want of a drive. "D:\NONE" fails only after the
  // drive was changed, so the current folder becomes D:\X, which D: had kept from before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FilChangeDirectory(c.path), c.result);
    PltGetCurrentFolder(folder, sizeof folder);
    EXPECT_STREQ(folder, c.current);
  }
  EXPECT_EQ(polls, 0u);
}

TEST_F(FileLayerTest, OpenFilesReport) {
  auto report = [] {
    testing::internal::CaptureStdout();
    FilReportOpenFiles();
    return testing::internal::GetCapturedStdout();
  };
  EXPECT_EQ(report(), "");
  WriteFile("A", "a");
  char name[] = "A";
  FIL_STREAM* stream;
  // The same file is opened once as a stream and once as a handle, to show that the report counts
  // the two separately.
  ASSERT_EQ(FilFOpen(&stream, name, FIL_READ), 0);
  EXPECT_EQ(report(), "There are 0 files still opened\n and 1 files still fopened.\n\n");
  i16 handle;
  ASSERT_EQ(FilOpen(&handle, name, FIL_READ), 0);
  EXPECT_EQ(report(), "There are 1 files still opened\n and 1 files still fopened.\n\n");
  FilFClose(stream);
  FilClose(handle);
  EXPECT_EQ(report(), "");
}

TEST_F(FileLayerTest, SoundPollsAroundEachCall) {
  WriteFile("P.BIN", std::string(20000, 'p'));
  WriteFile("Q.TXT", std::string(100, 'q'));
  std::vector<char> buffer(20000);
  i16 handle = -1;
  FIL_STREAM* stream = nullptr;
  char p[] = "P.BIN", q[] = "Q.TXT";
  FIL_FIND_RECORD record;
  u16 search;
  char out[16];
  // The order matters: the open at the start provides the handle or stream that the following
  // calls use, up to the matching close. S.BIN is likewise saved before it is deleted.
  struct Case {
    const char* call;
    std::function<void()> run;
    u32 polls;
  } cases[] = {
      {"FilOpen", [&] { FilOpen(&handle, p, FIL_READ); }, 2},
      {"FilRead 0", [&] { FilRead(handle, buffer.data(), 0); }, 1},
      {"FilRead 8192", [&] { FilRead(handle, buffer.data(), 8192); }, 2},
      {"FilRead 3 chunks", [&] { FilRead(handle, buffer.data(), 20000); }, 4},
      {"FilSeek", [&] { FilSeek(handle, 0, 0); }, 2},
      {"FilTell", [&] { FilTell(handle); }, 2},
      {"FilLength", [&] { FilLength(handle); }, 0},
      {"FilWrite", [&] { FilWrite(handle, "x", 1); }, 2},
      {"FilClose", [&] { FilClose(handle); }, 1},
      {"FilFOpen", [&] { FilFOpen(&stream, p, FIL_READ | FIL_BINARY); }, 2},
      {"FilFRead 3 chunks", [&] { FilFRead(buffer.data(), 1000, 20, stream); }, 4},
      {"FilFSeek", [&] { FilFSeek(stream, 0, 0); }, 2},
      {"FilFTell", [&] { FilFTell(stream); }, 2},
      {"FilFGets", [&] { FilFGets(out, sizeof out, stream); }, 2},
      {"FilFWrite", [&] { FilFWrite("x", 1, 1, stream); }, 2},
      {"FilFClose", [&] { FilFClose(stream); }, 1},
      {"FilFRead stops short",
       [&] {
         FilFOpen(&stream, q, FIL_READ);
         // Drops the polls of the open. Of the 20000 bytes asked for only 100 exist, so the read
         // stops after its first chunk with two polls, and the close adds the third.
         polls = 0;
         FilFRead(buffer.data(), 1, 20000, stream);
         FilFClose(stream);
       },
       3},
      {"FilLoadWhole",
       [&] {
         MEMHANDLE block;
         FilLoadWhole(p, &block, 0);
         MemFreeMemory(&block);
       },
       16},  // 10 of the file layer, 6 of the memory manager's allocation, look-up and free
      {"FilSizeByName",
       [&] {
         u32 size;
         FilSizeByName(p, &size);
       },
       7},
      {"FilSaveWhole", [&] { FilSaveWhole("s", 1, "S.BIN"); }, 5},
      {"FilAccess", [&] { FilAccess("P.BIN", 0); }, 2},
      {"FilStatAnyDrive", [&] { FilStatAnyDrive("P.BIN"); }, 2},
      {"FilFindFirst and Next",
       [&] {
         char pattern[] = "*.*";
         FilFindFirst(pattern, 0, &record, &search);
         while (FilFindNext(search, &record)) {
         }
       },
       0},
      {"FilReplaceExtension", [&] { FilReplaceExtension(out, "A.B", "C"); }, 0},
      {"FilChangeDirectory", [&] { FilChangeDirectory("C:\\"); }, 0},
      {"FilDelete", [&] { FilDelete("S.BIN"); }, 0},
      {"FilRename", [&] { FilRename("P.BIN", "P.BIN"); }, 0},
  };
  // Reads poll once at the start and once per chunk of 8192 bytes: 0 bytes give 1, 8192 give 2,
  // and 20000 take three chunks and give 4. An added or lost poll inside a call changes these
  // counts.
  for (const Case& c : cases) {
    polls = 0;
    c.run();
    EXPECT_EQ(polls, c.polls) << c.call;
  }
  EXPECT_EQ(OpenCounts(), "0/0");
}
}  // namespace
