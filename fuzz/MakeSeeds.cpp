// Writes the fuzz targets' seed corpora with the program's own writers and
// the tests' picture generator: small files of every kind the targets read.
//   fuzz-seeds OUTPUT_FOLDER   (one sub-folder per target)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "composition/ExifFixture.h"
#include "composition/TestImages.h"
#include "imagelists/ImageListFile.h"
#include "imagelists/ImagePool.h"
#include "services/Conventions.h"
#include "services/Registry.h"
#include "settings/PrefsFile.h"
#include "show/MarkedImages.h"
#include "startup/ProcessState.h"

namespace {

using namespace glim;
namespace fs = std::filesystem;

// Set by main before any seed is written; each target's seeds go into a sub-folder of this path
// named after the target.
fs::path g_out;

// Makes the target's folder on every call, which does nothing once it exists, and writes in binary
// mode so NUL bytes and CR LF line ends reach the file unchanged. A second seed with the same
// target and name replaces the first.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_out / target);
  std::ofstream(g_out / target / name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Yields an empty string when the file cannot be read, so a failed save shows up as an empty seed.
std::string Slurp(const fs::path& path) { return ReadWholeFile(path.string()).value_or(""); }

// Ends every line with CR LF, the last one included: {"a", "b"} gives "a\r\nb\r\n".
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Both files are written with the same timestamp string, so the edited seed differs from the
// defaults only in the fields set below.
void PrefsSeeds() {
  const std::vector<std::string> fonts{"Alpha Sans", "Arial"};
  Preferences prefs;
  DefaultPrefs(prefs, fonts);
  Seed("prefs-fuzz", "defaults.txt", Joined(PrefsFileLines(prefs, "2024-01-01 00:00:00")));
  prefs.Keyword = "snow";
  prefs.BackgroundImage = "/pictures/backgrounds/linen.png";
  prefs.DSCFilterList = {"IMG_", "DSC", "P10"};
  prefs.UseDSCFilter = 1;
  prefs.LayoutSetting[0] = 33.5f;
  prefs.NightMode = 1;
  prefs.NightModeSetting = {88, 28};
  Seed("prefs-fuzz", "edited.txt", Joined(PrefsFileLines(prefs, "2024-01-01 00:00:00")));
}

// Three records, one of each kind. Each names its list settings and its entries as text lines, and
// the empty strings fill the unused places.
void ImageListSeeds(const fs::path& scratch) {
  ImageListRecord local{"Holidays",
                        "",
                        "/photos/holidays/",
                        "Local",
                        "",
                        "2024-03-01",
                        "7",
                        {"RECURSE==True", "", "", "", ""},
                        {"IMAGE>/photos/holidays/a.jpg", "IMAGE>/photos/holidays/b b.png", ""}};
  ImageListRecord web{"Birds",
                      "",
                      "http://127.0.0.1/birds.html",
                      "Web",
                      "",
                      "2024-02-01",
                      "1001",
                      {"EXCLUDEGIF==False", "PAGEIMAGES==True", "LINKIMAGES==True", "", ""},
                      {"IMAGE>http://127.0.0.1/b/1.jpg", "TITLE>A wren", "DESCR>On the fence &amp;quot;early&quot;"}};
  ImageListRecord flickr{"Group",
                         "",
                         "Flickr-Group-Public",
                         "Flickr",
                         "",
                         "",
                         "0.5",
                         {"PERPAGE==100", "GROUP_NSID==123@N01", "", "", ""},
                         {"IMAGE>http://127.0.0.1/f/2.jpg"}};
  // All three records are saved to the same scratch file, so each must be read back in its own
  // pass before the next save overwrites it. The seeds are named after Kind: Local.yil, Web.yil
  // and Flickr.yil.
  for (ImageListRecord* row : {&local, &web, &flickr}) {
    row->FileName = (scratch / "list.yil").string();
    WriteImageList(*row);
    Seed("image-list-fuzz", row->Kind + ".yil", Slurp(row->FileName));
  }
}

void RemainingListSeeds(const fs::path& scratch) {
  // InstallPath points at scratch, and the seeds below read remain.lst and its title and
  // description companions from there after each save.
  InstallPath = scratch.string();
  ImagePool pool;
  pool.ResetForShow();
  pool.ImageList.AddItem("/photos/a/one.jpg", 0);
  pool.ImageList.AddItem("web::Birds::http://127.0.0.1/b/1.jpg::Birds", 1);
  pool.ImageList.AddItem("/photos/b/three.png", 2);
  pool.ImageTitles.AddItem("A wren", 1);
  pool.ImageDescriptions.AddItem("On the fence", 1);
  pool.CurrentImagePath = "/photos/a/zero.jpg";
  pool.CaptionPathPart = "/photos/a/zero.jpg";
  pool.CaptionFolderPart = "a";
  pool.ShownImageIndex = 7;
  pool.CurrentRandomFolder = "/photos/a/";
  pool.SaveRemainingList();
  // The three lists are joined by single NUL bytes in the order list, titles, descriptions, which
  // is the form SplitAtNul cuts apart again.
  const std::string nul(1, '\0');
  Seed("remaining-list-fuzz", "with-titles",
       Slurp(scratch / "remain.lst") + nul + Slurp(scratch / "remain-t.lst") + nul + Slurp(scratch / "remain-d.lst"));
  // Saved again without titles or descriptions. This seed holds no NUL, so SplitAtNul marks only
  // its first part present.
  pool.ImageTitles.Clear();
  pool.ImageDescriptions.Clear();
  pool.SaveRemainingList();
  Seed("remaining-list-fuzz", "plain", Slurp(scratch / "remain.lst"));
}

// The API key's value holds '=', a backslash and a newline, so the seed carries whatever form
// RegistryText gives such characters.
void SettingsFileSeeds() {
  Seed("settings-file-fuzz", "conf",
       RegistryText({{"installDir", "/opt/glimmerly/"},
                     {"xFadeStepTime", "12.5"},
                     {"FlickrApiKey", "k=e\\y\nx"},
                     {"FlickrRestHost", "https://127.0.0.1:8443"}}));
}

void MarksSeeds(const fs::path& scratch) {
  // Two marks are appended to the same file, and the seed is the file after both.
  const std::string path = (scratch / "MarkedImages.txt").string();
  AddMarkedImage(path, "/photos/a/one.jpg");
  AddMarkedImage(path, "/dev/shm/Imagelists/Birds/1.jpg");
  Seed("marks-fuzz", "marks", Slurp(path));
}

// Each seed is laid out as HttpReplyFuzz reads it: the Content-Type line, the Content-Length line,
// then the body. The Latin-1 body holds the byte 0xE9, which is not valid UTF-8, so it takes the
// conversion path.
void HttpReplySeeds() {
  const std::string latin1 = "<html><img src=\"caf\xe9.jpg\"></html>";
  Seed("http-reply-fuzz", "latin1", "text/html; charset=iso-8859-1\n" + std::to_string(latin1.size()) + "\n" + latin1);
  // The length is given explicitly because the text holds NUL bytes, and building the string from
  // a plain C string would stop at the first one.
  const std::string utf16("\xff\xfe<\0a\0>\0", 8);
  Seed("http-reply-fuzz", "utf16", "text/xml; charset=\"UTF-16\"\n" + std::to_string(utf16.size()) + "\n" + utf16);
  Dib photo = test::MakeQuarters(8, 6, 24);
  const std::string jpeg = test::Encode(photo.get(), FIF_JPEG);
  Seed("http-reply-fuzz", "jpeg", "image/jpeg\n" + std::to_string(jpeg.size()) + "\n" + jpeg);
  // Announces ten bytes more than the body has, so the fuzz target expects this download to fail
  // and leave no file. The other seeds announce their exact size.
  Seed("http-reply-fuzz", "short", "image/jpeg\n" + std::to_string(jpeg.size() + 10) + "\n" + jpeg);
}

// Each picture-fuzz seed starts with one byte before the encoded file: 0 for JPEG, 1 for PNG, 2
// for GIF, 3 for TIFF and 4 for BMP. The plain-png-fuzz seeds are bare PNG files.
void PictureSeeds() {
  Dib quarters = test::MakeQuarters(12, 8, 24);
  Dib grey(FreeImage_ConvertToGreyscale(quarters.get()));
  Dib palette(FreeImage_ColorQuantize(quarters.get(), FIQ_WUQUANT));
  Seed("picture-fuzz", "jpeg", std::string(1, '\0') + test::Encode(quarters.get(), FIF_JPEG));
  Seed("picture-fuzz", "progressive", std::string(1, '\0') + test::Encode(quarters.get(), FIF_JPEG, JPEG_PROGRESSIVE));
  Dib tall = test::MakeQuarters(24, 40, 24);
  Seed("picture-fuzz", "arithmetic", std::string(1, '\0') + test::LibjpegEncode(tall.get(), {.arithmetic = true}));
  Seed("picture-fuzz", "restarts", std::string(1, '\0') + test::LibjpegEncode(tall.get(), {.restartRows = 1}));
  // The stream is cut after its first scan header and ends with the restart marker FF D0 and the
  // end marker FF D9, so the scan carries no coded data.
  Seed("picture-fuzz", "restarts-alone",
       std::string(1, '\0') + test::CutAfterFirstScanHeader(test::LibjpegEncode(tall.get(), {.restartRows = 1})) +
           "\xFF\xD0\xFF\xD9");
  Seed("picture-fuzz", "arithmetic-restarts",
       std::string(1, '\0') + test::LibjpegEncode(tall.get(), {.arithmetic = true, .restartRows = 1}));
  Seed("picture-fuzz", "png", std::string(1, '\1') + test::Encode(quarters.get(), FIF_PNG));
  Seed("picture-fuzz", "grey-png", std::string(1, '\1') + test::Encode(grey.get(), FIF_PNG));
  Seed("picture-fuzz", "gif", std::string(1, '\2') + test::Encode(palette.get(), FIF_GIF));
  Seed("picture-fuzz", "tiff", std::string(1, '\3') + test::Encode(quarters.get(), FIF_TIFF));
  Seed("picture-fuzz", "bmp", std::string(1, '\4') + test::Encode(palette.get(), FIF_BMP));
  Dib withAlpha = test::MakeQuarters(12, 8, 32);
  Seed("plain-png-fuzz", "rgb", test::Encode(quarters.get(), FIF_PNG));
  Seed("plain-png-fuzz", "grey", test::Encode(grey.get(), FIF_PNG));
  Seed("plain-png-fuzz", "rgba", test::Encode(withAlpha.get(), FIF_PNG));
  // 16-bit samples and grey with alpha, with the colour-space chunks
  // photos carry; a stream damaged after its last row.
  const std::string srgb =
      test::PngChunk("sRGB", std::string(1, '\0')) + test::PngChunk("gAMA", test::BigEndian(45455));
  Seed("plain-png-fuzz", "rgb16", test::PngFile(test::FilteredRows(12, 8, 16, 2, 1), 64, srgb));
  Seed("plain-png-fuzz", "rgba16", test::PngFile(test::FilteredRows(12, 8, 16, 6, 2), 64));
  Seed("plain-png-fuzz", "grey-alpha", test::PngFile(test::FilteredRows(12, 8, 8, 4, 3), 64));
  Seed("plain-png-fuzz", "damaged-end", test::PngFileDamagedAfterItsRows(test::FilteredRows(12, 8, 8, 2, 4), 1));
  // For libpng's row decoder: a palette with transparent entries, a
  // transparent grey of 2 bits, an interlaced picture.
  const std::string colours = test::PngChunk("PLTE", std::string(48, '\x40')) + test::PngChunk("tRNS", "\x00\x80");
  Seed("plain-png-fuzz", "palette", test::PngFile(test::FilteredRows(12, 8, 4, 3, 5), 64, colours));
  Seed("plain-png-fuzz", "grey2-trns",
       test::PngFile(test::FilteredRows(12, 8, 2, 0, 6), 64, test::PngChunk("tRNS", std::string("\0\1", 2))));
  Seed("plain-png-fuzz", "interlaced", test::Encode(quarters.get(), FIF_PNG, PNG_INTERLACED));
  // What libpng decodes row by row: palettes with transparent entries,
  // 16-bit grey, an interlaced palette.
  Dib deep(FreeImage_ConvertToType(quarters.get(), FIT_RGB16));
  Seed("picture-fuzz", "png16", std::string(1, '\1') + test::Encode(deep.get(), FIF_PNG));
  // Set only after the GIF and BMP seeds were encoded from this palette picture, so just the PNG
  // seeds below carry the transparent index.
  FreeImage_SetTransparentIndex(palette.get(), 0);
  Seed("picture-fuzz", "palette-png", std::string(1, '\1') + test::Encode(palette.get(), FIF_PNG));
  Seed("picture-fuzz", "interlaced-palette-png",
       std::string(1, '\1') + test::Encode(palette.get(), FIF_PNG, PNG_INTERLACED));
}

// Photos as cameras and editors write them: the EXIF segment after SOI, and
// behind a Photoshop block and an XMP block, before a real scan.
void ExifSeeds() {
  // Both builders get the same tags from the EXIF standard: description, orientation 6 and
  // resolution 72/1 in IFD0, and EXIF version, exposure time 10/2500 and original date in the EXIF
  // directory.
  test::ExifBuilder b(true), motorola(false);
  for (test::ExifBuilder* e : {&b, &motorola}) {
    e->Ifd0(e->Ascii(270, "Lake at dawn")).Ifd0(e->Short(274, 6)).Ifd0(e->Rational(282, 72, 1));
    e->Exif(e->Undefined(36864, "0221"))
        .Exif(e->Rational(33434, 10, 2500))
        .Exif(e->Ascii(36867, "2004:07:01 10:00:00"));
  }
  Dib quarters = test::MakeQuarters(12, 8, 24);
  // One JPEG is shared by every seed below, so the seeds differ only in what is wrapped around it.
  const std::string jpeg = test::Encode(quarters.get(), FIF_JPEG);
  Seed("exif-fuzz", "camera", b.Jpeg(jpeg));
  Seed("exif-fuzz", "motorola", motorola.Jpeg(jpeg));
  // Starts with its own SOI and drops the first two bytes, the SOI, of the built stream, so the
  // file holds one SOI. The extra FF before the next marker is a fill byte.
  Seed("exif-fuzz", "edited",
       "\xFF\xD8" + test::PhotoshopSegment(600) + test::XmpSegment(100) + "\xFF\xFF" + b.Jpeg(jpeg).substr(2));
  // The EXIF block alone, not wrapped in a JPEG.
  Seed("exif-fuzz", "block", b.Block());
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is taken, and any other count prints the usage and exits with 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz-seeds OUTPUT_FOLDER\n");
    return 2;
  }
  g_out = argv[1];
  // The scratch folder lies inside the output folder and is removed at the end, so only the target
  // folders remain. The seed functions run in a fixed order, and RemainingListSeeds changes the
  // global InstallPath for the calls after it.
  const fs::path scratch = g_out / "scratch";
  fs::create_directories(scratch);
  PrefsSeeds();
  ImageListSeeds(scratch);
  RemainingListSeeds(scratch);
  SettingsFileSeeds();
  MarksSeeds(scratch);
  HttpReplySeeds();
  PictureSeeds();
  ExifSeeds();
  fs::remove_all(scratch);
  return 0;
}
