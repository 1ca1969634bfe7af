// Host programs run to their end on an argument vector: the exit status, the standard output
// in a file, an empty standard input, and the programs that cannot be run or are killed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/process.h"

namespace {
TEST(RunProgramTest, GivesTheExitStatusAndTheOutput) {
  const std::string out = ::testing::TempDir() + "verdant_run_program.txt";
  struct {
    std::vector<const char*> argv;
    bool to_file;
    i32 status;
    const char* output;
  } cases[] = {
      {{"sh", "-c", "echo \"$0 $1\"; exit 3", "a b", "c;d"}, true, 3, "a b c;d\n"},
      {{"cat"}, true, 0, ""},  // its input is empty
      {{"sh", "-c", "kill -9 $$"}, true, -1, ""},
      {{"verdant-no-such-program"}, false, -1, nullptr},
      {{"true"}, false, 0, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.argv[0]);
    std::remove(out.c_str());
    c.argv.push_back(nullptr);
    EXPECT_EQ(PltRunProgram(c.argv.data(), c.to_file ? out.c_str() : nullptr), c.status);
    if (!c.output) continue;
    std::ifstream in(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              c.output);
  }
  std::remove(out.c_str());
}
}  // namespace
