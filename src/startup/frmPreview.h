#pragma once
// The preview: the program's logo inside the host window named on the
// command line ("/p <window id>"), filling its client area. The preview ends
// when the host window goes away.
#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "platform/Timer.h"

namespace glim {

class frmPreview : public QWidget {
  Q_OBJECT
 public:
  explicit frmPreview(QWidget* parent = nullptr);

  // Embeds the preview into the host window and shows it. False when the
  // host window does not exist.
  bool EmbedInto(std::uint64_t hostWindow);
  // Sizes and centres the logo: 0.9 of the window's width, its own aspect.
  void UpdateLogo();

  QLabel* Image1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void HostTimer_Timer();
  std::uint64_t host_ = 0;
  Timer HostTimer;  // follows the host window's size and notices its end
};

}  // namespace glim
