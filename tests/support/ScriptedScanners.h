#pragma once
// Scanners that answer from a script: every call is recorded with what it
// was given, and brings back the lines, count and abort the test has set.
// `during` runs inside each call, where a real scan would let events run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imagelists/ImageSources.h"
#include "scanning/FlickrScanning.h"

namespace glim::test {

class ScriptedScanners : public ImageScanners {
 public:
  struct Call {
    std::string scanner;  // "folder", "web", "interesting", "user", "group"
    std::string source;   // folder, address or NSID
    std::vector<bool> flags;
    std::string perPage;
    std::string name;
  };

  std::vector<Call> calls;
  StringList lines;  // what the next scan brings back
  bool abort = false;
  std::function<void()> during;

  void RescanFolder(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList, std::int64_t& FoundImageCount,
                    bool& WasAborted) override {
    if (!Run({"folder", Folder2Scan, {Recurz}, "", ""}, WasAborted)) return;
    for (const auto& item : lines) UseThisList.AddItem(item.text);
    FoundImageCount = static_cast<std::int64_t>(UseThisList.ListCount());
  }
  void RescanURL(const std::string& URL2Scan, bool ExcludeGIFPNG, bool IncludeImages, bool IncludeLinks,
                 StringList& UseThisList, std::int64_t& FoundImageCount, bool& WasAborted) override {
    if (!Run({"web", URL2Scan, {ExcludeGIFPNG, IncludeImages, IncludeLinks}, "", ""}, WasAborted)) return;
    UseThisList = lines;
    FoundImageCount = static_cast<std::int64_t>(lines.ListCount());
  }
  void RefreshInteresting(StringList& TargetList, std::string& PerPage, bool& WasAborted) override {
    if (!Run({"interesting", "", {}, PerPage, ""}, WasAborted)) return;
    ClampPerPage(PerPage);
    if (!lines.empty()) TargetList = lines;
  }
  void GetPublicUserPhotos(StringList& TargetList, const std::string& UserNSID, std::string& PerPage,
                           const std::string& UserName, std::int64_t& NumFound, bool& WasAborted) override {
    Photos({"user", UserNSID, {}, PerPage, UserName}, TargetList, PerPage, NumFound, WasAborted);
  }
  void GetGroupPhotos(StringList& TargetList, const std::string& GroupNSID, std::string& PerPage,
                      const std::string& GroupName, std::int64_t& NumFound, bool& WasAborted) override {
    Photos({"group", GroupNSID, {}, PerPage, GroupName}, TargetList, PerPage, NumFound, WasAborted);
  }

 private:
  bool Run(Call call, bool& WasAborted) {
    calls.push_back(std::move(call));
    if (during) during();
    WasAborted = abort;
    return !abort;
  }
  void Photos(Call call, StringList& TargetList, std::string& PerPage, std::int64_t& NumFound, bool& WasAborted) {
    if (!Run(std::move(call), WasAborted)) return;
    ClampPerPage(PerPage);
    // A request that got no reply leaves the caller's lines as they were.
    if (!lines.empty()) TargetList = lines;
    NumFound = static_cast<std::int64_t>(lines.ListCount() / 3);
  }
};

}  // namespace glim::test
