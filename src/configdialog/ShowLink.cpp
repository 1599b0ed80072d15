/*
 * Holds the one registered show factory in a function-local static, created on first use by either
 * call.
 */
#include "configdialog/ShowLink.h"

namespace glim {

namespace {
SlideShowFactory& Factory() {
  static SlideShowFactory factory;
  return factory;
}
}  // namespace

void SetSlideShowFactory(SlideShowFactory factory) { Factory() = std::move(factory); }
const SlideShowFactory& RegisteredSlideShowFactory() { return Factory(); }

}  // namespace glim
