#pragma once
// The illustrations of the settings dialog's option pages: each shows what
// an option does to a photo (a shadow, black and white, a border, a mask, a
// background, panning, monitors, widescreen) and the clock of the night
// mode.
#include <QImage>
#include <functional>
#include <vector>

struct OptionPicture {
  const char* name;
  std::function<QImage()> draw;
};

const std::vector<OptionPicture>& OptionPictures();
