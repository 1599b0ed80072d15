#include "imagelists/PoolList.h"

#include <bit>
#include <stdexcept>

namespace glim {

namespace {
constexpr std::size_t LowBit(std::size_t i) { return i & (~i + 1); }
}  // namespace

void PoolList::AddItem(std::string text, std::int32_t tag) {
  slots_.push_back({std::move(text), tag});
  alive_.push_back(1);
  // The new node covers (i - lowbit(i), i]: itself plus the nodes i-1, i-2,
  // i-4, ... below its low bit, which already hold their own ranges.
  const std::size_t i = slots_.size();
  std::uint32_t sum = 1;
  for (std::size_t k = 1; k < LowBit(i); k <<= 1) sum += tree_[i - k];
  tree_.push_back(sum);  // tree_[i] is this node
  ++live_;
}

void PoolList::Reserve(std::size_t more) {
  slots_.reserve(slots_.size() + more);
  alive_.reserve(alive_.size() + more);
  tree_.reserve(tree_.size() + more);
}

void PoolList::RemoveItem(std::size_t index) {
  KillSlot(SlotOf(index));
  MaybeCompact();
}

void PoolList::Clear() {
  slots_.clear();
  alive_.clear();
  tree_.assign(1, 0);
  live_ = 0;
}

std::size_t PoolList::SlotOf(std::size_t index) const {
  if (index >= live_) throw std::out_of_range("PoolList position out of range");
  // Descend the tree for the smallest slot whose live prefix count is index+1.
  const std::size_t n = slots_.size();
  std::size_t pos = 0;
  std::size_t remaining = index + 1;
  for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
    const std::size_t next = pos + step;
    if (next <= n && tree_[next] < remaining) {
      pos = next;
      remaining -= tree_[next];
    }
  }
  return pos;  // 0-based slot = 1-based node pos + 1, minus one
}

void PoolList::KillSlot(std::size_t slot) {
  alive_[slot] = 0;
  slots_[slot].text.clear();
  slots_[slot].text.shrink_to_fit();
  for (std::size_t i = slot + 1; i < tree_.size(); i += LowBit(i)) --tree_[i];
  --live_;
}

void PoolList::MaybeCompact() {
  const std::size_t dead = slots_.size() - live_;
  if (dead > 4096 && dead > live_) Rebuild();
}

void PoolList::Rebuild() {
  std::vector<StringListItem> kept;
  kept.reserve(live_);
  for (std::size_t s = 0; s < slots_.size(); ++s)
    if (alive_[s]) kept.push_back(std::move(slots_[s]));
  slots_ = std::move(kept);
  alive_.assign(slots_.size(), 1);
  tree_.assign(slots_.size() + 1, 0);
  for (std::size_t i = 1; i < tree_.size(); ++i) {
    tree_[i] += 1;
    const std::size_t parent = i + LowBit(i);
    if (parent < tree_.size()) tree_[parent] += tree_[i];
  }
}

}  // namespace glim
