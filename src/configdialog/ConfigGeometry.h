#pragma once
// The settings dialog's frame as numbers: its size for a screen height, the
// stack of collapsible option pages inside the scrolled viewport with their
// opening and closing animation, and the grow/shrink animation that reveals
// the image-lines list below the dialog's normal bottom. The window mirrors
// these values onto its widgets; everything here is in pixels.
#include <array>
#include <cstdint>

namespace glim {

inline constexpr int kConfigFormWidth = 800;
inline constexpr int kPortalLeft = 332;
inline constexpr int kPortalTop = 36;
inline constexpr int kPortalWidth = 439;
inline constexpr int kFolderListLeft = 8;
inline constexpr int kFolderListTop = 108;
inline constexpr int kFolderListWidth = 317;
inline constexpr int kDetailsLeft = 6;
inline constexpr int kDetailsWidth = 323;
inline constexpr int kDetailsHeight = 127;

// Everything FormatConfigForm derives from the screen height.
struct ConfigFormSizes {
  int ScreenHeight = 0;    // S
  int BaseHeight = 0;      // B
  int ExpandedHeight = 0;  // E
  int PortalHeight = 0;    // B - 70
  // The dialog's height once laid out: the viewport's bottom plus 14 (B - 20).
  int FormHeight = 0;
  int FolderListHeight = 0;  // B - 279
  int DetailsTop = 0;        // 10 below the image-list table
  // lstImages element 0: the place where a row's image lines are shown.
  int LinesLeft = 2;
  int LinesTop = 0;     // B
  int LinesHeight = 0;  // E - B
  int LinesWidth = 0;   // the dialog's width less 20
  int ScrollSmallChange = 10;
  int ScrollLargeChange = 0;  // half the viewport, halves to even
};

ConfigFormSizes FormatConfigFormSizes(int screenHeight);

// One animation step of a page: half the remaining distance, at least 4,
// never beyond what remains.
int PageAnimationStep(int rest);

// The eleven option pages stacked without gaps inside PageHolder. A page is
// closed (25 high, open icon shown), opening, open (its full height, close
// icon shown) or closing; an animation, once started, runs to its end.
class PageStack {
 public:
  static constexpr int kPages = 11;
  static constexpr int kClosedHeight = 25;
  enum class State { Closed, Opening, Open, Closing };

  // Records the designed full heights and closes every page.
  void Format(const std::array<int, kPages>& fullHeights);

  State PageState(int page) const { return state_[static_cast<std::size_t>(page)]; }
  int Height(int page) const { return height_[static_cast<std::size_t>(page)]; }
  int FullHeight(int page) const { return full_[static_cast<std::size_t>(page)]; }
  int Top(int page) const;
  bool OpenIconVisible(int page) const { return PageState(page) == State::Closed; }
  bool CloseIconVisible(int page) const { return PageState(page) == State::Open; }

  // A click on the page's open (close) icon; False when that icon is hidden,
  // so nothing starts.
  bool StartOpening(int page);
  bool StartClosing(int page);

  // One tick of the page's running animation: the step taken (0 when the
  // page is not animating) and whether the page has reached its end state.
  struct Tick {
    int step = 0;
    bool finished = false;
  };
  Tick OpenTick(int page);
  Tick CloseTick(int page);

  // The bottom of the stack: page 10's top plus its height.
  int HolderHeight() const;

 private:
  std::array<State, kPages> state_{};
  std::array<int, kPages> height_{};
  std::array<int, kPages> full_{};
};

// The viewport's scroll bar for a stack height: hidden with range 0 when the
// stack fits, otherwise its maximum is the overflow. The value is kept
// within the range; PageHolder's top is minus the value.
struct PortalScroll {
  bool Visible = false;
  int Maximum = 0;
  int Value = 0;
};
PortalScroll UpdatePortalScroll(int holderHeight, int portalHeight, int currentValue);

// The dialog's grow/shrink animation, 30 pixels per tick. Growing stops once
// the height passes the bottom of the image-lines list; shrinking stops at
// the normal height, set exactly.
inline constexpr int kExpandStep = 30;
inline constexpr int kGrowInterval = 50;
inline constexpr int kShrinkInterval = 90;
struct ExpandTick {
  int Height = 0;
  bool Finished = false;
};
ExpandTick ExpandConfigTick(int height, bool growing, int linesBottom, int normalHeight);

}  // namespace glim
