/*
 * Drives the pool's choice of the next image with a scripted random source and checks what lands
 * in the show queue and the captions. ThreeFolders writes seven one-byte images into three folders
 * and a sub-folder, lists them in one local list and loads it, so each test starts from a known
 * pool order. Its Choose helper repeats ChooseNextImage and TakeQueueHeadOnScreen in the order a
 * frame uses them. The other tests fill a bare PoolKit by hand to reach edge cases, and most also
 * check that every scripted draw was used, so an extra or a missing draw fails the test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PoolTestKit.h"

namespace glim {
namespace {

using test::LogRecorder;
using test::PoolKit;

// Three folders, one with a sub-folder, loaded from a local list in the
// scanner's order: A/a1 A/a2 A/a3 A/sub/s1 B/b1 B/b2 C/c1.
struct ThreeFolders : PoolKit {
  // Each folder path ends in a slash; S is the sub-folder inside A.
  std::string A, B, C, S;
  ThreeFolders() {
    A = dir.MakeDir("A") + "/";
    S = dir.MakeDir("A/sub") + "/";
    B = dir.MakeDir("B") + "/";
    C = dir.MakeDir("C") + "/";
    std::vector<std::string> lines;
    // The order of this list is the pool order that the expected sequences below are worked out
    // from.
    for (const std::string& f : {A + "a1", A + "a2", A + "a3", S + "s1", B + "b1", B + "b2", C + "c1"}) {
      // dir.Write takes a path relative to the temp folder, so the folder prefix and its slash are
      // cut off; the list line keeps the full path.
      dir.Write(f.substr(dir.path().size() + 1) + ".jpg", "x");
      lines.push_back("IMAGE>" + f + ".jpg");
    }
    // A scan interval of 4000 is above the 1000 that RescanDue shows is never due, so loading uses
    // these stored lines and calls no scanner.
    WriteList("photos", "Local", dir.path() + "/", "2024-03-05", "4000", lines);
    pool.LoadImageLists();
  }
  // Chooses `n` times as a Normal frame does and returns the short names.
  std::vector<std::string> Choose(int n, bool randImg, bool randFold) {
    // The queue is emptied after every pick, so each loop pass starts from an empty queue.
    std::vector<std::string> shown;
    for (int i = 0; i < n; ++i) {
      pool.ChooseNextImage(1, randImg, randFold, false);
      // A count of 1 must queue exactly one image and one caption on every call, including a call
      // that reloads to start a new pass.
      EXPECT_EQ(pool.ShowList.ListCount(), 1u);
      EXPECT_EQ(pool.CaptionsList.size(), 1u);
      // This stops the loop early rather than reading a path from an empty queue.
      if (pool.ShowList.empty()) break;
      const std::string path = pool.ShowList.List(0);
      shown.push_back(std::filesystem::path(path).stem().string());
      // The caption pairs the full path with the name of the file's parent folder, so
      // .../A/sub/s1.jpg gives the folder sub.
      EXPECT_EQ(pool.CaptionsList[0], (CaptionEntry{path, std::filesystem::path(path).parent_path().filename()}));
      pool.TakeQueueHeadOnScreen();
    }
    return shown;
  }
};

TEST(ImageChoice, EachOrderQueuesThePoolInItsOwnWay) {
  struct Case {
    const char* order;
    bool randImg, randFold;
    std::vector<float> draws;
    std::vector<std::string> shown;
  };
  // In every case each draw is scaled by the number of choices left and rounded down; the expected
  // names below follow from that.
  const Case cases[] = {
      // Pool order, and after the pass a reload starts the next one.
      {"Sequentially", false, false, {}, {"a1", "a2", "a3", "s1", "b1", "b2", "c1", "a1"}},
      {"in Random Order",
       true,
       false,
       {0.5f, 0.99f, 0.0f, 0.5f, 0.4f, 0.6f, 0.9f},
       {"s1", "c1", "a1", "b1", "a3", "b2", "a2"}},
      // A folder's images in pool order, then a new folder (drawn from b1,
      // a1, s1, c1); the sub-folder is a folder of its own.
      {"Sequentially from a Random Folder",
       false,
       true,
       {0.7f, 0.1f, 0.2f, 0.3f},
       {"b1", "b2", "a1", "a2", "a3", "s1", "c1"}},
      // Each call draws a new folder and one random image of it; the
      // folder's other images go back to the end of the pool. Draws: a
      // folder, then an image; a folder equal to the current one is drawn again.
      {"Randomly from a Random Folder",
       true,
       true,
       {0.5f, 0.3f, 0.0f, 0.5f, 0.99f, 0.5f, 0.9f, 0.1f, 0.6f, 0.9f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.2f},
       {"s1", "a2", "c1", "b1", "a1", "b2", "a3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    ThreeFolders kit;
    // The fake source returns these values in turn; for example, in random order 0.5 of seven
    // images picks index 3 (s1), then 0.99 of the six left picks index 5 (c1). In the last case
    // 0.99 lands on an image in the current folder A, so 0.5 is drawn again and gives c1.
    kit.random.draws.assign(c.draws.begin(), c.draws.end());
    EXPECT_EQ(kit.Choose(static_cast<int>(c.shown.size()), c.randImg, c.randFold), c.shown);
    // Draws left over mean the code drew fewer times than the scripted order expects.
    EXPECT_TRUE(kit.random.draws.empty()) << "draws left over";
    EXPECT_FALSE(kit.pool.NoValidImages);
  }
}

TEST(ImageChoice, AnEmptyPoolReloadsOnceThenQueuesTheLogoForGood) {
  PoolKit kit;
  LogRecorder log;
  // With nothing listed, the call reloads all lists once, still finds nothing and queues the logo.
  kit.pool.ChooseNextImage(1, true, false, false);
  EXPECT_EQ(log.Count(" Load All Image Lists "), 1u);
  // INTERNAL:0 with tag 0 is the logo's queue entry, and LogoCaption is its caption.
  EXPECT_EQ(kit.Queue(), (std::vector<std::string>{"INTERNAL:0"}));
  EXPECT_EQ(kit.pool.ShowList.ItemData(0), 0);
  EXPECT_EQ(kit.pool.CaptionsList, (std::vector<CaptionEntry>{LogoCaption()}));
  EXPECT_TRUE(kit.pool.NoValidImages);

  // From now on every call queues one logo, without looking again; also a
  // four-up call.
  kit.pool.DropQueueHead();
  // A reload would now find this valid image, so the unchanged load count below shows that
  // NoValidImages stops any further loading.
  kit.WriteList("late", "Local", "/p/", "2024-03-05", "4000", {"IMAGE>" + kit.dir.Write("p.jpg", "x")});
  // Even a four-up call with new-folder-only set queues a single logo.
  kit.pool.ChooseNextImage(4, true, true, true);
  EXPECT_EQ(kit.Queue(), (std::vector<std::string>{"INTERNAL:0"}));
  EXPECT_EQ(log.Count(" Load All Image Lists "), 1u);
}

TEST(ImageChoice, APoolOfMissingFilesIsReloadedOnceBeforeTheLogo) {
  PoolKit kit;
  LogRecorder log;
  kit.WriteList("gone", "Local", "/p/", "2024-03-05", "4000",
                {"IMAGE>/nowhere/1.jpg", "IMAGE>/nowhere/2.jpg", "IMAGE>/nowhere/3.jpg"});
  // This explicit load is the first of the two loads counted below.
  kit.pool.LoadImageLists();
  kit.pool.ChooseNextImage(1, false, false, false);
  // Each of the three missing files is reported once on the explicit load and once more on the
  // reload, which makes six.
  EXPECT_EQ(log.Count("(doesn't exist)"), 6u);
  EXPECT_EQ(log.Count(" Load All Image Lists "), 2u);
  EXPECT_EQ(kit.Queue(), (std::vector<std::string>{"INTERNAL:0"}));
  EXPECT_TRUE(kit.pool.NoValidImages);
}

TEST(ImageChoice, AFourUpSetTakesOnlyTheValidImagesOfOneFolder) {
  PoolKit kit;
  const std::string d = kit.dir.MakeDir("D") + "/";
  kit.dir.Write("D/d1.jpg", "x");
  kit.dir.Write("D/d2.jpg", "x");
  kit.dir.Write("E/e1.jpg", "x");
  kit.WriteList("l", "Local", "/", "2024-03-05", "4000",
                {"IMAGE>" + d + "d1.jpg", "IMAGE>" + d + "d2.jpg", "IMAGE>" + d + "d3.jpg", "IMAGE>" + d + "d4.jpg",
                 "IMAGE>" + kit.dir / "E/e1.jpg"});
  kit.pool.LoadImageLists();
  LogRecorder log;
  // Folder of d1; then images d1 (of d4 d3 d2 d1), d4, d3 (both missing), d2.
  kit.random.draws = {0.0f, 0.9f, 0.0f, 0.0f, 0.0f};
  kit.pool.ChooseNextImage(4, true, true, true);
  // Four slots are asked for, but the folder holds only two existing files, so the set has two
  // images.
  EXPECT_EQ(kit.Queue(), (std::vector<std::string>{d + "d1.jpg", d + "d2.jpg"}));
  // The last two slots each find the folder's list already used up.
  EXPECT_EQ(log.Count("RandomFolderFileList is empty - not adding any more images to ShowList"), 2u);
  // The missing d3 and d4 are not put back into the pool, and E's image stays in it.
  EXPECT_EQ(kit.Pool(), (std::vector<std::string>{kit.dir / "E/e1.jpg"}));
  // The four-up set records its folder as the current random folder.
  EXPECT_EQ(kit.pool.CurrentRandomFolder, d);
  EXPECT_TRUE(kit.random.draws.empty());
}

TEST(ImageChoice, EntriesWithoutSeparatorsAreFoldersOfTheirOwn) {
  struct Order {
    int count;
    bool randImg, randFold, newFolderOnly;
  };
  for (const Order o : {Order{1, false, false, false}, Order{1, true, false, false}, Order{1, false, true, false},
                        Order{1, true, true, false}, Order{4, true, true, true}}) {
    PoolKit kit;
    const auto cwd = std::filesystem::current_path();
    // Bare names are resolved against the working directory, so it is moved into the temp folder
    // and restored right after the call, before any check.
    std::filesystem::current_path(kit.dir.path());
    kit.dir.Write("loose.jpg", "x");
    kit.pool.ImageList.AddItem("loose.jpg", 0);
    kit.pool.ImageList.AddItem("missing.jpg", 1);
    // The missing entry's folder is marked as the current one, so a folder draw has to move on to
    // loose.jpg as a folder of its own.
    kit.pool.CurrentRandomFolder = "missing.jpg";
    // Forty zero draws are more than any order needs; the draws left over are not checked here.
    kit.random.draws.assign(40, 0.0f);
    kit.pool.ChooseNextImage(o.count, o.randImg, o.randFold, o.newFolderOnly);
    std::filesystem::current_path(cwd);
    // Every order ends with only the existing file queued.
    EXPECT_EQ(kit.Queue(), (std::vector<std::string>{"loose.jpg"}));
  }
}

TEST(ImageChoice, ANewFolderIsDrawnThirtyTimesAtMost) {
  PoolKit kit;
  LogRecorder log;
  kit.pool.ImageList.AddItem("/one/a.jpg", 0);
  kit.pool.ImageList.AddItem("/one/b.jpg", 1);
  kit.pool.CurrentRandomFolder = "/one/";
  // Every pool image lies in the current folder, so each of these draws lands on it again.
  kit.random.draws.assign(30, 0.7f);
  // After the last draw the current folder is returned anyway, and the log records it.
  EXPECT_EQ(kit.pool.NewRandomFolder(), "/one/");
  EXPECT_TRUE(kit.random.draws.empty());
  EXPECT_EQ(log.Count("Chose new random folder after 31 tries > /one/"), 1u);
}

TEST(ImageChoice, WebImagesComeFromTheCacheWithTheListTitleAsFolder) {
  PoolKit kit;
  kit.WriteList("cats", "Web", "http://h/", "2024-03-05", "4000",
                {"IMAGE>http://h/gone.jpg", "IMAGE>http://h/cat.jpg", "TITLE>Tom"}, "Cats | Dogs");
  kit.pool.LoadImageLists();
  // Only cat.jpg is in the cache, so the lookup for gone.jpg finds nothing and the next entry is
  // tried.
  kit.web.cached["http://h/cat.jpg"] = kit.dir / "Imagelists/cats/cat.jpg";
  kit.pool.ChooseNextImage(1, false, false, false);
  EXPECT_EQ(kit.web.asked, (std::vector<std::string>{"web::cats::http://h/gone.jpg::Cats | Dogs",
                                                     "web::cats::http://h/cat.jpg::Cats | Dogs"}));
  EXPECT_EQ(kit.Queue(), (std::vector<std::string>{kit.dir / "Imagelists/cats/cat.jpg"}));
  // The tag is the entry's number within the loaded images, which links it to the TITLE> line that
  // follows it.
  EXPECT_EQ(kit.pool.ShowList.ItemData(0), 1);
  EXPECT_EQ(GetTitleOrFilename(kit.pool.ShowList.List(0), 1, kit.pool.ImageTitles), "Tom");
  kit.pool.TakeQueueHeadOnScreen();
  // On screen the caption shows the web address rather than the cache file, and the list title as
  // its folder.
  EXPECT_EQ(kit.pool.CaptionPathPart, "http://h/cat.jpg");
  EXPECT_EQ(kit.pool.CaptionFolderPart, "Cats | Dogs");
}

TEST(ImageChoice, AStopDuringADownloadKeepsTheImageInThePass) {
  PoolKit kit;
  kit.WriteList("w", "Web", "http://h/", "2024-03-05", "4000", {"IMAGE>http://h/1.jpg", "IMAGE>http://h/2.jpg"});
  kit.pool.LoadImageLists();
  // The stop flag is set during the first fetch, so nothing is queued.
  kit.web.during = [] { Quitting = true; };
  kit.pool.ChooseNextImage(1, false, false, false);
  EXPECT_EQ(kit.web.asked.size(), 1u);  // nothing more is tried
  EXPECT_TRUE(kit.pool.ShowList.empty());
  // Both entries stay in the pass, in their order, and are saved as tag||entry.
  ASSERT_TRUE(kit.pool.SaveRemainingList());
  const auto lines = *ReadTextLines(kit.dir / "remain.lst");
  // The first eight lines of remain.lst are skipped here so that only the entry lines are
  // compared.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()),
            (std::vector<std::string>{"0||web::w::http://h/1.jpg::A title", "1||web::w::http://h/2.jpg::A title"}));
}

TEST(ImageChoice, FolderBackgroundsAreNoPhotosWhileLocalBackgroundsAreOn) {
  PoolKit kit;
  const std::string bg = kit.dir.Write("P/BACKGROUND.jpg", "x");
  const std::string photo = kit.dir.Write("P/photo.jpg", "x");
  // A BACKGROUND file comes first in the pool, but while local backgrounds are on the sequential
  // pick passes over it and takes the photo.
  kit.pool.ImageList.AddItem(bg, 0);
  kit.pool.ImageList.AddItem(photo, 1);
  kit.pool.ChooseNextImage(1, false, false, false);
  EXPECT_EQ(kit.Queue(), (std::vector<std::string>{photo}));

  // With local backgrounds off, a background file counts as an ordinary photo.
  kit.settings.UseLocalBackground = false;
  kit.pool.DropQueueHead();
  kit.pool.ImageList.AddItem(bg, 0);
  // The sequential pick now takes the pool's first entry, which is the background.
  kit.pool.ChooseNextImage(1, false, false, false);
  EXPECT_EQ(kit.Queue(), (std::vector<std::string>{bg}));
}

TEST(ImageChoice, AReloadDuringARandomFolderPickDoesNotShowItsImagesTwice) {
  PoolKit kit;
  const std::string m = kit.dir.MakeDir("M") + "/";
  kit.dir.Write("M/m2.jpg", "x");
  kit.WriteList("l", "Local", m, "2024-03-05", "4000", {"IMAGE>" + m + "m1.jpg", "IMAGE>" + m + "m2.jpg"});
  kit.pool.LoadImageLists();
  // Folder M, image m1 (missing): the pool is empty and reloads. Then
  // folder M again and image m2.
  kit.random.draws = {0.0f, 0.9f, 0.0f, 0.0f};
  kit.pool.ChooseNextImage(1, true, true, false);
  // m2 is queued only once, from the pick made after the reload.
  EXPECT_EQ(kit.Queue(), (std::vector<std::string>{m + "m2.jpg"}));
  // Only m1 is left for the rest of the pass.
  EXPECT_TRUE(kit.pool.ImageList.empty());
  ASSERT_EQ(kit.pool.RandomFolderFileList.ListCount(), 1u);
  EXPECT_EQ(kit.pool.RandomFolderFileList.List(0), m + "m1.jpg");
}

}  // namespace
}  // namespace glim
