/*
 * Tests the loading of background pictures and masks from the Backgrounds and Masks folders under
 * InstallPath into a StringList. Backgrounds take every picture type and log nothing on success,
 * masks take only .jpg files and log each one, and a missing or unlistable folder logs a message
 * and adds nothing. The fixture turns the shared debug log on with a recording sink and turns it
 * off again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "services/DebugLog.h"
#include "settings/BackgroundLists.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

struct RecordingSink : DebugLogSink {
  std::vector<std::string> lines;
  void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
  void ReportDebugLogError(const std::string&) override {}
};

class BackgroundListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPath = dir_.path();
    TheDebugLog().SetSink(&sink_);
    TheDebugLog().Logging = true;
  }
  void TearDown() override {
    TheDebugLog().SetSink(nullptr);
    TheDebugLog().Logging = false;
  }
  // The texts of a list's items, in list order.
  std::vector<std::string> Texts(const StringList& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item.text);
    return out;
  }

  test::TempDir dir_;
  RecordingSink sink_;
};

TEST_F(BackgroundListsTest, BackgroundsListEveryPictureTypeInNameOrder) {
  // The loader appends after items already in the list, skips hidden files, folders and other
  // types, and sorts full paths case-blind, so Z.Png comes last.
  for (const char* name : {"c.txt", "b.TIF", "a.jpeg", "Z.Png", ".hidden.jpg", "d.GIF", "e.bmp", "f.tiff", "g.JPG"})
    dir_.Write(std::string("Backgrounds/") + name, "x");
  dir_.MakeDir("Backgrounds/folder.jpg");
  StringList list;
  list.AddItem("kept");
  LoadListOfBackgroundImages(list);
  const std::string b = dir_.path() + "/Backgrounds/";
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"kept", b + "a.jpeg", b + "b.TIF", b + "d.GIF", b + "e.bmp",
                                                   b + "f.tiff", b + "g.JPG", b + "Z.Png"}));
  EXPECT_TRUE(sink_.lines.empty());
}

TEST_F(BackgroundListsTest, MasksAreJpegFilesOnlyEachLogged) {
  for (const char* name : {"m2.JPG", "m1.jpg", "m3.jpeg", "m4.png"}) dir_.Write(std::string("Masks/") + name, "x");
  StringList list;
  LoadListOfImageMasks(list);
  const std::string m = dir_.path() + "/Masks/";
  // m3.jpeg and m4.png are left out, so only names ending in .jpg, in any case, count as masks.
  EXPECT_EQ(Texts(list), (std::vector<std::string>{m + "m1.jpg", m + "m2.JPG"}));
  EXPECT_EQ(sink_.lines,
            (std::vector<std::string>{"-adding mask : " + m + "m1.jpg", "-adding mask : " + m + "m2.JPG"}));
}

TEST_F(BackgroundListsTest, MissingOrUnreadableFoldersLogAndLeaveTheListsEmpty) {
  StringList backgrounds, masks;
  LoadListOfBackgroundImages(backgrounds);
  LoadListOfImageMasks(masks);
  const std::string d = dir_.path();
  // The two loaders word a missing folder differently.
  EXPECT_EQ(sink_.lines, (std::vector<std::string>{"* No " + d + "/Backgrounds folder *",
                                                   "*** could not find folder " + d + "/Masks ***"}));

  // Files where the folders should be exist but cannot be listed.
  sink_.lines.clear();
  // Files with the folder names make the listing itself fail, which gives the error messages
  // instead of the missing-folder ones.
  dir_.Write("Backgrounds", "x");
  dir_.Write("Masks", "x");
  LoadListOfBackgroundImages(backgrounds);
  LoadListOfImageMasks(masks);
  EXPECT_EQ(sink_.lines, (std::vector<std::string>{
                             "### Error loading list of background images - does " + d + "/Backgrounds exist ?",
                             "### Error loading list of image masks - does " + d + "/Masks exist ?"}));
  EXPECT_TRUE(backgrounds.empty());
  EXPECT_TRUE(masks.empty());

  // Nothing is logged while logging is off.
  sink_.lines.clear();
  // With Logging off, the missing Masks folder logs nothing through the sink.
  TheDebugLog().Logging = false;
  std::filesystem::remove(dir_ / "Masks");
  LoadListOfImageMasks(masks);
  EXPECT_TRUE(sink_.lines.empty());
}

}  // namespace
}  // namespace glim
