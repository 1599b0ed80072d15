/*
 * Tests the debug log: with logging off, lines reach only the sink, while OpenDebugLog starts
 * Glimmerly_debug_log.txt in InstallPath, replacing any earlier file, and CloseDebugLog ends file
 * writes but leaves Logging on. A separate memory log writes one line per call to MemLog.csv while
 * it is open, and ReportWriteFailure writes to standard error with a program prefix and also logs
 * when logging is on. The fixture points InstallPath at a fresh temporary folder and connects a
 * recording sink before each test.
 */
#include "services/DebugLog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// Records every line and every error the log hands to its sink, in order.
struct RecordingSink : DebugLogSink {
  std::vector<std::string> lines, errors;
  void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
  void ReportDebugLogError(const std::string& message) override { errors.push_back(message); }
};

class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPath = dir_.path();
    log_.SetSink(&sink_);
  }
  test::TempDir dir_;
  DebugLog log_;
  RecordingSink sink_;
};

TEST_F(DebugLogTest, OffWritesNoFileButFeedsTheSink) {
  log_.BugLog("one");
  log_.BugLog("");
  EXPECT_FALSE(std::filesystem::exists(DebugLog::DebugLogPath()));
  EXPECT_EQ(sink_.lines, (std::vector<std::string>{"one", ""}));
}

TEST_F(DebugLogTest, OnRewritesTheFileWithItsFirstLine) {
  dir_.Write("Glimmerly_debug_log.txt", "an earlier show\r\n");
  log_.OpenDebugLog();
  EXPECT_TRUE(log_.Logging);
  EXPECT_TRUE(log_.DebugFileOpen);
  log_.BugLog("message");
  log_.BugLog("");
  log_.CloseDebugLog();
  log_.BugLog("after the close");
  const std::string path = dir_ / "Glimmerly_debug_log.txt";
  // The file's first line names its own path; each later line, empty ones too, ends with CR LF,
  // and nothing written after CloseDebugLog reaches the file.
  EXPECT_EQ(test::ReadFile(path), "Logfile opening .... " + path + "\r\nmessage\r\n\r\n");
  EXPECT_EQ(sink_.lines.back(), "after the close");
  EXPECT_TRUE(log_.Logging);  // closing keeps the switch
}

// A failed open sets Logging but not DebugFileOpen and reports once through the sink, with a CR
// between message and path; later lines still reach the sink without new errors.
TEST_F(DebugLogTest, UnwritableInstallFolderReportsOnceAndKeepsFeedingTheSink) {
  InstallPath = dir_ / "no-such-folder";
  log_.OpenDebugLog();
  EXPECT_TRUE(log_.Logging);
  EXPECT_FALSE(log_.DebugFileOpen);
  ASSERT_EQ(sink_.errors.size(), 1u);
  EXPECT_EQ(sink_.errors[0], "Error opening debug log file : \r" + InstallPath + "/Glimmerly_debug_log.txt");
  log_.BugLog("still shown");
  EXPECT_EQ(sink_.lines, (std::vector<std::string>{"still shown"}));
  EXPECT_EQ(sink_.errors.size(), 1u);
}

TEST_F(DebugLogTest, MemoryLogHoldsOneLinePerCall) {
  log_.MemLog("not open yet");
  log_.OpenMemlog();
  // Only the three calls between OpenMemlog and CloseMemLog are written, each as a line of digits.
  for (int i = 0; i < 3; ++i) log_.MemLog(std::to_string(MemoryPageSize()));
  log_.CloseMemLog();
  log_.MemLog("closed");
  const std::string text = test::ReadFile(dir_ / "MemLog.csv");
  int lines = 0;
  for (std::size_t pos = 0; (pos = text.find("\r\n", pos)) != std::string::npos; pos += 2) ++lines;
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(text.find_first_not_of("0123456789\r\n"), std::string::npos);
  EXPECT_GT(MemoryPageSize(), 0);
}

TEST_F(DebugLogTest, WriteFailuresGoToStandardErrorAlwaysAndToTheLogWhenItIsOn) {
  // ReportWriteFailure goes to the shared TheDebugLog, so the test uses that log and at the end
  // sets its Logging back to off and clears its sink for later tests.
  DebugLog& log = TheDebugLog();
  log.SetSink(&sink_);
  log.Logging = false;
  testing::internal::CaptureStderr();
  ReportWriteFailure("Could not write /x/remain.lst: No space left on device");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "glimmerly: Could not write /x/remain.lst: No space left on device\n");
  EXPECT_TRUE(sink_.lines.empty());

  log.OpenDebugLog();
  testing::internal::CaptureStderr();
  // WriteFailureText adds a colon and the text for the current errno, so errno is set just before
  // the call.
  errno = EROFS;
  ReportWriteFailure(WriteFailureText("** could not rewrite ", "/x/l.yil"));
  const std::string line = "** could not rewrite /x/l.yil: " + std::string(std::strerror(EROFS));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "glimmerly: " + line + "\n");
  log.CloseDebugLog();
  log.Logging = false;
  log.SetSink(nullptr);
  EXPECT_EQ(sink_.lines, (std::vector<std::string>{line}));
  EXPECT_NE(test::ReadFile(DebugLog::DebugLogPath()).find(line + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace glim
