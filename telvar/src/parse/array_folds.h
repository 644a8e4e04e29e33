#pragma once

// The fold of an array's elements read in pieces at once: each worker merges the elements it
// read into one value where that gives what merging them one by one gives, so that the calling
// thread merges one value per piece.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "telvar/value/merge.h"
#include "telvar/value/value.h"

namespace telvar::detail {

// An array's elements merged as they arrive: the array comes out as its one merged element, or
// empty. The elements of a piece are left to their worker to let go.
struct MergeElements {
  using Output = Value;
  struct State {
    Value merged;
    bool any = false;
  };
  // Fewer elements are not folded: wide records come one or two to a worker at a time and share
  // few keys, so that their fold would cost the worker without sparing the calling thread.
  static constexpr std::size_t kFoldFrom = 4;

  State start() const { return {}; }
  void add(State& s, Value&& element) const {
    s.merged = s.any ? mergedInto(std::move(s.merged), element) : std::move(element);
    s.any = true;
  }
  // Where `elements` were read (on a worker, unless the calling thread came to them first): they
  // become their fold alone, let go where they were made, or stay with `empty` after them where
  // the fold cannot stand for them.
  void prepareOnWorker(std::vector<Value>& elements) const;
  // Pieces come after the first element: their fold is merged where it gives the same as their
  // elements, else the elements are merged from where they lie, or as `readAgain()` gives them
  // once only the fold was kept. `read` bytes of `text` are read once this piece is: the array's
  // bytes once its end is known, else the rest of the document's.
  template <class ReadAgain>
  void addPiece(State& s, std::vector<Value>& piece, std::size_t read, std::size_t text,
                const ReadAgain& readAgain) const {
    if (piece.size() == 1) {
      if (mergeFold(s, piece.front(), read, text)) return;
      std::vector<Value> elements = readAgain();
      mergeEach(s, elements, read, text);
    } else if (!mergeFold(s, piece.back(), read, text)) {
      piece.pop_back();
      mergeEach(s, piece, read, text);
    }
  }

  Output finish(State&& s) const {
    return Value::arrayMoving(s.any ? std::span<Value>(&s.merged, 1) : std::span<Value>());
  }

 private:
  // Merges a piece's `fold` when it gives what its elements give, else tells so.
  bool mergeFold(State& s, const Value& fold, std::size_t read, std::size_t text) const;
  void mergeEach(State& s, std::span<const Value> elements, std::size_t read,
                 std::size_t text) const;
};

}  // namespace telvar::detail
