#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "util/iterator.h"

namespace util {

namespace detail {

// The equality every container search uses. Numbers compare numerically (NaN equals nothing,
// +0 equals -0), references by identity, strings by content. A plain value record such as a
// matrix compares bitwise: all of its bytes must match, so NaN elements with the same bits match
// and -0 does not match +0.
template <typename T>
bool elementEquals(const T& a, const T& b) {
    if constexpr (std::is_trivially_copyable_v<T> && !std::is_arithmetic_v<T> &&
                  !std::is_pointer_v<T>) {
        // Bitwise on purpose (see above), though a float's bits are not its value.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    } else {
        return a == b;
    }
}

// The value of a slot that holds no element yet: quiet NaN for floating point, null for
// references, the type's own default otherwise (all-NaN for a matrix, empty for a string).
template <typename T>
T elementDefault() {
    if constexpr (std::is_floating_point_v<T>) {
        return std::numeric_limits<T>::quiet_NaN();
    } else {
        return T();
    }
}

// Ends the process with status 1 and no message: a container's position or cursor requirement was
// broken, and going on would read or write outside its storage.
[[noreturn]] inline void stopOnMisuse() { std::exit(1); }

}  // namespace detail

// The protocol every container of the library shares; a caller holding a Collection does not
// know which container it has.
template <typename T>
class Collection {
  public:
    // Receives a reference to one element; a non-zero result stops the walk.
    using Callback = std::function<int(T&)>;

    Collection() = default;
    virtual ~Collection() = default;
    // A container is used through references to its interface; a copy would slice it.
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    virtual bool add(T v) = 0;
    virtual bool addAll(Collection<T>& other) = 0;
    virtual bool addAll(std::span<const T> a) = 0;
    virtual void clear() = 0;
    virtual bool contains(const T& x) = 0;
    virtual bool containsAll(Collection<T>& other) = 0;
    virtual bool isEmpty() = 0;
    // A new iterator before the first element, owned by the caller.
    [[nodiscard]] virtual std::unique_ptr<Iterator<T>> iterator() = 0;
    // Removes the first element equal to x; false when there is none.
    virtual bool remove(const T& x) = 0;
    virtual bool removeAll(Collection<T>& other) = 0;
    virtual int size() = 0;
    // A new array of the elements in iteration order.
    virtual std::vector<T> toArray() = 0;
    // Calls the callback for each element in order and returns the first non-zero result, or 0.
    virtual int forEach(const Callback& callback) = 0;
};

// The collection-level operations written once over `iterator`, `add`, `remove`, `size` and
// `contains`, so they use whatever a concrete container supplies or overrides.
template <typename T>
class AbtractCollection : public virtual Collection<T> {
  public:
    using typename Collection<T>::Callback;

    // Every element is added, also after an add returned false; the result is the AND of all.
    bool addAll(Collection<T>& other) override {
        if (isSelf(other)) {
            // Walking ourselves while adding would reach the added elements and never end: add
            // the elements from before.
            const std::vector<T> before = this->toArray();
            return addAll(std::span<const T>(before));
        }
        bool result = true;
        auto it = other.iterator();
        while (it->hasNext()) {
            result = this->add(it->next()) && result;
        }
        return result;
    }

    bool addAll(std::span<const T> a) override {
        bool result = true;
        for (const T& x : a) {
            result = this->add(x) && result;
        }
        return result;
    }

    bool contains(const T& x) override {
        auto it = this->iterator();
        while (it->hasNext()) {
            if (detail::elementEquals(it->next(), x)) {
                return true;
            }
        }
        return false;
    }

    bool containsAll(Collection<T>& other) override {
        auto it = other.iterator();
        while (it->hasNext()) {
            if (!this->contains(it->next())) {
                return false;
            }
        }
        return true;
    }

    bool isEmpty() override { return this->size() == 0; }

    // Each element of other removes at most one element; every removal is tried.
    bool removeAll(Collection<T>& other) override {
        bool result = true;
        if (isSelf(other)) {
            // Each removal moves the elements under a walk over ourselves, which would then skip
            // some: remove the elements from before, so the collection ends empty (but for
            // elements that equal nothing, such as NaN).
            for (const T& x : this->toArray()) {
                result = this->remove(x) && result;
            }
            return result;
        }
        auto it = other.iterator();
        while (it->hasNext()) {
            result = this->remove(it->next()) && result;
        }
        return result;
    }

    std::vector<T> toArray() override {
        std::vector<T> array(static_cast<std::size_t>(this->size()), detail::elementDefault<T>());
        auto it = this->iterator();
        for (std::size_t i = 0; i < array.size() && it->hasNext(); ++i) {
            array[i] = it->next();
        }
        return array;
    }

    // The callback gets a copy of each element: assigning through its reference leaves the
    // collection unchanged.
    int forEach(const Callback& callback) override {
        auto it = this->iterator();
        while (it->hasNext()) {
            T element = it->next();
            int result = callback(element);
            if (result != 0) {
                return result;
            }
        }
        return 0;
    }

  protected:
    // True when other is this very collection, seen through its interface.
    bool isSelf(const Collection<T>& other) const {
        return &other == static_cast<const Collection<T>*>(this);
    }
};

}  // namespace util
