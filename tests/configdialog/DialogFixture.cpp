#include "DialogFixture.h"

#include <QPushButton>
#include <cstdlib>

#include "platform/Timer.h"
#include "services/Events.h"
#include "startup/ProcessState.h"

namespace glim::test {

void FakeShow::StartShow() {
  ++log_.started;
  log_.inStart = true;
  if (onStart_) onStart_(*this);
  log_.inStart = false;
}

bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

const std::vector<std::string>& TestFonts() {
  static const std::vector<std::string> fonts{"Alpha Sans", "Arial", "Zeta Serif", " "};
  return fonts;
}

void DialogTest::SetUp() {
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
  home.Write("config/Tallowmoor/Glimmerly.conf", "installDir=" + install.path() + "\n");
  Quitting = false;
  ShowStartedFromConfig = false;
  InstallPath.clear();
}

void DialogTest::TearDown() {
  dlg.reset();
  Quitting = false;
  ShowStartedFromConfig = false;
}

frmConfig::Services DialogTest::MakeServices() {
  frmConfig::Services s;
  s.msgBox = [this](const std::string& text) { messages.push_back(text); };
  s.showOpen = [this](QWidget*, const std::string& filter, const std::string&) {
    pickerFilters.push_back(filter);
    std::string f;
    if (!pickedFiles.empty()) {
      f = pickedFiles.front();
      pickedFiles.pop_front();
    }
    return f;
  };
  s.showColor = [this](QWidget* owner, const QColor& current) -> std::optional<QColor> {
    colourDialogs.push_back({owner, current});
    std::optional<QColor> c;
    if (!pickedColours.empty()) {
      c = pickedColours.front();
      pickedColours.pop_front();
    }
    return c;
  };
  s.writtenAt = [] { return std::string(kTestWrittenAt); };
  s.endProgram = [this] {
    ++endCalls;
    if (dlg) dlg->hide();
  };
  s.fontNames = [] { return TestFonts(); };
  s.screenHeight = [] { return 768; };
  s.shellOpen = [this](const std::string& target) {
    opened.push_back(target);
    return shellWorks;
  };
  s.log = [this](const std::string& line) { logged.push_back(line); };
  s.audio = nullptr;
  if (withShow)
    s.showFactory = [this](ShowOwner& owner) {
      auto show = std::make_unique<FakeShow>(owner, showLog, onShowStart);
      currentShow = show.get();
      return show;
    };
  return s;
}

frmConfig& DialogTest::Open() {
  dlg = std::make_unique<frmConfig>(MakeServices());
  dlg->RunConfig();
  return *dlg;
}

frmConfig& DialogTest::OpenSaver() {
  dlg = std::make_unique<frmConfig>(MakeServices());
  dlg->RunSaver();
  return *dlg;
}

bool DialogTest::ApplyEnabled() const { return dlg->cmdApply->isEnabled(); }

}  // namespace glim::test
