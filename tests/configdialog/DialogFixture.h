#pragma once
// A settings dialog over a temporary install folder, with the desktop's
// message boxes, pickers and program end replaced by recorders, and a show
// that the test drives.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configdialog/frmConfig.h"
#include "startup/ProcessState.h"
#include "support/QtWait.h"
#include "support/TempDir.h"

namespace glim::test {

struct ShowLog {
  int started = 0;
  int stopRequests = 0;
  int unloaded = 0;
  bool inStart = false;
  bool unloadedDuringStart = false;
};

// A show that starts, and stops in order when asked (or when the test calls
// Stop), handing over through the dialog's StopShowTimer.
class FakeShow : public SlideShow {
 public:
  FakeShow(ShowOwner& owner, ShowLog& log, std::function<void(FakeShow&)> onStart)
      : owner_(owner), log_(log), onStart_(std::move(onStart)) {}
  ~FakeShow() override {
    ++log_.unloaded;
    if (log_.inStart) log_.unloadedDuringStart = true;
  }
  void StartShow() override;
  void RequestStop() override {
    ++log_.stopRequests;
    Stop();
  }
  void Stop() {
    Quitting = true;
    owner_.EnableStopShowTimer();
  }
  ShowOwner& Owner() { return owner_; }

 private:
  ShowOwner& owner_;
  ShowLog& log_;
  std::function<void(FakeShow&)> onStart_;
};


class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  frmConfig::Services MakeServices();
  // A dialog in settings mode ("/c").
  frmConfig& Open();
  // A dialog in screen-saver mode ("/s").
  frmConfig& OpenSaver();

  template <class T>
  T* Find(const std::string& name) {
    T* w = dlg->findChild<T*>(QString::fromStdString(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  bool ApplyEnabled() const;
  std::string PrefsPath() const { return install.path() + "/Glimr_Prefs.txt"; }

  TempDir home;
  TempDir install;
  std::unique_ptr<frmConfig> dlg;
  std::vector<std::string> messages;
  int endCalls = 0;
  std::deque<std::string> pickedFiles;  // "" cancels
  std::vector<std::string> pickerFilters;
  // What the colour dialog answers: a colour as the dialog gives it, or
  // nullopt for a cancel; and with what owner and colour it opened.
  std::deque<std::optional<QColor>> pickedColours;
  struct ColourDialog {
    QWidget* owner;
    QColor current;
  };
  std::vector<ColourDialog> colourDialogs;
  // What the desktop was asked to open, and whether it could.
  std::vector<std::string> opened;
  bool shellWorks = true;
  std::vector<std::string> logged;
  ShowLog showLog;
  FakeShow* currentShow = nullptr;
  std::function<void(FakeShow&)> onShowStart;
  bool withShow = true;
  // The audio engine the dialog is given (none by default).
  AudioEngine* audio = nullptr;
};

// The installed fonts the tests' dialogs list, and as the dialog lists them.
const std::vector<std::string>& TestFonts();
std::vector<std::string> ListedFonts();
// A record in which every field differs from its default; its files lie in
// `dir` (they need not exist).
Preferences EveryFieldChanged(const std::string& dir);
inline constexpr const char* kTestWrittenAt = "2024-01-01 00:00:00";

}  // namespace glim::test
