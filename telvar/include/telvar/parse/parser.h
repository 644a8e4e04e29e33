#pragma once

// Parser combinators. A parser is a pure function from the remaining input to nothing (no match)
// or an output with the input that is left. Combinators are small class templates composed at
// compile time, so a grammar written with them costs about what a hand-written parser costs;
// `Parser<O>` is the cheap shared handle that erases a composed type (for shared and recursive
// rules). The unit of input is the Unicode code point (one well-formed UTF-8 sequence), as in
// JSON's own grammar; two characters are equal when they are canonically equivalent (the Kelvin
// sign is "K"). ASCII takes fast paths (repetitions of one-character rules skip ASCII runs in
// bulk, and `oneOfByFirstByte` tries only the alternatives that can start with the next byte).
//
// Errors: a parse function may throw. Every combinator lets the exception pass unchanged and runs
// nothing further, dropping what it had collected.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "telvar/parse/detail/byte_scan.h"
#include "telvar/unicode/text.h"

namespace telvar::parse {

/// The remaining input: a view into the caller's text, and how many nested containers enclose
/// this point (see `nested`).
struct Input {
  std::string_view text;
  // As wide as a pointer: an input is copied whole at every call, and a narrower field (with its
  // padding) would be written in parts and read back at once, which stalls.
  std::ptrdiff_t depth = 0;

  Input() = default;
  // NOLINTNEXTLINE: a text is an input
  Input(std::string_view t, std::ptrdiff_t d = 0) : text(t), depth(d) {}
  // Copied field by field: a copy as one block would read back at once fields that were just
  // written one by one, which stalls.
  Input(const Input& o) : text(o.text.data(), o.text.size()), depth(o.depth) {}
  Input& operator=(const Input& o) {
    text = std::string_view(o.text.data(), o.text.size());
    depth = o.depth;
    return *this;
  }
  /// The input after its first `n` bytes (`n` at most the size of the text).
  [[nodiscard]] Input advanced(std::size_t n) const {
    return Input(std::string_view(text.data() + n, text.size() - n), depth);
  }
  /// The first `n` bytes of the text (`n` at most its size).
  [[nodiscard]] std::string_view first(std::size_t n) const { return {text.data(), n}; }
  friend bool operator==(const Input& a, const Input& b) {
    return a.text.data() == b.text.data() && a.text.size() == b.text.size() && a.depth == b.depth;
  }
};

template <class O>
struct Match {
  O output;
  Input rest;
};

template <class O>
using Result = std::optional<Match<O>>;

/// For each ASCII byte, whether the one character made of that byte alone matches (a rule that
/// reads one character can expose this so that repetitions skip plain ASCII text in bulk).
using AsciiTable = std::array<bool, 128>;

namespace detail {
/// The byte of the input's first character when that character is one ASCII byte, else -1.
TELVAR_PARSE_INLINE inline int singleByteCharacter(std::string_view t) {
  if (t.empty() || byteAt(t, 0) >= 0x80) return -1;
  return static_cast<int>(byteAt(t, 0));
}

}  // namespace detail

/// Anything with an `Output` type and `Result<Output> parse(const Input&) const`.
template <class P>
concept Rule = requires(const P& p, Input i) {
  typename P::Output;
  { p.parse(i) } -> std::same_as<Result<typename P::Output>>;
};

template <Rule P>
using OutputOf = typename P::Output;

namespace detail {
[[noreturn]] inline void programmingError(const char* message) {
  std::fprintf(stderr, "telvar: %s\n", message);
  std::fflush(stderr);
  std::abort();
}
}  // namespace detail

/// The shared, type-erased parser handle. Copying shares the composed parser.
template <class O>
class Parser {
 public:
  using Output = O;

  template <Rule P>
  requires(std::same_as<OutputOf<P>, O> && !std::same_as<std::decay_t<P>, Parser>)
      Parser(P p)  // NOLINT: every rule converts to its handle
      : m_impl(std::make_shared<const Model<P>>(std::move(p))) {}

  /// A parser from a plain function.
  explicit Parser(std::function<Result<O>(Input)> f)
      : m_impl(std::make_shared<const Model<FunctionRule>>(FunctionRule{std::move(f)})) {}

