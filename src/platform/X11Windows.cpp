/*
 * Finds windows by title, keeps a hidden title window, grabs screen areas and switches monitor
 * power, all over one lazily opened Xlib connection from Dpy. X errors do not end the program:
 * RecordError stores the last error code in g_lastError. Callers zero that code before a request
 * and check it after an XSync or a reply-bearing call. Screen grabs try a shared-memory segment
 * first and fall back to a plain XGetImage copy. MonitorPower drives four DPMS callbacks and
 * remembers whether it enabled DPMS itself, so that On can undo it.
 */
#include "platform/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/dpms.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <utility>
#include <vector>

namespace glim::x11 {

namespace {

// Errors arrive asynchronously, so this value means something only after a round trip that follows
// the point where it was zeroed.
int g_lastError = 0;

// Returning 0 lets the program continue where Xlib's default handler would exit.
int RecordError(Display*, XErrorEvent* e) {
  g_lastError = e->error_code;
  return 0;
}

// The process's own connection, opened on first use and kept, so that the
// hidden title window lives as long as the program.
Display* Dpy() {
  // The lambda runs once. A failed open is cached as null, so a missing display is not retried.
  // The handler is installed only when a connection exists.
  static Display* dpy = [] {
    Display* d = XOpenDisplay(nullptr);
    if (d) XSetErrorHandler(RecordError);
    return d;
  }();
  return dpy;
}

std::string ReadTitle(Display* d, Window w) {
  // Zeroed so that an error caused by this window, e.g. one destroyed since it was listed, is seen
  // below.
  g_lastError = 0;
  static const Atom netWmName = XInternAtom(d, "_NET_WM_NAME", False);
  static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  std::string title;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so at most 256 bytes are read. Only a UTF8_STRING value
  // with 8-bit format is accepted.
  if (XGetWindowProperty(d, w, netWmName, 0, 64, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data && type == utf8 && format == 8) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  // WM_NAME is tried only when _NET_WM_NAME gave nothing and no error occurred.
  if (title.empty() && !g_lastError) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) title = name;
    if (name) XFree(name);
  }
  if (g_lastError) return "";
  // Cut to 255 bytes, so a prefix longer than that never matches.
  if (title.size() > 255) title.resize(255);
  return title;
}

// Top-level windows: the children of the root window and, for windows that a
// window manager has framed, the children of those frames.
std::vector<Window> TopLevelWindows(Display* d) {
  std::vector<Window> out;
  Window root = DefaultRootWindow(d), parent = 0, *kids = nullptr;
  unsigned int n = 0;
  g_lastError = 0;
  // XQueryTree overwrites root with the tree's own root. If the query fails, the list is empty.
  if (!XQueryTree(d, root, &root, &parent, &kids, &n)) return out;
  for (unsigned int i = 0; i < n; ++i) {
    out.push_back(kids[i]);
    Window r = 0, p = 0, *inner = nullptr;
    unsigned int m = 0;
    // Goes only one level deeper, to the children of frames. When a child cannot be queried, the
    // child itself stays in the list.
    if (XQueryTree(d, kids[i], &r, &p, &inner, &m)) {
      for (unsigned int j = 0; j < m; ++j) out.push_back(inner[j]);
      if (inner) XFree(inner);
    }
  }
  if (kids) XFree(kids);
  return out;
}

}  // namespace

bool HaveDisplay() { return Dpy() != nullptr; }

int CountWindowsWithTitlePrefix(const std::string& prefix) {
  Display* d = Dpy();
  if (!d) return -1;
  // Flushes pending requests, such as a window just created, so that the tree reflects them.
  XSync(d, False);
  int count = 0;
  for (Window w : TopLevelWindows(d)) {
    const std::string title = ReadTitle(d, w);
    // Byte-exact comparison. An empty prefix counts every listed window, including those whose
    // title could not be read.
    if (title.size() >= prefix.size() && title.compare(0, prefix.size(), prefix) == 0) ++count;
  }
  return count;
}

