#pragma once

// How the grammar gathers what it reads into values: the text of a string or key, the elements
// of an array and the members of an object, each made into its value once, at the end.

#include <bit>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "parse/json_scans.h"
#include "telvar/parse/parser.h"
#include "telvar/value/value.h"

namespace telvar::detail {

using parse::JoinedText;

// Gathers the runs and escapes of a string, runs that follow each other joined.
struct CollectPieces {
  using State = JoinedText<InPlaceText>;
  State start() const { return {}; }
  void add(State& s, StringPiece piece) const {
    if (!piece.text.empty()) {
      s.add(piece.text);
    } else {
      s.flush();
      char bytes[4];
      s.text.append({bytes, encodeUtf8(piece.codePoint, bytes)});
    }
  }
  void add(State& s, std::string_view run) const { s.add(run); }
  void addRun(State& s, std::string_view run) const { s.add(run); }
  /// The whole text, valid while `s` lives.
  static std::string_view text(State& s) {
    if (s.onlyPending()) return s.pending;
    s.flush();
    return s.text.view();
  }
};

// The runs and escapes of a string value, made into the value: text gathered from several is
// copied once, into the value, rather than held on its own first.
struct CollectStringValue : CollectPieces {
  using Output = Value;
  Output finish(State&& s) const { return Value::string(text(s)); }
  Output single(std::string_view run) const { return Value::string(run); }
};

// The same for a key, made straight into the key: no text of its own to let go of afterwards.
struct CollectKey : CollectPieces {
  using Output = Key;
  Output finish(State&& s) const { return Key(text(s)); }
  Output single(std::string_view run) const { return Key(run); }
};

// Gathers the elements of one container in order: the first few in place, so that the usual
// small container allocates nothing until its node is made, which takes them over as they lie.
// The places at hand are raw storage: only the elements gathered are ever made, and those taken
// over are not destroyed here.
template <class T>
class Gathered {
 public:
  static constexpr std::size_t kInPlace = 16;

  Gathered() noexcept {}  // NOLINT: the places at hand stay raw
  Gathered(const Gathered&) = delete;
  Gathered& operator=(const Gathered&) = delete;
  ~Gathered() { std::destroy_n(first(), m_count); }

  [[nodiscard]] std::size_t size() const noexcept {
    return m_rest.empty() ? m_count : m_rest.size();
  }
  [[nodiscard]] const T& operator[](std::size_t i) const {
    return m_rest.empty() ? first()[i] : m_rest[i];
  }
  void push(T&& element) {
    if (m_rest.empty()) {
      if (m_count < kInPlace) {
        new (first() + m_count) T(std::move(element));
        ++m_count;
        return;
      }
      // Past the places at hand, all elements move to the heap, so that they stay contiguous.
      m_rest.reserve(kInPlace * 2);
      m_rest.insert(m_rest.end(), std::make_move_iterator(first()),
                    std::make_move_iterator(first() + m_count));
      std::destroy_n(first(), m_count);
      m_count = 0;
    }
    m_rest.push_back(std::move(element));
  }
  /// The elements, to be moved from.
  [[nodiscard]] std::span<T> elements() noexcept {
    return m_rest.empty() ? std::span<T>(first(), m_count) : std::span<T>(m_rest);
  }
  /// What `take` makes of the elements, which it takes over as they lie where they are in place
  /// (they are then not destroyed here), or what `move` makes of them, moved from.
  template <class Take, class Move>
  auto handOver(Take take, Move move) {
    if (!m_rest.empty()) return move(std::span<T>(m_rest));
    auto made = take(std::span<T>(first(), m_count));
    m_count = 0;
    return made;
  }

 private:
  [[nodiscard]] T* first() noexcept { return std::launder(reinterpret_cast<T*>(m_places)); }
  [[nodiscard]] const T* first() const noexcept {
    return std::launder(reinterpret_cast<const T*>(m_places));
  }

