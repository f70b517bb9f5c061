#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/collection.h"
#include "util/iterator.h"
#include "util/list.h"
#include "util/math.h"

namespace util {

namespace detail {

// An element's text form in Vector::toString: "%g" for numbers, "null" for a null reference, the
// referenced object's text form otherwise, and a value type's own toString.
template <typename T>
std::string elementText(const T& v) {
    if constexpr (std::is_floating_point_v<T>) {
        char buffer[64];
        int written;
        if constexpr (std::is_same_v<T, long double>) {
            // Formatted at full width: narrowed to double, 1e4000 would print as inf.
            written = std::snprintf(buffer, sizeof buffer, "%Lg", v);
        } else {
            written = std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
        }
        return std::string(buffer, static_cast<std::size_t>(std::clamp(
                                       written, 0, static_cast<int>(sizeof buffer) - 1)));
    } else if constexpr (std::is_pointer_v<T>) {
        if (v == nullptr) {
            return "null";
        }
        return toString(*v);
    } else {
        return v.toString();
    }
}

}  // namespace detail

// The growable array: the elements are the first `size()` slots of one contiguous array whose
// length is the capacity. The capacity doubles plus one when the array is full and halves when
// fewer than half its slots are in use before a removal; see grow() and shrink().
//
// An index outside its range, or an iterator call without its precondition, ends the process
// with status 1 (as the linked list does) instead of touching memory outside the array.
template <typename T>
class Vector : public AbtractCollection<T>, public List<T> {
    static_assert(std::is_trivially_copyable_v<T>,
                  "Vector holds plain values: numbers, references and matrices");

  public:
    using typename Collection<T>::Callback;
    using AbtractCollection<T>::addAll;

    class VectorIterator;

    Vector() : items_(nullptr), capacity_(0), count_(0) { resize(nextPowerOf2(16)); }

    ~Vector() override { std::free(items_); }

    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;

    int size() final { return count_; }

    // The number of slots; not a list operation, but the growth and shrink rules act on it.
    int capacity() const { return capacity_; }

    // Gives all storage back: the capacity becomes 0, not the initial 16.
    void clear() final {
        std::free(items_);
        items_ = nullptr;
        capacity_ = 0;
        count_ = 0;
    }

    bool add(T v) final {
        grow();
        items_[count_ - 1] = std::move(v);
        return true;
    }

    bool add(int index, T v) final {
        if (index < 0 || index > count_) {
            detail::stopOnMisuse();
        }
        grow();
        T* items = items_;
        std::copy_backward(items + index, items + count_ - 1, items + count_);
        items[index] = std::move(v);
        return true;
    }

    bool addFirst(T v) final { return add(0, std::move(v)); }

    // Appends, unlike the linked list, which puts a collection in front.
    bool addAll(Collection<T>& other) final { return addAll(count_, other); }

    bool addAll(int index, Collection<T>& other) final {
        if (index < 0 || index > count_) {
            detail::stopOnMisuse();
        }
        if (this->isSelf(other)) {
            // Walking ourselves while inserting would never reach the end: insert a copy.
            std::vector<T> copy = this->toArray();
            for (std::size_t k = 0; k < copy.size(); ++k) {
                add(index + static_cast<int>(k), std::move(copy[k]));
            }
            return true;
        }
        auto it = other.iterator();
        for (int k = 0; it->hasNext(); ++k) {
            add(index + k, it->next());
        }
        return true;
    }

    T get(int index) final {
        checkElementIndex(index);
        return items_[index];
    }

    T set(int index, T v) final {
        checkElementIndex(index);
        T old = std::move(items_[index]);
        items_[index] = std::move(v);
        return old;
    }

    int indexOf(const T& x) final {
        for (int i = 0; i < count_; ++i) {
            if (detail::elementEquals(items_[i], x)) {
                return i;
            }
        }
        return -1;
    }

    int lastIndexOf(const T& x) final {
        for (int i = count_ - 1; i >= 0; --i) {
            if (detail::elementEquals(items_[i], x)) {
                return i;
            }
        }
        return -1;
    }

    // The slot at the old last index keeps its value; it lies outside the contents afterwards.
    T removeAt(int index) final {
        checkElementIndex(index);
        T* items = items_;
        T kept = items[index];
        std::copy(items + index + 1, items + count_, items + index);
        shrink();
        return kept;
    }

    bool remove(const T& x) final {
        int i = indexOf(x);
        if (i == -1) {
            return false;
        }
        removeAt(i);
        return true;
    }

    [[nodiscard]] std::unique_ptr<Iterator<T>> iterator() final {
        return std::make_unique<VectorIterator>(*this);
    }

