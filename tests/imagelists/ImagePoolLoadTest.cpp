/*
 * Tests how the pool loads every list file in the Imagelists folder, with PoolKit's fake scanners
 * standing in for folder, page and Flickr scans. LoadFullImageList reads each list and asks for a
 * rescan when one is due. A successful rescan replaces the list's images, rewrites its file and
 * prunes a web list's cache. An aborted or unknown scan keeps the stored images and file, and is
 * skipped on the next loads as counted in RescanSkip until ResetForShow. Image numbers run on
 * across lists, and files without an IMAGES line or with another extension add nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PoolTestKit.h"
#include "imagelists/ImageListFile.h"

namespace glim {
namespace {

using test::PoolKit;
using test::ReadFile;

TEST(PoolLoading, AbortedScansSkipTheNextRescansOfTheirListAndKeepItsFile) {
  PoolKit kit;
  // The web list was scanned yesterday with an interval of 1, and the local list long ago, so both
  // are due on the first load.
  const std::string web =
      kit.WriteList("garden", "Web", "http://h/page.html", "2024-03-04", "1", {"IMAGE>http://h/1.jpg", "TITLE>one"});
  const std::string local =
      kit.WriteList("trips", "Local", "/photos/trips/", "2000-01-01", "1", {"IMAGE>/photos/trips/a.jpg"});
  const std::string webBefore = ReadFile(web), localBefore = ReadFile(local);

  std::vector<int> webLoads, folderLoads;
  for (int load = 1; load <= 4; ++load) {
    kit.scanners.calls.clear();
    kit.pool.LoadFullImageList();
    // This records the load number of each scanner call, sorted by kind.
    for (const auto& call : kit.scanners.calls) (call.what == "url" ? webLoads : folderLoads).push_back(load);
    // The stored images are loaded all the same.
    EXPECT_EQ(kit.Pool(), (std::vector<std::string>{"web::garden::http://h/1.jpg::A title", "/photos/trips/a.jpg"}));
  }
  // After an abort, a web list sits out the next two loads and a folder list the next one.
  EXPECT_EQ(webLoads, (std::vector<int>{1, 4}));
  EXPECT_EQ(folderLoads, (std::vector<int>{1, 3}));
  // Aborted scans never touch the list files.
  EXPECT_EQ(ReadFile(web), webBefore);
  EXPECT_EQ(ReadFile(local), localBefore);

  // The next show starts counting afresh.
  kit.pool.ResetForShow();
  kit.scanners.calls.clear();
  kit.pool.LoadFullImageList();
  EXPECT_EQ(kit.scanners.calls.size(), 2u);
}

TEST(PoolLoading, ASuccessfulRescanReplacesTheImagesRewritesTheFileAndPrunesTheCache) {
  PoolKit kit;
  const std::string web = kit.WriteList("feed", "Web", "http://h/rss", "2024-01-01", "7", {"IMAGE>http://h/old.jpg"},
                                        "News, daily", "EXCLUDEGIF==True");
  kit.WriteList("folder", "Local", "/p/", "2024-01-01", "7", {"IMAGE>/p/old.jpg"});
  // This reply reports success and returns scanned lines for each kind of list.
  kit.scanners.reply = [](const auto& call, StringList& list, bool& aborted) {
    aborted = false;
    if (call.what == "url") {
      for (const char* l : {"TITLE>stray", "IMAGE>http://h/a.jpg", "TITLE>A &quot;a&quot;", "DESCR>about a",
                            "IMAGE>http://h/b.jpg", "junk"})
        list.AddItem(l);
    } else {
      list.AddItem("IMAGE>/p/new.jpg");
    }
  };
  kit.pool.LoadFullImageList();

  // Only IMAGE> lines become entries, and a web entry ends with the list title.
  EXPECT_EQ(kit.Pool(), (std::vector<std::string>{"web::feed::http://h/a.jpg::News, daily",
                                                  "web::feed::http://h/b.jpg::News, daily", "/p/new.jpg"}));
  std::string info;
  // A TITLE> line is tied to the image before it, and its quotes are decoded.
  ASSERT_TRUE(ExtraInfo(0, kit.pool.ImageTitles, info));
  EXPECT_EQ(info, "A \"a\"");
  ASSERT_TRUE(ExtraInfo(-1, kit.pool.ImageTitles, info));  // a title before any image
  EXPECT_EQ(info, "stray");
  ASSERT_TRUE(ExtraInfo(0, kit.pool.ImageDescriptions, info));
  // The second image has no title.
  EXPECT_FALSE(ExtraInfo(1, kit.pool.ImageTitles, info));

  const auto lines = *ReadTextLines(web);
  const ShowListHeader h = ReadShowListHeader(lines);
  // The rewritten file counts the new images, and LASTSCAN takes the kit's current date.
  EXPECT_EQ(lines[6], "COUNT,2");
  EXPECT_EQ(lines[8], "LASTSCAN,2024-03-05");
  // The scanned lines are stored exactly as they came, junk included.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(h.FirstImageLine), lines.end()),
            (std::vector<std::string>{"TITLE>stray", "IMAGE>http://h/a.jpg", "TITLE>A &quot;a&quot;", "DESCR>about a",
                                      "IMAGE>http://h/b.jpg", "junk"}));
  // Only the web list's cache is pruned.
  EXPECT_EQ(kit.web.vetted, (std::vector<std::string>{kit.dir / "Imagelists/feed"}));

  // With vetting turned off, a successful web rescan prunes no cache.
  kit.settings.VetCacheEnabled = false;
  // Rewriting the list with its old LASTSCAN makes it due again.
  kit.WriteList("feed", "Web", "http://h/rss", "2024-01-01", "7", {});
  kit.web.vetted.clear();
  kit.pool.LoadFullImageList();
  EXPECT_TRUE(kit.web.vetted.empty());
}

TEST(PoolLoading, PicksTheFlickrCallBySourceAndTreatsAnUnknownSourceAsAnAbort) {
  PoolKit kit;
  kit.WriteList("a", "Flickr", "Flickr-Interestingness", "", "1", {}, "t", "PERPAGE==100");
  kit.WriteList("b", "Flickr", "Flickr-Group-Public", "", "1", {}, "t", "GROUP_NSID==g@N1");
  const std::string odd = kit.WriteList("c", "Flickr", "Flickr-Something", "", "1", {"IMAGE>http://f/1.jpg"});
  // Each known source succeeds, so only the unknown source is counted as an abort.
  kit.scanners.reply = [](const auto&, StringList&, bool& aborted) { aborted = false; };
  kit.pool.LoadFullImageList();
  ASSERT_EQ(kit.scanners.calls.size(), 2u);
  // Each Flickr list's PATH decides which call is made.
  EXPECT_EQ(kit.scanners.calls[0].what, "interesting");
  EXPECT_EQ(kit.scanners.calls[1].what, "group");
  EXPECT_EQ(kit.Pool(), (std::vector<std::string>{"web::c::http://f/1.jpg::A title"}));
  // The unknown source makes no call, keeps its stored image and is marked to skip like an aborted
  // scan.
  EXPECT_EQ(kit.pool.RescanSkip[odd], 2);
}

TEST(PoolLoading, AStopDuringAScanLeavesEverythingAsItWas) {
  PoolKit kit;
  const std::string first = kit.WriteList("a", "Local", "/p/", "", "1", {"IMAGE>/p/1.jpg"});
  kit.WriteList("b", "Local", "/q/", "2024-03-05", "1", {"IMAGE>/q/1.jpg"});
  const std::string before = ReadFile(first);
  kit.scanners.reply = [](const auto&, StringList& list, bool& aborted) {
    aborted = false;
    list.AddItem("IMAGE>/p/new.jpg");
  };
  // The stop flag is set during the first scan.
  kit.scanners.during = [] { Quitting = true; };
  kit.pool.LoadFullImageList();
  // The scanned image is not added, and the second list is not loaded at all.
  EXPECT_TRUE(kit.pool.ImageList.empty());  // neither the scan nor the next list
  EXPECT_EQ(ReadFile(first), before);
}

TEST(PoolLoading, NumbersImagesAcrossListsAndSkipsFilesWithoutImagesLine) {
  PoolKit kit;
  // The blank line and the lower-case image> line are not images.
  kit.WriteList("1", "Local", "/p/", "2024-03-05", "4000", {"IMAGE>/p/a.jpg", "", "image>/p/x.jpg", "IMAGE>/p/b.jpg"});
  kit.dir.Write("Imagelists/2.yil", "TITLE\r\nBroken\r\nIMAGE>/p/c.jpg\r\n");
  kit.WriteList("3", "Local", "/p/", "2024-03-05", "4000", {"IMAGE>/p/a.jpg"});
  kit.dir.Write("Imagelists/notalist.txt", "IMAGES\r\nIMAGE>/p/d.jpg\r\n");
  // CR line ends, a title that reads like the end of the header, blanks.
  kit.dir.Write("Imagelists/4.yil",
                "x\rTITLE\rIMAGES\rLOCALORWEB,Local\rSCANINTERVAL,4000\rIMAGES\r  IMAGE>/p/e.jpg \r");
  kit.pool.LoadFullImageList();
  EXPECT_EQ(kit.Pool(), (std::vector<std::string>{"/p/a.jpg", "/p/b.jpg", "/p/a.jpg", "/p/e.jpg"}));
  // Each entry's tag is its position across all the lists.
  for (std::size_t i = 0; i < kit.pool.ImageList.ListCount(); ++i)
    EXPECT_EQ(kit.pool.ImageList.ItemData(i), static_cast<std::int32_t>(i));
  // No scanner runs, because each list that loads has an interval above 1000, including 4.yil,
  // which has no LASTSCAN.
  EXPECT_TRUE(kit.scanners.calls.empty());
}

TEST(PoolLoading, AMissingImagelistsFolderLeavesThePoolEmpty) {
  PoolKit kit;
  std::filesystem::remove_all(kit.dir / "Imagelists");
  kit.pool.ImageList.AddItem("/p/left-over.jpg", 0);
  kit.pool.LoadFullImageList();
  // A missing Imagelists folder also clears entries left over from before.
  EXPECT_TRUE(kit.pool.ImageList.empty());
}

}  // namespace
}  // namespace glim
