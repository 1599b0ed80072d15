// The screen saver as a whole process under a private Xvfb, watched through
// the screen's pixels: how soon the show window is on screen with the start
// panel's splash, how long the photo fades last from the first fade of a
// show, at 1920 x 1080 and 3840 x 2160; the resident
// memory of a show at 1920 x 1080 changing photos every two seconds; and,
// asked for alone, the start of a show over a list of 1,000,000 entries
// against a list of one (bench/show/compare-biglist.sh).
//
//   show-process-bench [--rounds=N] [--memory-minutes=M] [--only=timing|memory|biglist]
//                      [--program=PATH]   (another build of glimmerly, to compare)
//                      [--before=PATH]    (biglist: an older build, run in the same rounds)
//                      [--photos=FOLDER]  (the memory run's photos: JPEGs and PNGs under it)
//                      [--peer="COMMAND ARGS"]  (the memory run of another viewer, given the photos)
//
// Runs are interleaved (one of each size per round) and medians reported,
// as the machine is shared.
#include <FreeImage.h>

// Before Xlib, whose None is a macro.
#include "platform/FreeImageSupport.h"
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../compose/BenchPhoto.h"
#include "E2eKit.h"
#include "settings/Preferences.h"
#include "show/Crossfade.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace {

using namespace glim;
using Clock = std::chrono::steady_clock;

std::string g_program = test::ProgramPath();

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A flat JPEG in one grey level.
std::string WriteFlat(const std::string& path, int w, int h, BYTE level) {
  Dib dib(FreeImage_Allocate(w, h, 24));
  for (int y = 0; y < h; ++y) std::memset(FreeImage_GetScanLine(dib.get(), y), level, FreeImage_GetLine(dib.get()));
  FreeImage_Save(FIF_JPEG, dib.get(), path.c_str(), JPEG_QUALITYSUPERB);
  return path;
}

// An install folder with preferences and one list of photos.
struct Install {
  test::TempDir dir;
  std::string folder = dir.MakeDir("install");

  Install(int imageInterval, int crossfadeTime, const std::vector<std::string>& photos) {
    dir.MakeDir("install/Imagelists");
    dir.Write("config/Tallowmoor/Glimmerly.conf", "installDir=" + folder + "\r\n");
    WritePlainShowPrefs(folder + "/Glimr_Prefs.txt", [&](Preferences& prefs) {
      prefs.ImageInterval = std::to_string(imageInterval);
      prefs.CrossfadeTime = std::to_string(crossfadeTime);
    });
    WritePhotoList(folder + "/Imagelists/bench.yil", dir.path() + "/", photos);
  }

  std::unique_ptr<test::Process> Run(const test::Xvfb& server, const std::string& program = g_program) {
    return std::make_unique<test::Process>(std::vector<std::string>{program, "/s"},
                                           ProgramEnvironment(server.display(), dir.path() + "/config"));
  }
};

// Pixels of a row of the screen; 0x00RRGGBB each.
std::vector<std::uint32_t> Row(Display* d, int x, int y, int w) {
  std::vector<std::uint32_t> out;
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w), 1, AllPlanes, ZPixmap);
  if (!img) return out;
  for (int i = 0; i < w; ++i) out.push_back(static_cast<std::uint32_t>(XGetPixel(img, i, 0)) & 0xFFFFFF);
  XDestroyImage(img);
  return out;
}

bool AnyLit(const std::vector<std::uint32_t>& row) {
  for (std::uint32_t p : row)
    if ((p & 0xFF) > 40 || ((p >> 8) & 0xFF) > 40 || ((p >> 16) & 0xFF) > 40) return true;
  return false;
}

struct Timing {
  double panelMs = -1;          // start of the process to the splash on screen
  std::vector<double> fadesMs;  // photo fades: the first change to the new photo
};

