/*
 * Builds a settings dialog as a scrolling column of boxes: a font-size slider, two pickers for
 * defaults, a column of link buttons and a version footnote. Controls write
 * `AppSettings::shared()` directly, and the dialog listens for that object's change signals to
 * re-read every control in `readSettings`. The boxes must be built before the first
 * `readSettings`, which dereferences the member pointers they set. Accessors expose the controls
 * and `linkButton` finds a link row by its text.
 */
#include "mirel/widgets/settings_dialog.h"

#include <cmath>
#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "mirel/app/app_settings.h"
#include "mirel/options/binding.h"
#include "mirel/options/form_blocks.h"
#include "mirel/widgets/feedback_mail.h"
#include "mirel/widgets/links.h"
#include "mirel/widgets/symbols.h"
#include "mirel/widgets/version.h"

namespace mirel {

// The sentence is followed by the store page address from `linkUrl`.
QString SettingsDialog::shareText() {
  return QStringLiteral("Mirel helps you infer models from JSON.\n") +
         linkUrl(Link::storePage).toString();
}

QString SettingsDialog::fontSizeTitle(double fontSize) {
  // Formatted with no decimals, so 14.6 reads "Font Size (15)".
  return tr("Font Size (%1)").arg(QString::number(fontSize, 'f', 0));
}

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Settings"));
  // Window-modal: it blocks only the window it belongs to.
  setWindowModality(Qt::WindowModal);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setSpacing(16);
  column->addWidget(textSizeBox());
  column->addWidget(defaultsBox());
  column->addWidget(linksBox());
  auto* version = new QLabel(versionText(appVersion(), appBuild()), content);
  version->setAlignment(Qt::AlignCenter);
  version->setForegroundRole(QPalette::PlaceholderText);
  QFont footnote = version->font();
  footnote.setPointSizeF(footnote.pointSizeF() * 0.85);
  version->setFont(footnote);
  column->addWidget(version);
  column->addStretch();

  auto* scroll = new QScrollArea(this);
  // The content follows the viewport's width and scrolls only vertically.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);

  auto* buttons = new QDialogButtonBox(this);
  m_done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
  m_done->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll);
  layout->addWidget(buttons);

  AppSettings& settings = AppSettings::shared();
  // A change to any of these three settings, from this dialog or elsewhere, refreshes all the
  // controls.
  connect(&settings, &AppSettings::fontSizeChanged, this, &SettingsDialog::readSettings);
  connect(&settings, &AppSettings::defaultIndentationUnitChanged, this,
          &SettingsDialog::readSettings);
  connect(&settings, &AppSettings::defaultOutputTypeChanged, this, &SettingsDialog::readSettings);
  // Runs after every box is built, since it dereferences the slider, title and pickers.
  readSettings();
  resize(420, 640);
}

// The boxes, titles and pickers are the options form's own, so both screens look alike.

QWidget* SettingsDialog::textSizeBox() {
  auto* box = new Box(kDefaultSpacing);
  m_fontSizeTitle = sectionTitle({}, box);
  m_fontSize = new QSlider(Qt::Horizontal, box);
  // The range takes the settings' bounds truncated to whole points.
  m_fontSize->setRange(static_cast<int>(AppSettings::kSmallestFontSize),
                       static_cast<int>(AppSettings::kLargestFontSize));
  m_fontSize->setSingleStep(1);
  // Both steps are one point, so keys and clicks on the track move the size by one.
  m_fontSize->setPageStep(1);
  m_fontSize->setAccessibleName(tr("Font Size"));
  connect(m_fontSize, &QSlider::valueChanged, this, [](int value) {
    // Skips the write when the setting already holds the value.
    if (AppSettings::shared().fontSize() != value) AppSettings::shared().setFontSize(value);
  });
  box->add(m_fontSizeTitle);
  box->add(m_fontSize);
  return box;
}

