#include "telvar/generate/identifiers.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "telvar/threads/chunks.h"
#include "telvar/unicode/text.h"

namespace telvar::generate {

namespace {

// Whether `name` is ASCII and every character of it may stand where it is, so that the name is
// kept as it is: ASCII is composed already and decodes a byte a character, and most keys are such
// names (wide-100 in Go: 1,100 instructions a field name repaired character by character, 380
// kept whole).
bool isKeptAscii(std::string_view name, const IdentifierRules& rules) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte >= 0x80) return false;
    if (!rules.mayContinue(byte) && !(i == 0 && rules.mayStart(byte))) return false;
  }
  return !name.empty();
}

// Each character of `name`, composed, kept where it may stand and otherwise handled as
// `rules.foreign` says.
std::string repairedCharacters(std::string_view name, const IdentifierRules& rules) {
  std::string scratch;
  std::string_view text = nfcView(name, scratch);
  std::string out;
  out.reserve(text.size() + 4);
  bool first = true;
  while (!text.empty()) {
    int scalar = -1;
    std::size_t length = decodeUtf8(text, scalar);
    if (length == 0) length = 1;
    const auto c = static_cast<char32_t>(scalar < 0 ? 0xFFFD : scalar);
    // The first character is judged by where it ends up: a bad start is prefixed below.
    if (scalar >= 0 && (rules.mayContinue(c) || (first && rules.mayStart(c)))) {
      out.append(text.substr(0, length));
      first = false;
    } else {
      switch (rules.foreign) {
        case ForeignCharacter::dropped:
          break;
        case ForeignCharacter::underscore:
          out += '_';
          first = false;
          break;
        case ForeignCharacter::spelled: {
          char buffer[16];
          std::snprintf(
              buffer, sizeof buffer, "%c%04X", rules.spellMarker,
              static_cast<unsigned>(scalar < 0 ? static_cast<unsigned char>(text[0]) : scalar));
          out += buffer;
          first = false;
          break;
        }
      }
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace

std::string repairedIdentifier(std::string_view name, const IdentifierRules& rules) {
  std::string out = isKeptAscii(name, rules) ? std::string(name) : repairedCharacters(name, rules);
  if (out.empty()) out = rules.nothingLeft;
  int head = -1;
  decodeUtf8(out, head);
  if (head < 0 || !rules.mayStart(static_cast<char32_t>(head))) {
    out.insert(0, rules.badStart);
  }
  if (rules.isReserved && rules.isReserved(out)) {
    out.insert(0, rules.reservedBefore);
    out += rules.reservedAfter;
  }
  return out;
}

namespace {

// Appends the number `n` to a name, as `style` writes it.
void appendNumber(std::string& name, std::size_t n, NumberStyle style) {
  if (style == NumberStyle::underscored) name += '_';
  char digits[24];
  name.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

}  // namespace

std::string numbered(std::string_view name, std::size_t n, NumberStyle style) {
  std::string out(name);
  appendNumber(out, n, style);
  return out;
}

NameList NameList::formedInChunks(std::size_t count, std::size_t chunks,
                                  const std::function<std::size_t(std::size_t)>& room,
                                  const std::function<std::string(std::size_t)>& form) {
  chunks = std::clamp<std::size_t>(chunks, 1, std::max<std::size_t>(count, 1));
  std::vector<std::size_t> first(chunks + 1);  // the chunks' first names
  for (std::size_t chunk = 0; chunk <= chunks; ++chunk) {
    first[chunk] = chunkBegin(count, chunks, chunk);
  }
  // Each chunk's room in the text, from `start[chunk]` to `start[chunk + 1]`: the text is made
  // once, by this thread, and nothing is copied from the threads' own memory (the names of
  // 2,000,000 members formed apart and joined took 25 MB more at the peak). A name may have a
  // character its key lacks ("_" before a digit): each has room for one more.
  std::vector<std::size_t> start(chunks + 1, 0);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    start[chunk + 1] = start[chunk];
    for (std::size_t i = first[chunk]; i < first[chunk + 1]; ++i) start[chunk + 1] += room(i) + 1;
  }
  NameList names;
  names.m_text.resize(start[chunks]);
  names.m_ends.resize(count);
  std::vector<std::size_t> filled(chunks, 0);  // the names that took their chunk's room
  std::vector<NameList> overflow(chunks);      // the chunk's names from the first that did not
  forChunks(count, chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    std::size_t at = start[chunk];
    std::size_t i = begin;
    for (; i < end; ++i) {
      const std::string name = form(i);
      if (name.size() > start[chunk + 1] - at) {
        overflow[chunk].push_back(name);
        break;
      }
      std::char_traits<char>::copy(names.m_text.data() + at, name.data(), name.size());
      at += name.size();
      names.m_ends[i] = at;
    }
    filled[chunk] = i - begin;
    for (++i; i < end; ++i) overflow[chunk].push_back(form(i));
  });
  // A chunk's names start where its room starts and end where the last that fitted ends.
  const auto filledText = [&](std::size_t chunk) {
    const std::size_t end =
        filled[chunk] == 0 ? start[chunk] : names.m_ends[first[chunk] + filled[chunk] - 1];
    return std::string_view(names.m_text).substr(start[chunk], end - start[chunk]);
  };
  if (std::all_of(overflow.begin(), overflow.end(), [](const NameList& o) { return o.empty(); })) {
    // Each chunk's names move down to close the gap before them.
    std::size_t written = 0;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      const std::string_view text = filledText(chunk);
      std::char_traits<char>::move(names.m_text.data() + written, text.data(), text.size());
      const std::size_t shift = start[chunk] - written;
      for (std::size_t i = first[chunk]; i < first[chunk + 1]; ++i) names.m_ends[i] -= shift;
      written += text.size();
    }
    names.m_text.resize(written);
    return names;
  }
  // The names outgrew the room of some chunk: copied in order.
  std::size_t characters = 0;
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    characters += filledText(chunk).size() + overflow[chunk].characters();
  }
  NameList joined;
  joined.reserve(count, characters);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    std::size_t from = start[chunk];
    for (std::size_t i = first[chunk]; i < first[chunk] + filled[chunk]; ++i) {
      joined.push_back(std::string_view(names.m_text).substr(from, names.m_ends[i] - from));
      from = names.m_ends[i];
    }
    for (const std::string_view name : overflow[chunk]) joined.push_back(name);
  }
  return joined;
}

