// The screen saver as a whole process under a private Xvfb, watched through
// the screen's pixels: how soon the show window is on screen with the start
// panel's splash, how long the photo fades last from the first fade of a
// show, at 1920 x 1080 and 3840 x 2160; the resident memory of a show at
// 1920 x 1080 changing photos every two seconds; how soon the process ends
// after Esc while the show reads a slow picture, downloads one or
// crossfades; and, asked for alone, the start of a show over a list of
// 1,000,000 entries against a list of one (bench/show/compare-biglist.sh).
//
//   show-process-bench [--rounds=N] [--memory-minutes=M] [--only=timing|memory|esc|biglist]
//                      [--program=PATH]   (another build of glimmerly, to compare)
//                      [--before=PATH]    (biglist: an older build, run in the same rounds)
//                      [--photos=FOLDER]  (the memory run's photos: JPEGs and PNGs under it)
//                      [--peer="COMMAND ARGS"]  (the memory run of another viewer, given the photos)
//
// Runs are interleaved (one of each size per round) and medians reported,
// as the machine is shared.
#include <FreeImage.h>

// Before Xlib, whose None is a macro.
#include "TestImages.h"
#include "platform/FreeImageSupport.h"
#include "support/HttpTestServer.h"
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../compose/BenchPhoto.h"
#include "E2eKit.h"
#include "services/Conventions.h"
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

// An install folder with preferences and one list of photos (none: no list).
struct Install {
  test::TempDir dir;
  std::string folder = dir.MakeDir("install");

