#pragma once
// The image pool as an ordered list of tagged texts that stays cheap when
// items are taken out of its middle: a pass removes every item one by one,
// at random positions, from pools of a hundred thousand images and more.
//
// Positions are those of an ordinary list (0 is the first item still there,
// a removal moves every later item up by one), so every caller sees exactly
// the behaviour of removing from a plain list. Underneath, removed items are
// only marked, a Fenwick tree over the live marks turns a position into a
// slot in O(log n), and the storage is compacted once the dead slots
// outnumber the live ones.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/StringList.h"

namespace glim {

class PoolList {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::size_t ListCount() const { return live_; }
  bool empty() const { return live_ == 0; }

  void AddItem(std::string text, std::int32_t tag = 0);
  // Makes room for `more` items beyond those held now.
  void Reserve(std::size_t more);
  void RemoveItem(std::size_t index);
  void Clear();

  const std::string& List(std::size_t index) const { return slots_[SlotOf(index)].text; }
  std::int32_t ItemData(std::size_t index) const { return slots_[SlotOf(index)].tag; }

  // Calls f(item) for every item, first to last.
  template <typename F>
  void ForEach(F f) const {
    for (std::size_t s = 0; s < slots_.size(); ++s)
      if (alive_[s]) f(static_cast<const StringListItem&>(slots_[s]));
  }

  // The position of the first item for which pred(item) holds, or npos.
  template <typename Pred>
  std::size_t FindFirst(Pred pred) const {
    std::size_t position = 0;
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      if (!alive_[s]) continue;
      if (pred(static_cast<const StringListItem&>(slots_[s]))) return position;
      ++position;
    }
    return npos;
  }

  // Walks from the last item to the first and removes every item for which
  // pred(item) holds, handing each to sink(item) in that walking order.
  template <typename Pred, typename Sink>
  void RemoveIfBackwards(Pred pred, Sink sink) {
    for (std::size_t s = slots_.size(); s > 0; --s) {
      if (!alive_[s - 1] || !pred(static_cast<const StringListItem&>(slots_[s - 1]))) continue;
      sink(std::move(slots_[s - 1]));
      KillSlot(s - 1);
    }
    MaybeCompact();
  }

 private:
  std::size_t SlotOf(std::size_t index) const;
  void KillSlot(std::size_t slot);
  void MaybeCompact();
  void Rebuild();

  std::vector<StringListItem> slots_;
  std::vector<std::uint8_t> alive_;
  // Fenwick tree over alive_, 1-based: tree_[i] counts the live slots in
  // (i - lowbit(i), i]; tree_[0] is unused.
  std::vector<std::uint32_t> tree_ = std::vector<std::uint32_t>(1, 0);
  std::size_t live_ = 0;
};

}  // namespace glim