void NameList::lengthen(std::span<const std::uint32_t> positions, const NameList& longer) {
  const auto startOf = [&](std::size_t i) { return i == 0 ? 0 : m_ends[i - 1]; };
  std::size_t shift = 0;  // how far the names after the one being replaced move
  for (std::size_t r = 0; r < positions.size(); ++r) {
    const std::size_t p = positions[r];
    assert(longer[r].size() >= m_ends[p] - startOf(p));
    shift += longer[r].size() - (m_ends[p] - startOf(p));
  }
  std::size_t end = size();  // the names from here on are in place
  m_text.resize(m_text.size() + shift);
  for (std::size_t r = positions.size(); r-- > 0;) {
    const std::size_t p = positions[r];
    // The names after the replaced one, up to those in place, move by `shift`.
    const std::size_t after = m_ends[p];
    const std::size_t afterEnd = end > p + 1 ? m_ends[end - 1] : after;
    std::char_traits<char>::move(m_text.data() + after + shift, m_text.data() + after,
                                 afterEnd - after);
    for (std::size_t i = p + 1; i < end; ++i) m_ends[i] += shift;
    // Then the replacement, where its name began moved by what the names before it grew.
    const std::size_t start = startOf(p);
    shift -= longer[r].size() - (after - start);
    std::char_traits<char>::copy(m_text.data() + start + shift, longer[r].data(), longer[r].size());
    m_ends[p] = start + shift + longer[r].size();
    end = p;
  }
}

std::vector<std::size_t> alphabeticalOrder(const NameList& names) {
  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return textCompare(names[a], names[b]) < 0;
  });
  return order;
}