  Install(int imageInterval, int crossfadeTime, const std::vector<std::string>& photos,
          const std::function<void(Preferences&)>& change = {}) {
    dir.MakeDir("install/Imagelists");
    dir.Write("config/Tallowmoor/Glimmerly.conf", "installDir=" + folder + "\r\n");
    WritePlainShowPrefs(folder + "/Glimr_Prefs.txt", [&](Preferences& prefs) {
      prefs.ImageInterval = std::to_string(imageInterval);
      prefs.CrossfadeTime = std::to_string(crossfadeTime);
      if (change) change(prefs);
    });
    if (!photos.empty()) WritePhotoList(folder + "/Imagelists/bench.yil", dir.path() + "/", photos);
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

// ---- Esc while the show is busy -------------------------------------------

void PutLittle(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// An RGB TIFF of w x h in one flat colour, its pixels one strip compressed
// with deflate: a file of a few hundred kilobytes that libtiff inflates in
// one piece, with no read of the file meanwhile.
std::string WriteOneStripTiff(const std::string& path, int w, int h) {
  const std::string raw(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, '\x60');
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  z.resize(size);
  // Header, one directory of 10 entries, its bits per sample, the strip.
  constexpr std::uint32_t kEntries = 10, kBits = 8 + 2 + kEntries * 12 + 4, kStrip = kBits + 6;
  std::string tiff(kStrip, '\0');
  tiff[0] = tiff[1] = 'I';
  PutLittle(tiff, 2, 42, 2);
  PutLittle(tiff, 4, 8, 4);
  PutLittle(tiff, 8, kEntries, 2);
  std::size_t at = 10;
  auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
    PutLittle(tiff, at, tag, 2);
    PutLittle(tiff, at + 2, type, 2);
    PutLittle(tiff, at + 4, count, 4);
    PutLittle(tiff, at + 8, value, type == 3 && count == 1 ? 2 : 4);
    at += 12;
  };
  const auto W = static_cast<std::uint32_t>(w), H = static_cast<std::uint32_t>(h);
  entry(256, 4, 1, W);                                     // width
  entry(257, 4, 1, H);                                     // height
  entry(258, 3, 3, kBits);                                 // bits per sample: 8, 8, 8
  entry(259, 3, 1, 8);                                     // deflate
  entry(262, 3, 1, 2);                                     // RGB
  entry(273, 4, 1, kStrip);                                // strip offset
  entry(277, 3, 1, 3);                                     // samples per pixel
  entry(278, 4, 1, H);                                     // rows per strip: all
  entry(279, 4, 1, static_cast<std::uint32_t>(z.size()));  // strip bytes
  entry(284, 3, 1, 1);                                     // chunky
  for (int i = 0; i < 3; ++i) PutLittle(tiff, kBits + 2 * static_cast<std::size_t>(i), 8, 2);
  std::ofstream(path, std::ios::binary) << tiff << z;
  return path;
}

// A picture of w x h at `bpp` (8: a palette of greys) in soft diagonal
// bands, saved by FreeImage in `format` with `flags`.
std::string WriteBands(const std::string& path, int w, int h, int bpp, FREE_IMAGE_FORMAT format, int flags) {
  Dib dib(FreeImage_Allocate(w, h, bpp));
  if (bpp == 8) {
    RGBQUAD* palette = FreeImage_GetPalette(dib.get());
    for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  }
  const int channels = bpp / 8;
  for (int y = 0; y < h; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib.get(), y);
    for (int x = 0; x < w * channels; ++x) line[x] = static_cast<BYTE>((x / channels + y) / 64);
  }
  FreeImage_Save(format, dib.get(), path.c_str(), flags);
  return path;
}

// The PNG at `path` given a gamma of 1.0 (a gAMA chunk after its header),
// which FreeImage corrects its own way: a palette file so marked is left to
// it.
std::string WithLinearGamma(const std::string& path) {
  std::string png = test::ReadFile(path);
  png.insert(8 + 25, test::PngChunk("gAMA", test::BigEndian(100000)));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << png;
  return path;
}

// One way to keep the show busy when Esc comes: the photos of its list
// after a white one (none: a web list), and what shows that the busy part
// is under way. The white photo is on screen first.
struct EscCase {
  std::string what;
  std::vector<std::string> photos;
  std::string logText;  // a debug-log text; empty: the busy part is seen otherwise
  int crossfade = 1;
  int interval = 3;
  int settleMs = 0;  // a wait after that, before Esc
};

// Esc (the key sent by xdotool, its start included) to the end of the
// process, in ms; -1 when the show never got busy or did not end.
double EscToExit(const EscCase& c, const std::string& white, test::HttpTestServer* web) {
  test::Xvfb server("1920x1080x24");
  Display* d = XOpenDisplay(server.display().c_str());
  if (!server.ok() || !d) return -1;
  std::vector<std::string> photos = {white};
  photos.insert(photos.end(), c.photos.begin(), c.photos.end());
  Install install(c.interval, c.crossfade, web ? std::vector<std::string>{} : photos,
                  [](Preferences& p) { p.DebugLog = true; });
  if (web) {
    web->ClearRequests();
    WriteTextLines(install.folder + "/Imagelists/web.yil",
                   {"Imagelist for Tovo's Glimmerly", "------------------------------", "TITLE", "Web photos", "PATH",
                    web->Url("/page.html"), "COUNT,2", "LOCALORWEB,Web", "LASTSCAN," + FormatDate(LocalToday()),
                    "SCANINTERVAL,4000", "OPTION,EXCLUDEGIF==False", "OPTION,PAGEIMAGES==True",
                    "OPTION,LINKIMAGES==True", "OPTION,none==none", "OPTION,none==none", "IMAGES",
                    "IMAGE>" + web->Url("/white.jpg"), "IMAGE>" + web->Url("/drip.jpg")});
  }
  const std::string log = install.folder + "/Glimmerly_debug_log.txt";
  auto centre = [&] {
    const auto row = Row(d, 960, 540, 1);
    return row.empty() ? 0u : row[0];
  };
  auto busy = [&] {
    if (web) {
      for (const test::HttpRequest& r : web->Requests())
        if (r.path == "/drip.jpg") return true;
      return false;
    }
    if (c.logText.empty()) return centre() != 0xFFFFFF;  // the fade from white has begun
    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find(c.logText) != std::string::npos;
  };
  auto until = [&](const std::function<bool()>& p) {
    const Clock::time_point start = Clock::now();
    while (!p()) {
      if (Ms(start, Clock::now()) > 90000) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  };
  auto run = install.Run(server);
  double ms = -1;
  if (until([&] { return centre() == 0xFFFFFF; }) && until(busy) && run->Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(c.settleMs));
    const Clock::time_point esc = Clock::now();
    test::Process key({"xdotool", "key", "Escape"}, {"DISPLAY=" + server.display()});
    key.Wait(10000);
    while (run->Running() && Ms(esc, Clock::now()) < 60000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!run->Running()) ms = Ms(esc, Clock::now());
  }
  XCloseDisplay(d);
  return ms;
}

void Esc(int rounds) {
  test::TempDir files;
  std::printf("esc: writing pictures ...\n");
  const std::string white = WriteFlat(files / "white.jpg", 1920, 1080, 0xFF);
  const std::string black = WriteFlat(files / "black.jpg", 1920, 1080, 0x00);
  const std::string baseline = files / "baseline.jpg";
  bench::WriteBenchPhoto(baseline, 8000, 6000);
  const std::string slow = files.Write("slow.jpg", test::SlowProgressiveJpeg(16384, 16384, 1000));
  // As large as one picture may be: the budget holds the decoded picture
  // (and a 32-bit copy, for FreeImage's decodes) besides the frame.
  const int side = 11000;
  std::vector<EscCase> cases = {
      {"nothing: a photo on screen, the next one ready", {black}, "  >> " + black, 1, 60, 2000},
      {"crossfade of 10 s", {black}, "", 10, 1},
      {"crossfade of 60 s", {black}, "", 60, 1},
      {"baseline JPEG 8000 x 6000", {baseline}, "input image W:H = 8000 x 6000"},
      {"progressive JPEG 16384 x 16384, 1000 scans (minutes)", {slow}, "input image W:H = 16384 x 16384"},
      {"interlaced PNG 16000 x 16000, 8-bit RGB (libpng rows)",
       {WriteBands(files / "interlaced.png", 16000, 16000, 24, FIF_PNG, PNG_INTERLACED)},
       "input image W:H = 16000 x 16000"},
      {"interlaced palette PNG 11000 x 11000 (libpng rows)",
       {WriteBands(files / "palette.png", side, side, 8, FIF_PNG, PNG_INTERLACED)},
       "input image W:H = 11000 x 11000"},
  };
  // FreeImage's decodes: a photo's size, and as large as the budget allows.
  auto bands = [&](const char* name, int w, int h, int bpp, FREE_IMAGE_FORMAT format, int flags) {
    return WriteBands(files / name, w, h, bpp, format, flags);
  };
  const std::pair<std::string, std::string> freeImage[] = {
      {"TIFF 6000 x 4000, LZW", bands("photo.tif", 6000, 4000, 24, FIF_TIFF, TIFF_LZW)},
      {"BMP 6000 x 4000, 24 bits", bands("photo.bmp", 6000, 4000, 24, FIF_BMP, 0)},
      {"palette PNG 11000 x 11000, gamma 1.0", WithLinearGamma(bands("gamma.png", side, side, 8, FIF_PNG, 0))},
      {"TIFF 11000 x 11000, LZW, strips of a row", bands("lzw.tif", side, side, 24, FIF_TIFF, TIFF_LZW)},
      {"TIFF 11000 x 11000, deflate, one strip", WriteOneStripTiff(files / "onestrip.tif", side, side)},
      {"BMP 11000 x 11000, 24 bits", bands("plain.bmp", side, side, 24, FIF_BMP, 0)},
      {"GIF 11000 x 11000", bands("bands.gif", side, side, 8, FIF_GIF, 0)},
  };
  for (const auto& [what, path] : freeImage) cases.push_back({what + " (FreeImage)", {path}, "  >> " + path});
  // A web photo that arrives one byte every 100 ms.
  test::HttpTestServer web;
  const std::string photo = test::ReadFile(white);
  web.Route("/white.jpg", test::HttpReply::Text(photo, "image/jpeg"));
  test::HttpReply drip = test::HttpReply::Drip(photo, 100);
  drip.headers = {{"Content-Type", "image/jpeg"}};
  web.Route("/drip.jpg", drip);
  const std::size_t download = cases.size();
  cases.push_back({"download of a photo in progress (a byte every 100 ms)", {}, ""});

  std::vector<std::vector<double>> ms(cases.size());
  for (int r = 0; r < rounds; ++r)
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const double t = EscToExit(cases[i], white, i == download ? &web : nullptr);
      if (t >= 0) ms[i].push_back(t);
    }
  std::printf("%-72s %10s %10s %10s   (Esc to the end of the process, 1920 x 1080; %d rounds)\n", "busy with",
              "median ms", "min ms", "max ms", rounds);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& v = ms[i];
    std::printf("%-72s %10.0f %10.0f %10.0f%s\n", cases[i].what.c_str(), Median(v),
                v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()),
                v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()),
                static_cast<int>(v.size()) < rounds ? "   (some runs failed)" : "");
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
  if (only.empty() || only == "esc") Esc(rounds);
  return 0;
}
