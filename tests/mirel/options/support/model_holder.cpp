/*
 * Harness for the options form tests. ModelHolder keeps one model, counts writes and signals
 * changes. FormUnderTest wires the holder's binding into an OptionsForm and reloads the form on
 * each change. The lookup helpers find shown controls by title, accessible name or placeholder,
 * and the click helpers drive them through QTest.
 */
#include "model_holder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "mirel/options/form_blocks.h"
#include "mirel/options/list_editors.h"

namespace mirel::testing {

void ModelHolder::setModel(telvar::Model model) {
  // Counted before the equality check, so a write that changes nothing still shows up in writes().
  ++m_writes;
  // An equal model emits nothing, so a no-op write from the form does not trigger a reload of that
  // form.
  if (model == m_model) return;
  m_model = std::move(model);
  emit modelChanged();
}

Binding<telvar::Model> ModelHolder::binding() {
  // Reads return the current m_model; writes go through setModel, so they are counted and
  // signalled.
  return Binding<telvar::Model>([this] { return m_model; },
                                [this](telvar::Model model) { setModel(std::move(model)); });
}

nlohmann::json ModelHolder::json() const {
  // Round-trips through the document text, so tests see the settings as they would be saved.
  return nlohmann::json::parse(telvar::documentText(m_model));
}

FormUnderTest::FormUnderTest(telvar::Model model)
    : holder(std::move(model)), form(holder.binding()) {
  QObject::connect(&holder, &ModelHolder::modelChanged, &form, &OptionsForm::reload);
  form.resize(375, 900);
  form.show();
  form.activateWindow();
  // Only warns, so a test still runs when the window system never exposes the form.
  if (!QTest::qWaitForWindowExposed(&form)) qWarning("the form was not exposed");
}

telvar::Model emptyModel(std::optional<telvar::OutputType> type) {
  // Every optional setting is left unset except the output type, which is also unset when none is
  // given.
  return telvar::Model(telvar::Uuid::random(), "{}", std::nullopt, std::nullopt, type, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

telvar::Model modelFrom(const nlohmann::json& settings) {
  nlohmann::json document = settings;
  // id and input are always overwritten, even if the test's JSON supplied them.
  document["id"] = telvar::Uuid::random().text();
  document["input"] = "{}";
  return telvar::modelFromDocumentText(document.dump());
}

void typeAtEnd(QLineEdit* field, const QString& text) {
  field->end(false);
  QTest::keyClicks(field, text);
}

// A null widget counts as not shown; isVisibleTo checks visibility relative to root, so it holds
// before root itself is shown.
bool shown(QWidget* root, QWidget* widget) { return widget && widget->isVisibleTo(root); }

ListEditorFrame* listEditor(QWidget* root, const QString& title) {
  for (auto* editor : root->findChildren<ListEditorFrame*>()) {
    // Returns the first shown match in findChildren order; hidden editors with the same title are
    // skipped.
    if (editor->title() == title && shown(root, editor)) return editor;
  }
  return nullptr;
}

QCheckBox* toggle(QWidget* root, const QString& title) {
  for (auto* box : root->findChildren<QCheckBox*>()) {
    if (box->accessibleName() == title && shown(root, box)) return box;
  }
  return nullptr;
}

ChoicePicker* picker(QWidget* root, const QString& label) {
  for (auto* choice : root->findChildren<ChoicePicker*>()) {
    if (choice->accessibleName() == label && shown(root, choice)) return choice;
  }
  return nullptr;
}

QLineEdit* textField(QWidget* root, const QString& placeholder) {
  for (auto* field : root->findChildren<QLineEdit*>()) {
    if (field->placeholderText() == placeholder && shown(root, field)) return field;
  }
  return nullptr;
}

QList<QLineEdit*> rowFields(ListEditorFrame* editor, const QString& placeholder) {
  QList<QLineEdit*> fields;
  // Children in layout order: sort by position on screen.
  for (auto* field : editor->findChildren<QLineEdit*>()) {
    if (field->placeholderText() == placeholder && shown(editor, field)) fields << field;
  }
  std::sort(fields.begin(), fields.end(), [editor](QLineEdit* a, QLineEdit* b) {
    return a->mapTo(editor, QPoint()).y() < b->mapTo(editor, QPoint()).y();
  });
  return fields;
}

QStringList rowTexts(ListEditorFrame* editor, const QString& placeholder) {
  QStringList texts;
  for (QLineEdit* field : rowFields(editor, placeholder)) texts << field->text();
  return texts;
}

void clickRemove(ListEditorFrame* editor, int row) {
  QVERIFY(editor);
  QList<QAbstractButton*> buttons = editor->removeButtons();
  // QVERIFY returns from this void function on failure, so an out-of-range row never indexes
  // buttons.
  QVERIFY(row < buttons.size());
  QTest::mouseClick(buttons[row], Qt::LeftButton);
}

void clickAdd(ListEditorFrame* editor) {
  QVERIFY(editor);
  QTest::mouseClick(editor->addButton(), Qt::LeftButton);
}

void clickSegment(ChoicePicker* picker, const QString& label) {
  QVERIFY(picker);
  if (picker->comboBox()) {
    int index = picker->comboBox()->findText(label);
    QVERIFY(index >= 0);
    picker->comboBox()->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so it is
    // emitted here to reach handlers that listen for it.
    emit picker->comboBox()->activated(index);
    return;
  }
  for (QAbstractButton* segment : picker->segments()) {
    if (segment->text() == label) {
      QTest::mouseClick(segment, Qt::LeftButton);
      return;
    }
  }
  QFAIL(qPrintable(QStringLiteral("no segment ") + label));
}

QString selectedLabel(ChoicePicker* picker) {
  std::optional<int> index = picker->selectedIndex();
  // No selection yields the empty text, as the header states.
  if (!index) return QString();
  if (picker->comboBox()) return picker->comboBox()->itemText(*index);
  return picker->segments()[static_cast<std::size_t>(*index)]->text();
}

}  // namespace mirel::testing
