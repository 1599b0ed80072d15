/*
 * Checks PoolList against a plain std::vector model through 60000 random steps of adds, removals
 * by index and backward removals by predicate, comparing text, tag and count after every step. It
 * then checks ForEach order, FindFirst, Clear and the bounds check on List.
 */
#include <gtest/gtest.h>

#include <random>

#include "imagelists/PoolList.h"

namespace glim {
namespace {

// The pool must behave exactly as a plain list that items are erased from.
TEST(PoolList, BehavesLikeAPlainListUnderMixedChanges) {
  // A fixed seed makes every run take the same steps.
  std::mt19937 gen(7);
  PoolList pool;
  std::vector<StringListItem> model;
  int next = 0;
  for (int step = 0; step < 60000; ++step) {
    const unsigned op = gen() % 10;
    // Adding whenever the model is empty means a removal never picks an index from an empty list.
    if (op < 4 || model.empty()) {
      std::string name = std::to_string(next);
      name.insert(0, 1, 'e');
      // Tags start at -3, so negative tags are covered too.
      pool.AddItem(name, next - 3);
      model.push_back({name, next - 3});
      ++next;
    } else if (op < 9) {
      const std::size_t i = gen() % model.size();
      ASSERT_EQ(pool.List(i), model[i].text) << "step " << step;
      ASSERT_EQ(pool.ItemData(i), model[i].tag);
      pool.RemoveItem(i);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      // Take out every item whose number ends in 3, walking backwards.
      std::vector<std::string> taken, expected;
      // back() is safe here because every name starts with e and is never empty.
      auto ends3 = [](const StringListItem& it) { return it.text.back() == '3'; };
      // Removed items are handed to the callback from back to front, and the test compares them in
      // that order.
      pool.RemoveIfBackwards(ends3, [&taken](StringListItem&& it) { taken.push_back(it.text); });
      for (auto it = model.rbegin(); it != model.rend(); ++it)
        if (ends3(*it)) expected.push_back(it->text);
      std::erase_if(model, ends3);
      ASSERT_EQ(taken, expected);
    }
    ASSERT_EQ(pool.ListCount(), model.size());
  }
  std::vector<std::string> seen;
  pool.ForEach([&seen](const StringListItem& it) { seen.push_back(it.text); });
  ASSERT_EQ(seen.size(), model.size());
  for (std::size_t i = 0; i < model.size(); ++i) EXPECT_EQ(seen[i], model[i].text);
  if (!model.empty()) {
    // Names are unique, so the first match for the last name is the last index.
    EXPECT_EQ(pool.FindFirst([&](const StringListItem& it) { return it.text == model.back().text; }), model.size() - 1);
  }
  // npos is returned when nothing matches.
  EXPECT_EQ(pool.FindFirst([](const StringListItem&) { return false; }), PoolList::npos);

  pool.Clear();
  EXPECT_TRUE(pool.empty());
  pool.AddItem("again", 1);
  EXPECT_EQ(pool.List(0), "again");
  // List checks the index and throws on one past the end.
  EXPECT_THROW(pool.List(1), std::out_of_range);
}

}  // namespace
}  // namespace glim