  alignas(T) unsigned char m_places[kInPlace * sizeof(T)];
  std::size_t m_count = 0;
  std::vector<T> m_rest;
};

// An array's elements, made into the array.
struct CollectElements {
  using Output = Value;
  using State = Gathered<Value>;
  State start() const { return {}; }
  void add(State& s, Value&& element) const { s.push(std::move(element)); }
  /// What the worker that read some of the elements does with them: nothing here.
  void prepareOnWorker(std::vector<Value>&) const {}
  template <class ReadAgain>
  void addPiece(State& s, std::vector<Value>& piece, std::size_t, std::size_t,
                const ReadAgain&) const {
    for (Value& element : piece) s.push(std::move(element));
  }
  Output finish(State&& s) const { return s.handOver(Value::arrayTaking, Value::arrayMoving); }
};

// An object's members as they arrive, made into the object: the first of equivalent keys wins,
// and the key order is the order of the members kept. Small objects are checked for repeats by
// scanning; past a few dozen members a hashed map takes over.
struct CollectMembers {
  using Output = Value;
  static constexpr std::size_t kScanned = 32;  // at most the bits of `ascii`
  struct State {
    // Not an aggregate: making one from {} would first zero all of it, the raw places of
    // `members` too.
    State() noexcept {}  // NOLINT
    Gathered<ValueMap::Member> members;
    std::uint32_t ascii = 0;      // per gathered key, so that two ASCII keys compare by bytes
    std::uint64_t asciiSeen = 0;  // a bit per hash of each gathered ASCII key
    std::optional<ValueMap> large;
  };
  State start() const { return {}; }

  // A cheap hash of a key, one of 64 bits: ASCII keys whose bits differ differ. The byte before
  // the last tells numbered keys apart ("field_12", "field_22"), which otherwise share bits and
  // are compared with every key gathered.
  static std::uint64_t hashBit(std::string_view key) {
    const auto at = [&](std::size_t k) {
      return static_cast<std::size_t>(parse::detail::byteAt(key, k));
    };
    const std::size_t n = key.size();
    const std::size_t h =
        n == 0 ? 0 : n * 7 + at(0) * 3 + at(n - 1) + (n >= 2 ? at(n - 2) * 11 : 0);
    return std::uint64_t{1} << (h & 63);
  }

  void add(State& s, ValueMap::Member&& member) const {
    const std::string_view key = member.first.view();
    if (s.large) {
      s.large->insertIfAbsent(std::move(member.first), std::move(member.second));
      return;
    }
    const bool ascii = member.first.ascii();
    const std::uint64_t bit = ascii ? hashBit(key) : 0;
    // An ASCII key unlike every ASCII key so far needs comparing only with the others, which
    // may still be canonically equal to it. Fewer than `kScanned` members are gathered here, one
    // bit each.
    const auto gatheredBits =
        static_cast<std::uint32_t>((std::uint64_t{1} << s.members.size()) - 1);
    std::uint32_t compared =
        (ascii && (s.asciiSeen & bit) == 0 ? ~s.ascii : ~std::uint32_t{0}) & gatheredBits;
    for (; compared != 0; compared &= compared - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(compared));
      const Key& gathered = s.members[i].first;
      const bool bothAscii = ascii && ((s.ascii >> i) & 1) != 0;
      if (bothAscii ? gathered == key : textEquals(gathered, key)) return;
    }
    s.members.push(std::move(member));
    if (ascii) {
      s.ascii |= std::uint32_t{1} << (s.members.size() - 1);
      s.asciiSeen |= bit;
    }
    if (s.members.size() == kScanned) {
      auto gathered = s.members.elements();
      s.large.emplace(std::vector<ValueMap::Member>(std::make_move_iterator(gathered.begin()),
                                                    std::make_move_iterator(gathered.end())));
    }
  }
  Output finish(State&& s) const {
    if (s.large) return Value::object({}, std::move(*s.large));
    return s.members.handOver(Value::objectTakingDistinct, [](std::span<ValueMap::Member> m) {
      return Value::objectMovingDistinct(m);
    });
  }
};

}  // namespace telvar::detail
