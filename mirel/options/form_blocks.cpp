/*
 * Builds the widgets of the options form: rounded boxes, titled text fields, choice pickers,
 * toggles, and buttons that draw their text or icon in colours checked for contrast. Each block
 * reads its value through a getter in reload() and writes it back only from signals that report a
 * user action (textEdited, activated, idClicked, clicked). Because of this, redisplaying a value
 * never stores it again. The text fields pass the undo and redo keys on to the window's own Undo
 * instead of handling them. The colour helpers compute a contrast ratio and move a colour toward
 * white or black until it stands out from the box fill.
 */
#include "mirel/options/form_blocks.h"

#include <algorithm>
#include <cmath>

#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace mirel {

namespace {

// One segment of a segmented picker: the selected one is filled with the accent colour, so the
// choice reads at a glance in light and dark palettes alike.
class SegmentButton : public QPushButton {
 public:
  SegmentButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Checkable, so that the exclusive group in ChoicePicker can keep exactly one segment checked.
    // With autoDefault off, a segment never becomes the dialog's default button when it gains
    // focus.
    setCheckable(true);
    setAutoDefault(false);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (isChecked()) {
      const QColor accent = accentColour(palette());
      option.palette.setColor(QPalette::Button, accent);
      option.palette.setColor(QPalette::ButtonText, palette().color(QPalette::HighlightedText));
      // Clearing Sunken and On and setting Raised makes the style draw a plain raised button in
      // the accent colour instead of its own pressed or checked look.
      option.state &= ~QStyle::State_Sunken;
      option.state &= ~QStyle::State_On;
      option.state |= QStyle::State_Raised;
    }
    painter.drawControl(QStyle::CE_PushButton, option);
  }
};

// The same rule as appearanceOf: a lightness of 127 counts as dark, 128 as light.
bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

QColor blend(const QColor& a, const QColor& b, double t) {
  // Mixes the two colours channel by channel: t = 0 gives a, t = 1 gives b, and t = 0.5 gives the
  // midpoint. The result is always opaque.
  return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                          static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                          static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

}  // namespace

QColor accentColour(const QPalette& palette) { return palette.color(QPalette::Highlight); }

namespace {

double relativeLuminance(const QColor& colour) {
  // The sRGB transfer curve turns each 0–1 channel into linear light before the channels are
  // weighted, so white gives 1 and black gives 0.
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  // The brighter luminance goes on top, so the order of the arguments does not matter. The result
  // runs from 1 for equal colours up to 21 for black against white: (1 + 0.05) / (0 + 0.05).
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background) {
  if (contrastRatio(colour, background) >= kSymbolContrast) return colour;
  // Towards white on a dark background, towards black on a light one, in small steps so that
  // the hue stays recognisable.
  const QColor target =
      relativeLuminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
  QColor shifted = colour;
  // Step n blends n × 5 % toward the target, so step 4 is 20 %. If no step reaches the contrast,
  // step 20 leaves the pure target colour.
  for (int step = 1; step <= 20; ++step) {
    shifted = blend(colour, target, step * 0.05);
    if (contrastRatio(shifted, background) >= kSymbolContrast) break;
  }
  // blend returns an opaque colour, so the caller's alpha is put back.
  shifted.setAlpha(colour.alpha());
  return shifted;
}

QColor removeRed(const QPalette& palette) {
  // These are the same two values as palette::systemRed in qt_text.h, here picked by isDark
  // instead of by an Appearance.
  return isDark(palette) ? QColor(255, 69, 58) : QColor(255, 59, 48);
}

QColor boxFill(const QPalette& palette) {
  // Mixes the window colour slightly toward the window text. For example, white on black at 0.045
  // gives a grey of about 243 out of 255.
  return blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText),
               isDark(palette) ? 0.09 : 0.045);
}

QLabel* sectionTitle(const QString& title, QWidget* parent) {
  auto* label = new QLabel(title, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  // With plain text, a title containing markup characters is shown exactly as written.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QVBoxLayout* makeStack(QWidget* owner, int spacing) {
  // The layout is installed on owner, and the margins are zeroed so that the block lines up with
  // its siblings.
  auto* stack = new QVBoxLayout(owner);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(spacing);
  return stack;
}

Box::Box(int spacing, QWidget* parent) : QFrame(parent) {
  m_stack = new QVBoxLayout(this);
  m_stack->setSpacing(spacing);
  // The 12-pixel margin keeps the contents inside the rounded fill drawn by paintEvent.
  m_stack->setContentsMargins(12, 12, 12, 12);
}

void Box::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(boxFill(palette()));
  // This replaces QFrame's painting, so no frame is drawn, only the filled rectangle with 8-pixel
  // corner radii.
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

BoundLineEdit::BoundLineEdit(const QString& placeholder, TextFieldKind kind, QWidget* parent)
    : QLineEdit(parent) {
  setPlaceholderText(placeholder);
  // The placeholder also serves as the accessible name.
  setAccessibleName(placeholder);
  applyTextFieldKind(*this, kind);
}

void BoundLineEdit::showText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  // Returning early when the text already matches keeps the cursor and selection of a field that
  // is being typed in. Otherwise every reload would reset them.
  if (this->text() == shown) return;
  QSignalBlocker blocker(this);
  setText(shown);
  // A field without focus is scrolled back to its start.
  if (!hasFocus()) setCursorPosition(0);
}