// One show: the start panel, then photo fades between white and black. The
// centre of the screen is black on the start panel.
Timing TimeOneShow(int w, int h, int crossfadeTime, int fades) {
  Timing t;
  test::Xvfb server(std::to_string(w) + "x" + std::to_string(h) + "x24");
  Display* d = XOpenDisplay(server.display().c_str());
  if (!server.ok() || !d) return t;
  std::vector<std::string> photos;
  test::TempDir photoDir;
  for (int i = 0; i < 2; ++i)
    photos.push_back(WriteFlat(photoDir / ("p" + std::to_string(i) + ".jpg"), w, h, i == 0 ? 0xFF : 0x00));
  Install install(1, crossfadeTime, photos);

  // The splash's middle row.
  const int splashY = 2 * (h - 145) / 3 + 72;
  struct Sample {
    double ms;
    bool splash;
    std::uint32_t centre;
  };
  std::vector<Sample> samples;
  const Clock::time_point start = Clock::now();
  auto run = install.Run(server);
  std::uint32_t last = 0;
  int changes = 0;
  while (Ms(start, Clock::now()) < 60000 && run->Running()) {
    const auto centre = Row(d, w / 2, h / 2, 1);
    Sample s{Ms(start, Clock::now()), AnyLit(Row(d, w / 2 - 240, splashY, 480)), centre.empty() ? 1u : centre[0]};
    if (s.centre != last && (s.centre == 0xFFFFFF || s.centre == 0x000000)) {
      ++changes;
      last = s.centre;
    }
    samples.push_back(std::move(s));
    if (changes > fades) break;
  }
  XCloseDisplay(d);

  for (const Sample& s : samples)
    if (s.splash) {
      t.panelMs = s.ms;
      break;
    }
  // Photo fades: the centre leaves one photo's level and reaches the other's.
  std::uint32_t from = 0;
  double began = -1;
  for (const Sample& s : samples) {
    if (began < 0 && s.centre != from) began = s.ms;
    const std::uint32_t to = from == 0 ? 0xFFFFFF : 0x000000;
    if (began >= 0 && s.centre == to) {
      t.fadesMs.push_back(s.ms - began);
      from = to;
      began = -1;
    }
  }
  return t;
}

// The steps of a crossfade's blend after which a black screen has become
// exactly white: the later steps change nothing that 8 bits can show, so
// the screen is seen to change over this share of the fade (steps come at
// i / 64 of its time).
double VisibleShareOfAFade() {
  std::uint32_t pixel = 0xFF000000u;
  const std::uint32_t white = 0xFFFFFFFFu;
  const auto alphas = CrossfadeAlphas();
  for (int i = 0; i < kCrossfadeSteps; ++i) {
    BlendConstantAlpha({&pixel, 1, 1, 1}, 0, 0, {&white, 1, 1, 1}, alphas[static_cast<std::size_t>(i)]);
    if (pixel == white) return static_cast<double>(i) / (kCrossfadeSteps - 1);
  }
  return 1.0;
}

// A "Vm..." value of the process's status in kB; -1 once it is gone.
long StatusKb(int pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  return -1;
}

// The picture files under a folder (JPEG and PNG), in name order.
std::vector<std::string> PhotosIn(const std::string& folder) {
  std::vector<std::string> photos;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && (ext == ".jpg" || ext == ".jpeg" || ext == ".png"))
      photos.push_back(entry.path().string());
  }
  std::sort(photos.begin(), photos.end());
  return photos;
}

