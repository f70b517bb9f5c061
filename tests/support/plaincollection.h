#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "util/collection.h"
#include "util/iterator.h"

namespace support {

// The smallest collection over the abstract base: it supplies only the five abstract operations,
// so every other call runs the shared defaults. Its add refuses (returns false for, but still
// counts) one chosen value, which shows how the defaults combine the results.
template <typename T>
class PlainCollection : public util::AbtractCollection<T> {
  public:
    explicit PlainCollection(std::vector<T> items = {}) : items_(std::move(items)) {}

    void refuse(const T& v) {
        refused_ = v;
        refusing_ = true;
    }

    void clear() override { items_.clear(); }

    bool add(T v) override {
        ++addCalls;
        if (refusing_ && util::detail::elementEquals(v, refused_)) {
            return false;
        }
        items_.push_back(v);
        return true;
    }

    bool remove(const T& x) override {
        ++removeCalls;
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (util::detail::elementEquals(*it, x)) {
                items_.erase(it);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<util::Iterator<T>> iterator() override {
        return std::make_unique<PlainIterator>(items_);
    }

    int size() override { return static_cast<int>(items_.size()); }

    const std::vector<T>& items() const { return items_; }

    int addCalls = 0;
    int removeCalls = 0;

  private:
    class PlainIterator : public util::Iterator<T> {
      public:
        explicit PlainIterator(const std::vector<T>& items) : items_(items) {}
        bool hasNext() override { return next_ < items_.size(); }
        T next() override { return items_.at(next_++); }

      private:
        const std::vector<T>& items_;
        std::size_t next_ = 0;
    };

    std::vector<T> items_;
    T refused_{};
    bool refusing_ = false;
};

}  // namespace support
