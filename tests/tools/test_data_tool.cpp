// The data tool's command line: the usage on --help and without arguments, every malformed
// command refused with the usage and status 2 before anything is written, the samples it
// writes read by the program's own picture readers, and the installation's players.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/options.h"
#include "game/commentary/state.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "gfx/image.h"
#include "gfx/screen_fixture.h"
#include "swing/record.h"
#include "tools/kit/command/swing_record.h"
#include "tools/kit/formats/demo.h"

namespace {
// Runs the data tool in the folder's "run" folder (made empty first), with these settings in
// its environment: its exit status, with what it wrote on standard output and standard error.
int RunTool(const std::string& root, const std::string& arguments, std::string* out,
            std::string* err, const std::string& environment = "") {
  std::filesystem::remove_all(root + "/run");
  std::filesystem::create_directories(root + "/run");
  const std::string command = "cd '" + root + "/run' && " + environment +
                              " '" VERDANT_DATA_TOOL "' " + arguments + " >../out.txt 2>../err.txt";
  const int status = std::system(command.c_str());
  std::ifstream o(root + "/out.txt"), e(root + "/err.txt");
  out->assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
  err->assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DataToolTest : public StartupTest {
 protected:
  // With these settings ("NAME=value ...") in its environment.
  int Tool(const std::string& arguments, const std::string& environment = "") {
    return RunTool(root_, arguments, &out_, &err_, environment);
  }
  // The files the run left in its folder.
  size_t Written() {
    size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(root_ + "/run");
         it != std::filesystem::recursive_directory_iterator(); ++it)
      ++n;
    return n;
  }
  std::string out_, err_;
};

// The samples are read in each pixel layout.
class DataToolSamplesTest : public LayoutTest {};

// The installation's save folders and players, written by the program's own calls: four
// profiles with distinct ids from the system options' counter, which holds the next one; a
// copy of the installation lists them 1 to 4.
TEST_F(DataToolTest, TheInstallationHoldsItsSaveFoldersAndFourPlayers) {
  const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant";
  std::filesystem::copy(demo + "/SAVED", root_ + "/SAVED",
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy(demo + "/SYSOPTS.CFG", root_ + "/SYSOPTS.CFG");
  for (const char* folder : {"SHOTS", "GAMES", "ROUNDS", "TEMP", "PLAYERS"})
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/SAVED/" + folder)) << folder;
  OptLoadOptions();
  ASSERT_EQ(PlrGetFileCount(), 4);
  const struct {
    u8 male, left_handed, golfer, skill;
    i16 handicap;
  } players[] = {{1, 0, 1, 0, 280}, {0, 0, 1, 1, 150}, {1, 1, 2, 1, 90}, {0, 1, 1, 2, -20}};
  std::set<u32> ids;
  std::set<u8> shirts;
  for (u16 i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PlrGetListedFileNumber(i), i + 1);
    ASSERT_EQ(PlrReadFile(i + 1), 0);
    const PLAYER_PROFILE* p = PlrEditBuffer();
    EXPECT_EQ(p->file_number, i + 1);
    EXPECT_NE(p->unique_id, 0u);
    ids.insert(p->unique_id);
    shirts.insert(p->shirt);
    EXPECT_NE(std::string(p->name).find(' '), std::string::npos) << "two words";
    EXPECT_EQ(p->options & PLR_OPT_MALE, players[i].male);
    EXPECT_EQ(p->options & PLR_OPT_HANDS, players[i].left_handed ? PLR_OPT_HANDS : 0);
    EXPECT_EQ(p->options & PLR_OPT_HUMAN, PLR_OPT_HUMAN);
    EXPECT_EQ(p->golfer, players[i].golfer);
    EXPECT_EQ(PlrGetAttribute(5, 1), players[i].skill);
    EXPECT_EQ(p->handicap, players[i].handicap);
  }
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(shirts.size(), 4u);
  EXPECT_EQ(OptGetIdCounter(), *ids.rbegin() + 1);
}

TEST_F(DataToolTest, HelpPrintsTheUsageAndWritesNothing) {
  for (const char* arguments :
       {"--help", "-h", "--quick --help", "scramble --help", "out --help"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Tool(arguments), 0);
    EXPECT_EQ(out_.rfind("usage: verdant-data", 0), 0u);
    EXPECT_NE(out_.find("verdant-data samples <folder>"), std::string::npos);
    EXPECT_EQ(err_, "");
    EXPECT_EQ(Written(), 0u);
  }
}

TEST_F(DataToolTest, MalformedCommandsAreRefusedWithTheUsageBeforeAnythingIsWritten) {
  WriteFile("run.in/plain.txt", "plain");
  const std::string in = "'" + root_ + "/run.in/plain.txt'";
  const std::string face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::vector<std::string> commands = {
      "",                                           // nothing to do
      "--quick",                                    // no folder
      "--bogus out",                                // an unknown option
      "--quick out other",                          // two folders
      "-q out",                                     // an option of another tool
      "scramble " + in,                             // one file short
      "scramble " + in + " a b",                    // one too many
      "scramble -v " + in + " out",                 // an option scramble does not take
      "concat --sorted i d " + in,                  // an unknown option
      "concat i d",                                 // no member
      "concat --digits 4 i d " + in,                // digits without numbered names
      "concat --by-number i d " + in,               // an order without numbered names
      "concat --numbered --digits i d " + in,       // digits not a number
      "concat --numbered --digits 0 i d " + in,     // out of range
      "concat --numbered --digits 10 i d " + in,    // out of range
      "concat --numbered i d " + in + " --digits",  // a value missing at the end
      "packed",                                     // no packed file
      "packed --quick p " + in,                     // another command's option
      "font " + face + " 12",                       // no output
      "font " + face + " 12px out.adf",             // not a number
      "font " + face + " 0 out.adf",                // out of range
      "font " + face + " -3 out.adf",               // an option, not a size
      "samples",                                    // no folder
      "samples a b",                                // two folders
      "objects d.txt 3 lists",                      // no silhouettes folder
      "objects d.txt 100 lists masks",              // hole out of range
      "objects d.txt x lists masks",                // hole not a number
      "course",                                     // no folder
      "course a b",                                 // two folders
      "course out --design",                        // a design missing at the end
      "course --numbered out",                      // another command's option
      "--design fixture out",                       // the installation builds every design
      "distances",                                  // no folder
      "distances a b",                              // two folders
      "distances --design x out",                   // another command's option
      "swing 13 100 250 0 12",                      // no record file
      "swing 19 100 250 0 12 r",                    // no such club
      "swing 13 126 250 0 12 r",                    // backswing target out of range
      "swing 13 100 0 0 12 r",                      // no downswing
      "swing 13 100 250 257 12 r",                  // side motion out of range
      "swing 13 100 250 0 -2 r",                    // release out of range
      "swing 13 full 250 0 12 r",                   // not a number
  };
  for (const std::string& arguments : commands) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Tool(arguments), 2);
    EXPECT_EQ(err_.rfind("usage: verdant-data", 0), 0u);
    EXPECT_EQ(out_, "");
    EXPECT_EQ(Written(), 0u);
  }
}

