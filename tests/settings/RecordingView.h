/*
 * Turns each view callback into a string such as SetLayoutSlider(12,130) and appends it to calls.
 * A test can then check which refreshes happened, and in what order, with a single vector
 * comparison.
 */
#pragma once
// A preferences view that records what the record's readers ask it to show.
#include <string>
#include <vector>

#include "settings/Preferences.h"

namespace glim::test {

struct RecordingView : PreferencesView {
  std::vector<std::string> calls;
  // Numbers are written in decimal with no spaces after the commas, matching the strings the tests
  // compare against.
  void Add(std::string call) { calls.push_back(std::move(call)); }

  void SetLayoutSlider(std::int16_t i, std::int16_t v) override {
    Add("SetLayoutSlider(" + std::to_string(i) + "," + std::to_string(v) + ")");
  }
  void SetNightModeSkyBar(std::int16_t a, std::int16_t b) override {
    Add("SetNightModeSkyBar(" + std::to_string(a) + "," + std::to_string(b) + ")");
  }
  void UpdateCaptionExample() override { Add("UpdateCaptionExample"); }
  void ShowMultiMonDetail(std::int16_t o) override { Add("ShowMultiMonDetail(" + std::to_string(o) + ")"); }
  void ShowBorderIllustration(std::int16_t b) override { Add("ShowBorderIllustration(" + std::to_string(b) + ")"); }
  void chkScrollAllVerticalImages_Click() override { Add("chkScrollAllVerticalImages_Click"); }
  void chkUseImageMasks_Click() override { Add("chkUseImageMasks_Click"); }
  void optRandomImageMasks_Click() override { Add("optRandomImageMasks_Click"); }
  void chkAddContrastToBW_Click() override { Add("chkAddContrastToBW_Click"); }
  // Booleans are recorded as 1 or 0.
  void EnableAddContrastToBW(bool on) override { Add(on ? "EnableAddContrastToBW(1)" : "EnableAddContrastToBW(0)"); }
  void LoadPreview(const std::string& path, PreviewBox box) override {
    // Only the mask box is named as such; any other PreviewBox value is recorded as background.
    Add(std::string(box == PreviewBox::picMaskPreview ? "LoadPreview(mask," : "LoadPreview(background,") + path + ")");
  }
  void ShowSoundLength(const std::string& file) override { Add("ShowSoundLength(" + file + ")"); }
  void LoadImageList(const std::string& path) override { Add("LoadImageList(" + path + ")"); }
  void SetApplyEnabled(bool on) override { Add(on ? "SetApplyEnabled(1)" : "SetApplyEnabled(0)"); }
  void MsgBox(const std::string& text) override { Add("MsgBox(" + text + ")"); }
};

}  // namespace glim::test
