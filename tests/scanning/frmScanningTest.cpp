#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "scanning/frmScanning.h"
#include "startup/ProcessState.h"
#include "support/QtWait.h"
#include "support/TempDir.h"

namespace glim {
namespace {

using test::TempDir;

void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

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
  Wait(1000);
  form.RescanFolder(dir.path(), false, list, found, aborted);
  Wait(800);  // past the first scan's close
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(caller.isEnabled());
  ASSERT_TRUE(test::WaitUntil([&] { return !form.isVisible(); }));
  EXPECT_TRUE(caller.isEnabled());
}

}  // namespace
}  // namespace glim