TEST_F(DataToolTest, ObjectsCommandWritesAHolesFiles) {
  std::filesystem::create_directories(root_ + "/in");
  std::ofstream(root_ + "/in/hole.txt") << "names tree bush\npin 0 0 -100\n"
                                           "tree 10 0 -50 8 10 4 0 0 0 0 tree\n"
                                           "bush -10 0 -50 4 2 5 0 0 0 0 bush\n";
  ASSERT_EQ(Tool("objects ../in/hole.txt 7 lists masks"), 0) << err_;
  for (const char* name : {"lists/COLL07.LST", "lists/BMAP07.LST", "lists/COLL07.HDN",
                           "lists/BMAP07.HDN", "masks/tree1.WTF", "masks/bush2.WTF"})
    EXPECT_TRUE(std::filesystem::exists(root_ + "/run/" + name)) << name;
  std::ofstream(root_ + "/in/bad.txt") << "tree 10 0 -50 8 10 4 0 0 0 0 oak\n";
  EXPECT_EQ(Tool("objects ../in/bad.txt 7 lists masks"), 1);
  EXPECT_NE(err_.find("line 1: \"oak\" is not among the bitmap names"), std::string::npos) << err_;
  EXPECT_EQ(Written(), 0u);
}

TEST_F(DataToolTest, SwingCommandWritesTheRecordOfTheScriptedSwing) {
  ASSERT_EQ(Tool("swing 13 100 250 -4 12 demo.rec"), 0) << err_;
  std::ifstream in(root_ + "/run/demo.rec", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Written(), 1u);  // the scratch folder is gone
  // The same take recorded here gives the same bytes.
  DEMO_SWING_TAKE take;
  ASSERT_TRUE(DemoParseSwingTake("13", "100", "250", "-4", "12", &take));
  std::string record, error;
  ASSERT_TRUE(DemoRecordSwing(root_ + "/scratch", take, &record, &error)) << error;
  EXPECT_TRUE(written == record);
  EXPECT_EQ(BytGetU16(reinterpret_cast<const u8*>(record.data()) + MOU_HDR_RELEASE) > 0, true);
}