    [[nodiscard]] std::unique_ptr<ListIterator<T>> listIterator() final {
        return std::make_unique<VectorIterator>(*this);
    }

    // Unlike the default, the callback gets the stored element itself, so an assignment through
    // its reference changes the vector. The size is read again before each call.
    int forEach(const Callback& callback) final {
        for (int i = 0; i < count_; ++i) {
            int result = callback(items_[i]);
            if (result != 0) {
                return result;
            }
        }
        return 0;
    }

    // "[a, b, c]" with each element's text form; "[]" when empty.
    std::string toString() const {
        std::string text = "[";
        for (int i = 0; i < count_; ++i) {
            if (i != 0) {
                text += ", ";
            }
            text += detail::elementText(items_[i]);
        }
        text += "]";
        return text;
    }

  private:
    void checkElementIndex(int index) const {
        if (index < 0 || index >= count_) {
            detail::stopOnMisuse();
        }
    }

    // First step of both adds: one more element, and one growth step when it does not fit.
    // From 16 the capacities are 16, 33, 67, 135, ...; after clear() 0, 1, 3, 7, 15, ...
    // The size goes up only once the storage is there, so a growth that throws bad_alloc leaves
    // the vector as it was.
    void grow() {
        if (count_ == std::numeric_limits<int>::max()) {
            throw std::bad_alloc();  // the size is an int
        }
        if (count_ + 1 > capacity_) {
            // Near the top of the int range the rule would overflow; the capacity stops there.
            const int limit = std::numeric_limits<int>::max();
            resize(capacity_ > (limit - 1) / 2 ? limit : capacity_ * 2 + 1);
        }
        ++count_;
    }

    // Last step of removeAt, tested while count_ still holds the size before the removal, so a
    // single add right after a shrink never grows again.
    void shrink() {
        if (count_ * 2 + 1 < capacity_) {
            resize((capacity_ - 1) / 2);
        }
        --count_;
    }

    // The slots below the new capacity keep their places; new slots hold the default value.
    // Elements are plain values, so the storage is resized in place where the allocator can, and
    // a large array grows without being copied.
    void resize(int newCapacity) {
        if (newCapacity == 0) {
            std::free(items_);
            items_ = nullptr;
        } else {
            // T may be a pointer type: the slots are then pointers, and sizeof(T) is right.
            // NOLINTNEXTLINE(bugprone-sizeof-expression)
            const std::size_t bytes = static_cast<unsigned>(newCapacity) * sizeof(T);
            void* fresh = std::realloc(items_, bytes);
            if (fresh == nullptr) {
                if (newCapacity < capacity_) {
                    // The old block still holds every element: keep it and only lower the
                    // usable length, so a removal never fails.
                    capacity_ = newCapacity;
                    return;
                }
                throw std::bad_alloc();
            }
            items_ = static_cast<T*>(fresh);
            if (newCapacity > capacity_) {
                std::fill(items_ + capacity_, items_ + newCapacity, detail::elementDefault<T>());
            }
        }
        capacity_ = newCapacity;
    }

    T* items_;
    int capacity_;
    int count_;
};

// The vector's list iterator. It reads the vector's size and slots anew on every call.
template <typename T>
class Vector<T>::VectorIterator final : public ListIterator<T> {
  public:
    explicit VectorIterator(Vector& list) : cursor_(0), last_(-1), list_(list) {}

    void toEnd() override {
        cursor_ = list_.count_;
        last_ = -1;
    }

    // The cursor stays in front of v, so the following next() returns it.
    void add(T v) override { list_.add(cursor_, std::move(v)); }

    bool hasNext() override { return cursor_ < list_.count_; }

    T next() override {
        list_.checkElementIndex(cursor_);
        last_ = cursor_;
        return list_.items_[cursor_++];
    }

    bool hasPrevious() override { return cursor_ > 0; }

    T previous() override {
        list_.checkElementIndex(cursor_ - 1);
        --cursor_;
        last_ = cursor_;
        return list_.items_[cursor_];
    }

    int nextIndex() override { return cursor_ < list_.count_ ? cursor_ : list_.count_; }

    int previousIndex() override { return cursor_ > 0 ? cursor_ - 1 : list_.count_; }

    // After next() the cursor moves back with the elements, so next() returns the successor.
    void remove() override {
        list_.checkElementIndex(last_);
        list_.removeAt(last_);
        if (last_ < cursor_) {
            --cursor_;
        }
        last_ = -1;
    }

    void set(T v) override {
        list_.checkElementIndex(last_);
        list_.items_[last_] = std::move(v);
    }

  private:
    int cursor_;
    int last_;
    Vector& list_;
};

}  // namespace util
