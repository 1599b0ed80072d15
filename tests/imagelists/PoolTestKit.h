#pragma once
// Scripted stand-ins for what the image pool reaches outside itself (scans,
// the web cache, random draws), an install folder of its own, and a
// recorder of debug-log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "imagelists/ImagePool.h"
#include "services/DebugLog.h"
#include "startup/ProcessState.h"
#include "support/LogRecorder.h"
#include "support/TempDir.h"

namespace glim::test {

// Draws come from a script; running out of it is a test failure.
struct ScriptedRandom : RandomSource {
  std::deque<float> draws;
  float Rnd() override {
    if (draws.empty()) {
      ADD_FAILURE() << "more random draws than scripted";
      return 0;
    }
    const float r = draws.front();
    draws.pop_front();
    return r;
  }
};

// Records every scan; `reply` decides what a scan returns (by default an
// abort, as a scan that failed reports it).
struct ScriptedScanners : ImageScanners {
  struct Call {
    std::string what;    // "folder", "url", "interesting", "user", "group"
    std::string source;  // folder, address, NSID or ""
  };
  std::vector<Call> calls;
  std::function<void(const Call&, StringList&, bool& aborted)> reply;
  std::function<void()> during;  // runs inside the scan, like the events a scan lets run

  void Run(const std::string& what, const std::string& source, StringList& list, bool& aborted) {
    calls.push_back({what, source});
    aborted = true;
    if (reply) reply(calls.back(), list, aborted);
    if (during) during();
  }
  void RescanFolder(const std::string& folder, bool, StringList& list, std::int64_t& found, bool& aborted) override {
    Run("folder", folder, list, aborted);
    found = static_cast<std::int64_t>(list.ListCount());
  }
  void RescanURL(const std::string& url, bool, bool, bool, StringList& list, std::int64_t&, bool& aborted) override {
    Run("url", url, list, aborted);
  }
  void RefreshInteresting(StringList& list, std::string&, bool& aborted) override {
    Run("interesting", "", list, aborted);
  }
  void GetPublicUserPhotos(StringList& list, const std::string& nsid, std::string&, const std::string&, std::int64_t&,
                           bool& aborted) override {
    Run("user", nsid, list, aborted);
  }
  void GetGroupPhotos(StringList& list, const std::string& nsid, std::string&, const std::string&, std::int64_t&,
                      bool& aborted) override {
    Run("group", nsid, list, aborted);
  }
};

// A web cache that knows which addresses are cached (address -> cache path).
struct FakeWebCache : WebImageCache {
  std::map<std::string, std::string> cached;
  std::vector<std::string> asked;
  std::vector<std::string> vetted;  // cache folders pruned
  std::function<void()> during;     // runs inside a download
  bool everythingCached = false;    // every address is served as "/cache/<address>"

  bool WebImageExists(const std::string& entry, std::string& cachedPath) override {
    asked.push_back(entry);
    if (during) during();
    if (everythingCached) {
      cachedPath = "/cache/" + GetURLfromEntry(entry);
      return true;
    }
    const auto it = cached.find(GetURLfromEntry(entry));
    if (it == cached.end()) return false;
    cachedPath = it->second;
    return true;
  }
  void VetCache(const StringList&, const std::string& folder, bool) override { vetted.push_back(folder); }
};

inline constexpr Date kToday{std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{5}};

// An install folder with an empty Imagelists folder and a pool wired to the
// scripted services.
struct PoolKit {
  TempDir dir;
  ScriptedRandom random;
  ScriptedScanners scanners;
  FakeWebCache web;
  ShowSettings settings;
  ImagePool pool;

  PoolKit() {
    Quitting = false;
    InstallPath = dir.path();
    dir.MakeDir("Imagelists");
    pool.Services = {&scanners, &web, &random, nullptr, &settings, [] { return kToday; }};
    pool.ResetForShow();
  }
  ~PoolKit() { Quitting = false; }

  // Writes Imagelists/<name>.yil as the add dialogs write it.
  std::string WriteList(const std::string& name, const std::string& kind, const std::string& source,
                        const std::string& lastScan, const std::string& interval,
                        const std::vector<std::string>& images, const std::string& title = "A title",
                        const std::string& option1 = "RECURSE==True") const {
    std::string text = "Imagelist for Tovo's Glimmerly\r\n------------------------------\r\nTITLE\r\n" + title +
                       "\r\nPATH\r\n" + source + "\r\nCOUNT," + std::to_string(images.size()) + "\r\nLOCALORWEB," +
                       kind + "\r\nLASTSCAN," + lastScan + "\r\nSCANINTERVAL," + interval + "\r\nOPTION," + option1 +
                       "\r\nOPTION,none==none\r\nOPTION,none==none\r\nOPTION,none==none\r\nOPTION,none==none\r\n"
                       "IMAGES\r\n";
    for (const auto& line : images) text += line + "\r\n";
    return dir.Write("Imagelists/" + name + ".yil", text);
  }

  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (const auto& item : pool.ShowList) out.push_back(item.text);
    return out;
  }
  std::vector<std::string> Pool() const {
    std::vector<std::string> out;
    pool.ImageList.ForEach([&out](const StringListItem& item) { out.push_back(item.text); });
    return out;
  }
};

}  // namespace glim::test