// The show (or `peer`, a command given the photos after its own arguments,
// such as another viewer's slide show) at 1920 x 1080, a new photo every
// 2 seconds, its resident memory read every 2 seconds; the peak is the
// kernel's own high-water mark, read before the process is ended.
void Memory(double minutes, const std::string& folder, const std::string& peer) {
  test::Xvfb server("1920x1080x24");
  if (!server.ok()) return;
  test::TempDir photoDir;
  std::vector<std::string> photos;
  if (!folder.empty()) {
    photos = PhotosIn(folder);
  } else {
    std::printf("memory: writing photos ...\n");
    for (int i = 0; i < 8; ++i) {
      const std::string path = photoDir / ("m" + std::to_string(i) + ".jpg");
      bench::WriteBenchPhoto(path, i % 2 ? 4000 : 6000, i % 2 ? 3000 : 4000);
      photos.push_back(path);
    }
  }
  Install install(1, 1, photos);  // a one-second fade and a one-second wait
  std::unique_ptr<test::Process> run;
  if (peer.empty()) {
    run = install.Run(server);
  } else {
    std::vector<std::string> argv;
    std::istringstream words(peer);
    for (std::string w; words >> w;) argv.push_back(w);
    argv.insert(argv.end(), photos.begin(), photos.end());
    run = std::make_unique<test::Process>(argv, std::vector<std::string>{"DISPLAY=" + server.display()});
  }
  const int pid = run->pid();
  const Clock::time_point start = Clock::now();
  std::vector<std::pair<double, long>> samples;
  long peak = 0;
  while (Ms(start, Clock::now()) < minutes * 60000 && run->Running()) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long kb = StatusKb(pid, "VmRSS");
    if (kb < 0) break;
    peak = std::max(peak, StatusKb(pid, "VmHWM"));
    samples.emplace_back(Ms(start, Clock::now()) / 60000, kb);
  }
  // Least-squares slope of the samples after the first minute.
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (auto [m, kb] : samples)
    if (m >= 1) {
      n += 1, sx += m, sy += kb / 1024.0, sxx += m * m, sxy += m * kb / 1024.0;
    }
  const double slope = n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0;
  long atOne = 0;
  for (auto [m, kb] : samples)
    if (m >= 1) {
      atOne = kb;
      break;
    }
  std::printf(
      "memory 1920x1080, %zu photos every 2 s, %.0f min: peak %.1f MB, after 1 min %.1f MB, at the end %.1f MB, "
      "trend after 1 min %+.2f MB/min\n",
      photos.size(), minutes, peak / 1024.0, atOne / 1024.0, samples.empty() ? 0.0 : samples.back().second / 1024.0,
      slope);
}

// ---- A list of a million entries ------------------------------------------

// The install folders of the two shows: one list of `entries` local photos.
// The entries name 970 files in 97 folders, hard links to four real JPEGs of
// one flat grey, so that the first entry is a photo the show can show and
// the centre of the screen tells when it is there.
constexpr BYTE kBigListGrey = 0x80;

std::unique_ptr<Install> BigListInstall(std::int64_t entries, const std::string& photoDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> originals;
  for (int i = 0; i < 4; ++i) {
    const std::string path = photoDir + "/original" + std::to_string(i) + ".jpg";
    if (!fs::exists(path)) WriteFlat(path, 4000 + 8 * i, 3000, kBigListGrey);
    originals.push_back(path);
  }
  std::vector<std::string> photos;
  for (int f = 0; f < 97; ++f) {
    const std::string folder = photoDir + "/f" + std::to_string(f);
    fs::create_directories(folder);
    for (int k = 0; k < 10; ++k) {
      const std::string photo = folder + "/img" + std::to_string(k) + ".jpg";
      std::error_code ec;
      if (!fs::exists(photo)) fs::create_hard_link(originals[static_cast<std::size_t>((f + k) % 4)], photo, ec);
      photos.push_back(photo);
    }
  }
  std::vector<std::string> list;
  list.reserve(static_cast<std::size_t>(entries));
  for (std::int64_t i = 0; i < entries; ++i) list.push_back(photos[static_cast<std::size_t>(i % 970)]);
  return std::make_unique<Install>(1, 1, list);
}

struct StartOfAShow {
  double panelMs = -1;  // process start to the splash on screen
  double photoMs = -1;  // process start to the first photo whole on screen
  double photoMb = -1;  // resident memory then
};

StartOfAShow TimeStartOfAShow(Install& install, const std::string& program) {
  StartOfAShow t;
  const int w = 1920, h = 1080;
  test::Xvfb server(std::to_string(w) + "x" + std::to_string(h) + "x24");
  Display* d = XOpenDisplay(server.display().c_str());
  if (!server.ok() || !d) return t;
  const int splashY = 2 * (h - 145) / 3 + 72;
  const Clock::time_point start = Clock::now();
  auto run = install.Run(server, program);
  while (Ms(start, Clock::now()) < 120000 && run->Running()) {
    if (t.panelMs < 0 && AnyLit(Row(d, w / 2 - 240, splashY, 480))) t.panelMs = Ms(start, Clock::now());
    const auto centre = Row(d, w / 2, h / 2, 1);
    if (!centre.empty() && NearColour(centre[0], 0x010101u * kBigListGrey)) {
      t.photoMs = Ms(start, Clock::now());
      t.photoMb = StatusKb(run->pid(), "VmRSS") / 1024.0;
      break;
    }
  }
  XCloseDisplay(d);
  return t;
}

