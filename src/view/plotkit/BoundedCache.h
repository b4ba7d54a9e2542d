// Plot and chart kit: a cache bounded by what its values hold (pixels of pictures, characters of texts).
// Values are kept under keys up to a budget of cost units; keeping one past the budget drops the least
// recently used ones until it fits, so that many sizes (a window resized again and again) never pile
// up more than the budget, whatever their count.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace plotkit {

template <typename Key, typename Value>
class BoundedCache {
 public:
  explicit BoundedCache(size_t budget) : budget_(budget) {}
  BoundedCache(const BoundedCache&) = delete;
  BoundedCache& operator=(const BoundedCache&) = delete;

  // The value kept under `key`, now the most recently used, or null.
  Value* Find(const Key& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->value;
  }

  // Keeps `value` under `key` (in place of what was kept there) at `cost`, dropping the least recently
  // used values until the costs fit the budget. A value dearer than the whole budget is not kept: null.
  Value* Add(const Key& key, Value value, size_t cost) {
    Drop(key);
    if (cost > budget_) return nullptr;
    while (!entries_.empty() && held_ + cost > budget_) Drop(entries_.back().key);
    entries_.push_front(Entry{key, std::move(value), cost});
    index_.emplace(key, entries_.begin());
    held_ += cost;
    return &entries_.front().value;
  }

  void Clear() {
    index_.clear();
    entries_.clear();
    held_ = 0;
  }

  size_t Held() const { return held_; }  // the costs of the values kept
  // Calls `visit` with every value kept, the most recently used first.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Entry& e : entries_) visit(e.value);
  }
  size_t Count() const { return entries_.size(); }
  size_t Budget() const { return budget_; }

 private:
  struct Entry {
    Key key;
    Value value;
    size_t cost;
  };

  void Drop(const Key& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return;
    const auto entry = it->second;  // `key` may be this entry's own
    held_ -= entry->cost;
    index_.erase(it);
    entries_.erase(entry);
  }

  size_t budget_;
  size_t held_ = 0;
  std::list<Entry> entries_;  // the most recently used first
  std::map<Key, typename std::list<Entry>::iterator> index_;
};

}  // namespace plotkit