// The quick course placed, rendered, checked and proved in one, two and eight copies of the
// tool (no photo cache; the three runs side by side): every file it writes is the same, byte
// for byte.
TEST_F(DataToolTest, TheCourseIsTheSameWhateverTheNumberOfJobs) {
  const char* const jobs[] = {"1", "2", "8"};
  std::string command;
  for (const char* n : jobs) {
    const std::string folder = root_ + "/jobs" + n;
    std::filesystem::create_directories(folder);
    command += "(cd '" + folder + "' && VERDANT_PHOTO_CACHE= VERDANT_DATA_JOBS=" + n + " '" +
               VERDANT_DATA_TOOL "' course --quick . >out.txt 2>err.txt; echo $? >status.txt) & ";
  }
  ASSERT_EQ(std::system((command + "wait").c_str()), 0);
  std::map<std::string, std::string> first;
  for (const char* n : jobs) {
    SCOPED_TRACE(n);
    const std::string folder = root_ + "/jobs" + n;
    auto slurp = [](const std::filesystem::path& path) {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_EQ(slurp(folder + "/status.txt"), "0\n") << slurp(folder + "/err.txt");
    std::map<std::string, std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      const std::string name = it->path().lexically_relative(folder).string();
      if (it->is_regular_file() && name.find(".txt") == std::string::npos)
        files[name] = slurp(it->path());
    }
    EXPECT_GT(files.count("cd/VERDANT/course01/HOLE01/HOLE01.CMP"), 0u);
    if (first.empty()) {
      first = files;
      continue;
    }
    ASSERT_EQ(files.size(), first.size());
    for (const auto& f : first) EXPECT_TRUE(files[f.first] == f.second) << f.first;
  }
}

TEST_F(DataToolTest, AnUnknownDesignIsNamed) {
  EXPECT_EQ(Tool("course --quick --design moor out"), 1);
  EXPECT_NE(err_.find("no design moor"), std::string::npos) << err_;
  EXPECT_EQ(out_, "");
}

// A cache entry is replaced whole, through a file renamed into place, and a failed write
// leaves nothing behind.
TEST_F(DataToolTest, AReplacedFileHoldsTheNewBytesAndNoTemporaryIsLeft) {
  const std::string folder = root_ + "/run";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(DemoReplaceFile(folder + "/entry", "old bytes, longer than the new"));
  ASSERT_TRUE(DemoReplaceFile(folder + "/entry", "new"));
  std::string read;
  ASSERT_TRUE(DemoReadFile(folder + "/entry", &read));
  EXPECT_EQ(read, "new");
  EXPECT_EQ(Written(), 1u);
  // A folder in the way of the name: the rename fails, and the temporary goes.
  std::filesystem::create_directories(folder + "/taken/inside");
  EXPECT_FALSE(DemoReplaceFile(folder + "/taken", "bytes"));
  EXPECT_EQ(Written(), 3u);
}

TEST_F(DataToolTest, WithoutEspeakTheInstallationStopsNamingThePackage) {
  // No program on the PATH, and no cache to speak from.
  EXPECT_EQ(Tool("--quick out", "PATH=/nonexistent VERDANT_SPEECH_CACHE="), 1);
  EXPECT_NE(err_.find("install the Debian package espeak-ng"), std::string::npos) << err_;
}

