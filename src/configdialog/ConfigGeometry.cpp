/*
 * Turns the screen height into the dialog's sizes and drives two animations by plain arithmetic.
 * PageStack keeps each page's height and state, so every page's top follows from the heights above
 * it. The portal scroll and expand ticks are stateless functions that the window calls once per
 * timer tick.
 */
#include "configdialog/ConfigGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "services/Conventions.h"

namespace glim {

ConfigFormSizes FormatConfigFormSizes(int S) {
  ConfigFormSizes z;
  z.ScreenHeight = S;
  // For S 768: B 518, E 668, portal 448, form 498, folder list 239, details top 357, lines height
  // 150, large scroll step 224.
  if (S <= 480) {
    z.BaseHeight = 480;
    z.ExpandedHeight = 520;
  } else if (S <= 600) {
    z.BaseHeight = 509;
    z.ExpandedHeight = 600;
  } else if (S <= 1023) {
    z.BaseHeight = S - 250;
    z.ExpandedHeight = S - 100;
  } else {
    z.BaseHeight = S - 350;
    z.ExpandedHeight = S - 200;
  }
  const int B = z.BaseHeight;
  z.PortalHeight = B - 70;
  z.FormHeight = kPortalTop + z.PortalHeight + 14;
  z.FolderListHeight = B - 279;
  z.DetailsTop = kFolderListTop + z.FolderListHeight + 10;
  z.LinesTop = B;
  z.LinesHeight = z.ExpandedHeight - B;
  z.LinesWidth = kConfigFormWidth - 20;
  z.ScrollLargeChange = static_cast<int>(RoundHalfEven(z.PortalHeight / 2.0));
  return z;
}

int PageAnimationStep(int rest) {
  // Int() rounds towards minus infinity, so a negative rest still gives a
  // positive step.
  int step = std::abs(static_cast<int>(std::floor(rest / 2.0)));
  step = std::max(step, 4);
  // Traces: rest 100 gives 50; rest 6 gives 3, raised to 4; rest 3 gives 1, raised to 4, then cut
  // to 3; rest 0 gives 0.
  if (rest < step) step = rest;
  return step;
}

void PageStack::Format(const std::array<int, kPages>& fullHeights) {
  full_ = fullHeights;
  height_.fill(kClosedHeight);
  state_.fill(State::Closed);
}

int PageStack::Top(int page) const {
  int top = 0;
  // A page's top is the sum of the heights above it, so an animating page moves every page below
  // it.
  for (int i = 0; i < page; ++i) top += height_[static_cast<std::size_t>(i)];
  return top;
}

bool PageStack::StartOpening(int page) {
  if (page < 0 || page >= kPages || !OpenIconVisible(page)) return false;
  state_[static_cast<std::size_t>(page)] = State::Opening;
  return true;
}

bool PageStack::StartClosing(int page) {
  if (page < 0 || page >= kPages || !CloseIconVisible(page)) return false;
  state_[static_cast<std::size_t>(page)] = State::Closing;
  return true;
}

PageStack::Tick PageStack::OpenTick(int page) {
  Tick t;
  if (page < 0 || page >= kPages || PageState(page) != State::Opening) return t;
  const auto i = static_cast<std::size_t>(page);
  t.step = PageAnimationStep(full_[i] - height_[i]);
  height_[i] += t.step;
  // From 25 towards 200 the steps are 87, 44, 22, 11, 5, 4, 2, and the last tick lands exactly on
  // the full height and sets Open.
  if (full_[i] <= height_[i]) {
    height_[i] = full_[i];
    state_[i] = State::Open;
    t.finished = true;
  }
  return t;
}

PageStack::Tick PageStack::CloseTick(int page) {
  Tick t;
  if (page < 0 || page >= kPages || PageState(page) != State::Closing) return t;
  const auto i = static_cast<std::size_t>(page);
  t.step = PageAnimationStep(height_[i] - kClosedHeight);
  height_[i] -= t.step;
  if (height_[i] <= kClosedHeight) {
    height_[i] = kClosedHeight;
    state_[i] = State::Closed;
    t.finished = true;
  }
  return t;
}

int PageStack::HolderHeight() const { return Top(kPages - 1) + Height(kPages - 1); }

PortalScroll UpdatePortalScroll(int holderHeight, int portalHeight, int currentValue) {
  PortalScroll s;
  // A stack of 600 in a portal of 448 gives a maximum of 152; a stored value of 200 is clamped to
  // 152.
  if (holderHeight > portalHeight) {
    s.Visible = true;
    s.Maximum = holderHeight - portalHeight;
    s.Value = std::clamp(currentValue, 0, s.Maximum);
  }
  return s;
}

ExpandTick ExpandConfigTick(int height, bool growing, int linesBottom, int normalHeight) {
  ExpandTick t;
  if (growing) {
    t.Height = height + kExpandStep;
    // Growing finishes on the first height past the lines' bottom, up to 30 pixels beyond it;
    // shrinking is clamped to the normal height.
    t.Finished = t.Height > linesBottom;
  } else {
    t.Height = height - kExpandStep;
    if (t.Height < normalHeight) {
      t.Height = normalHeight;
      t.Finished = true;
    }
  }
  return t;
}

}  // namespace glim