namespace {

bool isTaken(const std::unordered_set<std::string>& taken, std::string_view name) {
  return !taken.empty() && taken.contains(std::string(name));
}

using Fold = std::string (*)(std::string_view);

// Names of a list by their keys (the name, folded where the language folds names before comparing
// them), in one open table cut into parts by the keys' hashes, each part kept at most half full
// and probed within itself: names may be entered into different parts at once, and while nothing
// is entered, look-ups may run on several threads at once. A slot holds a name's position plus one
// (0: empty) and, above it, its key's hash, so that a probe skips most names without reading them.
// The table is one block, so that a wide type's, far larger than the caches, has the huge pages
// `zeroed` asks for.
class KeyTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFF'FFFF;

  // Room for `most[p]` names of `names`, which may grow meanwhile, in part `p`.
  KeyTable(const NameList& names, Fold fold, const std::vector<std::size_t>& most)
      : m_names(names), m_fold(fold), m_parts(most.size()) {
    std::size_t entries = 0;
    std::size_t slots = 0;
    for (std::size_t part = 0; part < most.size(); ++part) {
      m_parts[part] = {slots, 2 * most[part] + 1};
      entries += most[part];
      slots += m_parts[part].size;
    }
    if (entries >= kNone) throw std::length_error("a type has too many members");
    m_slots.reset(new std::uint64_t[slots]);
    zeroed(m_slots.get(), slots * sizeof(std::uint64_t));
  }

  // The part, of `parts`, that a key hashed `hash` falls in: by the hash's top bits, so that the
  // bits below them spread the keys over the part's slots.
  [[nodiscard]] static std::size_t partOf(std::uint32_t hash, std::size_t parts) {
    return static_cast<std::size_t>((std::uint64_t{hash} * parts) >> 32);
  }

  // Calls `use(key)` with the key of `name`.
  template <typename Use>
  decltype(auto) withKey(std::string_view name, const Use& use) const {
    if (!m_fold) return use(name);
    const std::string folded = m_fold(name);
    return use(std::string_view(folded));
  }
  [[nodiscard]] static std::uint32_t hashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
  }
  // The table outgrows the caches: a slot may be fetched a little before it is looked at.
  void fetch(std::uint32_t hash) const { __builtin_prefetch(m_slots.get() + home(hash)); }

  // The position of the name whose key is `key` (hashed `hash`), or `kNone`.
  [[nodiscard]] std::uint32_t find(std::string_view key, std::uint32_t hash) const {
    const auto sameKey = [&](std::size_t position) {
      return withKey(m_names[position], [&](std::string_view other) { return other == key; });
    };
    return probe(hash, sameKey).second;
  }
  // The position of the first name entered with the key of the name at `position` (hashed
  // `hash`), which is entered if there is none. Names are read only where a slot has the hash.
  [[nodiscard]] std::uint32_t firstWithKey(std::uint32_t position, std::uint32_t hash) {
    std::optional<std::string> folded;
    const auto [slot, found] = probe(hash, [&](std::size_t entry) {
      if (!m_fold) return m_names[entry] == m_names[position];
      if (!folded) folded = m_fold(m_names[position]);
      return m_fold(m_names[entry]) == *folded;
    });
    if (found != kNone) return found;
    m_slots[slot] = slotOf(position, hash);
    return position;
  }
  // Enters the name at `position`, whose key (hashed `hash`) the table lacks.
  void enter(std::uint32_t hash, std::uint32_t position) {
    m_slots[probe(hash, [](std::size_t) { return false; }).first] = slotOf(position, hash);
  }

 private:
  struct Part {
    std::size_t begin = 0;  // its first slot
    std::size_t size = 0;
  };

  [[nodiscard]] static std::uint64_t slotOf(std::uint32_t position, std::uint32_t hash) {
    return (std::uint64_t{hash} << 32) | (position + 1);
  }
  // The slot where a probe for `hash` begins: in its part, by the hash's bits below those that
  // chose the part.
  [[nodiscard]] std::size_t home(std::uint32_t hash) const {
    const Part& part = m_parts[partOf(hash, m_parts.size())];
    const auto below = static_cast<std::uint32_t>(std::uint64_t{hash} * m_parts.size());
    return part.begin + static_cast<std::size_t>((std::uint64_t{below} * part.size) >> 32);
  }
  // The slot and position of the first name filed under `hash` for which `matches(position)`
  // holds, or the empty slot that ends the probe and `kNone`.
  template <class Matches>
  [[nodiscard]] std::pair<std::size_t, std::uint32_t> probe(std::uint32_t hash,
                                                            const Matches& matches) const {
    const Part& part = m_parts[partOf(hash, m_parts.size())];
    const std::size_t end = part.begin + part.size;
    for (std::size_t slot = home(hash);; slot = slot + 1 == end ? part.begin : slot + 1) {
      const std::uint64_t s = m_slots[slot];
      if (s == 0) return {slot, kNone};
      const auto position = static_cast<std::uint32_t>(s) - 1;
      if ((s >> 32) == hash && matches(position)) return {slot, position};
    }
  }

  const NameList& m_names;
  Fold m_fold;
  std::vector<Part> m_parts;
  std::unique_ptr<std::uint64_t[]> m_slots;
};

