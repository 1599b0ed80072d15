#pragma once
// Ready-made parts behind the composition's interfaces: the image choice of
// the show's image pool, and a picture on screen that is simply the last
// canvas handed over, kept in memory (for the compose tool, the benchmarks
// and the tests; the show window offers its own thePhoto).
#include <cstdint>
#include <string>

#include "composition/CompositionState.h"
#include "imagelists/ImagePool.h"

namespace glim {

class PoolImageChoice : public ImageChoice {
 public:
  explicit PoolImageChoice(ImagePool& pool) : pool_(pool) {}
  void ChooseNextImage(int NumberOfImagesToAdd, bool RandImg, bool RandFold, bool NewFolderOnly) override {
    pool_.ChooseNextImage(NumberOfImagesToAdd, RandImg, RandFold, NewFolderOnly);
  }
  std::string TitleOrFilename(const std::string& entry, std::int32_t imageId) override {
    return GetTitleOrFilename(entry, imageId, pool_.ImageTitles);
  }
  bool NoValidImages() override { return pool_.NoValidImages; }

 private:
  ImagePool& pool_;
};

class KeptCanvas : public PictureOnScreen {
 public:
  // The canvas goes on screen (as the crossfade takes it).
  void Show(Dib canvas) { picture_ = std::move(canvas); }
  const Dib& Picture() const { return picture_; }
  Dib CopyPictureOnScreen() override { return picture_ ? Dib(FreeImage_Clone(picture_.get())) : nullptr; }

 private:
  Dib picture_;
};

}  // namespace glim
