#pragma once

#include <memory>
#include <utility>

#include "util/collection.h"
#include "util/iterator.h"
#include "util/list.h"

namespace util {

// The doubly linked list: a chain of elements with a first and a last end and an element count.
// Every change goes through LinkedListIterator, the only code that links and unlinks elements.
// The list owns its elements; a removed element is released at once.
//
// A cursor call without its precondition (next() at the end, previous() at the start, remove()
// or set() with no last-returned element) ends the process with status 1, as a position outside
// 0 to size() does, instead of following a null link.
template <typename T>
class LinkedList : public AbstractSequentialList<T> {
  public:
    class ListElement;
    class LinkedListIterator;

    LinkedList() : first_(nullptr), last_(nullptr), count_(0) {}

    ~LinkedList() override {
        ListElement* e = first_;
        while (e != nullptr) {
            delete std::exchange(e, e->next);
        }
    }

    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    [[nodiscard]] std::unique_ptr<ListIterator<T>> listIterator() override {
        return std::make_unique<LinkedListIterator>(*this, first_, 0);
    }

    int size() override { return count_; }

  private:
    ListElement* first_;
    ListElement* last_;
    int count_;
};

// One link of the chain. Linking its neighbours to it is the iterator's work.
template <typename T>
class LinkedList<T>::ListElement {
  public:
    ListElement(ListElement* before, ListElement* after, T value)
        : next(after), prev(before), data(std::move(value)) {}

    ListElement* next;
    ListElement* prev;
    T data;
};

// The list's cursor. It stands before `current`, or at the end when `current` is null; `index`
// is kept in step by every move and never recomputed from the chain.
template <typename T>
class LinkedList<T>::LinkedListIterator final : public ListIterator<T> {
  public:
    LinkedListIterator(LinkedList& outer, ListElement* start, int startIndex)
        : current_(start),
          index_(startIndex),
          lastReturned_(nullptr),
          lastWasNext_(false),
          outer_(outer) {}

    // Forgets the last-returned element; lastWasNext_ stays as it was.
    void toEnd() override {
        current_ = nullptr;
        index_ = outer_.count_;
        lastReturned_ = nullptr;
    }

    // Links v in before current_ and stands before it, so the following next() returns v. The
    // last-returned element stays, so remove() and set() still act on it.
    void add(T v) override {
        ListElement* e;
        if (outer_.first_ == nullptr) {
            e = new ListElement(nullptr, nullptr, std::move(v));
            outer_.first_ = e;
            outer_.last_ = e;
        } else if (current_ == nullptr) {
            e = new ListElement(outer_.last_, nullptr, std::move(v));
            outer_.last_->next = e;
            outer_.last_ = e;
        } else {
            e = new ListElement(current_->prev, current_, std::move(v));
            if (current_->prev != nullptr) {
                current_->prev->next = e;
            } else {
                outer_.first_ = e;
            }
            current_->prev = e;
        }
        current_ = e;
        ++outer_.count_;
    }

    bool hasNext() override { return current_ != nullptr; }

    T next() override {
        if (current_ == nullptr) {
            detail::stopOnMisuse();
        }
        lastReturned_ = current_;
        current_ = current_->next;
        ++index_;
        lastWasNext_ = true;
        return lastReturned_->data;
    }

    bool hasPrevious() override {
        return current_ != nullptr ? current_->prev != nullptr : outer_.last_ != nullptr;
    }

    T previous() override {
        if (!hasPrevious()) {
            detail::stopOnMisuse();
        }
        current_ = current_ != nullptr ? current_->prev : outer_.last_;
        --index_;
        lastReturned_ = current_;
        lastWasNext_ = false;
        return current_->data;
    }

    int nextIndex() override { return hasNext() ? index_ : outer_.count_; }

    // The count, not -1, at the start.
    int previousIndex() override { return hasPrevious() ? index_ - 1 : outer_.count_; }

    // After next() the cursor keeps its place in the remaining sequence; after previous() it
    // stands before the removed element's successor.
    void remove() override {
        ListElement* r = lastReturned_;
        if (r == nullptr) {
            detail::stopOnMisuse();
        }
        if (r->prev != nullptr) {
            r->prev->next = r->next;
        } else {
            outer_.first_ = r->next;
        }
        if (r->next != nullptr) {
            r->next->prev = r->prev;
        } else {
            outer_.last_ = r->prev;
        }
        current_ = r->next;
        lastReturned_ = nullptr;
        if (lastWasNext_) {
            --index_;
        }
        --outer_.count_;
        delete r;
    }

    void set(T v) override {
        if (lastReturned_ == nullptr) {
            detail::stopOnMisuse();
        }
        lastReturned_->data = std::move(v);
    }

  private:
    ListElement* current_;
    int index_;
    ListElement* lastReturned_;
    bool lastWasNext_;
    LinkedList& outer_;
};

}  // namespace util