  Result<O> parse(const Input& input) const { return m_impl->parse(input); }
  /// Runs the parser on a whole text, at nesting depth 0.
  Result<O> parse(std::string_view text) const { return m_impl->parse(Input(text)); }

 private:
  struct FunctionRule {
    using Output = O;
    std::function<Result<O>(Input)> f;
    Result<O> parse(const Input& i) const { return f(i); }
  };
  struct Concept {
    virtual ~Concept() = default;
    virtual Result<O> parse(const Input& input) const = 0;
  };
  template <class P>
  struct Model final : Concept {
    explicit Model(P p) : rule(std::move(p)) {}
    Result<O> parse(const Input& input) const override { return rule.parse(input); }
    P rule;
  };
  std::shared_ptr<const Concept> m_impl;
};

// ---------------------------------------------------------------------------------------------
// Sequencing and transforming

template <Rule A, Rule B>
struct Zip {
  using Output = std::pair<OutputOf<A>, OutputOf<B>>;
  A a;
  B b;
  Result<Output> parse(const Input& i) const {
    auto ra = a.parse(i);
    if (!ra) return std::nullopt;
    auto rb = b.parse(ra->rest);
    if (!rb) return std::nullopt;
    return Match<Output>{Output(std::move(ra->output), std::move(rb->output)), rb->rest};
  }
};

/// Sequencing keeping both outputs.
template <Rule A, Rule B>
Zip<A, B> zip(A a, B b) {
  return {std::move(a), std::move(b)};
}

template <Rule A, Rule B>
struct KeepLeft {
  using Output = OutputOf<A>;
  A a;
  B b;
  // Always inline: a token (a rule and the whitespace after it) is a KeepLeft, and a call for
  // every separator and key is measurable.
  TELVAR_PARSE_INLINE Result<Output> parse(const Input& i) const {
    // One named result, returned on every path, so that the output is never moved.
    Result<Output> ra = a.parse(i);
    if (ra) {
      if (auto rb = b.parse(ra->rest)) {
        ra->rest = rb->rest;
      } else {
        ra.reset();
      }
    }
    return ra;
  }
};

/// Sequencing keeping the left output (zip, then the first element).
template <Rule A, Rule B>
KeepLeft<A, B> keepLeft(A a, B b) {
  return {std::move(a), std::move(b)};
}

template <Rule A, Rule B>
struct KeepRight {
  using Output = OutputOf<B>;
  A a;
  B b;
  Result<Output> parse(const Input& i) const {
    auto ra = a.parse(i);
    if (!ra) return std::nullopt;
    return b.parse(ra->rest);
  }
};

/// Sequencing keeping the right output (zip, then the second element).
template <Rule A, Rule B>
KeepRight<A, B> keepRight(A a, B b) {
  return {std::move(a), std::move(b)};
}

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

template <Rule P, class F>
struct Map {
  using FResult = std::invoke_result_t<const F&, OutputOf<P>&&>;
  static_assert(detail::IsOptional<FResult>::value, "a map transform returns an optional");
  using Output = typename FResult::value_type;
  P p;
  F f;
  Result<Output> parse(const Input& i) const {
    auto r = p.parse(i);
    if (!r) return std::nullopt;
    auto out = f(std::move(r->output));
    if (!out) return std::nullopt;
    return Match<Output>{std::move(*out), r->rest};
  }
};

/// Transforms the output; a transform that yields nothing turns the match into no match.
template <Rule P, class F>
Map<P, F> map(P p, F f) {
  return {std::move(p), std::move(f)};
}

template <Rule P, class G>
struct FlatMap {
  using Next = std::decay_t<std::invoke_result_t<const G&, OutputOf<P>&&>>;
  static_assert(Rule<Next>, "a flatMap continuation returns a parser");
  using Output = OutputOf<Next>;
  P p;
  G g;
  Result<Output> parse(const Input& i) const {
    auto r = p.parse(i);
    if (!r) return std::nullopt;
    return g(std::move(r->output)).parse(r->rest);
  }
};

/// Chooses the continuation from what was parsed.
template <Rule P, class G>
FlatMap<P, G> flatMap(P p, G g) {
  return {std::move(p), std::move(g)};
}

// ---------------------------------------------------------------------------------------------
// Alternatives and repetition

template <Rule A, Rule B>
requires std::same_as<OutputOf<A>, OutputOf<B>>
struct OrElse {
  using Output = OutputOf<A>;
  A a;
  B b;
  Result<Output> parse(const Input& i) const {
    // One named result, returned on every path, so that the usual output, a's, is never moved.
    Result<Output> r = a.parse(i);
    if (!r) r = b.parse(i);
    return r;
  }
};

/// The first alternative that matches, a before b.
template <Rule A, Rule B>
OrElse<A, B> orElse(A a, B b) {
  return {std::move(a), std::move(b)};
}

template <Rule First, Rule... Rest>
requires(std::same_as<OutputOf<First>, OutputOf<Rest>>&&...) struct OneOf {
  using Output = OutputOf<First>;
  std::tuple<First, Rest...> parsers;
  Result<Output> parse(const Input& i) const { return tryFrom<0>(i); }

 private:
  template <std::size_t N>
  Result<Output> tryFrom(const Input& i) const {
    if constexpr (N + 1 < sizeof...(Rest) + 1) {
      if (auto r = std::get<N>(parsers).parse(i)) return r;
      return tryFrom<N + 1>(i);
    } else {
      return std::get<N>(parsers).parse(i);  // the last alternative's result is the result
    }
  }
};

/// Alternatives in order, fixed at compile time: the first match wins.
template <Rule First, Rule... Rest>
OneOf<First, Rest...> oneOf(First first, Rest... rest) {
  return {std::tuple<First, Rest...>(std::move(first), std::move(rest)...)};
}

template <class O>
struct OneOfList {
  using Output = O;
  std::vector<Parser<O>> parsers;
  Result<Output> parse(const Input& i) const {
    for (const auto& p : parsers) {
      if (auto r = p.parse(i)) return r;
    }
    return std::nullopt;
  }
};

/// Alternatives in list order; an empty list never matches.
template <class O>
OneOfList<O> oneOf(std::vector<Parser<O>> parsers) {
  return {std::move(parsers)};
}

template <Rule P>
struct StartingWith {
  using Output = OutputOf<P>;
  P p;
  AsciiTable first{};
  Result<Output> parse(const Input& i) const { return p.parse(i); }
};

/// p, declaring the single-byte (ASCII) characters that its matches can begin with: p must not
/// match an input whose first character is one ASCII byte outside `firstCharacters`. Input that
/// begins otherwise (non-ASCII) is not limited.
template <Rule P>
StartingWith<P> startingWith(std::string_view firstCharacters, P p) {
  StartingWith<P> s{std::move(p), {}};
  for (char c : firstCharacters) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) detail::programmingError("startingWith: a first character is not ASCII");
    s.first[b] = true;
  }
  return s;
}