// The samples of the save records pass the program's checks whole: a shot record whose swing
// a replay takes, a temporary file of two holes, a round file holding it, and the commentary's
// state block, which a round of two players takes and writes again the same.
TEST_F(DataToolTest, TheSaveRecordSamplesPassTheProgramsChecks) {
  ASSERT_EQ(Tool("samples s"), 0) << err_;
  const std::string record = ReadFile("run/s/SHOT.REC"), temp = ReadFile("run/s/SHOTS.TMP"),
                    round = ReadFile("run/s/ROUND.RND");
  ASSERT_GT(record.size(), SHR_HEADER_BYTES);
  SHOT_RECORD_HEADER header;
  ShrDecodeHeader(reinterpret_cast<const u8*>(record.data()), &header);
  EXPECT_EQ(header.version, SHR_VERSION);
  MEMHANDLE body = BlockHolding(record.substr(SHR_HEADER_BYTES));
  EXPECT_EQ(MouCheckSwingRecord(body, static_cast<u32>(record.size() - SHR_HEADER_BYTES)), 0);
  MemFreeMemory(&body);
  u32 size = 0;
  ASSERT_TRUE(SvrCheckTempFile(reinterpret_cast<const u8*>(temp.data()),
                               static_cast<u32>(temp.size()), &size));
  EXPECT_EQ(size, temp.size());
  EXPECT_EQ(temp.substr(SVR_TEMP_HEADER_BYTES, record.size()), record);
  SVR_ROUND_FILE r;
  ASSERT_EQ(SvrCheckRoundFile(reinterpret_cast<const u8*>(round.data()),
                              static_cast<u32>(round.size()), &r),
            0);
  EXPECT_EQ(round.substr(r.temp_at), temp);
  EXPECT_STREQ(r.slot.profile.name, "Ann Lee");

  const std::string state = ReadFile("run/s/STATE.CMT");
  ASSERT_EQ(state.size(), CmtStateBytes(2));
  EXPECT_EQ(state.substr(0, 4), "CMTS");
  for (int p = 0; p < 2; ++p) {
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    slot.in_use = 1;
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
  }
  WriteFile("STATE.CMT", state);
  char name[] = "STATE.CMT", again[] = "AGAIN.CMT";
  i16 file = 0;
  ASSERT_EQ(FilOpen(&file, name, FIL_READ | FIL_BINARY), 0);
  EXPECT_EQ(CmtLoadState(file), 0);
  FilClose(file);
  ASSERT_EQ(FilOpen(&file, again, FIL_WRITE | FIL_BINARY), 0);
  EXPECT_EQ(CmtSaveState(file), 0);
  FilClose(file);
  EXPECT_TRUE(ReadFile("AGAIN.CMT") == state);
}

TEST_P(DataToolSamplesTest, TheSamplesAreReadByThePictureReaders) {
  std::string out, err;
  ASSERT_EQ(RunTool(root_, "samples s", &out, &err), 0) << err;
  struct Case {
    const char* name;
    u16 width, height, frames;  // frames 0: a still
  } cases[] = {
      {"PLAIN.TGA", 24, 16, 0}, {"ALPHA.TGA", 24, 16, 0}, {"PACKED.TGA", 24, 16, 0},
      {"PLAIN.P24", 24, 16, 0}, {"STILL.QGB", 24, 16, 0}, {"ALPHA.QGB", 24, 16, 0},
      {"LEVEL.QGB", 24, 16, 0}, {"SMALL.JPG", 40, 30, 0}, {"PHOTO.JPG", 640, 480, 0},
      {"STRIP.QGB", 16, 12, 3}, {"STRIP.ANM", 16, 12, 3}, {"PICTURE.PCX", 24, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("C:\\run\\s\\") + c.name;
    MEMHANDLE pixels = 0;
    u16 width = 0, height = 0;
    if (c.frames) {
      ANIM_HEADER header{};
      ASSERT_EQ(ImgLoadAnim(path.c_str(), &pixels, &header), 0);
      EXPECT_EQ(header.frames, c.frames);
      width = header.width, height = header.height;
    } else if (std::string(c.name).find(".PCX") != std::string::npos) {
      u16 header[8] = {};
      u8 palette[PCX_PALETTE_SIZE];
      ASSERT_EQ(ImgLoadPictureEx(path.c_str(), &pixels, header, palette), 0);
      width = header[4], height = header[5];
    } else {
      IMAGE_DESC desc{};
      ASSERT_EQ(ImgLoadImage(path.c_str(), &desc), 0);
      pixels = desc.pixels;
      desc.pixels = 0;
      ScrFreeImage(&desc);
      width = desc.width, height = desc.height;
    }
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    if (pixels) MemFreeMemory(&pixels);
  }
}

INSTANTIATE_LAYOUTS(DataToolSamplesTest);
}  // namespace
