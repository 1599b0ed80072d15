#pragma once
// An ordered list of texts with a 32-bit tag per item: the system's hidden
// list boxes used as string lists. Items keep their order of insertion; the
// list is never sorted and has no size limit.
#include <cstdint>
#include <string>
#include <vector>

namespace glim {

struct StringListItem {
  std::string text;
  std::int32_t tag = 0;
};

class StringList {
 public:
  std::size_t ListCount() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  void AddItem(std::string text, std::int32_t tag = 0) { items_.push_back({std::move(text), tag}); }
  void InsertItem(std::size_t index, std::string text, std::int32_t tag = 0) {
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), {std::move(text), tag});
  }
  void RemoveItem(std::size_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }
  void Clear() { items_.clear(); }

  const std::string& List(std::size_t index) const { return items_[index].text; }
  std::int32_t ItemData(std::size_t index) const { return items_[index].tag; }
  void SetList(std::size_t index, std::string text) { items_[index].text = std::move(text); }
  void SetItemData(std::size_t index, std::int32_t tag) { items_[index].tag = tag; }

  const std::vector<StringListItem>& Items() const { return items_; }
  std::vector<StringListItem>& Items() { return items_; }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<StringListItem> items_;
};

}  // namespace glim
