#include <gtest/gtest.h>

#include <QTimer>

#include "scanning/frmScanning.h"
#include "startup/ProcessState.h"
#include "support/QtWait.h"
#include "support/TempDir.h"

namespace glim {
namespace {

using test::TempDir;

struct ScanWindow : ::testing::Test {
  TempDir dir;
  QWidget caller;
  frmScanning form;
  StringList list;
  std::int64_t found = -1;
  bool aborted = true;
  ScanWindow() {
    Quitting = false;
    dir.Write("a.jpg", "x");
    dir.Write("one/b.jpg", "x");
    dir.Write("two/c.jpg", "x");
    caller.show();
    form.ScanningFormParent = &caller;
  }
};

TEST_F(ScanWindow, AFinishedScanShowsItsResultAndClosesAfterItsPause) {
  form.RescanFolder(dir.path(), true, list, found, aborted);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(found, 3);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(caller.isEnabled());
  EXPECT_EQ(form.lblScanningFolder->text().toStdString(), "Scan complete of " + dir.path());
  EXPECT_EQ(form.lblHits->text(), "3");
  ASSERT_TRUE(test::WaitUntil([&] { return !form.isVisible(); }));
  EXPECT_TRUE(caller.isEnabled());
  EXPECT_EQ(form.ScanningFormParent, &caller);
}

TEST_F(ScanWindow, AFailedScanClosesAtOnce) {
  form.RescanFolder(dir / "missing", true, list, found, aborted);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(found, -1);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(caller.isEnabled());
}

TEST_F(ScanWindow, AbortStopsAfterTheFolderBeingRead) {
  QTimer::singleShot(0, form.cmdAbortScan, &QPushButton::click);
  form.RescanFolder(dir.path(), true, list, found, aborted);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(found, 1);  // the top folder's line
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(caller.isEnabled());

  // The next scan starts without the old request.
  form.RescanFolder(dir.path(), false, list, found, aborted);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(found, 2);
}

TEST_F(ScanWindow, ANewScanIsNotCutShortByTheLastScansPause) {
  form.RescanFolder(dir.path(), false, list, found, aborted);
  ASSERT_TRUE(form.isVisible());
  ASSERT_TRUE(form.PauseTimer.Enabled());
  // The first scan's pause runs out before the next scan starts: its tick is
  // due and arrives as soon as events run, which the new scan's walk lets
  // them do after every folder.
  ASSERT_TRUE(form.PauseTimer.SetInterval(1));
  ASSERT_TRUE(test::PollUntil([&] { return form.PauseTimer.RemainingMs() == 0; }));
  form.RescanFolder(dir.path(), false, list, found, aborted);
  EXPECT_FALSE(aborted);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(caller.isEnabled());
  // The pause now counting is the new scan's own, in full.
  EXPECT_TRUE(form.PauseTimer.Enabled());
  EXPECT_EQ(form.PauseTimer.Interval(), 1500);
  ASSERT_TRUE(test::WaitUntil([&] { return !form.isVisible(); }));
  EXPECT_TRUE(caller.isEnabled());
}

}  // namespace
}  // namespace glim
