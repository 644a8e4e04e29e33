#include "parse/array_folds.h"

#include <algorithm>
#include <optional>

#include "telvar/value/detectable.h"

namespace telvar::detail {
namespace {

// Folds made where a large array's elements were read. Merging the elements one by one on the
// calling thread keeps the workers waiting for it: each worker folds the elements it read into one
// value, and the calling thread merges that one value.
//
// `A + fold(e1 ... ek)` is what `A + e1 + ... + ek` gives wherever the kinds in each place agree:
// objects join their keys in order of first appearance, arrays fold their elements in order,
// nulls wrap, a `mixed` stays so, and each rule for scalars of one detection class (a bool's
// "and", a number's last double else first number, a text's first, or last for web addresses) is
// associative. It is not where kinds or detection classes meet that do not agree (the first merge
// that fails decides the result, and a piece's fold hides where that was), where a value meets a
// null holding a value (the null's value is merged first), and where an `empty` member of A meets
// elements that lack it and then give it as null. So the fold stands for its elements only when
// checked: the elements against the fold where they were read (`kindsKept`), the fold against A
// on the calling thread (`mergesAsItsElements`).

using Kind = Value::Kind;

// The value a null holds, else the value itself (a plain null too); `held` keeps a scalar that
// the null holds in place.
const Value& throughNull(const Value& v, std::optional<Value>& held) {
  if (!v.is(Kind::null)) return v;
  if (const Value* inner = v.nullInnerNode()) return *inner;
  held = v.nullInner();
  return held ? *held : v;
}

// Whether every value within `element` has the kind, and for texts and numbers the detection
// class, of the value in its place in `fold`, the left fold of elements among them `element`.
// Where two of them disagree, their merge gave `mixed` or a value of another class: the fold is
// then not what the elements give after a value.
bool kindsKept(const Value& element, const Value& fold) {
  if (element.is(Kind::null)) return true;  // a parsed null holds nothing
  std::optional<Value> held;
  const Value& merged = throughNull(fold, held);
  if (merged.kind() != element.kind()) return false;
  if (element.is(Kind::string)) {
    return textClassOf(element.stringValue()) == textClassOf(merged.stringValue());
  }
  if (element.is(Kind::number)) {
    return isIntervalNumber(element.numberValue()) == isIntervalNumber(merged.numberValue());
  }
  if (element.is(Kind::object)) {
    // Records mostly give their keys in one order: the member at the same place is tried first,
    // by its bytes, before the look-up that hashes the key.
    const ValueMap& members = merged.objectValue().dictionary;
    const std::span<const ValueMap::Member> folded = members.entries();
    const std::span<const ValueMap::Member> own = element.objectValue().dictionary.entries();
    for (std::size_t i = 0; i < own.size(); ++i) {
      const Value* member = i < folded.size() && folded[i].first == own[i].first
                                ? &folded[i].second
                                : members.find(own[i].first);
      if (!member || !kindsKept(own[i].second, *member)) return false;
    }
  } else if (element.is(Kind::array)) {
    // A list that met no other lies in the fold as it was read (merged lists are one element).
    const std::span<const Value> values = merged.arrayValue().values;
    if (values.size() != 1) return true;
    for (const Value& value : element.arrayValue().values) {
      if (!kindsKept(value, values[0])) return false;
    }
  }
  return true;
}

// Whether merging `fold`, the left fold of elements whose kinds all agree (`kindsKept`), into
// `merged` gives what merging the elements into it one by one gives (see above).
bool mergesAsItsElements(const Value& merged, const Value& fold) {
  // An `empty` takes the other side whole; an `empty` in the fold is a list of no elements. A
  // `mixed` stays so, made nullable where the fold is (checked before nulls: its own null holds
  // it too).
  if (merged.is(Kind::empty) || fold.is(Kind::empty) || merged.is(Kind::mixed)) return true;
  if (fold.is(Kind::null)) {
    if (!fold.hasNullInner()) return true;     // makes `merged` nullable, as its elements do
    if (!merged.is(Kind::null)) return false;  // its value would be merged before `merged`
  } else if (merged.is(Kind::null) && !merged.hasNullInner()) {
    return true;  // a plain null takes the fold as nullable, as it takes the elements
  }
  std::optional<Value> heldMine;
  std::optional<Value> heldTheirs;
  const Value& mine = throughNull(merged, heldMine);
  const Value& theirs = throughNull(fold, heldTheirs);
  if (mine.is(Kind::empty) || mine.is(Kind::null) || mine.is(Kind::mixed)) return true;
  if (mine.kind() != theirs.kind()) return false;
  switch (mine.kind()) {
    case Kind::bool_:
    case Kind::number:
    case Kind::string:
      return true;
    case Kind::object: {
      const Value::Object& own = mine.objectValue();
      const Value::Object& other = theirs.objectValue();
      if (!own.keysInMemberOrder() || !other.keysInMemberOrder()) return false;
      for (const auto& [key, value] : other.dictionary.entries()) {
        // A member only the fold has becomes nullable either way.
        const Value* member = own.dictionary.find(key);
        if (!member) continue;
        // An `empty` member that elements lack becomes a null holding `empty`, one that they
        // give as null becomes that null: the fold's plain null may stand for either.
        if (member->is(Kind::empty) && value.is(Kind::null) && !value.hasNullInner()) return false;
        if (!mergesAsItsElements(*member, value)) return false;
      }
      return true;
    }
    case Kind::array: {
      const std::span<const Value> own = mine.arrayValue().values;
      const std::span<const Value> other = theirs.arrayValue().values;
      // A fold's list of other than one element is one element's own, merged as it was read.
      if (other.size() != 1 || own.empty()) return true;
      // A list of several in `merged` is not folded yet: its fold is not at hand to check.
      return own.size() == 1 && mergesAsItsElements(own[0], other[0]);
    }
    default:
      return false;  // kinds that only refining gives
  }
}

// Records with keys of their own (wide records) grow the fold with the text. Once the fold is
// large and half full, its members and look-up table are sized for the whole array at the rate
// so far, where doubling took several steps, each copying the members and moving the table.
// Samples whose records share their keys never grow the
// fold this large. A guess too high (records that stop adding keys) costs the room it takes,
// so that one step grows the fold at most eightfold; should it outgrow the guess, it grows on.
void sizeForTheRest(Value& merged, std::size_t read, std::size_t text) {
  constexpr std::size_t kSizedFrom = std::size_t{1} << 15;
  constexpr double kMostGrowth = 8;
  Value::Object* object = merged.is(Kind::object) ? merged.uniqueObject() : nullptr;
  if (!object || read == 0) return;
  ValueMap& members = object->dictionary;
  const std::size_t size = members.size();
  if (size < kSizedFrom || size < members.capacity() / 2) return;
  const double expected =
      std::min(static_cast<double>(size) * static_cast<double>(text) / static_cast<double>(read),
               kMostGrowth * static_cast<double>(size));
  // Below 2^32 members, as many as a map holds.
  if (expected >= 2 * static_cast<double>(members.capacity()) && expected < 4e9) {
    members.reserve(static_cast<std::size_t>(expected));
  }
}

}  // namespace

void MergeElements::prepareOnWorker(std::vector<Value>& elements) const {
  Value fold;
  if (elements.size() >= kFoldFrom) {
    fold = elements.front();
    for (std::size_t i = 1; i < elements.size(); ++i) {
      fold = mergedInto(std::move(fold), elements[i]);
    }
    for (const Value& element : elements) {
      if (!kindsKept(element, fold)) {
        fold = Value::empty();
        break;
      }
    }
  }
  if (fold.is(Kind::empty)) {
    elements.push_back(std::move(fold));
  } else {
    // Only the fold goes on: the elements' trees are freed here, on the thread that made them,
    // and what waits to be collected stays small.
    std::vector<Value> kept;
    kept.push_back(std::move(fold));
    elements.swap(kept);
  }
}

bool MergeElements::mergeFold(State& s, const Value& fold, std::size_t read,
                              std::size_t text) const {
  if (fold.is(Kind::empty) || !mergesAsItsElements(s.merged, fold)) return false;
  s.merged = mergedInto(std::move(s.merged), fold);
  sizeForTheRest(s.merged, read, text);
  return true;
}

void MergeElements::mergeEach(State& s, std::span<const Value> elements, std::size_t read,
                              std::size_t text) const {
  for (const Value& element : elements) s.merged = mergedInto(std::move(s.merged), element);
  sizeForTheRest(s.merged, read, text);
}

}  // namespace telvar::detail