void BigList(int rounds, const std::string& before) {
  test::TempDir photos;
  std::printf("biglist: writing the lists and photos ...\n");
  struct Case {
    const char* name;
    std::unique_ptr<Install> install;
    std::vector<StartOfAShow> now, old;
  };
  Case cases[] = {{"1 entry", BigListInstall(1, photos.path()), {}, {}},
                  {"1,000,000 entries", BigListInstall(1000000, photos.path()), {}, {}}};
  for (int r = 0; r < rounds; ++r)
    for (Case& c : cases) {
      c.now.push_back(TimeStartOfAShow(*c.install, g_program));
      if (!before.empty()) c.old.push_back(TimeStartOfAShow(*c.install, before));
    }
  auto median = [](const std::vector<StartOfAShow>& v, double StartOfAShow::*field) {
    std::vector<double> values;
    for (const StartOfAShow& s : v)
      if (s.*field >= 0) values.push_back(s.*field);
    return values.size() == v.size() ? Median(values) : -1.0;  // -1: a run missed it
  };
  std::printf("%-20s %-7s %16s %16s %22s   (1920 x 1080, medians of %d rounds)\n", "list", "build", "start panel ms",
              "first photo ms", "MB at the first photo", rounds);
  for (const Case& c : cases)
    for (const auto* runs : {&c.old, &c.now}) {
      if (runs->empty()) continue;
      std::printf("%-20s %-7s %16.0f %16.0f %22.1f\n", c.name, runs == &c.now ? "now" : "before",
                  median(*runs, &StartOfAShow::panelMs), median(*runs, &StartOfAShow::photoMs),
                  median(*runs, &StartOfAShow::photoMb));
    }
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  double memoryMinutes = 10;
  std::string only, photos, peer;
  std::string before;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--rounds=", 0) == 0) rounds = std::atoi(a.c_str() + 9);
    if (a.rfind("--memory-minutes=", 0) == 0) memoryMinutes = std::atof(a.c_str() + 17);
    if (a.rfind("--only=", 0) == 0) only = a.substr(7);
    if (a.rfind("--program=", 0) == 0) g_program = a.substr(10);
    if (a.rfind("--before=", 0) == 0) before = a.substr(9);
    if (a.rfind("--photos=", 0) == 0) photos = a.substr(9);
    if (a.rfind("--peer=", 0) == 0) peer = a.substr(7);
  }
  EnsureFreeImage();
  if (only.empty() || only == "timing") {
    struct Size {
      int w, h;
      std::vector<double> panel, first, later;
    };
    std::vector<Size> sizes = {{1920, 1080, {}, {}, {}}, {3840, 2160, {}, {}, {}}};
    const int crossfade = 3;
    for (int r = 0; r < rounds; ++r)
      for (Size& s : sizes) {
        const Timing t = TimeOneShow(s.w, s.h, crossfade, 3);
        if (t.panelMs >= 0) s.panel.push_back(t.panelMs);
        for (std::size_t i = 0; i < t.fadesMs.size(); ++i) (i == 0 ? s.first : s.later).push_back(t.fadesMs[i]);
      }
    // A photo fade is seen from its first step to the step that makes the
    // new photo's level; the fade's whole time follows from that share.
    const double share = VisibleShareOfAFade();
    std::printf("%-10s %16s %20s %20s   (photo fades of %d s, whole time from the part seen; medians of %d rounds)\n",
                "screen", "start panel ms", "first photo fade s", "later photo fades s", crossfade, rounds);
    for (const Size& s : sizes)
      std::printf("%4dx%-5d %16.0f %20.3f %20.3f\n", s.w, s.h, Median(s.panel), Median(s.first) / share / 1000,
                  Median(s.later) / share / 1000);
  }
  if (only.empty() || only == "memory") Memory(memoryMinutes, photos, peer);
  if (only == "biglist") BigList(rounds, before);
  return 0;
}
