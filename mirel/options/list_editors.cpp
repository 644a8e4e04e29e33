/*
 * Builds the concrete list editors and the row used by "Property Enum Maps". ListEditorFrame puts
 * the title and the Add button above the rows. Each factory function pairs a list kind with its
 * row fields and with the element that "Add" makes, through textListEditor, pathListEditor or
 * nameMapsEditor. Every new element gets a fresh random Uuid, so RowsStack::reload gives it its
 * own row instead of matching it to an existing one. EnumMapRow nests a second RowsStack for the
 * map's cases. That stack writes through a projection of the map's binding, so each edit to a case
 * stores the whole map back at the row's current position.
 */
#include "mirel/options/list_editors.h"

#include <QPushButton>

namespace mirel {

using telvar::Acronym;
using telvar::Uuid;

ListEditorFrame::ListEditorFrame(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title) {
  // The header is added first, and ListEditor adds its RowsStack to m_stack afterwards, so the
  // rows always sit below the title and the Add button.
  m_stack = makeStack(this, kDefaultSpacing);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->addWidget(sectionTitle(title, this));
  header->addStretch(1);
  m_add = new SymbolButton(SymbolButton::Symbol::plusCircle, QStringLiteral("Add"), this);
  header->addWidget(m_add);
  m_stack->addLayout(header);
}

ListEditor<telvar::TypeNameMap>* typeNameMapsEditor(Binding<std::vector<telvar::TypeNameMap>> list,
                                                    QWidget* parent) {
  // Type name maps always use a big "Name" field, while property name maps take the field's look
  // from their caller.
  return nameMapsEditor(QStringLiteral("Type Name Maps"), std::move(list), TextFieldKind::big,
                        parent);
}

ListEditor<telvar::PropertyNameMap>* propertyNameMapsEditor(
    Binding<std::vector<telvar::PropertyNameMap>> list, TextFieldKind nameKind, QWidget* parent) {
  return nameMapsEditor(QStringLiteral("Property Name Maps"), std::move(list), nameKind, parent);
}

ListEditor<Acronym>* acronymsEditor(Binding<std::vector<Acronym>> list, QWidget* parent) {
  return textListEditor<Acronym>(
      QStringLiteral("Acronyms"), std::move(list),
      [] { return Acronym(Uuid::random(), std::string()); },
      {RowField<Acronym>{QStringLiteral("Name"), TextFieldKind::small,
                         [](const Acronym& e) { return e.name(); },
                         [](Acronym& e, std::string text) { e.setName(std::move(text)); }}},
      parent);
}

ListEditor<telvar::SwiftMeta::IdentifiableType>* identifiableTypesEditor(
    Binding<std::vector<telvar::SwiftMeta::IdentifiableType>> list, QWidget* parent) {
  using E = telvar::SwiftMeta::IdentifiableType;
  return textListEditor<E>(
      QStringLiteral("Identifiable Types"), std::move(list),
      [] { return E(Uuid::random(), std::string(), "id"); },
      {RowField<E>{QStringLiteral("Path"), TextFieldKind::small,
                   [](const E& e) { return e.path(); },
                   [](E& e, std::string text) { e.setPath(std::move(text)); }},
       RowField<E>{QStringLiteral("Key"), TextFieldKind::big, [](const E& e) { return e.key(); },
                   [](E& e, std::string text) { e.setKey(std::move(text)); }}},
      parent);
}

ListEditor<telvar::IgnoredProperty>* ignoredPropertiesEditor(
    Binding<std::vector<telvar::IgnoredProperty>> list, QWidget* parent) {
  return pathListEditor(QStringLiteral("Ignored Properties"), std::move(list), parent);
}

ListEditor<telvar::DictionaryObject>* dictionaryObjectsEditor(
    Binding<std::vector<telvar::DictionaryObject>> list, QWidget* parent) {
  return pathListEditor(QStringLiteral("Object As Dictionary"), std::move(list), parent);
}

ListEditor<telvar::ValueMeta::OptionalProperty>* optionalPropertiesEditor(
    Binding<std::vector<telvar::ValueMeta::OptionalProperty>> list, QWidget* parent) {
  return pathListEditor(QStringLiteral("Optional Properties"), std::move(list), parent);
}

namespace {

using Map = EnumMapRow::Map;
using Case = EnumMapRow::Case;

Case newCase() { return Case(Uuid::random(), std::string(), std::string()); }

}  // namespace

// The element binding reads m_index each time it is used, so once a reload moves this row, writes
// go to the map's new position. m_caseList projects the cases of that binding: reading takes the
// map's cases, and writing stores the whole map through setCases. m_map must therefore be built
// before m_caseList, which the class's member order ensures.
EnumMapRow::EnumMapRow(const Binding<std::vector<Map>>& maps, const Map& map)
    : m_map(elementBinding<Map>(
          maps, [this] { return m_index; }, map)),
      m_caseList(m_map.project<std::vector<Case>>(&Map::cases, &Map::setCases)) {
  QVBoxLayout* block = makeStack(this, kRowSpacing);

  auto* pathLine = new QHBoxLayout;
  pathLine->setContentsMargins(0, 0, 0, 0);
  m_path = new BoundLineEdit(QStringLiteral("Path"), TextFieldKind::small, this);
  // The current map is read whole, its path is replaced and the whole map is written back, so
  // cases edited elsewhere in the meantime are kept.
  m_path->onEdited([this](std::string text) {
    Map value = m_map.get();
    value.setPath(std::move(text));
    m_map.set(std::move(value));
  });
  pathLine->addWidget(m_path, 1);
  m_remove = new SymbolButton(SymbolButton::Symbol::minusCircle, QStringLiteral("Remove"), this);
  // requestRemove hands m_index to the callback that the outer RowsStack installs, which removes
  // this map and moves the focus.
  connect(m_remove, &QToolButton::clicked, this, [this] { requestRemove(); });
  pathLine->addWidget(m_remove);
  pathLine->addSpacing(kNestedInset);
  block->addLayout(pathLine);

  auto* casesBlock = new QWidget(this);
  QVBoxLayout* casesStack = makeStack(casesBlock, kRowSpacing);
  // The case rows and the "Add Case" line are inset on the leading side only, which sets them
  // apart under the path line.
  casesStack->setContentsMargins(kNestedInset, 0, 0, 0);
  std::vector<RowField<Case>> caseFields{
      RowField<Case>{QStringLiteral("Case"), TextFieldKind::small,
                     [](const Case& c) { return c.name(); },
                     [](Case& c, std::string text) { c.setName(std::move(text)); }},
      RowField<Case>{QStringLiteral("Value"), TextFieldKind::small,
                     [](const Case& c) { return c.value(); },
                     [](Case& c, std::string text) { c.setValue(std::move(text)); }}};
  m_cases = new RowsStack<Case>(
      m_caseList,
      [caseFields](RowsStack<Case>& rows, std::size_t, const Case& element) -> ListRow<Case>* {
        // Each case row writes through rows.list(), the projected case list, so editing a case
        // rewrites this map at its current index.
        return new TextRow<Case>(rows.list(), caseFields, element);
      },
      casesBlock);
  casesStack->addWidget(m_cases);

  auto* addCaseLine = new QHBoxLayout;
  addCaseLine->setContentsMargins(0, 0, 0, 0);
  m_addCase = new AccentTextButton(QStringLiteral("Add Case"), casesBlock);
  // append stores the new case, reloads the cases and puts the focus into the new case's first
  // field.
  connect(m_addCase, &QPushButton::clicked, this, [this] { m_cases->append(newCase()); });
  addCaseLine->addWidget(m_addCase);
  // When removing the last case leaves no rows, the focus moves to "Add Case" instead of being
  // lost.
  m_cases->setFocusWhenEmpty(m_addCase);
  addCaseLine->addStretch(1);
  casesStack->addLayout(addCaseLine);
  block->addWidget(casesBlock);

  // Index 0 only fills the fields here. RowsStack::reload calls showElement again with the real
  // position right after the factory returns.
  showElement(0, map);
}

void EnumMapRow::showElement(std::size_t index, const Map& map) {
  m_index = index;
  m_id = map.id();
  m_path->showText(map.path());
  // The cases come from the given map rather than from m_caseList, so no second read of the list
  // happens. An empty case list hides the cases stack while "Add Case" stays visible.
  m_cases->reload(map.cases());
}

ListEditor<Map>* propertyEnumMapsEditor(Binding<std::vector<Map>> list, QWidget* parent) {
  return new ListEditor<Map>(
      QStringLiteral("Property Enum Maps"), std::move(list),
      [] {
        // Each of the two starting cases has its own random id, so each gets its own row.
        return Map(Uuid::random(), std::string(), {newCase(), newCase()});
      },
      [](RowsStack<Map>& rows, std::size_t, const Map& map) -> ListRow<Map>* {
        return new EnumMapRow(rows.list(), map);
      },
      parent);
}

}  // namespace mirel
