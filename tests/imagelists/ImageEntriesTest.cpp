/*
 * Checks the string helpers for pool entries. Web entries are joined as web::list::address::title
 * and then split back into address, title and folder. Titles are looked up by image number and
 * their quotes decoded, captions are joined with a bar, and background images are detected from
 * the file name.
 */
#include <gtest/gtest.h>

#include "imagelists/ImageEntries.h"

namespace glim {
namespace {

TEST(WebEntry, SplitsIntoAddressTitleAndFolder) {
  const std::string e = WebEntry("Flickr_1", " http://h/p.jpg ", "Cats:: and dogs");
  EXPECT_EQ(e, "web::Flickr_1:: http://h/p.jpg ::Cats:: and dogs");
  // The address comes back without the spaces around it.
  EXPECT_EQ(GetURLfromEntry(e), "http://h/p.jpg");
  EXPECT_EQ(GetTitleFromEntry(e), "Cats");  // a title with "::" is cut there
  // The folder of a web entry is its prefix up to and including the list name.
  EXPECT_EQ(WebFolderOf(e), "web::Flickr_1::");
  // An entry with too few parts gives an empty address.
  EXPECT_EQ(GetURLfromEntry("web::x"), "");
}

TEST(ExtraInfo, FindsTheFirstEntryOfAnIdAndDecodesQuotes) {
  StringList titles;
  titles.AddItem("orphan", -1);
  titles.AddItem("Say &quot;cheese&amp;quot; &amp;amp; smile", 4);
  titles.AddItem("second title of 4", 4);
  titles.AddItem("   ", 5);
  std::string info = "stale";
  ASSERT_TRUE(ExtraInfo(4, titles, info));
  // Both &quot; and &amp;quot; become a plain quote, while &amp;amp; is left as it is.
  EXPECT_EQ(info, "Say \"cheese\" &amp;amp; smile");
  EXPECT_FALSE(ExtraInfo(9, titles, info));
  // A failed lookup also clears the text from an earlier call.
  EXPECT_EQ(info, "");

  // A title made only of spaces is shown as "(blank title)", and a number without a title shows
  // the path.
  EXPECT_EQ(GetTitleOrFilename("/p/a.jpg", 5, titles), "(blank title)");
  EXPECT_EQ(GetTitleOrFilename("/p/a.jpg", 9, titles), "/p/a.jpg");
  // An INTERNAL entry is shown by its own name, even when a title exists for its number.
  EXPECT_EQ(GetTitleOrFilename("INTERNAL:0", 4, titles), "INTERNAL:0");
}

TEST(CaptionEntry, KeepsBarsInsideItsHalves) {
  const CaptionEntry c{"/p/a|b.jpg", "Cats | Dogs"};
  // Text puts a single bar between the path and the folder and leaves bars inside either part
  // unchanged.
  EXPECT_EQ(c.Text(), "/p/a|b.jpg|Cats | Dogs");
  EXPECT_EQ(CaptionEntry::FromText("/p/a.jpg|Holiday"), (CaptionEntry{"/p/a.jpg", "Holiday"}));
  // Text without a bar is all path, with an empty folder.
  EXPECT_EQ(CaptionEntry::FromText("no bar"), (CaptionEntry{"no bar", ""}));
  EXPECT_EQ(LogoCaption().Text(), " | ");
}

TEST(IsBackgroundImage, LooksAtTheFileNameInAnyLetterCase) {
  EXPECT_TRUE(IsBackgroundImage("/p/BACKGROUND-sea.jpg"));
  EXPECT_TRUE(IsBackgroundImage("C:\\p\\Background.png"));
  // Only the file name counts, so a folder called background does not make a photo a background.
  EXPECT_FALSE(IsBackgroundImage("/background/photo.jpg"));
  // The name has to contain the whole word.
  EXPECT_FALSE(IsBackgroundImage("/p/backgroun.jpg"));
}

}  // namespace
}  // namespace glim