// Lists of fewer names are made distinct by one thread.
constexpr std::size_t kNamesAPart = 16384;

// The members to be numbered that share a key: one sequence of numbers serves them all.
struct Repeats {
  std::uint32_t member = 0;  // the first of them, whose name `free` was found for
  std::uint32_t count = 0;
  std::vector<std::uint32_t> free{};  // the numbers from 2 that make no formed or taken name...
  std::uint32_t searchedTo = 2;       // ...below this one
  std::size_t nextFree = 0;           // the first of `free` that no repeat has looked at
  std::uint32_t next = 2;             // the number the next repeat tries first
};

}  // namespace

NameList distinctNames(NameList names, NumberStyle style,
                       const std::unordered_set<std::string>& taken, Fold fold,
                       bool (*mayRepeat)(std::string_view)) {
  const std::size_t count = names.size();
  constexpr std::uint32_t kNone = KeyTable::kNone;
  const auto repeatable = [&](std::size_t i) { return mayRepeat && mayRepeat(names[i]); };

  // The keys of a wide type are cut into parts by their hashes, each part's table filled by a
  // thread of its own (filling one table far larger than the caches kept one thread waiting on
  // its misses), two parts a thread, since some threads may be busy elsewhere. All members of a
  // key fall in one part, so going through a part's members in order meets each key's first
  // member first, as one pass over all members would.
  const std::size_t chunks = chunksFor(count, kMembersAChunk);
  const std::size_t parts = chunksFor(count, kNamesAPart) == 1 ? 1 : 2 * chunks;

  // Every name as formed, so that a numbered name never takes a later member's own name: the
  // members' keys hashed on several threads, a chunk of members a thread, and filed by part.
  struct Member {
    std::uint32_t position;
    std::uint32_t hash;
  };
  std::vector<std::vector<Member>> filed(chunks * parts);  // by chunk, then part
  forChunks(count, chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    const std::span<std::vector<Member>> byPart(filed.data() + chunk * parts, parts);
    for (std::vector<Member>& members : byPart) members.reserve((end - begin) / parts * 9 / 8 + 16);
    for (std::size_t i = begin; i < end; ++i) {
      if (repeatable(i)) continue;
      const std::uint32_t hash =
          fold ? KeyTable::hashOf(fold(names[i])) : KeyTable::hashOf(names[i]);
      byPart[KeyTable::partOf(hash, parts)].push_back({static_cast<std::uint32_t>(i), hash});
    }
  });
  std::vector<char> takenAt(taken.empty() ? 0 : count, 0);
  if (!taken.empty())
    forEachMember(count, [&](std::size_t i) { takenAt[i] = isTaken(taken, names[i]); });

  // The first member of a key keeps its name, unless the name is taken; the others are numbered,
  // grouped by their key, each part's groups apart.
  struct Numbered {
    std::uint32_t member;
    std::uint32_t group;  // of its part's
  };
  std::vector<std::vector<Repeats>> groupsIn(parts);
  std::vector<std::vector<Numbered>> numberedIn(parts);  // in order
  // Where each chunk's members begin in each part's `numberedIn`, and where they all end.
  std::vector<std::vector<std::size_t>> numberedFrom(parts, std::vector<std::size_t>(chunks + 1));
  // By the key's first member, whether a member keeps the key's name, where a name may be taken
  // (else the first member does). Bytes, so that parts set theirs at once.
  std::vector<char> keyKept(taken.empty() ? 0 : count, 0);
  std::vector<std::size_t> room(parts, 0);
  for (std::size_t k = 0; k < filed.size(); ++k) room[k % parts] += filed[k].size();
  KeyTable formed(names, fold, room);
  forChunks(parts, parts, [&](std::size_t part, std::size_t, std::size_t) {
    std::vector<Repeats> groups;
    std::vector<Numbered> numbered;
    std::unordered_map<std::uint32_t, std::uint32_t> groupOf;  // by the key's first member
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      numberedFrom[part][chunk] = numbered.size();
      std::vector<Member>& members = filed[chunk * parts + part];
      for (std::size_t m = 0; m < members.size(); ++m) {
        constexpr std::size_t kAhead = 16;
        if (m + kAhead < members.size()) formed.fetch(members[m + kAhead].hash);
        const std::uint32_t i = members[m].position;
        const std::uint32_t firstWithKey = formed.firstWithKey(i, members[m].hash);
        if (taken.empty() ? firstWithKey == i : !keyKept[firstWithKey] && !takenAt[i]) {
          if (!keyKept.empty()) keyKept[firstWithKey] = 1;
          continue;
        }
        const auto [entry, added] =
            groupOf.try_emplace(firstWithKey, static_cast<std::uint32_t>(groups.size()));
        if (added) groups.push_back({i});
        ++groups[entry->second].count;
        numbered.push_back({i, entry->second});
      }
      members = {};
    }
    numberedFrom[part][chunks] = numbered.size();
    groupsIn[part] = std::move(groups);
    numberedIn[part] = std::move(numbered);
  });
  filed = {};
  takenAt = {};
  keyKept = {};
  std::size_t repeats = 0;
  for (const std::vector<Numbered>& numbered : numberedIn) repeats += numbered.size();
  // Most types have no name that repeats and none taken: they come back as they are.
  if (repeats == 0) return names;

  // The numbered members in order, a chunk of members a thread, each with its group among the
  // parts' groups one after another.
  std::vector<std::uint32_t> firstGroupIn(parts + 1, 0);  // by part
  for (std::size_t part = 0; part < parts; ++part) {
    firstGroupIn[part + 1] = firstGroupIn[part] + static_cast<std::uint32_t>(groupsIn[part].size());
  }
  std::vector<std::size_t> firstRepeatIn(chunks + 1, 0);  // by chunk
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    firstRepeatIn[chunk + 1] = firstRepeatIn[chunk];
    for (std::size_t part = 0; part < parts; ++part) {
      firstRepeatIn[chunk + 1] += numberedFrom[part][chunk + 1] - numberedFrom[part][chunk];
    }
  }
  std::vector<std::uint32_t> repeatedAt(repeats);     // the members numbered, in order
  std::vector<std::uint32_t> repeatedGroup(repeats);  // and the group of each
  forChunks(count, chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    std::vector<std::uint32_t> groupAt(end - begin, kNone);  // of each member of the chunk
    for (std::size_t part = 0; part < parts; ++part) {
      for (std::size_t n = numberedFrom[part][chunk]; n < numberedFrom[part][chunk + 1]; ++n) {
        const Numbered& numbered = numberedIn[part][n];
        groupAt[numbered.member - begin] = firstGroupIn[part] + numbered.group;
      }
    }
    std::size_t r = firstRepeatIn[chunk];
    for (std::size_t i = begin; i < end; ++i) {
      if (groupAt[i - begin] == kNone) continue;
      repeatedAt[r] = static_cast<std::uint32_t>(i);
      repeatedGroup[r++] = groupAt[i - begin];
    }
  });
  numberedIn = {};
  // The groups in the order of their first members, as one pass over all members makes them.
  std::vector<std::uint32_t> renumbered(firstGroupIn[parts], kNone);
  std::uint32_t groupCount = 0;
  for (std::uint32_t& group : repeatedGroup) {
    if (renumbered[group] == kNone) renumbered[group] = groupCount++;
    group = renumbered[group];
  }
  std::vector<Repeats> groups(groupCount);
  forChunks(parts, parts, [&](std::size_t part, std::size_t, std::size_t) {
    for (std::size_t group = 0; group < groupsIn[part].size(); ++group) {
      groups[renumbered[firstGroupIn[part] + group]] = std::move(groupsIn[part][group]);
    }
  });
  groupsIn = {};

  // A repeat takes the first number, from where its group left off, that makes a name no member
  // has as formed, none taken and none given before. The first two tests read only what is fixed
  // by now: each group's numbers that pass them are found on several threads at once, for the
  // repeats of a wide type try tens of numbers each. Some groups try far more than others (those
  // of short names meet other members' names more often): small chunks let the threads that are
  // done take over the rest. A group tries at least one number: a few hundred groups are worth
  // handing out. A group tries its numbers a few at a time, so that the slots of their names in
  // the formed table (far larger than the caches) are fetched together; numbers tried past those
  // the group needs are kept, being free all the same.
  constexpr std::size_t kGroupsAChunk = 64;
  constexpr std::size_t kTriedTogether = 8;
  forChunks(groups.size(),
            chunksFor(groups.size(), kGroupsAChunk) == 1 ? 1 : groups.size() / kGroupsAChunk,
            [&](std::size_t, std::size_t begin, std::size_t end) {
              struct Try {
                std::string name;
                std::string folded;
                std::uint32_t hash = 0;
                [[nodiscard]] std::string_view key(Fold fold) const { return fold ? folded : name; }
              };
              std::array<Try, kTriedTogether> tries;
              for (std::size_t g = begin; g < end; ++g) {
                Repeats& group = groups[g];
                group.free.reserve(group.count);
                while (group.free.size() < group.count) {
                  for (std::size_t k = 0; k < kTriedTogether; ++k) {
                    Try& t = tries[k];
                    t.name = names[group.member];
                    appendNumber(t.name, group.searchedTo + k, style);
                    if (fold) t.folded = fold(t.name);
                    t.hash = KeyTable::hashOf(t.key(fold));
                    formed.fetch(t.hash);
                  }
                  for (std::size_t k = 0; k < kTriedTogether; ++k) {
                    const Try& t = tries[k];
                    if (formed.find(t.key(fold), t.hash) == kNone && !isTaken(taken, t.name)) {
                      group.free.push_back(group.searchedTo + static_cast<std::uint32_t>(k));
                    }
                  }
                  group.searchedTo += kTriedTogether;
                }
              }
            });

  // The repeats' names, in order: each is tested against the names given before it.
  NameList given;
  given.reserve(repeatedAt.size(), 0);
  KeyTable givenKeys(given, fold, {repeatedAt.size()});
  for (std::size_t r = 0; r < repeatedAt.size(); ++r) {
    Repeats& group = groups[repeatedGroup[r]];
    const std::string_view name = names[repeatedAt[r]];
    std::string candidate;
    // Whether `candidate` is free of the names given so far, and if so gives it.
    const auto give = [&](bool alsoFormedAndTaken) {
      return givenKeys.withKey(candidate, [&](std::string_view key) {
        const std::uint32_t hash = KeyTable::hashOf(key);
        if (alsoFormedAndTaken && (formed.find(key, hash) != kNone || isTaken(taken, candidate))) {
          return false;
        }
        if (givenKeys.find(key, hash) != kNone) return false;
        givenKeys.enter(hash, static_cast<std::uint32_t>(given.size()));
        given.push_back(candidate);
        return true;
      });
    };
    bool found = false;
    std::uint32_t n = group.next;
    if (name == names[group.member]) {
      while (!found && group.nextFree < group.free.size()) {
        n = group.free[group.nextFree++];
        if (n < group.next) continue;
        candidate = numbered(name, n, style);
        found = give(false);
      }
      if (!found) n = std::max(group.next, group.searchedTo);
    }
    // Past the numbers found above, or for another spelling of the group's key ("userID" beside
    // "userId"), every test.
    while (!found) {
      candidate = numbered(name, n, style);
      found = give(true);
      if (!found) ++n;
    }
    group.next = n + 1;
  }

  // A numbered name is its name and more: each goes in place of the name it was made from.
  names.lengthen(repeatedAt, given);
  return names;
}

