/*
 * Provides helpers that end-to-end tests use to run the program on a virtual X display and check
 * what it shows. Tests give the program an environment pointing at the display and a config
 * folder, then find its windows by title and sample screen pixels. Sampled colours are compared
 * with a tolerance, since JPEG output is lossy. Photos, preferences and image lists are written
 * beforehand so each run starts from known files.
 */
#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>

#include "E2eKit.h"
#include "services/Conventions.h"
#include "settings/Preferences.h"
#include "settings/PrefsFile.h"

namespace glim {

// Each entry is a "NAME=value" pair: the Qt platform plugin, the X display and the config home the
// program should use.
std::vector<std::string> ProgramEnvironment(const std::string& display, const std::string& configHome) {
  return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display, "XDG_CONFIG_HOME=" + configHome,
          "GLIMMERLY_AUDIO_SINK=fakesink"};
}

// Only the root window's direct children are searched. The first one whose name equals title and
// that is viewable is returned, or 0 if there is none.
Window FindWindow(Display* d, const char* title) {
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes a{};
      if (XFetchName(d, kids[i], &name) && name) {
        if (std::string(name) == title && XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable)
          found = kids[i];
        XFree(name);
      }
    }
  }
  if (kids) XFree(kids);
  return found;
}

// Reads one pixel of the root window, keeping its low 24 bits. On failure it returns 0xFFFFFFFF,
// which no masked pixel can equal.
std::uint32_t ScreenPixel(Display* d, int x, int y) {
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0xFFFFFFFFu;
  const std::uint32_t p = static_cast<std::uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF;
  XDestroyImage(img);
  return p;
}

// Each of the three 8-bit channels may differ by up to 12. For example, 0xD02020 and 0xC82A20
// differ by 8 and 10 and count as near.
bool NearColour(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 12) return false;
  return true;
}

// Fills columns below w / 2 with left and the rest with right. The FI_RGBA indices place each
// channel at the byte FreeImage expects.
std::string WritePhoto(const std::string& path, int w, int h, std::uint32_t left, std::uint32_t right,
                       int orientation) {
  FIBITMAP* dib = FreeImage_Allocate(w, h, 24);
  for (int y = 0; y < h; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib, y);
    for (int x = 0; x < w; ++x, line += 3) {
      const std::uint32_t c = x < w / 2 ? left : right;
      line[FI_RGBA_RED] = static_cast<BYTE>(c >> 16);
      line[FI_RGBA_GREEN] = static_cast<BYTE>(c >> 8);
      line[FI_RGBA_BLUE] = static_cast<BYTE>(c);
    }
  }
  FIMEMORY* mem = FreeImage_OpenMemory();
  FreeImage_SaveToMemory(FIF_JPEG, dib, mem, JPEG_QUALITYSUPERB);
  FreeImage_Unload(dib);
  BYTE* data = nullptr;
  DWORD size = 0;
  FreeImage_AcquireMemory(mem, &data, &size);
  std::string jpeg(reinterpret_cast<char*>(data), size);
  FreeImage_CloseMemory(mem);
  if (orientation) {
    // APP1 "Exif": a little-endian TIFF header and one IFD entry, Orientation.
    const std::string tiff =
        std::string("II*\0\x08\0\0\0", 8) + std::string("\x01\0", 2) + std::string("\x12\x01\x03\0\x01\0\0\0", 8) +
        std::string(1, static_cast<char>(orientation)) + std::string("\0\0\0", 3) + std::string("\0\0\0\0", 4);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // The segment length counts the body plus its own two length bytes, and it is written high
    // byte first.
    const std::size_t len = body.size() + 2;
    const std::string app1 =
        std::string("\xFF\xE1", 2) + static_cast<char>(len >> 8) + static_cast<char>(len & 0xFF) + body;
    jpeg.insert(2, app1);  // right after SOI
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(jpeg.data(), 1, jpeg.size(), f);
  std::fclose(f);
  return path;
}

// Starts from defaults with Arial, then turns off effects and captions for a plain show. change,
// if given, edits the result before it is saved. The ASSERT fails the calling test if saving
// fails.
void WritePlainShowPrefs(const std::string& file, const std::function<void(Preferences&)>& change) {
  Preferences prefs;
  DefaultPrefs(prefs, {"Arial"});
  prefs.ImageInterval = "3";
  prefs.CrossfadeTime = "1";
  prefs.ImageOrder = 0;  // sequentially
  prefs.LayoutSetting[0] = 100;
  prefs.LayoutSetting[1] = 0;
  prefs.LayoutSetting[2] = 0;
  prefs.LayoutSetting[10] = 0;
  prefs.LayoutSetting[11] = 0;
  prefs.LayoutSetting[12] = 0;
  prefs.UseBackgroundImages = 0;
  prefs.BackgroundColour = 0;
  prefs.UseImageMasks = 0;
  prefs.AddShadows = 0;
  prefs.AddBorder = 0;
  prefs.BlackAndWhite = 0;
  prefs.ShowCaptions = 0;
  prefs.PlaySound = 0;
  prefs.PlayMusic = 0;
  prefs.NightMode = 0;
  prefs.ScrollAllVerticalImages = 0;  // portraits are fitted, not scrolled
  prefs.ExitOnKey = 1;
  prefs.ExitOnMouse = 1;
  if (change) change(prefs);
  ASSERT_TRUE(SavePrefs(prefs, file));
}

// COUNT is taken from the number of photos and LASTSCAN is today's date. Each photo becomes one
// "IMAGE>" line after IMAGES. Returns whether the write succeeded.
bool WritePhotoList(const std::string& file, const std::string& folder, const std::vector<std::string>& photos) {
  std::vector<std::string> lines = {"Imagelist for Tovo's Glimmerly",
                                    "------------------------------",
                                    "TITLE",
                                    "Test photos",
                                    "PATH",
                                    folder,
                                    "COUNT," + std::to_string(photos.size()),
                                    "LOCALORWEB,Local",
                                    "LASTSCAN," + FormatDate(LocalToday()),
                                    "SCANINTERVAL,4000",
                                    "OPTION,RECURSE==False",
                                    "OPTION,none==none",
                                    "OPTION,none==none",
                                    "OPTION,none==none",
                                    "OPTION,none==none",
                                    "IMAGES"};
  for (const std::string& p : photos) lines.push_back("IMAGE>" + p);
  return WriteTextLines(file, lines);
}

}  // namespace glim
