/*
 * Tests a store of named string values kept in one .conf file per app and section under
 * XDG_CONFIG_HOME. RegReadString and RegWriteString return a RegError that converts to false on
 * success and fill in the default when no value is found, while GetRegString and SaveRegString
 * work on the Tallowmoor/Glimmerly store, trim blanks and pass over errors.
 */
#include "services/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"

namespace glim {
namespace {

class RegistryTest : public ::testing::Test {
 protected:
  // Each test points XDG_CONFIG_HOME at its own temporary folder, so the store starts out missing.
  void SetUp() override { setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1); }
  test::TempDir dir_;
};

TEST_F(RegistryTest, MissingFileGivesTheDefault) {
  EXPECT_EQ(GetRegString("installDir", "/opt/glimmerly"), "/opt/glimmerly");
  EXPECT_EQ(GetRegString("xFadeStepTime", "  0.1 "), "0.1");  // a missing value's default comes back trimmed
  std::string v;
  EXPECT_FALSE(RegReadString("Tallowmoor", "Glimmerly", "installDir", "dflt", v));
  EXPECT_EQ(v, "dflt");
}

TEST_F(RegistryTest, ValuesComeBackUnchanged) {
  // Commas, backslashes, equals signs, blanks, line ends, empty text and a literal backslash-n all
  // come back exactly, so RegReadString does not trim as GetRegString does.
  for (const std::string value : {"plain", "a,b", "C:\\x\\y", "k=v==w", "  blanks  ", "two\nlines\r\n", "", "\\n"}) {
    ASSERT_FALSE(RegWriteString("Tallowmoor", "Glimmerly", "name", value));
    std::string back;
    ASSERT_FALSE(RegReadString("Tallowmoor", "Glimmerly", "name", "dflt", back));
    EXPECT_EQ(back, value);
  }
  SaveRegString("xFadeStepTime", " 0.0125 ");
  SaveRegString("installDir", "/home/u/glim");
  EXPECT_EQ(GetRegString("xFadeStepTime", "0.1"), "0.0125");  // blanks around it aside
  EXPECT_EQ(GetRegString("installDir", ""), "/home/u/glim");
  EXPECT_EQ(RegistryFilePath("Tallowmoor", "Glimmerly"), dir_ / "config/Tallowmoor/Glimmerly.conf");
}

// An empty or all-blank app, section or key fails with its own number and message on both read and
// write, before any folder is made.
TEST_F(RegistryTest, EmptyNamesAreNumberedErrors) {
  struct Case {
    const char *app, *section, *key;
    std::int32_t number;
    const char* message;
  } cases[] = {
      {"", "Glimmerly", "k", kRegErrAppName, "AppName may not be empty"},
      {"Tallowmoor", "   ", "k", kRegErrSection, "Section may not be empty"},
      {"Tallowmoor", "Glimmerly", " ", kRegErrKey, "Key may not be empty"},
  };
  for (const auto& c : cases) {
    const RegError w = RegWriteString(c.app, c.section, c.key, "v");
    EXPECT_EQ(w.number, c.number);
    EXPECT_EQ(w.message, c.message);
    std::string v;
    EXPECT_EQ(RegReadString(c.app, c.section, c.key, "d", v).number, c.number);
  }
  EXPECT_EQ(kRegErrAppName, static_cast<std::int32_t>(0x800403E8));
  EXPECT_EQ(kRegErrBase, static_cast<std::int32_t>(0x800407D0));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "config/Tallowmoor"));  // nothing touched
}

TEST_F(RegistryTest, AnUnwritableStoreIsIgnoredBySaveAndRaisedByWrite) {
  // A file named config stands where the store's folder must go, so writing fails; SaveRegString
  // passes over the error and the value is not stored.
  dir_.Write("config", "a file where the folder should be");
  const RegError e = RegWriteString("Tallowmoor", "Glimmerly", "k", "v");
  EXPECT_NE(e.number, 0);
  SaveRegString("k", "v");  // ignored
  EXPECT_EQ(GetRegString("k", "dflt"), "dflt");
}

TEST_F(RegistryTest, AStoreThatCannotBeReadReadsAsEmpty) {
  // A folder where the file should be: no values, as without a file.
  dir_.MakeDir("config/Tallowmoor/Glimmerly.conf");
  EXPECT_EQ(GetRegString("installDir", "/opt/glimmerly"), "/opt/glimmerly");
  std::string v;
  EXPECT_FALSE(RegReadString("Tallowmoor", "Glimmerly", "installDir", "dflt", v));
  EXPECT_EQ(v, "dflt");
  // Writing fails too, and the folder in the file's place is left as it was.
  EXPECT_NE(RegWriteString("Tallowmoor", "Glimmerly", "k", "v").number, 0);
  SaveRegString("k", "v");  // ignored
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "config/Tallowmoor/Glimmerly.conf"));
}

}  // namespace
}  // namespace glim