/// Like `startingWith`, declaring every single-byte character except those of `excluded`.
template <Rule P>
StartingWith<P> startingWithNoneOf(std::string_view excluded, P p) {
  StartingWith<P> s = startingWith(excluded, std::move(p));
  for (bool& b : s.first) b = !b;
  return s;
}

template <Rule... P>
requires(sizeof...(P) > 0 && sizeof...(P) <= 32) struct OneOfByFirstByte {
  using Output = OutputOf<std::tuple_element_t<0, std::tuple<P...>>>;
  std::tuple<StartingWith<P>...> alternatives;
  std::array<std::uint32_t, 128> candidates{};  // per first byte, bit k: alternative k may match
  static constexpr std::uint32_t kAll = ~std::uint32_t{0} >> (32 - sizeof...(P));

  Result<Output> parse(const Input& i) const {
    const int b = detail::singleByteCharacter(i.text);
    return tryFrom<0>(i, b >= 0 ? candidates[b] : kAll);
  }

 private:
  template <std::size_t N>
  Result<Output> tryFrom(const Input& i, std::uint32_t mask) const {
    if (mask & (std::uint32_t{1} << N)) {
      // The last candidate's result is the result (returned without a move).
      if ((mask >> N) == 1) return std::get<N>(alternatives).parse(i);
      if (auto r = std::get<N>(alternatives).parse(i)) return r;
    }
    if constexpr (N + 1 < sizeof...(P)) {
      return tryFrom<N + 1>(i, mask);
    } else {
      return std::nullopt;
    }
  }
};

