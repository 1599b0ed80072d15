/*
 * Turns the program's compiled-in PNG resources into bitmaps: both loaders go through one helper
 * that wraps the resource bytes in a FreeImage memory stream and decodes them only when they read
 * as PNG.
 */
#include "composition/BuiltinPictures.h"

#include <string>

#include "services/BuiltinResources.h"

namespace glim {

namespace {

Dib LoadBuiltinPng(const std::string& name) {
  const auto bytes = BuiltinResource(name);
  if (bytes.empty()) return nullptr;
  EnsureFreeImage();
  FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  if (!memory) return nullptr;
  Dib dib;
  // Bytes that are not PNG leave dib empty, and the memory stream is closed either way before
  // returning.
  if (FreeImage_GetFileTypeFromMemory(memory, 0) == FIF_PNG) dib.reset(FreeImage_LoadFromMemory(FIF_PNG, memory, 0));
  FreeImage_CloseMemory(memory);
  return dib;
}

}  // namespace

Dib LoadInternalImage(std::int64_t index) {
  if (index < 0 || index >= kInternalImageCount) return nullptr;
  return LoadBuiltinPng("internal-image-" + std::to_string(index) + ".png");
}

Dib LoadFloatingLogoMask() { return LoadBuiltinPng("logo-mask.png"); }

}  // namespace glim