QWidget* SettingsDialog::defaultsBox() {
  auto* box = new Box(kBlockSpacing);
  // The binding converts between the settings' `QString` and the picker's `std::string`.
  const Binding<std::string> unit(
      [] { return AppSettings::shared().defaultIndentationUnit().toStdString(); },
      [](std::string chosen) {
        AppSettings::shared().setDefaultIndentationUnit(QString::fromStdString(chosen));
      });
  // The choices' values are literal runs of two and four spaces.
  m_indentWidth =
      makePicker(tr("Default Indent Width"), unit,
                 std::vector<std::pair<QString, std::string>>{
                     {tr("2 Spaces"), std::string("  ")}, {tr("4 Spaces"), std::string("    ")}},
                 PickerCustomModifier::style);
  box->add(new PickerBlock(tr("Default Indent Width"), m_indentWidth));

  const Binding<telvar::OutputType> type(
      [] { return AppSettings::shared().defaultOutputType(); },
      [](telvar::OutputType chosen) { AppSettings::shared().setDefaultOutputType(chosen); });
  m_outputType = makePicker(tr("Default Output Type"), type,
                            std::vector<std::pair<QString, telvar::OutputType>>{
                                {tr("JSON Schema"), telvar::OutputType::schema},
                                {tr("Swift"), telvar::OutputType::swift},
                                {tr("Kotlin"), telvar::OutputType::kotlin},
                                {tr("Dart"), telvar::OutputType::dart},
                                {tr("Go"), telvar::OutputType::go},
                                {tr("Proto"), telvar::OutputType::proto}},
                            PickerStyle::menu);
  box->add(new PickerBlock(tr("Default Output Type"), m_outputType));
  return box;
}

QWidget* SettingsDialog::linksBox() {
  auto* box = new Box(kDefaultSpacing);
  auto* row = new QHBoxLayout;
  auto* column = new QVBoxLayout;
  column->setSpacing(16);

  struct Row {
    Symbol symbol;
    QString text;
    std::function<void()> action;
  };
  struct Section {
    QString title;
    QList<Row> rows;
  };
  // Each call gives a closure that captures its `Link` by value, so each row opens its own link
  // when clicked.
  const auto open = [](Link link) { return [link] { openLink(link); }; };
  const QList<Section> sections{
      {tr("Need help?"), {{Symbol::link, tr("Introducing Mirel"), open(Link::introduction)}}},
      {tr("About Sorbel"),
       {{Symbol::link, tr("Sorbel on GitHub"), open(Link::sorbelGitHub)},
        {Symbol::link, tr("SorbelMacros on GitHub"), open(Link::sorbelMacrosGitHub)}}},
      {tr("Any questions or suggestions?"),
       {{Symbol::envelope, tr("Feedback"), [] { openFeedbackMail(); }}}},
      {tr("Do you like Mirel?"), {{Symbol::star, tr("Rate or Review"), open(Link::storeReview)}}},
      {tr("Recommend Mirel to others"),
       {{Symbol::copy, tr("Copy to Share"),
         [] { QApplication::clipboard()->setText(shareText()); }}}},
      {tr("Get news about Mirel"),
       {{Symbol::at, tr("Follow `mirel` on Mastodon"), open(Link::mirelMastodon)}}},
      {tr("Learn more about the developer"),
       {{Symbol::at, tr("Follow `veltro` on X/Twitter"), open(Link::developerX)},
        {Symbol::at, tr("Follow `veltro` on Mastodon"), open(Link::developerMastodon)},
        {Symbol::at, tr("Follow `veltro` on Bluesky"), open(Link::developerBluesky)}}},
  };
  for (const Section& section : sections) {
    auto* block = new QVBoxLayout;
    block->setSpacing(8);
    block->addWidget(sectionTitle(section.title, box));
    for (const Row& link : section.rows) {
      // The icon is made once, from the dialog's palette at construction.
      auto* button = new QPushButton(symbolIcon(link.symbol, palette()), link.text, box);
      button->setFlat(true);
      button->setIconSize(QSize(24, 24));
      button->setCursor(Qt::PointingHandCursor);
      button->setStyleSheet(QStringLiteral("text-align: left; padding: 2px;"));
      button->setAccessibleName(link.text);
      // With the dialog as context, the connection ends when the dialog is destroyed.
      connect(button, &QPushButton::clicked, this, link.action);
      block->addWidget(button);
      // Kept so `linkButton` can find a row by its text.
      m_links.append(button);
    }
    column->addLayout(block);
  }
  row->addLayout(column);
  row->addStretch();
  box->stack()->addLayout(row);
  return box;
}

QPushButton* SettingsDialog::linkButton(const QString& text) const {
  // Compares with the displayed, translated text; the first match wins.
  for (QPushButton* button : m_links) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

void SettingsDialog::readSettings() {
  const AppSettings& settings = AppSettings::shared();
  const double fontSize = settings.usedFontSize();
  m_fontSizeTitle->setText(fontSizeTitle(fontSize));
  {
    // Blocks `valueChanged` while syncing, so setting the slider does not write the size back; the
    // blocker ends with the scope.
    const QSignalBlocker blocker(m_fontSize);
    // Rounded to the nearest point, e.g. 14.5 gives 15.
    m_fontSize->setValue(static_cast<int>(std::lround(fontSize)));
  }
  // Each picker re-reads its value through its binding.
  m_indentWidth->reload();
  m_outputType->reload();
}

}  // namespace mirel
