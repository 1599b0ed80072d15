#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "PoolTestKit.h"

namespace glim {
namespace {

using test::PoolKit;
using test::ReadFile;

std::vector<std::pair<std::int32_t, std::string>> Tagged(const StringList& list) {
  std::vector<std::pair<std::int32_t, std::string>> out;
  for (const auto& item : list) out.emplace_back(item.tag, item.text);
  return out;
}

TEST(RemainingList, SavedPassComesBackInOrderWithItsTagsAndWithoutAnyScan) {
  PoolKit kit;
  const std::string onScreen = kit.dir.Write("Photos/on screen.jpg", "x");
  const std::string folder = kit.dir.MakeDir("Photos/");
  ImagePool& p = kit.pool;
  p.CurrentImagePath = onScreen;
  p.ShownImageIndex = 5;
  p.CaptionPathPart = onScreen;
  p.CaptionFolderPart = "Photos | 2024";
  p.CurrentRandomFolder = folder;
  p.ShowList.AddItem(onScreen, 5);  // the photo on screen is saved once only
  p.ShowList.AddItem("/cache/queued.jpg", 12);
  p.RandomFolderFileList.AddItem("web::l::http://h/r.jpg::T", -1);
  p.ImageList.AddItem("/p/a||b.jpg", 3);
  p.ImageList.AddItem("/p/c.jpg", 2147483647);
  p.ImageTitles.AddItem("orphan", -1);
  p.ImageTitles.AddItem("", 3);
  kit.dir.Write("remain-d.lst", "3||a description of an older pass\r\n");

  ASSERT_TRUE(p.SaveRemainingList());
  EXPECT_EQ(ReadFile(kit.dir / "remain.lst"),
            "CURRENTIMAGEPATH\r\n" + onScreen + "\r\nPhotos | 2024\r\n" + onScreen + "\r\n 5\r\n" +
                "CURRENTRANDOMFOLDER\r\n" + folder + "\r\nREMAININGIMAGES\r\n12||/cache/queued.jpg\r\n" +
                "-1||web::l::http://h/r.jpg::T\r\n3||/p/a||b.jpg\r\n2147483647||/p/c.jpg\r\n");
  EXPECT_EQ(ReadFile(kit.dir / "remain-t.lst"), "-1||orphan\r\n3||\r\n");
  // Stale descriptions would attach to this pass's ids.
  EXPECT_FALSE(std::filesystem::exists(kit.dir / "remain-d.lst"));

  kit.WriteList("due", "Local", "/p/", "2000-01-01", "1", {"IMAGE>/p/z.jpg"});
  p.ResetForShow();
  p.LoadImageLists();
  EXPECT_TRUE(kit.scanners.calls.empty());
  EXPECT_TRUE(p.ResumedFromRemainList);
  EXPECT_EQ(Tagged(p.ShowList), (std::vector<std::pair<std::int32_t, std::string>>{{5, onScreen}}));
  ASSERT_EQ(p.CaptionsList.size(), 1u);
  EXPECT_EQ(p.CaptionsList[0], (CaptionEntry{onScreen, "Photos | 2024"}));
  std::vector<std::pair<std::int32_t, std::string>> pool;
  p.ImageList.ForEach([&pool](const StringListItem& it) { pool.emplace_back(it.tag, it.text); });
  EXPECT_EQ(
      pool,
      (std::vector<std::pair<std::int32_t, std::string>>{
          {12, "/cache/queued.jpg"}, {-1, "web::l::http://h/r.jpg::T"}, {3, "/p/a||b.jpg"}, {2147483647, "/p/c.jpg"}}));
  EXPECT_EQ(Tagged(p.ImageTitles), (std::vector<std::pair<std::int32_t, std::string>>{{-1, "orphan"}, {3, ""}}));
  EXPECT_TRUE(p.ImageDescriptions.empty());
  EXPECT_EQ(p.CurrentRandomFolder, folder);
}

TEST(RemainingList, AShowStoppedBeforeItsFirstPhotoResumesWithoutAQueue) {
  PoolKit kit;
  kit.pool.ImageList.AddItem("/p/a.jpg", 0);
  kit.pool.CurrentRandomFolder = "web::l::";
  ASSERT_TRUE(kit.pool.SaveRemainingList());
  EXPECT_EQ(
      ReadFile(kit.dir / "remain.lst"),
      "CURRENTIMAGEPATH\r\n\r\n\r\n\r\n 0\r\nCURRENTRANDOMFOLDER\r\nweb::l::\r\nREMAININGIMAGES\r\n0||/p/a.jpg\r\n");

  kit.pool.ResetForShow();
  kit.dir.Write("remain.lst", ReadFile(kit.dir / "remain.lst") + "\r\n   \r\nno bar here\r\n7||/p/b.jpg  \r\n");
  kit.pool.LoadImageLists();
  EXPECT_TRUE(kit.pool.ShowList.empty());
  EXPECT_EQ(kit.Pool(), (std::vector<std::string>{"/p/a.jpg", "/p/b.jpg"}));
  EXPECT_EQ(kit.pool.CurrentRandomFolder, "xxxx");  // a web folder is no folder on disk
}

TEST(RemainingList, AShortFileRestoresWhatItHolds) {
  PoolKit kit;
  kit.dir.Write("remain.lst", "CURRENTIMAGEPATH\n/gone.jpg\nfolder\n/gone.jpg\n-3\n");
  kit.pool.LoadImageLists();
  EXPECT_EQ(kit.pool.ShownImageIndex, -3);
  EXPECT_TRUE(kit.pool.ShowList.empty());  // its file no longer exists
  EXPECT_TRUE(kit.pool.ImageList.empty());
  EXPECT_TRUE(kit.scanners.calls.empty());
}

// A file of the set that cannot be replaced (read-only here; a full disk
// fails the same way) leaves all three as they were, and the next save
// after the fault has gone writes the whole set. A titles file with nothing
// to write is removed with the rest of the set, locked or not.
TEST(RemainingList, TheThreeFilesChangeTogetherOrNotAtAll) {
  namespace fs = std::filesystem;
  const struct {
    const char* locked;
    bool withTitles;
    bool saved;
  } cases[] = {{"remain.lst", true, false},   {"remain.lst", false, false},  {"remain-t.lst", true, false},
               {"remain-d.lst", true, false}, {"remain-t.lst", false, true}, {"remain-d.lst", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locked) + (c.withTitles ? " with titles" : " without titles"));
    PoolKit kit;
    const std::vector<std::pair<std::string, std::string>> old = {{"remain.lst", "CURRENTIMAGEPATH\r\nold pass\r\n"},
                                                                  {"remain-t.lst", "1||old title\r\n"},
                                                                  {"remain-d.lst", "1||old description\r\n"}};
    for (const auto& [name, text] : old) kit.dir.Write(name, text);
    fs::permissions(kit.dir / c.locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    kit.pool.ImageList.AddItem("/p/new.jpg", 0);
    if (c.withTitles) {
      kit.pool.ImageTitles.AddItem("new title", 0);
      kit.pool.ImageDescriptions.AddItem("new description", 0);
    }

    EXPECT_EQ(kit.pool.SaveRemainingList(), c.saved);
    if (!c.saved) {
      for (const auto& [name, text] : old) EXPECT_EQ(ReadFile(kit.dir / name), text) << name;
      std::size_t entries = 0;
      for ([[maybe_unused]] const auto& e : fs::directory_iterator(kit.dir.path())) ++entries;
      EXPECT_EQ(entries, 4u);  // the three files and Imagelists: no staging left behind
      fs::permissions(kit.dir / c.locked, fs::perms::owner_write, fs::perm_options::add);
      ASSERT_TRUE(kit.pool.SaveRemainingList());
    }
    EXPECT_NE(ReadFile(kit.dir / "remain.lst").find("\r\n0||/p/new.jpg\r\n"), std::string::npos);
    EXPECT_EQ(fs::exists(kit.dir / "remain-t.lst"), c.withTitles);
    EXPECT_EQ(fs::exists(kit.dir / "remain-d.lst"), c.withTitles);
    if (c.withTitles) {
      EXPECT_EQ(ReadFile(kit.dir / "remain-d.lst"), "0||new description\r\n");
    }
  }
}

// A save killed between any two of its steps leaves a set the next show can
// resume: the old pass, the new one, or a pass without (some of) its titles
// and descriptions; never titles or descriptions of one pass beside the
// images of the other.
TEST(RemainingList, ASaveKilledBetweenAnyTwoStepsLeavesASetThatBelongsTogether) {
  for (const bool newTitles : {true, false}) {
    for (int stopAt = 0;; ++stopAt) {
      SCOPED_TRACE((newTitles ? "with titles, stopped before step " : "without titles, stopped before step ") +
                   std::to_string(stopAt));
      PoolKit kit;
      kit.dir.Write("remain.lst",
                    "CURRENTIMAGEPATH\r\n\r\n\r\n\r\n 0\r\nCURRENTRANDOMFOLDER\r\n\r\n"
                    "REMAININGIMAGES\r\n1||old.jpg\r\n");
      kit.dir.Write("remain-t.lst", "1||old title\r\n");
      kit.dir.Write("remain-d.lst", "1||old description\r\n");
      kit.pool.ImageList.AddItem("new.jpg", 1);
      if (newTitles) {
        kit.pool.ImageTitles.AddItem("new title", 1);
        kit.pool.ImageDescriptions.AddItem("new description", 1);
      }
      int steps = 0;
      kit.pool.Services.BetweenSaveSteps = [&steps, stopAt] { return steps++ < stopAt; };
      const bool saved = kit.pool.SaveRemainingList();

      ImagePool next;
      next.ResetForShow();
      next.LoadRemainingList(next.RemainListPath);
      ASSERT_EQ(next.ImageList.ListCount(), 1u);
      const std::string pass = next.ImageList.List(0).substr(0, 3);
      for (const StringList* list : {&next.ImageTitles, &next.ImageDescriptions})
        for (const auto& item : *list) EXPECT_EQ(item.text.substr(0, 3), pass) << item.text;
      if (saved) {
        // Every step was interrupted once before: two removals, the list, and
        // the titles and descriptions when there are any.
        EXPECT_EQ(stopAt, newTitles ? 5 : 3);
        EXPECT_EQ(pass, "new");
        EXPECT_EQ(Tagged(next.ImageTitles), Tagged(kit.pool.ImageTitles));
        EXPECT_EQ(Tagged(next.ImageDescriptions), Tagged(kit.pool.ImageDescriptions));
        break;
      }
    }
  }
}

TEST(RemainingList, AHundredThousandImagesLoadAreChosenFromAndResume) {
  PoolKit kit;
  std::vector<std::string> lines;
  for (int i = 0; i < 100000; ++i) {
    lines.push_back("IMAGE>" + std::to_string(i));
    lines.push_back("TITLE>t" + std::to_string(i));
  }
  kit.WriteList("big", "Flickr", "Flickr-Interestingness", "2024-03-05", "4000", lines);
  kit.web.everythingCached = true;
  kit.pool.LoadImageLists();
  ASSERT_EQ(kit.pool.ImageList.ListCount(), 100000u);
  // Random picks far beyond any 16-bit position.
  kit.random.draws = {std::nextafter(1.0f, 0.0f), 0.5f, 0.4f};  // the last item, never past it
  for (int i = 0; i < 3; ++i) kit.pool.ChooseNextImage(1, true, false, false);
  EXPECT_EQ(kit.Queue(), (std::vector<std::string>{"/cache/99999", "/cache/49999", "/cache/39999"}));
  EXPECT_EQ(kit.pool.ShowList.ItemData(0), 99999);
  kit.pool.TakeQueueHeadOnScreen();
  ASSERT_TRUE(kit.pool.SaveRemainingList());

  kit.pool.ResetForShow();
  kit.pool.LoadImageLists();
  EXPECT_EQ(kit.pool.ImageList.ListCount(), 99999u);  // the two queued ones come first
  EXPECT_EQ(kit.pool.ImageList.List(0), "/cache/49999");
  EXPECT_EQ(kit.pool.ImageList.ItemData(1), 39999);
  EXPECT_EQ(kit.pool.ImageList.List(99998), "web::big::99998::A title");
  EXPECT_EQ(GetTitleOrFilename("/cache/39999", 39999, kit.pool.ImageTitles), "t39999");
}

}  // namespace
}  // namespace glim