/// Alternatives in order, like `oneOf`, trying only those whose declared first characters hold
/// the input's first character when that is one ASCII byte (every alternative otherwise). Gives
/// the same results as `oneOf` of the same parsers when the declarations are true.
template <Rule... P>
requires(std::same_as<OutputOf<std::tuple_element_t<0, std::tuple<P...>>>, OutputOf<P>>&&...)
    OneOfByFirstByte<P...> oneOfByFirstByte(StartingWith<P>... alternatives) {
  OneOfByFirstByte<P...> d{{std::move(alternatives)...}, {}};
  std::size_t k = 0;
  auto declare = [&](const auto& alternative) {
    for (std::size_t b = 0; b < 128; ++b) {
      if (alternative.first[b]) d.candidates[b] |= std::uint32_t{1} << k;
    }
    ++k;
  };
  std::apply([&](const auto&... a) { (declare(a), ...); }, d.alternatives);
  return d;
}

template <Rule P>
struct Optional {
  using Output = std::optional<OutputOf<P>>;
  P p;
  Result<Output> parse(const Input& i) const {
    if (auto r = p.parse(i)) return Match<Output>{Output(std::move(r->output)), r->rest};
    return Match<Output>{Output(), i};
  }
};

/// Zero or one; always matches.
template <Rule P>
Optional<P> optional(P p) {
  return {std::move(p)};
}

/// How a repetition gathers its outputs: by default into a vector. A collector has an `Output`,
/// `Output start() const` and `void add(Output&, Element&&) const`; one that gathers into a
/// working state of its own also has a `State` type and `Output finish(State&&) const`.
template <class T>
struct CollectVector {
  using Output = std::vector<T>;
  Output start() const { return {}; }
  void add(Output& out, T&& element) const { out.push_back(std::move(element)); }
};

/// Counts the matches (for repetitions whose outputs are dropped, such as whitespace).
struct CollectCount {
  using Output = std::size_t;
  Output start() const { return 0; }
  template <class T>
  void add(Output& out, T&&) const {
    ++out;
  }
  /// A run of single-byte characters counts one per byte.
  void addRun(Output& out, std::string_view run) const { out += run.size(); }
};

/// Text gathered from pieces: pieces that follow each other in the input (the usual case: views
/// of consecutive characters) are joined as one view and copied once into `Text`, which has
/// `append(std::string_view)` and `empty()`.
template <class Text>
struct JoinedText {
  // Not an aggregate: made from {}, all of it would first be zeroed, a `Text` that leaves its
  // places raw too.
  JoinedText() noexcept(noexcept(Text())) {}  // NOLINT
  Text text;
  std::string_view pending;
  void add(std::string_view piece) {
    if (pending.data() + pending.size() == piece.data()) {
      pending = std::string_view(pending.data(), pending.size() + piece.size());
      return;
    }
    flush();
    pending = piece;
  }
  void flush() {
    text.append(pending);
    pending = {};
  }
  /// Whether the whole is the pending run: all that was flushed was empty.
  [[nodiscard]] bool onlyPending() const { return text.empty(); }
};

/// Concatenates text outputs, joining pieces that follow each other in the input.
struct CollectText {
  using Output = std::string;
  using State = JoinedText<std::string>;
  State start() const { return {}; }
  void add(State& s, std::string_view piece) const { s.add(piece); }
  /// A run of characters is one piece of text.
  void addRun(State& s, std::string_view run) const { add(s, run); }
  Output finish(State&& s) const {
    if (s.onlyPending()) return std::string(s.pending);
    s.flush();
    return std::move(s.text);
  }
};

/// Text that is a view into the input when it was read as one run of it, and owned otherwise.
/// The view stays valid as long as the input text does. Small, so that it moves cheaply.
class ViewOrText {
 public:
  ViewOrText() = default;
  explicit ViewOrText(std::string_view view) : m_view(view) {}
  explicit ViewOrText(std::string owned)
      : m_owned(std::make_unique<std::string>(std::move(owned))), m_view(*m_owned) {}
  [[nodiscard]] std::string_view text() const { return m_view; }
  [[nodiscard]] bool isOwned() const { return m_owned != nullptr; }

