#pragma once

#include <memory>
#include <utility>

#include "util/collection.h"
#include "util/iterator.h"

namespace util {

// A collection whose elements have positions 0 to size() - 1.
template <typename T>
class List : public virtual Collection<T> {
  public:
    using Collection<T>::add;
    using Collection<T>::addAll;

    // Inserts v at index; the elements from index on move up by one.
    virtual bool add(int index, T v) = 0;
    virtual bool addFirst(T v) = 0;
    // Inserts the elements of other, in other's order, from index on.
    virtual bool addAll(int index, Collection<T>& other) = 0;
    virtual T get(int index) = 0;
    virtual int indexOf(const T& x) = 0;
    virtual int lastIndexOf(const T& x) = 0;
    // A new list iterator before the first element, owned by the caller.
    [[nodiscard]] virtual std::unique_ptr<ListIterator<T>> listIterator() = 0;
    virtual T removeAt(int index) = 0;
    // Stores v at index and returns the element it held.
    virtual T set(int index, T v) = 0;
};

// A list that carries out every collection and list operation through a fresh list iterator;
// a concrete list supplies only `listIterator()` and `size()`. Reaching position i walks i steps
// from the first element.
template <typename T>
class AbstractSequentialList : public AbtractCollection<T>, public List<T> {
  public:
    using AbtractCollection<T>::addAll;

    // Removes the elements one at a time from the front.
    void clear() override {
        auto it = listIterator();
        while (it->hasNext()) {
            it->next();
            it->remove();
        }
    }

    bool add(T v) override {
        auto it = listIterator();
        it->toEnd();
        it->add(std::move(v));
        return true;
    }

    bool remove(const T& x) override {
        auto it = listIterator();
        while (it->hasNext()) {
            if (detail::elementEquals(it->next(), x)) {
                it->remove();
                return true;
            }
        }
        return false;
    }

    [[nodiscard]] std::unique_ptr<Iterator<T>> iterator() override { return listIterator(); }

    // The other collection's elements go to the FRONT, in its order (the growable array appends
    // instead). An array, through the inherited addAll, is appended.
    bool addAll(Collection<T>& other) override { return addAll(0, other); }

    [[nodiscard]] std::unique_ptr<ListIterator<T>> listIterator() override = 0;

    bool addFirst(T v) override {
        auto it = listIterator();
        it->add(std::move(v));
        return true;
    }

    bool add(int index, T v) override {
        auto it = listIterator(index);
        it->add(std::move(v));
        return true;
    }

    // Each added element is stepped over so the following one goes after it.
    bool addAll(int index, Collection<T>& other) override {
        auto it = listIterator(index);
        if (this->isSelf(other)) {
            // Walking ourselves would, at any position but the front, run into the elements just
            // added and never end: insert a copy of the elements from before.
            for (T& x : this->toArray()) {
                it->add(std::move(x));
                it->next();
            }
            return true;
        }
        auto source = other.iterator();
        while (source->hasNext()) {
            it->add(source->next());
            it->next();
        }
        return true;
    }

    T get(int index) override { return listIterator(index)->next(); }

    int indexOf(const T& x) override {
        auto it = listIterator();
        while (it->hasNext()) {
            int i = it->nextIndex();
            if (detail::elementEquals(it->next(), x)) {
                return i;
            }
        }
        return -1;
    }

    // Always walks the whole list.
    int lastIndexOf(const T& x) override {
        int result = -1;
        auto it = listIterator();
        while (it->hasNext()) {
            int i = it->nextIndex();
            if (detail::elementEquals(it->next(), x)) {
                result = i;
            }
        }
        return result;
    }

    T removeAt(int index) override {
        auto it = listIterator(index);
        T r = it->next();
        it->remove();
        return r;
    }

    T set(int index, T v) override {
        auto it = listIterator(index);
        T old = it->next();
        it->set(std::move(v));
        return old;
    }

  private:
    // A fresh iterator walked forward from the first element to position index. A position
    // outside 0 to size() is found out only at the end of the list, and ends the process with
    // status 1 before anything has changed.
    [[nodiscard]] std::unique_ptr<ListIterator<T>> listIterator(int index) {
        auto it = listIterator();
        while (it->hasNext()) {
            if (it->nextIndex() == index) {
                return it;
            }
            it->next();
        }
        if (it->nextIndex() != index) {
            detail::stopOnMisuse();
        }
        return it;
    }
};

}  // namespace util