std::vector<std::string> distinctNames(std::vector<std::string> names, NumberStyle style,
                                       const std::unordered_set<std::string>& taken, Fold fold,
                                       bool (*mayRepeat)(std::string_view)) {
  NameList list;
  std::size_t characters = 0;
  for (const std::string& name : names) characters += name.size();
  list.reserve(names.size(), characters);
  for (const std::string& name : names) list.push_back(name);
  const NameList distinct = distinctNames(std::move(list), style, taken, fold, mayRepeat);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (distinct[i] != names[i]) names[i] = distinct[i];
  }
  return names;
}

std::size_t TypeNames::NamesHash::operator()(const Names& names) const noexcept {
  std::size_t hash = names.size();
  for (const std::string& name : names) {
    hash = hash * 1099511628211u ^ std::hash<std::string_view>{}(name);
  }
  return hash;
}

namespace {

using Kind = PropertyType::Kind;

// The object a property type holds through lists, nullable types and maps, or nullptr.
const Object* heldObject(const PropertyType& type) {
  const PropertyType* t = type.innermost();
  return t && t->is(Kind::object) ? &t->objectValue() : nullptr;
}

// The objects that the properties of `object` hold, in the properties' order: looked for on
// several threads in a wide object, most of whose properties hold none.
std::vector<const Object*> heldObjects(const Object& object) {
  const std::vector<Property>& properties = object.properties;
  return joinedFromChunks<const Object*>(
      properties.size(), chunksFor(properties.size(), kMembersAChunk),
      [&](std::size_t begin, std::size_t end, std::vector<const Object*>& found) {
        for (std::size_t i = begin; i < end; ++i) {
          if (const Object* child = heldObject(properties[i].type)) found.push_back(child);
        }
      });
}

const Object* rootObject(const Code& root) {
  switch (root.kind()) {
    case Code::Kind::object:
      return &root.objectValue();
    case Code::Kind::dictionary:
      return heldObject(root.dictionaryValue().propertyType);
    case Code::Kind::property:
      return heldObject(root.propertyValue().type);
    case Code::Kind::propertyType:
      return heldObject(root.propertyTypeValue());
  }
  return nullptr;
}

// What the walk knows of one object type.
struct Known {
  std::string formed;
  std::size_t shape = 0;
};

}  // namespace