 private:
  std::unique_ptr<std::string> m_owned;  // the owned text, which m_view then shows
  std::string_view m_view;
};

/// Concatenates text outputs like `CollectText`, but copies nothing when all pieces follow each
/// other in the input: the result is then a view of it.
struct CollectViewOrText {
  using Output = ViewOrText;
  using State = CollectText::State;
  State start() const { return {}; }
  void add(State& s, std::string_view piece) const { s.add(piece); }
  void addRun(State& s, std::string_view run) const { add(s, run); }
  Output finish(State&& s) const {
    if (s.onlyPending()) return ViewOrText(s.pending);
    s.flush();
    return ViewOrText(std::move(s.text));
  }
};

namespace detail {
template <class C>
struct StateOf {
  using type = typename C::Output;
};
template <class C>
requires requires { typename C::State; }
struct StateOf<C> {
  using type = typename C::State;
};

template <class C, class S>
typename C::Output finish(const C& collect, S&& state) {
  if constexpr (requires { typename C::State; }) {
    return collect.finish(std::forward<S>(state));
  } else {
    return std::forward<S>(state);
  }
}

inline void checkConsumed(const Input& before, const Input& after) {
  // A repetition of a parser that matches without consuming would never end.
  if (after.text.size() >= before.text.size()) {
    programmingError("zeroOrMore: the repeated parser matched without consuming input");
  }
}

/// A rule that reads exactly one character and tells by table which single-byte ones match.
template <class P>
concept ReadsOneCharacterByTable = requires(const P& p) {
  { p.singleByteTable() } -> std::same_as<const AsciiTable&>;
};

/// A collector that can take a run of consecutive single-byte characters as one piece.
template <class C>
concept CollectsRuns = requires(const C& c, typename StateOf<C>::type& s, std::string_view run) {
  c.addRun(s, run);
};

}  // namespace detail

struct CharacterNotIn;

template <Rule P, class C>
struct ZeroOrMore {
  using Output = typename C::Output;
  P p;
  C collect;
  TELVAR_PARSE_INLINE Result<Output> parse(const Input& i) const {
    if constexpr (detail::ReadsOneCharacterByTable<P> && detail::CollectsRuns<C>) {
      // Most repetitions (whitespace between tokens) end at once: decide that without a call.
      if (const int b = detail::singleByteCharacter(i.text); b >= 0 && !p.singleByteTable()[b]) {
        return Match<Output>{detail::finish(collect, collect.start()), i};
      }
      return scan(i);
    } else {
      return loop(i);
    }
  }

 private:
  // Out of line, so that a rule holding a repetition (with its gathering state) stays small
  // enough to be inlined where it is used.
  TELVAR_PARSE_NOINLINE Result<Output> loop(const Input& i) const {
    typename detail::StateOf<C>::type out = collect.start();
    Input rest = i;
    while (auto r = p.parse(rest)) {
      detail::checkConsumed(rest, r->rest);
      collect.add(out, std::move(r->output));
      rest = r->rest;
    }
    return Match<Output>{detail::finish(collect, std::move(out)), rest};
  }

  // Bulk path for one-character rules: every ASCII byte is a character of its own, so runs of
  // them are decided by table and collected as one piece. Every other character is read by the
  // rule itself.
  TELVAR_PARSE_NOINLINE Result<Output> scan(const Input& i) const {
    typename detail::StateOf<C>::type out = collect.start();
    const AsciiTable& table = p.singleByteTable();
    const std::string_view t = i.text;
    const std::size_t n = t.size();
    std::size_t pos = 0;
    std::size_t runStart = 0;
    for (;;) {
      bool rejected = false;
      while (pos < n) {
        const unsigned b = detail::byteAt(t, pos);
        if (b >= 0x80) break;
        if (!table[b]) {
          rejected = true;
          break;
        }
        ++pos;
      }
      if (rejected || pos == n) break;
      if (pos > runStart) collect.addRun(out, {t.data() + runStart, pos - runStart});
      runStart = pos;
      const Input here = i.advanced(pos);
      auto r = p.parse(here);
      if (!r) break;
      detail::checkConsumed(here, r->rest);
      collect.add(out, std::move(r->output));
      pos = n - r->rest.text.size();
      runStart = pos;
    }
    if (pos > runStart) collect.addRun(out, {t.data() + runStart, pos - runStart});
    return Match<Output>{detail::finish(collect, std::move(out)), i.advanced(pos)};
  }
};

