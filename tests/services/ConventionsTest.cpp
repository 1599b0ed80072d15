/*
 * Pins down the program's text and file conventions from services/Conventions.h: locale-free
 * number reading and writing, half-to-even rounding, boolean and date text, colour packing, and
 * case-blind matching, searching and sorting. The file tests check that CR LF, LF and CR all end a
 * line, alike for the copying splitter, the viewing splitter, the streaming TextLineReader and
 * CountTextLines. ReplaceFileAtomically and StagedFile are checked to keep the old file on
 * failure, follow links to their target, keep owner, group and permissions, and leave no temporary
 * files behind.
 */
#include "services/Conventions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace glim {
namespace {

// Val skips leading blanks, reads the number at the start and ignores the rest; no number gives 0.
// A comma ends the number, so "1,5" is 1, and an exponent without digits is dropped, so "1e" is 1.
TEST(Conventions, ValReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"5", 5},  {"  4.5 s", 4.5},    {"-3", -3},    {"+2.25x", 2.25}, {"abc", 0}, {"", 0},  {".5", 0.5}, {"1e3", 1000},
      {"1e", 1}, {"88.9,28.2", 88.9}, {"12abc", 12}, {"0.1", 0.1},     {"1,5", 1}, {"-", 0}, {"  ", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

// The current numeric locale is saved and put back so later tests keep it; if neither locale can
// be set, the checks are skipped without a failure.
TEST(Conventions, ValIgnoresTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  // Both of these locales write a comma as the decimal mark, so a locale-aware parse or format
  // would give a different result here.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    EXPECT_DOUBLE_EQ(Val("0.7"), 0.7);
    EXPECT_EQ(FormatSingle(0.7f), "0.7");
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// Blanks around the number are allowed, but any other character before or after it makes the text
// non-numeric, and empty text is not a number.
TEST(Conventions, IsNumericWantsTheWholeText) {
  EXPECT_TRUE(IsNumeric(" 1234 "));
  EXPECT_TRUE(IsNumeric("-1.5"));
  EXPECT_FALSE(IsNumeric("12a"));
  EXPECT_FALSE(IsNumeric(""));
  EXPECT_FALSE(IsNumeric(":1234"));
}

// The range check applies to the rounded value, so a value just inside a limit can still overflow;
// infinity also gives nullopt rather than a wrapped number.
TEST(Conventions, RoundsHalfToEvenAndReportsOverflow) {
  EXPECT_EQ(ToInt16(2.5), 2);
  EXPECT_EQ(ToInt16(3.5), 4);
  EXPECT_EQ(ToInt16(-2.5), -2);
  EXPECT_EQ(ToInt16(32767.4), 32767);
  EXPECT_EQ(ToInt16(32767.5), std::nullopt);  // rounds to 32768
  EXPECT_EQ(ToInt16(-32768.5), -32768);       // rounds to the even -32768
  EXPECT_EQ(ToInt16(99999), std::nullopt);
  EXPECT_EQ(ToInt32(2147483647.0), 2147483647);
  EXPECT_EQ(ToInt32(2147483648.0), std::nullopt);
  EXPECT_EQ(ToInt32(1.0 / 0.0), std::nullopt);
}

// Whole numbers print without a decimal point, fractions with a point and no trailing zeros;
// thousands are grouped with commas and a minus sign stays ahead of the first group.
TEST(Conventions, WritesNumbersWithAPoint) {
  EXPECT_EQ(FormatSingle(0.1f), "0.1");
  EXPECT_EQ(FormatSingle(33.5f), "33.5");
  EXPECT_EQ(FormatSingle(4.0f), "4");
  EXPECT_EQ(FormatSingle(1.334375f), "1.334375");
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatThousands(1234567), "1,234,567");
  EXPECT_EQ(FormatThousands(999), "999");
  EXPECT_EQ(FormatThousands(-1000), "-1,000");
}

// ParseBool trims blanks, ignores case and also takes 1 and 0; any other word gives nullopt rather
// than false.
TEST(Conventions, ReadsAndWritesBooleans) {
  EXPECT_STREQ(BoolText(true), "True");
  EXPECT_STREQ(BoolText(false), "False");
  EXPECT_EQ(ParseBool(" true "), true);
  EXPECT_EQ(ParseBool("FALSE"), false);
  EXPECT_EQ(ParseBool("1"), true);
  EXPECT_EQ(ParseBool("0"), false);
  EXPECT_EQ(ParseBool("yes"), std::nullopt);
}

// Colours pack as red + green*256 + blue*65536, e.g. RGB(255, 255, 128) = 255 + 65280 + 8388608 =
// 8454143, and RGB(0, 128, 128) = 32768 + 8388608 = 8421376.
TEST(Conventions, ColoursKeepRedInTheLowByte) {
  EXPECT_EQ(RGB(255, 255, 128), 8454143);
  EXPECT_EQ(RGB(0, 128, 128), 8421376);
  EXPECT_EQ(RedOf(8454143), 255);
  EXPECT_EQ(GreenOf(8421376), 128);
  EXPECT_EQ(BlueOf(8454143), 128);
}

// Patterns are split at semicolons and each must match the whole name: * stands for any run of
// characters and ? for exactly one, so "d.jpg.txt" fails *.JPG and "jpg" fails for want of a dot.
TEST(Conventions, PatternsMatchWithoutRegardToCase) {
  const char* pics = "*.JPG;*.BMP;*.GIF;*.TIF;*.TIFF;*.JPEG;*.PNG";
  EXPECT_TRUE(MatchesPatternList("a.jpg", pics));
  EXPECT_TRUE(MatchesPatternList("B.JpEg", pics));
  EXPECT_TRUE(MatchesPatternList("c.tiff", pics));
  EXPECT_FALSE(MatchesPatternList("d.jpg.txt", pics));
  EXPECT_FALSE(MatchesPatternList("jpg", pics));
  EXPECT_TRUE(MatchesPatternList("background1.png", "background*"));
  EXPECT_TRUE(MatchesPatternList("x", "?"));
  EXPECT_FALSE(MatchesPatternList("xy", "?"));
}

// FindNoCase gives the index of the first case-blind match at or after the start; an empty needle
// is found at the start even at the text's end, while a start past the end gives npos.
TEST(Conventions, FindsTextWithoutRegardToCase) {
  EXPECT_EQ(FindNoCase("a &lt;b&GT; c", "&gt;"), 7u);
  EXPECT_EQ(FindNoCase("web::Holiday::x", "WEB::holiday::"), 0u);
  EXPECT_EQ(FindNoCase("abcABC", "abc", 1), 3u);
  EXPECT_EQ(FindNoCase("abc", "", 3), 3u);
  EXPECT_EQ(FindNoCase("abc", "c", 4), std::string_view::npos);
  EXPECT_EQ(FindNoCase("ab", "abc"), std::string_view::npos);
}

// Names compare case-blind first, so "a2" sorts before "B"; only names equal apart from case fall
// back to comparing bytes, where upper case comes first.
TEST(Conventions, NamesSortWithoutRegardToCaseThenByBytes) {
  EXPECT_TRUE(NameLess("apple", "Banana"));
  EXPECT_TRUE(NameLess("a2", "B"));
  EXPECT_TRUE(NameLess("A", "a"));  // tie broken by bytes
  EXPECT_FALSE(NameLess("a", "A"));
  EXPECT_TRUE(NameLess("ab", "abc"));
}

// Dates are written and read as YYYY-MM-DD; blanks around the text are allowed, but an impossible
// day or any other layout gives nullopt.
TEST(Conventions, DatesAreIsoText) {
  using namespace std::chrono;
  const Date d{year{2026}, month{3}, day{7}};
  EXPECT_EQ(FormatDate(d), "2026-03-07");
  EXPECT_EQ(ParseDate(" 2026-03-07 "), d);
  EXPECT_EQ(ParseDate("2026-02-30"), std::nullopt);
  EXPECT_EQ(ParseDate("07/03/2026"), std::nullopt);
  EXPECT_EQ(ParseDate(""), std::nullopt);
}

// WriteTextLines ends every line with CR LF, the last one too, and AppendTextLine adds one more
// such line; a missing file or a folder makes ReadTextLines give nullopt.
TEST(Conventions, TextFilesReadAnyLineEndAndWriteCrLf) {
  test::TempDir dir;
  const std::string a = dir.Write("a.txt", "one\r\ntwo\nthree\rfour\r\n");
  EXPECT_EQ(*ReadTextLines(a), (std::vector<std::string>{"one", "two", "three", "four"}));
  // An empty line between two line ends is kept, and text after the last line end still forms a
  // line.
  EXPECT_EQ(*ReadTextLines(dir.Write("b.txt", "x\n\ny")), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_FALSE(ReadTextLines(dir / "missing.txt").has_value());
  EXPECT_FALSE(ReadTextLines(dir.MakeDir("a folder")).has_value());  // a failed read, not a throw

  const std::string c = dir / "c.txt";
  ASSERT_TRUE(WriteTextLines(c, {"first", "", "last"}));
  EXPECT_EQ(test::ReadFile(c), "first\r\n\r\nlast\r\n");
  ASSERT_TRUE(AppendTextLine(c, "more"));
  EXPECT_EQ(test::ReadFile(c), "first\r\n\r\nlast\r\nmore\r\n");
}

// The lines of a file as TextLineReader hands them out.
std::vector<std::string> ReaderLines(const std::string& path) {
  TextLineReader file(path);
  std::vector<std::string> lines;
  while (const auto line = file.Next()) lines.emplace_back(*line);
  // A reader that reaches the end of a readable file must not report a failure.
  EXPECT_FALSE(file.Failed());
  return lines;
}

TEST(Conventions, LinesEndAtCrLfLfOrCrInAnyMix) {
  // Read a stretch at a time, a CR LF may be cut between two reads, and a
  // line may be longer than one read.
  const std::string chunk(65535, 'x');
  // With chunk's 65535 characters, the CR is byte 65536 and the LF byte 65537, so the line end
  // straddles the 64 KiB mark; longLine spans several such stretches.
  const std::string longLine(200000, 'y');
  test::TempDir dir;
  // A lone CR ends a line as LF does, and CR directly followed by LF counts once, but LF then CR
  // is two line ends; a final line end adds no empty line, and blanks and tabs inside a line are
  // kept.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {chunk + "\r\nb", {chunk, "b"}},
      {chunk + "\r\rb\r", {chunk, "", "b"}},
      {"a\n" + longLine + "\r\n" + longLine, {"a", longLine, longLine}},
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\r", {"a"}},
      {"a\r\r\n", {"a", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {" a \t\r\n\r", {" a \t", ""}}};
  // Every case goes through all four line readers, so they must agree on every kind of line end.
  for (const auto& [text, lines] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(SplitLines(text), lines);
    const std::vector<std::string_view> views = SplitLineViews(text);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), lines);
    const std::string file = dir.Write("case.txt", text);
    EXPECT_EQ(ReaderLines(file), lines);
    EXPECT_EQ(CountTextLines(file), lines.size());
  }
  // Long files of one kind of line end, and of the other kind after it.
  std::string text;
  for (int i = 0; i < 70000; ++i) text += std::to_string(i) + (i < 50000 ? "\r" : "\n");
  const std::vector<std::string> lines = SplitLines(text);
  ASSERT_EQ(lines.size(), 70000u);
  EXPECT_EQ(lines[49999], "49999");
  EXPECT_EQ(lines[69999], "69999");
  const std::string file = dir.Write("long.txt", text);
  // ReadWholeFile gives the bytes back unchanged, line ends included.
  EXPECT_EQ(ReadWholeFile(file), text);
  EXPECT_EQ(ReaderLines(file), lines);
  EXPECT_EQ(CountTextLines(file), lines.size());

  // A file that cannot be read gives no lines and says so.
  for (const std::string& unreadable : {dir / "missing.txt", dir.MakeDir("a folder")}) {
    // A missing file and a folder both fail at once: Next gives nullopt, Failed becomes true, and
    // CountTextLines reports 0.
    TextLineReader reader(unreadable);
    EXPECT_EQ(reader.Next(), std::nullopt);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(CountTextLines(unreadable), 0u);
  }
}

// The check with the unwritable folder is skipped for root, whose writes ignore permission bits;
// the missing-folder case and the later successful write run for every user.
TEST(Conventions, AFailedReplaceLeavesTheOldFileWhole) {
  test::TempDir dir;
  const std::string f = dir.Write("keep/prefs.txt", "old contents");
  // A folder that cannot be written: the temporary file cannot be made.
  std::filesystem::permissions(dir / "keep", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_FALSE(ReplaceFileAtomically(f, "new"));
    EXPECT_EQ(test::ReadFile(f), "old contents");
  }
  EXPECT_FALSE(ReplaceFileAtomically(dir / "no/such/folder/file.txt", "x"));
  // With write permission restored, the same call succeeds and replaces the contents.
  std::filesystem::permissions(dir / "keep", std::filesystem::perms::owner_all);
  EXPECT_TRUE(ReplaceFileAtomically(f, "new"));
  EXPECT_EQ(test::ReadFile(f), "new");
  // No temporary files are left behind.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir / "keep")) ++entries;
  EXPECT_EQ(entries, 1);
}

// Counts every entry of a folder, hidden ones included, without descending into sub-folders.
int EntriesIn(const std::string& folder) {
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++entries;
  return entries;
}

// A target without any write bit is refused whoever runs the test, root included: errno is EACCES,
// and the old contents stay.
TEST(Conventions, AReadOnlyFileIsNotReplacedEvenForTheSuperuser) {
  test::TempDir dir;
  const std::string f = dir.Write("prefs.txt", "old contents");
  std::filesystem::permissions(
      f, std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  errno = 0;
  EXPECT_FALSE(ReplaceFileAtomically(f, "new"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(test::ReadFile(f), "old contents");
  EXPECT_EQ(EntriesIn(dir.path()), 1);  // no temporary file stays

  // A folder of that name is not replaced either.
  dir.MakeDir("a folder");
  EXPECT_FALSE(ReplaceFileAtomically(dir / "a folder", "x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a folder"));
}

// Writing through the chain two → links/one → ../real/list.yil replaces only the final target,
// keeps both links as links and keeps the target's owner read-write mode; the relative link
// resolves from its own folder.
TEST(Conventions, ALinkIsReplacedAtItsTargetAndPermissionsAreKept) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const std::string real = dir.Write("real/list.yil", "old");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  dir.MakeDir("links");
  fs::create_symlink("../real/list.yil", dir / "links/one");  // relative
  fs::create_symlink(dir / "links/one", dir / "two");         // a link to a link
  ASSERT_TRUE(WriteTextLines(dir / "two", {"new"}));
  EXPECT_TRUE(fs::is_symlink(dir / "two"));
  EXPECT_TRUE(fs::is_symlink(dir / "links/one"));
  EXPECT_EQ(test::ReadFile(real), "new\r\n");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // One entry in each folder shows that no temporary file stays beside either the target or the
  // links.
  EXPECT_EQ(EntriesIn(dir / "real"), 1);
  EXPECT_EQ(EntriesIn(dir / "links"), 1);

  // A link whose target does not exist yet makes the target.
  fs::create_symlink("made.txt", dir / "real/dangling");
  // The dangling link's relative target is taken from the link's folder, so the new file appears
  // as real/made.txt.
  ASSERT_TRUE(ReplaceFileAtomically(dir / "real/dangling", "made"));
  EXPECT_TRUE(fs::is_symlink(dir / "real/dangling"));
  EXPECT_EQ(test::ReadFile(dir / "real/made.txt"), "made");
}

// A user's file rewritten by the program running as root stays the user's,
// also when it is reached through a link.
TEST(Conventions, ARewriteByTheSuperuserKeepsTheOwnerAndGroup) {
  namespace fs = std::filesystem;
  // 4321 and 5432 differ from root's ids, so finding them after a rewrite by root shows the owner
  // and group were kept.
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give files away";
  test::TempDir dir;
  const uid_t uid = 4321;
  const gid_t gid = 5432;
  const std::string real = dir.Write("Glimr_Prefs.txt", "old");
  ASSERT_EQ(::chown(real.c_str(), uid, gid), 0);
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  fs::create_symlink("Glimr_Prefs.txt", dir / "link");
  // The file is rewritten once directly and once through the link, and after each pass the real
  // file must still show the original owner, group and 0640 mode.
  for (const std::string& path : {real, dir / "link"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(ReplaceFileAtomically(path, "new " + path));
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    // 07777 masks off the file-type bits of st_mode, leaving the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::ReadFile(real), "new " + path);
  }
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
}

// Only a dot, the file name, a dot and six letters or digits count as a leftover of this file and
// are removed by the next write; three or seven characters, another name, a hyphen among the six
// or no leading dot keep the file.
TEST(Conventions, LeftoversOfInterruptedWritesGoWhenTheFileIsWrittenAgain) {
  test::TempDir dir;
  dir.Write("remain.lst", "old");
  const std::string ours[] = {".remain.lst.a1B2c3", ".remain.lst.ZZZZZZ"};
  // Names that are not temporary files of remain.lst stay.
  const std::string others[] = {".remain.lst.abc", ".remain.lst.abcdefg", ".remain-t.lst.a1B2c3", ".remain.lst.a1-2c3",
                                "remain.lst.a1B2c3"};
  for (const auto& name : ours) dir.Write(name, "half a write");
  for (const auto& name : others) dir.Write(name, "someone else's");
  ASSERT_TRUE(ReplaceFileAtomically(dir / "remain.lst", "new"));
  for (const auto& name : ours) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  EXPECT_EQ(test::ReadFile(dir / "remain.lst"), "new");
}

// Stage writes a temporary file beside its target and Commit puts it in place; a StagedFile that
// goes out of scope without Commit removes its temporary file and leaves the target as it was.
TEST(Conventions, StagedFilesChangeTogetherOrNotAtAll) {
  test::TempDir dir;
  const std::string a = dir.Write("a.lst", "old a");
  const std::string b = dir.Write("b.lst", "old b");
  {
    // The second staging fails: neither file changes, nothing stays behind.
    std::filesystem::permissions(b, std::filesystem::perms::owner_read);
    StagedFile first, second;
    ASSERT_TRUE(first.Stage(a, "new a"));
    EXPECT_TRUE(first.Staged());
    // The three entries are a, b and the temporary file staged for a.
    EXPECT_EQ(EntriesIn(dir.path()), 3);
    EXPECT_FALSE(second.Stage(b, "new b"));
    EXPECT_FALSE(second.Staged());
    EXPECT_FALSE(second.Commit());
  }
  EXPECT_EQ(test::ReadFile(a), "old a");
  EXPECT_EQ(test::ReadFile(b), "old b");
  EXPECT_EQ(EntriesIn(dir.path()), 2);

  std::filesystem::permissions(b, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  StagedFile first, second;
  ASSERT_TRUE(first.Stage(a, "new a"));
  ASSERT_TRUE(second.Stage(b, "new b"));
  // Staging the second file leaves the first one's temporary file alone.
  EXPECT_EQ(EntriesIn(dir.path()), 4);
  // The moved-to StagedFile commits the temporary file staged through first; after both commits
  // only the two targets remain.
  StagedFile moved = std::move(first);
  EXPECT_TRUE(moved.Commit());
  EXPECT_TRUE(second.Commit());
  EXPECT_EQ(test::ReadFile(a), "new a");
  EXPECT_EQ(test::ReadFile(b), "new b");
  EXPECT_EQ(EntriesIn(dir.path()), 2);
}

}  // namespace
}  // namespace glim
