// The caption update of a photo change on a 24 MP JPEG (6000 x 4000) with
// its EXIF date and description, the file in the page cache: the EXIF
// reading alone (also behind a 13 KB Photoshop block), the whole update with
// the show window's caption boxes (Qt offscreen), and for contrast the read
// of the whole file. The update must take under 5 ms: it reads the file's
// header only. The program ends with status 1 when the update is slower.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ExifFixture.h"
#include "ShowFakes.h"
#include "WindowFakes.h"
#include "compose/BenchPhoto.h"
#include "composition/ExifReader.h"
#include "show/Captions.h"
#include "show/frmSlideShow.h"
#include "support/TempDir.h"

namespace {

using namespace glim;

constexpr double kLimitMs = 5.0;

test::TempDir* folder = nullptr;
std::string photoPath;
std::string editedPath;

// The 24 MP photo with an EXIF block (date taken, description) after SOI,
// and the same photo as an editor saves it, a 13 KB Photoshop block before
// the EXIF block.
void MakePhoto() {
  folder = new test::TempDir;
  const std::string plain = *folder / "plain.jpg";
  bench::WriteBenchPhoto(plain, 6000, 4000);
  std::ifstream in(plain, std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  test::ExifBuilder exif(true);
  exif.Ifd0(exif.Ascii(270, "Sunset over the hills behind the old farm, seen from the road"))
      .Ifd0(exif.Short(274, 1))
      .Exif(exif.Ascii(36867, "2006:07:04 10:15:00"));
  photoPath = *folder / "DSC01432.JPG";
  std::ofstream(photoPath, std::ios::binary) << exif.Jpeg(jpeg);
  editedPath = *folder / "DSC01432-edited.JPG";
  std::ofstream(editedPath, std::ios::binary) << "\xFF\xD8" + test::PhotoshopSegment(13000) + exif.Jpeg(jpeg).substr(2);
  // Into the page cache.
  for (const std::string& path : {photoPath, editedPath}) {
    std::ifstream warm(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(warm)), std::istreambuf_iterator<char>());
    std::printf("photo: %s, %zu bytes\n", path.c_str(), all.size());
  }
}

void ReadExif(benchmark::State& state, const std::string& path) {
  clsEXIF reader;
  for (auto _ : state) {
    reader.SetImageFile(path);
    benchmark::DoNotOptimize(reader.GetOrigDate());
    benchmark::DoNotOptimize(reader.GetDescription());
  }
  if (reader.GetOrigDate() != "2006:07:04 10:15:00") state.SkipWithError("the EXIF date was not read");
}

void BM_ReadExifOfA24MpJpeg(benchmark::State& state) { ReadExif(state, photoPath); }
BENCHMARK(BM_ReadExifOfA24MpJpeg)->Unit(benchmark::kMicrosecond);

void BM_ReadExifBehindA13KbPhotoshopBlock(benchmark::State& state) { ReadExif(state, editedPath); }
BENCHMARK(BM_ReadExifBehindA13KbPhotoshopBlock)->Unit(benchmark::kMicrosecond);

// For contrast: what reading the whole file would cost.
void BM_ReadWholeFile(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(photoPath, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMicrosecond);

// A show window (offscreen) with its caption boxes, the photo on screen.
struct CaptionedWindow {
  test::FakeHost host;
  std::unique_ptr<frmSlideShow> window;
  std::unique_ptr<ShowCaptions> captions;

  CaptionedWindow() {
    window =
        std::make_unique<frmSlideShow>(host, [](ShowState& s, frmSlideShow&) { return test::FakeWindowModules(s); });
    ShowState& s = window->State();
    s.mon = GetScreenSize({{0, 0, 1920, 1080, true, true}}, true, false, {0, 0, 1920, 1080});
    window->PrepScreen(s.mon, PlaceOverlays(s.mon, true, {4, 6}));
    s.settings.CapFileName = {true, true};
    s.settings.CapFolderName = {true, true};
    s.settings.CapEXIFDate = {true, true};
    s.settings.CapDimensions = {true, true};
    s.settings.CapEXIFDescription = {true, false};
    s.settings.FloatingCaptions = true;
    s.CurrentImagePath = photoPath;
    s.CaptionPathPart = photoPath;
    s.CaptionFolderPart = "bench";
    s.DimensionsText = {"6000 x 4000", ""};
    CaptionLookups lookups;
    lookups.prefixes = [] { return std::vector<std::string>{"DSC", "IMG"}; };
    captions = std::make_unique<ShowCaptions>(s, *window, *window, std::move(lookups));
  }
};

void BM_CaptionUpdate(benchmark::State& state) {
  CaptionedWindow w;
  for (auto _ : state) w.captions->UpdateCaption();
  if (!w.window->CaptionBox[0]->isVisibleTo(w.window.get())) state.SkipWithError("no caption box");
}
BENCHMARK(BM_CaptionUpdate)->Unit(benchmark::kMicrosecond);

// The verdict: the mean of 200 updates against the limit.
bool UpdateIsFastEnough() {
  CaptionedWindow w;
  w.captions->UpdateCaption();
  const int n = 200;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) w.captions->UpdateCaption();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
  std::printf("caption update of a 24 MP JPEG: %.3f ms per update (limit %.0f ms): %s\n", ms, kLimitMs,
              ms < kLimitMs ? "ok" : "TOO SLOW");
  return ms < kLimitMs;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  MakePhoto();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const bool ok = UpdateIsFastEnough();
  delete folder;
  return ok ? 0 : 1;
}
