// Walking a chain of list records by their `next` words.
#pragma once

#include <cstdint>
#include <utility>

namespace world {

struct ListEnd {};

// Visits the records of a chain from its first record to the end marker. A list holds no more
// records than its block has room for, so the walk also stops after that many steps: a `next`
// word bent into a loop cannot hold the game in it. List gives `record(at)`, whose result has
// `is_end()` and `next()`, and `block()`.
template <class List>
class ChainIterator {
  public:
    // No record is shorter than five words.
    static constexpr uint32_t shortest_record_words = 5;

    constexpr ChainIterator(List list, uint16_t first)
        : list_(list),
          record_(list.record(first)),
          steps_left_(list.block().size() / shortest_record_words) {}

    constexpr auto operator*() const { return record_; }
    constexpr ChainIterator& operator++() {
        record_ = list_.record(record_.next());
        --steps_left_;
        return *this;
    }
    constexpr bool operator==(ListEnd) const { return steps_left_ == 0 || record_.is_end(); }
    constexpr uint16_t at() const { return record_.at(); }

  private:
    List list_;
    decltype(std::declval<List>().record(0)) record_;
    uint32_t steps_left_;
};

template <class List>
class Chain {
  public:
    constexpr Chain(List list, uint16_t first) : list_(list), first_(first) {}
    constexpr ChainIterator<List> begin() const { return ChainIterator<List>(list_, first_); }
    constexpr ListEnd end() const { return {}; }

  private:
    List list_;
    uint16_t first_;
};

}  // namespace world
