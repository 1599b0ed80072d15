// main() of the window tests: a QApplication (offscreen unless the test
// environment says otherwise) around the GoogleTest run.
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/EventPump.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  glim::InstallEventPump();
  return RUN_ALL_TESTS();
}