bool WindowWithTitleExists(const std::string& title) {
  Display* d = Dpy();
  if (!d) return false;
  XSync(d, False);
  for (Window w : TopLevelWindows(d))
    if (ReadTitle(d, w) == title) return true;
  return false;
}

std::uint64_t CreateHiddenTitleWindow(const std::string& title) {
  Display* d = Dpy();
  if (!d) return 0;
  // A 1x1 window that is never mapped, so it is listed but never shown.
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XStoreName(d, w, title.c_str());
  const Atom netWmName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  // Both names are set, so ReadTitle finds the title through either property.
  XChangeProperty(d, w, netWmName, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  // Synced so that the window and its names exist on the server before the id is returned.
  XSync(d, False);
  return w;
}

void DestroyWindow(std::uint64_t window) {
  if (Display* d = Dpy(); d && window) {
    XDestroyWindow(d, static_cast<Window>(window));
    XSync(d, False);
  }
}

bool GetWindowSize(std::uint64_t window, int& width, int& height) {
  Display* d = Dpy();
  // Ids above 32 bits are refused before the cast to Window.
  if (!d || window == 0 || window > 0xFFFFFFFFull) return false;
  XWindowAttributes attrs{};
  g_lastError = 0;
  const Status ok = XGetWindowAttributes(d, static_cast<Window>(window), &attrs);
  // The XSync makes a BadWindow error land in g_lastError before it is checked.
  XSync(d, False);
  if (!ok || g_lastError) return false;
  width = attrs.width;
  height = attrs.height;
  return true;
}

namespace {

// Pixels of depth 24 come with their padding byte as the server leaves it.
void SetAlpha(std::uint32_t* row, int width) {
  // Forces the top byte to 0xFF, so padding left by the server never reads as transparency.
  for (int col = 0; col < width; ++col) row[col] |= 0xFF000000u;
}

// A shared memory segment that a picture's pixels live in, detached when
// the picture goes.
void DetachSegment(void* address) { shmdt(address); }

// Returns a null picture on any failure, and the caller then falls back to XGetImage.
QImage GrabThroughSharedMemory(Display* d, Window root, const XWindowAttributes& attrs, int x, int y, int w, int h) {
  if (!XShmQueryExtension(d)) return QImage();
  XShmSegmentInfo segment{};
  XImage* image = XShmCreateImage(d, attrs.visual, static_cast<unsigned>(attrs.depth), ZPixmap, nullptr, &segment,
                                  static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (!image) return QImage();
  QImage picture;
  segment.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
  if (segment.shmid >= 0) {
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    // shmat signals failure with (void*)-1, not null.
    if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
      segment.readOnly = False;
      g_lastError = 0;
      bool got = false;
      // Syncing after the attach records an attach error before the image is read from the
      // segment.
      if (XShmAttach(d, &segment)) {
        XSync(d, False);
        // Only 32 bits per pixel is accepted, because the rows are then read as 32-bit words.
        got = !g_lastError && XShmGetImage(d, root, image, x, y, AllPlanes) && image->bits_per_pixel == 32;
        XShmDetach(d, &segment);
        XSync(d, False);
      }
      if (got) {
        // The picture keeps the segment's pixels: no copy of the whole screen.
        auto* bits = reinterpret_cast<uchar*>(segment.shmaddr);
        for (int row = 0; row < h; ++row)
          SetAlpha(reinterpret_cast<std::uint32_t*>(bits + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line),
                   w);
        // The picture borrows the segment. DetachSegment runs with shmaddr when the last copy of
        // the picture is released.
        picture = QImage(bits, w, h, image->bytes_per_line, QImage::Format_RGB32, DetachSegment, segment.shmaddr);
      } else {
        shmdt(segment.shmaddr);
      }
    }
    // IPC_RMID only marks the segment for removal, so the kernel frees it once the last attachment
    // is gone.
    shmctl(segment.shmid, IPC_RMID, nullptr);  // freed once the picture lets go
  }
  // Nulled so that XDestroyImage frees the XImage but not the shared memory.
  image->data = nullptr;
  XDestroyImage(image);
  return picture;
}

}  // namespace

QImage GrabScreenImage(int x, int y, int w, int h) {
  Display* d = Dpy();
  if (!d || w <= 0 || h <= 0) return QImage();
  const Window root = DefaultRootWindow(d);
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, root, &attrs)) return QImage();
  const Visual* v = attrs.visual;
  // Only depth 24 or 32 with these masks matches Format_RGB32's 0xffRRGGBB word layout, so the
  // rows can be used without conversion.
  if ((attrs.depth != 24 && attrs.depth != 32) || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
      v->blue_mask != 0xFF)
    return QImage();
  // The area must lie on the root window. For example, x=1900 with w=100 on a screen 1920 wide is
  // refused.
  if (x < 0 || y < 0 || x + w > attrs.width || y + h > attrs.height) return QImage();
  QImage picture = GrabThroughSharedMemory(d, root, attrs, x, y, w, h);
  if (!picture.isNull()) return picture;
  g_lastError = 0;
  XImage* image = XGetImage(d, root, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!image) return QImage();
  // Any other pixel size gives a null picture.
  if (image->bits_per_pixel == 32) {
    picture = QImage(w, h, QImage::Format_RGB32);
    // Copies w*4 bytes per row, because the server's rows may be padded to bytes_per_line.
    for (int row = 0; row < h && !picture.isNull(); ++row) {
      auto* to = reinterpret_cast<std::uint32_t*>(picture.scanLine(row));
      std::memcpy(to, image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line,
                  static_cast<std::size_t>(w) * 4);
      SetAlpha(to, w);
    }
  }
  XDestroyImage(image);
  return picture;
}