TypeNames::TypeNames(const Code& root, const Language& language) {
  const Object* top = rootObject(root);
  if (!top) return;
  std::unordered_map<Names, Known, NamesHash> known;

  // The formed names, children before parents, without recursion: a deep sample costs no call
  // stack.
  struct Visit {
    const Object* object;
    bool expanded;
  };
  std::vector<Visit> childrenFirst;
  // How many types have each formed name and number of properties; types that differ in either
  // never share a shape.
  std::unordered_map<std::string, std::size_t> alike;
  const auto alikeKey = [](const std::string& formed, const Object& object) {
    return formed + '\x1f' + std::to_string(object.properties.size());
  };
  std::vector<Visit> stack{{top, false}};
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    if (!visit.expanded) {
      if (known.contains(visit.object->names)) continue;
      stack.push_back({visit.object, true});
      for (const Object* child : heldObjects(*visit.object)) {
        if (!known.contains(child->names)) stack.push_back({child, false});
      }
      continue;
    }
    if (known.contains(visit.object->names)) continue;
    Known& own = known[visit.object->names];
    own.formed = language.formed(visit.object->names);
    ++alike[alikeKey(own.formed, *visit.object)];
    childrenFirst.push_back(visit);
  }

  // Shapes, in the same order. A shape is only ever compared between types of one formed name
  // (a parent's shape holds its children's names), and equal shapes have as many properties, so
  // a type that no other type is alike in both takes a shape of its own without its signature:
  // a wide record's signature is as long as its keys together (wide-object-100: 51 M
  // instructions to build and hash).
  std::unordered_map<std::string, std::size_t> shapes;  // signature -> shape number
  std::size_t nextShape = 0;
  // Texts from the sample (keys, names) go in with their length first: a key may hold any byte,
  // the separators too, and one key must never read as two.
  const auto addText = [](std::string& signature, std::string_view text) {
    signature += std::to_string(text.size());
    signature += ':';
    signature += text;
  };
  for (const Visit& visit : childrenFirst) {
    Known& own = known[visit.object->names];
    if (alike[alikeKey(own.formed, *visit.object)] == 1) {
      own.shape = nextShape++;
      continue;
    }
    std::string signature;
    for (const Property& property : visit.object->properties) {
      addText(signature, property.names.empty() ? std::string_view() : property.names.back());
      const PropertyType* t =
          property.type.visitWrappers(Wrappers::all, [&](const PropertyType& wrapper) {
            switch (wrapper.kind()) {
              case Kind::dictionary:
                signature += '{';
                break;
              case Kind::array:
                signature += '[';
                break;
              default:
                signature += '?';
                break;
            }
          });
      if (t && t->is(Kind::primitive)) {
        signature += static_cast<char>('a' + static_cast<int>(t->primitiveValue().kind()));
        if (t->primitiveValue().kind() == Primitive::Kind::date) {
          // An interval read from a text is written as one read from a number: only the schema,
          // which names no types, tells them apart.
          using DateKind = Value::DateKind;
          DateKind kind = t->primitiveValue().dateKind();
          if (kind == DateKind::timeIntervalText) kind = DateKind::timeIntervalSince1970;
          signature += static_cast<char>('0' + static_cast<int>(kind));
        }
      } else if (t && t->is(Kind::object)) {
        const Known& child = known[t->objectValue().names];
        signature += 'O';
        addText(signature, child.formed);
        signature += std::to_string(child.shape);
      } else if (t && t->is(Kind::enum_)) {
        signature += 'E';
        for (const std::string& name : t->enumValue().names) addText(signature, name);
      }
      signature += '\x1e';
    }
    const auto [it, added] = shapes.try_emplace(std::move(signature), nextShape);
    if (added) ++nextShape;
    own.shape = it->second;
  }

  // Names, parents before children in the properties' order, so the root keeps its name and a
  // later type takes the number.
  struct Scope {
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, std::string> byShape;  // formed name and shape -> name
    std::unordered_map<std::string, std::size_t> nextNumber;
  };
  std::unordered_map<Names, Scope, NamesHash> scopes;
  // The user's own names are taken in every scope before any formed name is given.
  std::unordered_set<std::string> usersOwn;
  if (language.isUsersOwn) {
    for (const auto& [path, k] : known) {
      if (language.isUsersOwn(path)) usersOwn.insert(k.formed);
    }
  }
  const Names fileScope;
  auto scopeOf = [&](const Object* owner) -> Scope& {
    const Names& key = language.nested && owner ? owner->names : fileScope;
    auto [it, added] = scopes.try_emplace(key);
    if (added) {
      it->second.taken = usersOwn;
      if (language.reservedIn) {
        it->second.taken.merge(language.reservedIn(language.nested ? owner : nullptr));
      }
    }
    return it->second;
  };

  struct Place {
    const Object* object;
    const Object* owner;
  };
  std::vector<Place> places{{top, nullptr}};
  while (!places.empty()) {
    const Place place = places.back();
    places.pop_back();
    const Names& path = place.object->names;
    if (m_names.contains(path)) continue;
    const Known& k = known[path];
    std::string name;
    if (language.isUsersOwn && language.isUsersOwn(path)) {
      name = k.formed;
    } else {
      Scope& scope = scopeOf(place.owner);
      std::string shapeKey = k.formed + '\x1f' + std::to_string(k.shape);
      if (auto it = scope.byShape.find(shapeKey); it != scope.byShape.end()) {
        name = it->second;
      } else {
        name = k.formed;
        if (scope.taken.contains(name)) {
          std::size_t& n = scope.nextNumber.try_emplace(k.formed, 2).first->second;
          do {
            name = numbered(k.formed, n++, language.style);
          } while (scope.taken.contains(name));
        }
        scope.taken.insert(name);
        scope.byShape.emplace(std::move(shapeKey), name);
      }
    }
    m_names.emplace(path, std::move(name));
    // Pushed in reverse, so that children are named in the properties' order.
    const std::vector<const Object*> children = heldObjects(*place.object);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (!m_names.contains((*it)->names)) places.push_back({*it, place.object});
    }
  }
}

const std::string* TypeNames::find(const Names& path) const {
  auto it = m_names.find(path);
  return it == m_names.end() ? nullptr : &it->second;
}

}  // namespace telvar::generate