/// Zero or more repetitions, collected by `C` (a vector by default); always matches. The
/// repeated parser must consume input whenever it matches: one that does not stops the program.
template <Rule P, class C = CollectVector<OutputOf<P>>>
ZeroOrMore<P, C> zeroOrMore(P p, C collect = {}) {
  return {std::move(p), std::move(collect)};
}

template <Rule P, std::size_t N>
struct Exactly {
  using Output = std::string_view;
  P p;
  TELVAR_PARSE_INLINE Result<Output> parse(const Input& i) const {
    // N ASCII bytes are N characters, so the usual match is decided by table without reading
    // character by character.
    const std::string_view t = i.text;
    if (t.size() >= N) {
      const AsciiTable& table = p.singleByteTable();
      bool all = true;
      for (std::size_t k = 0; k < N; ++k) {
        const unsigned b = detail::byteAt(t, k);
        all = all && b < 0x80 && table[b];
      }
      if (all) return Match<Output>{i.first(N), i.advanced(N)};
    }
    return slowParse(i);
  }

 private:
  TELVAR_PARSE_NOINLINE Result<Output> slowParse(const Input& i) const {
    Input rest = i;
    for (std::size_t k = 0; k < N; ++k) {
      auto r = p.parse(rest);
      if (!r) return std::nullopt;
      rest = r->rest;
    }
    return Match<Output>{i.first(i.text.size() - rest.text.size()), rest};
  }
};

/// Exactly `N` characters that the one-character rule p matches; the output is their text.
template <std::size_t N, Rule P>
requires detail::ReadsOneCharacterByTable<P> && std::same_as<OutputOf<P>, std::string_view>
    Exactly<P, N> exactly(P p) {
  return {std::move(p)};
}

template <Rule P, Rule S, class C>
struct ZeroOrMoreSeparated {
  using Output = typename C::Output;
  P p;
  S separator;
  C collect;
  Result<Output> parse(const Input& i) const {
    typename detail::StateOf<C>::type out = collect.start();
    auto first = p.parse(i);
    if (!first) return Match<Output>{detail::finish(collect, std::move(out)), i};
    collect.add(out, std::move(first->output));
    Input rest = first->rest;
    for (;;) {
      auto s = separator.parse(rest);
      if (!s) break;
      auto next = p.parse(s->rest);
      // A separator not followed by an element is left unread.
      if (!next) break;
      collect.add(out, std::move(next->output));
      rest = next->rest;
    }
    return Match<Output>{detail::finish(collect, std::move(out)), rest};
  }
};

/// Zero or more of p with s between them; always matches.
template <Rule P, Rule S, class C = CollectVector<OutputOf<P>>>
ZeroOrMoreSeparated<P, S, C> zeroOrMoreSeparated(P p, S separator, C collect = {}) {
  return {std::move(p), std::move(separator), std::move(collect)};
}

// ---------------------------------------------------------------------------------------------
// Characters and texts. Outputs are views into the input (the matched characters).

namespace detail {
/// Whether the character `c` (one well-formed code point of the input) equals `k`.
inline bool sameCharacter(std::string_view c, std::string_view k) {
  if (c.size() == 1 && k.size() == 1) return c[0] == k[0];
  return textEquals(c, k);
}

/// The ASCII byte that the character `k` is canonically equivalent to, or -1 (the Kelvin sign
/// is "K").
inline int asciiEquivalent(std::string_view k) {
  if (k.size() == 1) return byteAt(k, 0) < 0x80 ? static_cast<int>(byteAt(k, 0)) : -1;
  if (!isValidUtf8(k) || isAscii(k)) return -1;
  std::string scratch;
  std::string_view composed = nfcView(k, scratch);
  if (composed.size() != 1 || byteAt(composed, 0) >= 0x80) return -1;
  return static_cast<int>(byteAt(composed, 0));
}

/// The length of the character at the start of `t`: one code point, 0 when `t` is empty or
/// starts with ill-formed UTF-8.
inline std::size_t characterLength(std::string_view t) {
  if (t.empty()) return 0;
  return byteAt(t, 0) < 0x80 ? 1 : wellFormedLength(t, 0);
}

/// The next character when `accepts` takes its text: the path of the one-character rules for
/// anything but a single byte.
template <class Accepts>
inline TELVAR_PARSE_INLINE Result<std::string_view> characterIf(const Input& i,
                                                                const Accepts& accepts) {
  const std::size_t length = characterLength(i.text);
  if (length == 0) return std::nullopt;
  std::string_view matched = i.first(length);
  if (!accepts(matched)) return std::nullopt;
  return Match<std::string_view>{matched, i.advanced(length)};
}
}  // namespace detail