MonitorPower::MonitorPower(Dpms dpms) : dpms_(std::move(dpms)) {}

bool MonitorPower::Off() {
  if (!dpms_.available()) return false;
  // enabledByUs_ is set only when enabling actually succeeded, so On never disables a DPMS setting
  // the user chose.
  if (!dpms_.enabled() && dpms_.setEnabled(true)) enabledByUs_ = true;
  const bool ok = dpms_.force(false);
  // If forcing the monitors off fails, DPMS is returned to the state it was in before the call.
  if (!ok) RestoreEnabled();
  return ok;
}

void MonitorPower::On() {
  if (!dpms_.available()) return;
  // Forces the monitors on even without an earlier Off. RestoreEnabled then does nothing unless
  // Off enabled DPMS.
  dpms_.force(true);
  RestoreEnabled();
}

void MonitorPower::RestoreEnabled() {
  if (enabledByUs_) dpms_.setEnabled(false);
  // Cleared in every case, so a second On does not disable DPMS again.
  enabledByUs_ = false;
}

namespace {

// Built once. Each callback fetches the connection from Dpy when it runs.
MonitorPower& ServerMonitorPower() {
  static MonitorPower power({
      [] {
        Display* d = Dpy();
        int event = 0, error = 0;
        // Available only with a connection, the DPMS extension and a DPMS-capable server.
        return d && DPMSQueryExtension(d, &event, &error) && DPMSCapable(d);
      },
      [] {
        CARD16 level = 0;
        BOOL enabled = False;
        DPMSInfo(Dpy(), &level, &enabled);
        return enabled != 0;
      },
      [](bool on) {
        // Synced so that the request has reached the server before the result is returned.
        const bool ok = (on ? DPMSEnable(Dpy()) : DPMSDisable(Dpy())) != 0;
        XSync(Dpy(), False);
        return ok;
      },
      [](bool on) {
        const bool ok = DPMSForceLevel(Dpy(), on ? DPMSModeOn : DPMSModeOff) != 0;
        XSync(Dpy(), False);
        return ok;
      },
  });
  return power;
}

}  // namespace

bool MonitorPowerOff() { return ServerMonitorPower().Off(); }
void MonitorPowerOn() { ServerMonitorPower().On(); }

}  // namespace glim::x11
