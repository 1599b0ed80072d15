#pragma once
// Texts the settings dialog fills its lists and labels with.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glim {

// cmbBorderPercent: "0%", "5%", ... "100%".
std::vector<std::string> BorderPercentEntries();

// lblMultiMonDetail (0) and (1).
extern const std::array<const char*, 2> kMultiMonDetail;

// How many files the install folder's Backgrounds folder holds; nullopt when
// there is no such folder.
std::optional<std::size_t> BackgroundFileCount(const std::string& installPath);

// lblBackgroundImagesFolder for the install folder: how many files the
// Backgrounds folder holds, or that it cannot be found.
std::string BackgroundImagesFolderText(const std::string& installPath);

// The night-mode bar's 97 time texts, quarter hour q at index q:
// "0:00 am", "0:15 am", ... "11:45 pm", "0:00 am".
std::vector<std::string> InitTimeList();

// The length of a track in milliseconds as the sound page shows it:
// ":05 s", "1:04 s".
std::string MakeTimeString(std::int64_t milliseconds);

}  // namespace glim