struct Character {
  using Output = std::string_view;
  std::string k;
  AsciiTable single{};  // the one-byte character equivalent to k, if any
  TELVAR_PARSE_INLINE Result<Output> parse(const Input& i) const {
    if (const int b = detail::singleByteCharacter(i.text); b >= 0) {
      if (!single[b]) return std::nullopt;
      return Match<Output>{i.first(1), i.advanced(1)};
    }
    return slowParse(i);
  }
  const AsciiTable& singleByteTable() const { return single; }

 private:
  TELVAR_PARSE_NOINLINE Result<Output> slowParse(const Input& i) const {
    return detail::characterIf(i,
                               [this](std::string_view c) { return detail::sameCharacter(c, k); });
  }
};

/// The next character is `k` (one code point).
inline Character character(std::string_view k) {
  Character p{std::string(k), {}};
  if (const int b = detail::asciiEquivalent(k); b >= 0) p.single[b] = true;
  return p;
}

struct CharacterIn {
  using Output = std::string_view;
  AsciiTable ascii{};               // one-byte characters equivalent to a character of the set
  std::vector<std::string> others;  // every character of the set but single ASCII bytes, in order
  bool anyAscii = false;

  /// Whether the character `c` (one well-formed code point) is in the set.
  bool contains(std::string_view c) const {
    if (c.size() == 1 && detail::byteAt(c, 0) < 0x80) return ascii[detail::byteAt(c, 0)];
    for (const auto& k : others) {
      if (detail::sameCharacter(c, k)) return true;
    }
    // A few non-ASCII characters are canonically an ASCII one (the Kelvin sign is "K").
    if (anyAscii && !isAscii(c)) {
      std::string scratch;
      std::string_view composed = nfcView(c, scratch);
      if (composed.size() == 1 && detail::byteAt(composed, 0) < 0x80) {
        return ascii[detail::byteAt(composed, 0)];
      }
    }
    return false;
  }

  TELVAR_PARSE_INLINE Result<Output> parse(const Input& i) const {
    if (const int b = detail::singleByteCharacter(i.text); b >= 0) {
      if (!ascii[b]) return std::nullopt;
      return Match<Output>{i.first(1), i.advanced(1)};
    }
    return slowParse(i);
  }
  const AsciiTable& singleByteTable() const { return ascii; }

 private:
  TELVAR_PARSE_NOINLINE Result<Output> slowParse(const Input& i) const {
    return detail::characterIf(i, [this](std::string_view c) { return contains(c); });
  }
};

namespace detail {
inline CharacterIn characterSet(std::string_view set, const char* emptyMessage) {
  if (set.empty()) programmingError(emptyMessage);
  CharacterIn p;
  while (!set.empty()) {
    const std::size_t length = std::max<std::size_t>(characterLength(set), 1);
    const std::string_view k = set.substr(0, length);
    set.remove_prefix(length);
    if (k.size() == 1 && byteAt(k, 0) < 0x80) {
      p.ascii[byteAt(k, 0)] = true;
    } else if (characterLength(k) == k.size()) {
      p.others.emplace_back(k);
      if (const int b = asciiEquivalent(k); b >= 0) p.ascii[b] = true;
    }
  }
  for (bool b : p.ascii) p.anyAscii = p.anyAscii || b;
  return p;
}
}  // namespace detail

/// The next character is one of the characters of `set`, which must not be empty.
inline CharacterIn characterIn(std::string_view set) {
  return detail::characterSet(set, "characterIn: the set of characters is empty");
}

