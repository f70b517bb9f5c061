#pragma once

namespace util {

// A forward walk over a container's elements. The cursor stands between elements; `next` hands
// out a copy of the element after it.
template <typename T>
class Iterator {
  public:
    Iterator() = default;
    virtual ~Iterator() = default;
    // Iterators are handed out by pointer and stand for one walk; a copy would slice it.
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;

    virtual bool hasNext() = 0;
    virtual T next() = 0;
};

// A walk over a list in both directions that can also change the list at the cursor.
template <typename T>
class ListIterator : public Iterator<T> {
  public:
    // Inserts v before the element that `next` would have returned; the following `next`
    // returns v.
    virtual void add(T v) = 0;
    virtual bool hasPrevious() = 0;
    // The index of the element `next` would return, or the list's size at the end.
    virtual int nextIndex() = 0;
    virtual T previous() = 0;
    // The index of the element `previous` would return, or the list's size (not -1) at the
    // start.
    virtual int previousIndex() = 0;
    // Removes the element last returned by `next` or `previous`.
    virtual void remove() = 0;
    // Replaces the element last returned by `next` or `previous`.
    virtual void set(T v) = 0;
    // Moves the cursor past the last element and forgets the last returned element.
    virtual void toEnd() = 0;
};

}  // namespace util
