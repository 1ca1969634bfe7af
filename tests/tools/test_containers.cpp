// The data kit's container writers and scrambler: what they refuse, and the data tool's command
// line for each, read back through the program's own readers.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/memory.h"
#include "core/packfile.h"
#include "core/paths.h"
#include "core/scramble.h"
#include "core/settings.h"
#include "support.h"
#include "tools/kit/formats/containers.h"
#include "tools/kit/formats/scramble.h"

namespace {
class ContainerKitTest : public StartupTest {
 protected:
  // Runs the data tool with these arguments in the test folder: its exit status.
  int Tool(const std::string& arguments) {
    // The quotes keep a folder with spaces in one piece, while the arguments are left for the
    // shell to split. Each run replaces tool.out, so its text must be read before the next run.
    std::string command =
        "cd '" + root_ + "' && '" VERDANT_DATA_TOOL "' " + arguments + " >tool.out 2>&1";
    int status = std::system(command.c_str());
    // A shell that did not exit normally gives -1, which cannot be mistaken for the statuses 0, 1
    // and 2 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The readers find a member whatever the case of its name, as the look-ups in the next test show,
// so two names that differ only in case would be one to them.
TEST_F(ContainerKitTest, WritersRefuseMembersTheReadersCouldNotTellApart) {
  struct Case {
    const char* what;
    std::vector<DEMO_MEMBER> members;
    char layout;  // 'p' plain, 'n' numbered (4 digits), 'k' packed
  } cases[] = {
      {"no members", {}, 'p'},
      {"twice without regard to case", {{"a.tga", ""}, {"A.TGA", ""}}, 'p'},
      {"name too long", {{std::string(255, 'n'), ""}}, 'p'},
      {"no members", {}, 'n'},
      {"no extension", {{"P0001", ""}}, 'n'},
      {"extension too long", {{"P0001.JPEG", ""}}, 'n'},
      {"no number", {{"PHOTO.JPG", ""}}, 'n'},
      {"too few digits", {{"P001.JPG", ""}}, 'n'},
      {"another prefix", {{"P0001.JPG", ""}, {"Q0002.JPG", ""}}, 'n'},
      {"twice", {{"P0001.JPG", ""}, {"p0001.jpg", ""}}, 'n'},
      {"not 8.3", {{"SPLASHES.GROUP", ""}}, 'k'},
      {"twice without regard to case", {{"a.tga", ""}, {"A.TGA", ""}}, 'k'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layout << ": " << c.what);
    std::string index, data, error;
    // The packed layout is a single file, so its builder fills index alone and leaves data unused.
    bool written = c.layout == 'p'   ? DemoBuildConcatPlain(c.members, &index, &data, &error)
                   : c.layout == 'n' ? DemoBuildConcatNumbered(c.members, 4, PAK_ORDER_BY_TYPE,
                                                               &index, &data, &error)
                                     : DemoBuildPacked(c.members, &index, &error);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
  }
  std::string packed, data, error;
  for (u16 digits : {0, 10})
    EXPECT_FALSE(DemoBuildConcatNumbered({{"P0001.JPG", ""}}, digits, PAK_ORDER_BY_TYPE, &packed,
                                         &data, &error));
  // An order of 0 is refused too: the caller has to choose one.
  EXPECT_FALSE(DemoBuildConcatNumbered({{"P0001.JPG", ""}}, 4, 0, &packed, &data, &error));
  // The name has 12 characters, as many as a full 8.3 name, but 9 of them stand before the dot. A
  // check of the total length alone would let it through.
  EXPECT_FALSE(DemoBuildPacked({{"ABCDEFGHI.TG", ""}}, &packed, &error));
  EXPECT_EQ(error, "File 'ABCDEFGHI.TG' is too long.");
  std::string scrambled;
  EXPECT_FALSE(DemoScramble("", &scrambled, &error));
}

TEST_F(ContainerKitTest, TheDataToolWritesEachFormatOnItsOwn) {
  WriteFile("in/plain.txt", "BEARING: 90.0\r\n");
  WriteFile("in/P0001.JPG", "jpeg-1");
  WriteFile("in/P0002.JPG", "jpeg-2");
  WriteFile("in/P0002.SKY", "sky-2");
  WriteFile("in/SPLASH.GRP", "splash");
  WriteFile("in/hotsp01.txt", "hot");

  ASSERT_EQ(Tool("scramble in/plain.txt out/HOLE01.INF"), 0) << ReadFile("tool.out");
  char scrambled[] = "C:\\out\\HOLE01.INF";
  MEMHANDLE block = 0;
  ASSERT_EQ(FilLoadWhole(scrambled, &block, 0), 1);
  // The size is that of the latest load, so it is taken before anything else is loaded.
  u32 size = FilLastLoadSize();
  // The block and its size are both passed by address and may change, so the pointer is fetched
  // only after this call.
  ASSERT_EQ(EncDecryptBlock(&block, &size), 0);
  void* pointer = nullptr;
  MemGetPointerFromID(block, &pointer);
  EXPECT_EQ(std::string(static_cast<const char*>(pointer), size), "BEARING: 90.0\r\n");
  MemFreeMemory(&block);

  // By number, the files of number 1 come before those of number 2: jpeg-1 at 0, jpeg-2 at 6 and
  // sky-2 at 12.
  ASSERT_EQ(Tool("concat --numbered --digits 4 --by-number out/HOLE01.IND out/HOLE01.CMP "
                 "in/P0001.JPG in/P0002.JPG in/P0002.SKY"),
            0)
      << ReadFile("tool.out");
  EXPECT_EQ(ReadFile("out/HOLE01.CMP"), "jpeg-1jpeg-2sky-2");
  ASSERT_EQ(Tool("concat out/PLAIN.IND out/PLAIN.CMP in/P0002.SKY in/plain.txt"), 0);
  EXPECT_EQ(ReadFile("out/PLAIN.CMP"), "sky-2BEARING: 90.0\r\n");
  struct Lookup {
    const char* index;
    const char* name;
    // P0001.SKY was never given, yet it has a place in the numbered index: it starts at 6, where
    // number 1's picture ends, with a size of 0. In the plain file, PLAIN.TXT starts at 5, after
    // the five bytes of sky-2.
    i32 start, size;
  } lookups[] = {
      {"C:\\out\\HOLE01.IND", "P0002.SKY", 12, 5},
      {"C:\\out\\HOLE01.IND", "P0001.SKY", 6, 0},
      {"C:\\out\\HOLE01.IND", "P0002.JPG", 6, 6},
      {"C:\\out\\PLAIN.IND", "PLAIN.TXT", 5, 15},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.name);
    char index[32], name[32];
    std::strcpy(index, l.index);
    CONCAT_HEADER header;
    MEMHANDLE types, offsets;
    ASSERT_EQ(PakOpenConcatFile(index, &header, &types, &offsets), 0);
    std::strcpy(name, l.name);
    EXPECT_EQ(PakFindMember(name, &header, types, offsets), l.start);
    EXPECT_EQ(PakGetMemberSize(name, &header, types, offsets), l.size);
    // Opening the index hands over two blocks, and each round opens it anew, so both are freed
    // here.
    MemFreeMemory(&types);
    MemFreeMemory(&offsets);
  }

  ASSERT_EQ(Tool("packed DATA/DIVOT01.GRP in/SPLASH.GRP in/hotsp01.txt"), 0);
  CfgLoadSettings();
  // No folder is given: PTH_DEFAULT leads to DATA, which is where the tool was told to write the
  // file.
  block = PakLoadPathFile(PTH_DEFAULT, "DIVOT01.GRP");
  ASSERT_NE(block, 0);
  void* member = PakGetMemberPointer(block, "HOTSP01.TXT", &size);
  ASSERT_NE(member, nullptr);
  // The member is read before its block is freed below, and by its size, not up to a terminator.
  EXPECT_EQ(std::string(static_cast<const char*>(member), size), "hot");
  MemFreeMemory(&block);

  // Refusals are reported with their reason, wrong command lines with the usage.
  WriteFile("in/empty.txt", "");
  EXPECT_EQ(Tool("scramble in/empty.txt out/E.INF"), 1);
  EXPECT_NE(ReadFile("tool.out").find("empty"), std::string::npos);
  EXPECT_EQ(Tool("packed out/X.GRP in/missing.tga"), 1);
  // The name plain.txt has no digits, so it cannot be placed in a numbered index.
  EXPECT_EQ(Tool("concat --numbered out/X.IND out/X.CMP in/plain.txt"), 1);
  EXPECT_EQ(Tool("scramble in/plain.txt"), 2);
  EXPECT_EQ(Tool("concat --sorted out/X.IND out/X.CMP in/plain.txt"), 2);
  EXPECT_NE(ReadFile("tool.out").find("usage"), std::string::npos);
  // Neither the refused numbered run nor the one with the unknown option may leave an index
  // behind.
  EXPECT_FALSE(FileExists("out/X.IND"));
}
}  // namespace
