// The remaining-list files as a crash, a full disk or a hand edit may leave
// them: the input holds remain.lst, remain-t.lst and remain-d.lst, cut at NUL
// bytes (a missing part is a missing file). The show resumes from them, picks
// its way through the pool in every order, and saves what is left; the saved
// set resumes as the same pass.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "imagelists/ImagePool.h"
#include "services/Conventions.h"
#include "services/Events.h"
#include "startup/ProcessState.h"

namespace {

using namespace glim;

// Draws from the bytes it is given, over and over.
class ByteRandom : public RandomSource {
 public:
  explicit ByteRandom(std::string_view bytes) : bytes_(bytes) {}
  float Rnd() override {
    if (bytes_.empty()) return 0;
    const auto b = static_cast<unsigned char>(bytes_[next_++ % bytes_.size()]);
    return static_cast<float>(b) / 256.0f;
  }

 private:
  std::string_view bytes_;
  std::size_t next_ = 0;
};

std::vector<std::string> Items(const StringList& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(std::to_string(item.tag) + "|" + item.text);
  return out;
}

std::vector<std::string> Items(const PoolList& list) {
  std::vector<std::string> out;
  list.ForEach([&out](const StringListItem& item) { out.push_back(std::to_string(item.tag) + "|" + item.text); });
  return out;
}

void WriteOrRemove(const char* name, std::string_view text, bool present) {
  if (present)
    fuzz::WriteScratch(name, text);
  else
    fuzz::RemoveScratch(name);
}

ImagePool Resumed(RandomSource& random) {
  ImagePool pool({nullptr, nullptr, &random, nullptr, nullptr, {}});
  pool.ResetForShow();
  pool.LoadImageLists();
  return pool;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const fuzz::Parts parts = fuzz::SplitAtNul(input, 3);
  if (!parts.present[0]) return 0;
  Quitting = false;
  InstallPath = fuzz::ScratchFolder();
  WriteOrRemove("remain.lst", parts.text[0], true);
  WriteOrRemove("remain-t.lst", parts.text[1], parts.present[1]);
  WriteOrRemove("remain-d.lst", parts.text[2], parts.present[2]);

  ByteRandom random(input);
  ImagePool pool = Resumed(random);
  fuzz::Expect(pool.ResumedFromRemainList, "an existing remain.lst resumes the pass");

  // The saved set resumes as the same pass.
  fuzz::Expect(pool.SaveRemainingList(), "the remaining list is saved");
  ImagePool again = Resumed(random);
  fuzz::Expect(Items(again.ImageList) == Items(pool.ImageList) && Items(again.ShowList) == Items(pool.ShowList) &&
                   Items(again.ImageTitles) == Items(pool.ImageTitles) &&
                   Items(again.ImageDescriptions) == Items(pool.ImageDescriptions) &&
                   again.CurrentRandomFolder == pool.CurrentRandomFolder,
               "the saved remaining list resumes the same pass");

  // Every order takes its images out of the pool, titles and descriptions
  // looked up by the ids the files gave them.
  const int order = size > 0 ? data[size - 1] : 0;
  for (int turn = 0; turn < 8 && !pool.NoValidImages; ++turn) {
    pool.ChooseNextImage(1 + (order >> 2) % 4, (order & 1) != 0, (order & 2) != 0, (order & 16) != 0);
    while (!pool.ShowList.empty()) {
      std::string info;
      (void)ExtraInfo(pool.ShowList.ItemData(0), pool.ImageDescriptions, info);
      (void)GetTitleOrFilename(pool.ShowList.List(0), pool.ShowList.ItemData(0), pool.ImageTitles);
      pool.TakeQueueHeadOnScreen();
    }
  }
  fuzz::Expect(pool.SaveRemainingList(), "the remaining list is saved after the choice");
  return 0;
}