void BoundLineEdit::onEdited(std::function<void(std::string)> write) {
  // textEdited fires only for the user's edits, never for setText, so showText does not lead back
  // to a write.
  connect(this, &QLineEdit::textEdited, this,
          [write = std::move(write)](const QString& text) { write(text.toStdString()); });
}

bool isUndoOrRedoKey(const QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) return true;
  const QKeyCombination combination = event->keyCombination();
  // Ctrl+Y and Ctrl+Shift+Z count as redo even where the platform's Redo sequence is bound to
  // something else.
  return combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
         combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

bool BoundLineEdit::event(QEvent* event) {
  // Not claimed here, the undo key reaches the window's Undo shortcut.
  if (event->type() == QEvent::ShortcutOverride &&
      isUndoOrRedoKey(static_cast<QKeyEvent*>(event))) {
    // Ignoring the override, while still reporting the event as handled, leaves the key unclaimed
    // by the field. The shortcut system can then deliver it to the window's action.
    event->ignore();
    return true;
  }
  return QLineEdit::event(event);
}

void BoundLineEdit::keyPressEvent(QKeyEvent* event) {
  if (isUndoOrRedoKey(event)) {
    // This catches the key if it still arrives as a key press, so QLineEdit's own undo never runs.
    event->ignore();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void BoundLineEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A context menu or a visit to another window is part of the editing; any other departure
  // shows the text from its start.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
    setCursorPosition(0);
  }
}

void BoundLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // The menu deletes itself when closed, because popup() returns at once and does not wait for a
  // choice.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Known by their names where Qt gives them one, else by their (translated) texts.
  const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
  const QString redo = QCoreApplication::translate("QLineEdit", "&Redo");
  for (QAction* action : menu->actions()) {
    const QString name = action->objectName();
    // Only the part before the tab is compared, since that part holds the label and the text after
    // it holds the shortcut.
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo") || text == undo ||
        text == redo) {
      menu->removeAction(action);
    }
  }
  // The separator that followed them would now open the menu.
  while (!menu->actions().isEmpty() && menu->actions().first()->isSeparator()) {
    menu->removeAction(menu->actions().first());
  }
  menu->popup(event->globalPos());
}

TextFieldBlock::TextFieldBlock(const QString& title, Binding<std::string> binding,
                               TextFieldKind kind, QWidget* parent)
    : QWidget(parent), m_binding(std::move(binding)) {
  QVBoxLayout* stack = makeStack(this, kDefaultSpacing);
  stack->addWidget(sectionTitle(title, this));
  m_field = new BoundLineEdit(title, kind, this);
  stack->addWidget(m_field);
  // The lambda holds its own copy of the binding, so it does not depend on m_binding after
  // construction.
  m_field->onEdited([binding = m_binding](std::string text) { binding.set(std::move(text)); });
  // This shows the bound value from the start.
  reload();
}

void TextFieldBlock::reload() { m_field->showText(m_binding.get()); }

ChoicePicker::ChoicePicker(const QString& label, const QStringList& choices, PickerStyle style,
                           std::function<std::optional<int>()> current,
                           std::function<void(int)> choose, QWidget* parent)
    : QWidget(parent), m_current(std::move(current)), m_choose(std::move(choose)) {
  setAccessibleName(label);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  if (style == PickerStyle::menu) {
    m_combo = new QComboBox(this);
    m_combo->addItems(choices);
    m_combo->setAccessibleName(label);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(m_combo);
    row->addStretch(1);
    // activated is emitted only when the user picks an item, never for setCurrentIndex in
    // reload().
    connect(m_combo, &QComboBox::activated, this, &ChoicePicker::userChose);
  } else {
    row->setSpacing(0);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int i = 0; i < choices.size(); ++i) {
      auto* segment = new SegmentButton(choices[i], this);
      // Segments take focus only from Tab, not from clicks.
      segment->setFocusPolicy(Qt::TabFocus);
      // Because the size hints are ignored and each segment gets a stretch of 1, the segments
      // share the row equally. The minimum width (text width plus 12) keeps each label from being
      // clipped.
      segment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      segment->setMinimumWidth(segment->fontMetrics().horizontalAdvance(choices[i]) + 12);
      m_group->addButton(segment, i);
      m_segments.push_back(segment);
      row->addWidget(segment, 1);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &ChoicePicker::userChose);
  }
  reload();
}

void ChoicePicker::userChose(int index) {
  // Choosing the case already shown stores nothing, as a picker whose selection did not change.
  if (m_current() == index) return;
  m_choose(index);
}

std::optional<int> ChoicePicker::selectedIndex() const {
  if (m_combo) {
    int index = m_combo->currentIndex();
    // An index or id of -1 means nothing is selected, which becomes nullopt.
    return index < 0 ? std::nullopt : std::optional<int>(index);
  }
  int id = m_group->checkedId();
  return id < 0 ? std::nullopt : std::optional<int>(id);
}