struct CharacterNotIn {
  using Output = std::string_view;
  CharacterIn set;
  AsciiTable outside{};  // one-byte characters outside the set
  TELVAR_PARSE_INLINE Result<Output> parse(const Input& i) const {
    if (const int b = detail::singleByteCharacter(i.text); b >= 0) {
      if (!outside[b]) return std::nullopt;
      return Match<Output>{i.first(1), i.advanced(1)};
    }
    return slowParse(i);
  }
  const AsciiTable& singleByteTable() const { return outside; }

 private:
  TELVAR_PARSE_NOINLINE Result<Output> slowParse(const Input& i) const {
    return detail::characterIf(i, [this](std::string_view c) { return !set.contains(c); });
  }
};

/// The next character is a well-formed character that is none of the characters of `set`, which
/// must not be empty.
inline CharacterNotIn characterNotIn(std::string_view set) {
  CharacterNotIn p{detail::characterSet(set, "characterNotIn: the set of characters is empty"), {}};
  for (std::size_t b = 0; b < p.outside.size(); ++b) p.outside[b] = !p.set.ascii[b];
  return p;
}

template <class F>
struct CharacterWhere {
  using Output = std::string_view;
  F predicate;
  Result<Output> parse(const Input& i) const { return detail::characterIf(i, predicate); }
};

/// The next character satisfies `predicate` (called with the character's text).
template <class F>
CharacterWhere<F> characterWhere(F predicate) {
  return {std::move(predicate)};
}

struct Literal {
  using Output = std::string_view;
  std::string text;
  bool ascii = false;
  TELVAR_PARSE_INLINE Result<Output> parse(const Input& i) const {
    if (ascii) {
      // Every ASCII byte is a character of its own, so a byte match is a character match; a
      // differing ASCII byte is a different character, and only other text may still be
      // equivalent (the Kelvin sign is "K").
      const std::size_t available = std::min(text.size(), i.text.size());
      std::size_t same = 0;
      while (same < available && i.text[same] == text[same]) ++same;
      if (same == text.size()) return Match<Output>{i.first(same), i.advanced(same)};
      if (same == i.text.size() || detail::byteAt(i.text, same) < 0x80) return std::nullopt;
    }
    return slowParse(i);
  }

 private:
  TELVAR_PARSE_NOINLINE Result<Output> slowParse(const Input& i) const {
    std::string_view t = text;
    std::size_t consumed = 0;
    while (!t.empty()) {
      const std::string_view rest = i.text.substr(consumed);
      const std::size_t c = detail::characterLength(rest);
      const std::size_t k = std::max<std::size_t>(detail::characterLength(t), 1);
      if (c == 0 || !detail::sameCharacter(rest.substr(0, c), t.substr(0, k))) {
        return std::nullopt;
      }
      consumed += c;
      t.remove_prefix(k);
    }
    return Match<Output>{i.text.substr(0, consumed), i.advanced(consumed)};
  }
};

/// The input starts with the characters of `text`.
inline Literal literal(std::string_view text) {
  return {std::string(text), isAscii(text) && !text.empty()};
}

// ---------------------------------------------------------------------------------------------
// Recursion and nesting

template <class O, class F>
struct Deferred {
  using Output = O;
  F get;
  Result<Output> parse(const Input& i) const { return get().parse(i); }
};

/// Obtains a shared parser only when run, so that a rule can contain itself.
template <class F>
auto deferred(F get) {
  using P = std::decay_t<std::invoke_result_t<F>>;
  return Deferred<OutputOf<P>, F>{std::move(get)};
}

template <Rule P>
struct Nested {
  using Output = OutputOf<P>;
  P p;
  int maxDepth;
  Result<Output> parse(const Input& i) const {
    if (i.depth >= maxDepth) return std::nullopt;
    // Made in place and returned as made: no result moved from one to another per container.
    Result<Output> r = p.parse(Input(i.text, i.depth + 1));
    if (r) r->rest.depth = i.depth;
    return r;
  }
};

/// One more level of nesting around p: no match once `maxDepth` levels enclose the input, so a
/// recursive grammar has a bounded stack.
template <Rule P>
Nested<P> nested(P p, int maxDepth) {
  return {std::move(p), maxDepth};
}

}  // namespace telvar::parse
