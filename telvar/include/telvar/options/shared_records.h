#pragma once

// The option records that several output languages share: the property order, acronyms, and
// the records that name or select something at a key path.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "telvar/options/path_lookup.h"
#include "telvar/options/settings.h"
#include "telvar/options/uuid.h"

namespace telvar {

/// The order of properties: `default_` keeps the sample's key order, `alphabet` sorts them.
enum class PropertySortMethod { default_, alphabet };

template <>
struct EnumCases<PropertySortMethod> {
  static constexpr std::array<std::string_view, 2> names{"default", "alphabet"};
};

/// A word that property names write in capitals ("ID"). Identified by `id` in an edited list;
/// two acronyms with the same name but different identifiers differ.
/// JSON: {"id": UUID text, "name": text}, both required.
class Acronym {
 public:
  Acronym(Uuid id, std::string name) : m_id(id), m_name(std::move(name)) {}

  [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
  [[nodiscard]] const std::string& name() const noexcept { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }

  static constexpr auto fields() {
    return std::tuple{settings::Field{"id", &Acronym::m_id},
                      settings::Field{"name", &Acronym::m_name}};
  }
  friend bool operator==(const Acronym& a, const Acronym& b) { return settings::equal(a, b); }

 private:
  friend struct settings::Access;
  Acronym() = default;

  Uuid m_id;
  std::string m_name;
};

/// The default acronyms of a language options record: "ID" then "URL", each with a fresh random
/// identifier, so two calls give lists equal in names but not equal as records.
[[nodiscard]] std::vector<Acronym> defaultAcronyms();

/// A record that selects the members or objects at a key path: `path` is JSON keys joined with
/// "." (a whole path or a trailing part of one). The tag keeps the uses distinct types; the
/// records that name something at the path, or list its cases, build on it.
/// JSON: {"id": UUID text, "path": text}, both required.
template <class Tag>
class BasicPathRecord {
 public:
  BasicPathRecord(Uuid id, std::string path) : m_id(id), m_path(std::move(path)) {}

  [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
  [[nodiscard]] const std::string& path() const noexcept { return m_path; }
  void setPath(std::string path) { m_path = std::move(path); }

  static constexpr auto fields() {
    return std::tuple{settings::Field{"id", &BasicPathRecord::m_id},
                      settings::Field{"path", &BasicPathRecord::m_path}};
  }
  friend bool operator==(const BasicPathRecord& a, const BasicPathRecord& b) {
    return settings::equal(a, b);
  }

 protected:
  friend struct settings::Access;
  BasicPathRecord() = default;

 private:
  Uuid m_id;
  std::string m_path;
};

/// A record naming something at a key path (see `BasicPathRecord`): `name` is the name to use
/// there, verbatim. The tag keeps type-name maps and property-name maps distinct types.
/// JSON: {"id": UUID text, "path": text, "name": text}, all required.
template <class Tag>
class BasicNameMap : public BasicPathRecord<Tag> {
 public:
  BasicNameMap(Uuid id, std::string path, std::string name)
      : BasicPathRecord<Tag>(id, std::move(path)), m_name(std::move(name)) {}

  [[nodiscard]] const std::string& name() const noexcept { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }

  static constexpr auto fields() {
    return settings::fieldTable<BasicNameMap>(BasicPathRecord<Tag>::fields(),
                                              settings::Field{"name", &BasicNameMap::m_name});
  }
  friend bool operator==(const BasicNameMap& a, const BasicNameMap& b) {
    return settings::equal(a, b);
  }

 private:
  friend struct settings::Access;
  BasicNameMap() = default;

  std::string m_name;
};

struct TypeNameMapTag;
struct PropertyNameMapTag;

/// The type name chosen for the object at a key path.
using TypeNameMap = BasicNameMap<TypeNameMapTag>;
/// The property name chosen for the member at a key path.
using PropertyNameMap = BasicNameMap<PropertyNameMapTag>;

/// The type-name and property-name maps of a language's options, indexed for the look-ups of one
/// generation (see `withIndexedNameMaps`).
struct NameMapIndexes {
  IndexedRecords<TypeNameMap> typeNameMaps;
  IndexedRecords<PropertyNameMap> propertyNameMaps;
};

/// The `name` of the map that the key path selects (see `recordForPath`), or nothing. Nothing is
/// distinct from an empty name.
template <class Tag>
[[nodiscard]] std::optional<std::string> nameForPath(const std::vector<BasicNameMap<Tag>>& maps,
                                                     KeyPath keys) {
  const BasicNameMap<Tag>* match = recordForPath(maps, keys);
  if (!match) return std::nullopt;
  return match->name();
}

/// `meta` (a language's options) with its name maps indexed for the many look-ups of a
/// generation, which holds it as its own copy: its maps must not change afterwards.
template <class Meta>
[[nodiscard]] Meta withIndexedNameMaps(Meta meta) {
  auto indexes = std::make_shared<NameMapIndexes>();
  if (meta._typeNameMaps) {
    indexes->typeNameMaps = IndexedRecords<TypeNameMap>(*meta._typeNameMaps);
  }
  if constexpr (requires { meta._propertyNameMaps; }) {
    if (meta._propertyNameMaps) {
      indexes->propertyNameMaps = IndexedRecords<PropertyNameMap>(*meta._propertyNameMaps);
    }
  }
  meta.nameMapIndexes = std::move(indexes);
  return meta;
}

/// Whether `meta` has type-name maps that may name anything: a writer skips their look-ups, and
/// takes its shorter ways, when it has none.
template <class Meta>
[[nodiscard]] bool hasTypeNameMaps(const Meta& meta) noexcept {
  return meta._typeNameMaps && !meta._typeNameMaps->empty();
}

/// Whether `meta` has property-name maps that may name anything.
template <class Meta>
[[nodiscard]] bool hasPropertyNameMaps(const Meta& meta) noexcept {
  return meta._propertyNameMaps && !meta._propertyNameMaps->empty();
}

/// The acronyms `meta` stores, read in place, or nullptr while unset (they then read as "ID" then
/// "URL"): a caller asking for every name spares the copy, and the fresh records, that
/// `acronyms()` makes at each read.
template <class Meta>
[[nodiscard]] const std::vector<Acronym>* storedAcronyms(const Meta& meta) noexcept {
  return meta._acronyms ? &*meta._acronyms : nullptr;
}

/// The type name that `meta`'s type-name maps give the key path, or nothing: through the index
/// when the maps are indexed, else by scanning them.
template <class Meta>
[[nodiscard]] std::optional<std::string> mappedTypeName(const Meta& meta, KeyPath keys) {
  if (meta.nameMapIndexes) {
    const TypeNameMap* match = meta.nameMapIndexes->typeNameMaps.find(keys);
    if (!match) return std::nullopt;
    return match->name();
  }
  if (!meta._typeNameMaps) return std::nullopt;
  return nameForPath(*meta._typeNameMaps, keys);
}

/// The property name that `meta`'s property-name maps give the key path, or nothing.
template <class Meta>
[[nodiscard]] std::optional<std::string> mappedPropertyName(const Meta& meta, KeyPath keys) {
  if (meta.nameMapIndexes) {
    const PropertyNameMap* match = meta.nameMapIndexes->propertyNameMaps.find(keys);
    if (!match) return std::nullopt;
    return match->name();
  }
  if (!meta._propertyNameMaps) return std::nullopt;
  return nameForPath(*meta._propertyNameMaps, keys);
}

}  // namespace telvar