void ChoicePicker::reload() {
  std::optional<int> index = m_current();
  if (m_combo) {
    QSignalBlocker blocker(m_combo);
    // nullopt becomes -1, which leaves the combo box with no item shown.
    m_combo->setCurrentIndex(index.value_or(-1));
    return;
  }
  // An index out of range is treated the same as no index.
  if (index && *index >= 0 && static_cast<std::size_t>(*index) < m_segments.size()) {
    QAbstractButton* segment = m_segments[static_cast<std::size_t>(*index)];
    if (!segment->isChecked()) segment->setChecked(true);
  } else if (m_group->checkedButton()) {
    // An exclusive group keeps one button checked; a case without a button shows none.
    m_group->setExclusive(false);
    m_group->checkedButton()->setChecked(false);
    m_group->setExclusive(true);
  }
}

PickerBlock::PickerBlock(const QString& title, ChoicePicker* picker, QWidget* parent)
    : QWidget(parent), m_picker(picker) {
  QVBoxLayout* stack = makeStack(this, kDefaultSpacing);
  stack->addWidget(sectionTitle(title, this));
  // The block reparents the picker, so a picker created without a parent is owned by the block
  // from then on.
  picker->setParent(this);
  stack->addWidget(picker);
}

ToggleBlock::ToggleBlock(const QString& title, Binding<bool> binding, QWidget* parent)
    : QWidget(parent), m_binding(std::move(binding)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  QLabel* label = sectionTitle(title, this);
  row->addWidget(label, 1);
  m_switch = new QCheckBox(this);
  m_switch->setAccessibleName(title);
  label->setBuddy(m_switch);
  row->addWidget(m_switch);
  // clicked is emitted only for user clicks and click(), never for setChecked, so reload() does
  // not write back.
  connect(m_switch, &QCheckBox::clicked, this,
          [binding = m_binding](bool checked) { binding.set(checked); });
  reload();
}

void ToggleBlock::reload() {
  bool on = m_binding.get();
  if (m_switch->isChecked() != on) {
    QSignalBlocker blocker(m_switch);
    m_switch->setChecked(on);
  }
}

void ToggleBlock::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Accepting the press is what lets the matching release come to this widget. Presses on the
    // check box itself go to the check box.
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void ToggleBlock::mouseReleaseEvent(QMouseEvent* event) {
  // A press on the row followed by a release inside it toggles the switch through click(), which
  // emits clicked and so writes the binding. A release outside the row does nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    m_switch->click();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

AccentTextButton::AccentTextButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
  setFlat(true);
  setAutoDefault(false);
  setCursor(Qt::PointingHandCursor);
  ButtonCustomModifier::apply(*this);
}

void AccentTextButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The box behind it, not the palette's window, is what the text must stand out from.
  option.palette.setColor(QPalette::ButtonText,
                          readableOn(accentColour(palette()), boxFill(palette())));
  painter.drawControl(QStyle::CE_PushButton, option);
}

SymbolButton::SymbolButton(Symbol symbol, const QString& help, QWidget* parent)
    : QToolButton(parent), m_symbol(symbol) {
  setAutoRaise(true);
  setToolTip(help);
  setAccessibleName(help);
  // The text is only "+" or "-"; the icon-only style shows the drawn pixmap.
  setText(symbol == Symbol::plusCircle ? QStringLiteral("+") : QStringLiteral("-"));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setFocusPolicy(Qt::TabFocus);
  setIconSize(QSize(20, 20));
  ButtonCustomModifier::apply(*this);
  paintSymbol();
}

void SymbolButton::changeEvent(QEvent* event) {
  // The symbol's colour is fixed into the pixmap when it is drawn, so the icon is redrawn whenever
  // the palette or style changes.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    paintSymbol();
  }
  QToolButton::changeEvent(event);
}

void SymbolButton::paintSymbol() {
  // The device pixel ratio is never below 2, so a 20×20 icon gets at least a 40×40 pixmap, even on
  // a 1× screen.
  const qreal ratio = devicePixelRatioF() > 1 ? devicePixelRatioF() : 2.0;
  const QSize size = iconSize();
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour =
      readableOn(m_symbol == Symbol::plusCircle ? accentColour(palette()) : removeRed(palette()),
                 boxFill(palette()));
  QPen pen(colour, 1.6);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  // The 1.5 inset keeps the 1.6-wide pen, half of which lies outside the path, inside the pixmap.
  // For a 20×20 icon this gives a 17×17 circle whose arms are 17 × 0.26 ≈ 4.4 long.
  const QRectF box(1.5, 1.5, size.width() - 3.0, size.height() - 3.0);
  painter.drawEllipse(box);
  const QPointF centre = box.center();
  const qreal arm = box.width() * 0.26;
  painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
  if (m_symbol == Symbol::plusCircle) {
    painter.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
  }
  painter.end();
  setIcon(QIcon(pixmap));
}

}  // namespace mirel
