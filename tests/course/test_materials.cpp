// The materials file: its sections, names and counts, the response sets and bitmap names.
#include <clocale>
#include <string>

#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/materials.h"
#include "support.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/scramble.h"

namespace {
// Builds materials files as text, stores them scrambled as course 1's MATTER.TXT and has
// MatLoadMaterials read them. Damaged texts must end in a fatal error with the right message;
// sound ones must give the expected counts, responses and bitmap names. Ground supplies the
// well-formed list that the cases copy and spoil, and Write has to run before each load.
std::vector<std::string> Ground() { return DemoGroundMaterialNames(); }
std::string Materials(const std::string& names, const std::vector<std::string>& ground,
                      u32 further) {
  return DemoMaterialsText({names}, ground, further);
}

class MaterialTest : public StartupTest {
 protected:
  void Write(const std::string& plain) {
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(plain, &scrambled, &error)) << error;
    WriteFile("DISC/course01/GENERAL/MATTER.TXT", scrambled);
    PthSetPath(PTH_CD, "DISC\\");
    CfgClearCourseInstalled(1);
    CrsSetCourseNumber(1);
  }
};

TEST_F(MaterialTest, MessagesOfDamagedFiles) {
  // The list starts GREEN, APRON, TEE: swapping the first two puts APRON where GREEN must stand,
  // and erasing index 2 leaves APRON without its TEE.
  std::vector<std::string> apron_first = Ground();
  std::swap(apron_first[0], apron_first[1]);
  std::vector<std::string> no_tee = Ground();
  no_tee.erase(no_tee.begin() + 2);
  const struct {
    std::string text, message;
  } cases[] = {
      {"Materials\r\n{\r\n}\r\n", "Can't find start of Bitmap_names section in MATTER.TXT!"},
      {Materials("TREE", apron_first, 0),
       "Error in MATTER.TXT: First `Materials' line should be \"GREEN\""},
      {Materials("TREE", no_tee, 0), "Next Material after APRON should be TEE!"},
      {Materials("TREE", Ground(), 3), "Too many materials defined in MATTER.TXT"},
      {Materials("..\\\\x", Ground(), 0), "Bad bitmap name \"..\\\\x\""},
  };
  for (const auto& c : cases) {
    Write(c.text);
    EXPECT_NE(FatalText([] { MatLoadMaterials(); }).find(c.message), std::string::npos)
        << c.message;
  }
}

TEST_F(MaterialTest, CountsValuesAndNamesWhateverTheLocale) {
  // German writes a decimal comma, so C library number parsing would stop at a point. The result
  // is null if the locale is not installed; the test then runs in the current one and has nothing
  // to restore.
  const char* comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const auto& c : {std::pair<u32, u16>{0, 19}, {2, 21}}) {
    Write(DemoMaterialsText({"TREE", "Bush_2"}, Ground(), c.first));
    MatLoadMaterials();
    EXPECT_EQ(MatMaterialCount(), c.second);
  }
  // The file loaded last has two further materials, 19 + 2 = 21, so response 21 is filled and 22,
  // past the end, reads 0.
  EXPECT_EQ(MatResponse(1, 0)->restitution, 500);
  EXPECT_EQ(MatResponse(1, 0)->rolling, 125);
  EXPECT_EQ(MatResponse(12, 1)->sliding, 200);
  EXPECT_EQ(MatResponse(21, 0)->restitution, 700);
  EXPECT_EQ(MatResponse(22, 0)->restitution, 0);
  EXPECT_STREQ(MatBitmapName(0), "TREE");
  EXPECT_STREQ(MatBitmapName(1), "Bush_2");
  EXPECT_STREQ(MatBitmapName(2), "");
  if (comma) std::setlocale(LC_NUMERIC, "C");
}
}  // namespace
