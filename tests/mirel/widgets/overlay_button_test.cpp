/*
 * Tests the overlay buttons that float in the top trailing corners of the panes: format over the
 * input and copy over the output. The checks cover where the buttons sit relative to the text, how
 * they recolour when the palette switches, how theme pictures are tinted to the accent, and the
 * toolbar's button styles. Windows come from openWindow with documents built by documentWithInput.
 * Pixel checks go through near on grabbed images. init records the icon theme, and cleanup deletes
 * every EditorWindow left open and restores the palette and theme.
 */
#include "mirel/widgets/overlay_button.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/support/dark_palette.h"
#include "mirel/app/app_settings.h"
#include "mirel/options/form_blocks.h"
#include "mirel/widgets/input_editor.h"
#include "mirel/widgets/output_view.h"
#include "widgets/support/window_driver.h"

using namespace mirel;
using namespace mirel::testing;

namespace {

// The model is copied out, its input is set, and the model is moved back, so the document holds
// the input before any window opens.
std::unique_ptr<MirelDocument> documentWithInput(const std::string& input) {
  auto document = std::make_unique<MirelDocument>();
  telvar::Model model = document->model();
  model.setInput(input);
  document->setModel(std::move(model));
  return document;
}

// The rectangle of `widget` in `window`'s coordinates.
QRect inWindow(const QWidget* widget, const QWidget* window) {
  return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Red, green and blue are compared separately, each within the tolerance; alpha is ignored.
bool near(const QColor& a, const QColor& b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// An icon theme of grey pictures under `names`, as many themes draw their symbols.
void writeGreyTheme(const QString& root, const QString& theme, const QStringList& names) {
  // index.theme declares a single fixed-size 22-pixel directory. Each picture is transparent
  // except for a 16×16 grey square at (3, 3), so any grey pixel left on screen comes from an
  // untinted picture.
  const QString folder = root + "/" + theme + "/22x22/actions";
  QDir().mkpath(folder);
  QFile index(root + "/" + theme + "/index.theme");
  QVERIFY(index.open(QIODevice::WriteOnly));
  index.write("[Icon Theme]\nName=" + theme.toUtf8() +
              "\nDirectories=22x22/actions\n\n[22x22/actions]\nSize=22\nType=Fixed\n");
  index.close();
  for (const QString& name : names) {
    QImage picture(22, 22, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(3, 3, 16, 16), QColor(128, 128, 128));
    painter.end();
    QVERIFY(picture.save(folder + "/" + name + ".png"));
  }
}

}  // namespace

class OverlayButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    resetSettings();
    m_themeName = QIcon::themeName();
    m_themePaths = QIcon::themeSearchPaths();
  }
  void cleanup() {
    // Windows are gathered into QPointers first, so one already destroyed along with another is
    // null by its turn, and deleting null does nothing.
    QList<QPointer<EditorWindow>> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* window = qobject_cast<EditorWindow*>(widget)) open.append(window);
    }
    for (const QPointer<EditorWindow>& window : open) delete window.data();
    QApplication::setPalette(QApplication::style()->standardPalette());
    QIcon::setThemeSearchPaths(m_themePaths);
    QIcon::setThemeName(m_themeName);
  }

  void formatAndCopyNeverCoverTheText() {
    // Font size 20 makes the single input line reach the pane's trailing edge, where the button
    // would cover it if misplaced.
    AppSettings::shared().setFontSize(20);
    // One line that reaches the trailing edge of the input at this size.
    QPointer<EditorWindow> window = openWindow(
        documentWithInput("{\"name\": \"Ada\", \"languages\": [\"en\", \"fr\"], \"id\": 1}"));
    QVERIFY(waitForCode(window, "struct"));
    // Each button is paired with the pane it floats over, and the checks run in window
    // coordinates.
    for (auto [button, pane] :
         {std::pair<QWidget*, QAbstractScrollArea*>{window->formatButton(), window->inputEditor()},
          {window->copyButton(), window->outputView()}}) {
      QVERIFY(button->isVisible());
      const QRect place = inWindow(button, window);
      const QRect text = inWindow(pane->viewport(), window);
      QVERIFY2(!place.intersects(text), qPrintable(pane->objectName()));
      // Still in the pane's top trailing corner: right of the text, just above it.
      QVERIFY(std::abs(place.right() - inWindow(pane, window).right()) <= 12);
      QVERIFY(text.top() - place.bottom() <= 12);
    }
    // Hiding the buttons (a lint message) does not move the text.
    const int top = inWindow(window->inputEditor()->viewport(), window).top();
    // Replacing the input with "{" makes it invalid, so the output becomes a lint message and the
    // format button hides. The viewport's top must not move when that happens.
    window->inputEditor()->selectAll();
    type(window, "{");
    QTRY_VERIFY(!window->generationRun()->isOutputCode());
    QVERIFY(!window->formatButton()->isVisible());
    QCOMPARE(inWindow(window->inputEditor()->viewport(), window).top(), top);
  }

  void aSwitchToDarkRecolourBackingAndGlyphAtOnce() {
    QPointer<EditorWindow> window = openWindow(documentWithInput("{\"a\": 1}"));
    QVERIFY(waitForCode(window, "struct"));
    const QColor lightOutput = window->outputView()->backgroundColour();

    // processEvents delivers the palette change before the output colour is read again.
    QApplication::setPalette(darkPalette());
    QApplication::processEvents();
    const QColor darkOutput = window->outputView()->backgroundColour();
    // The light and dark colours must clearly differ, or the checks below could not tell a
    // recolour from none.
    QVERIFY(!near(lightOutput, darkOutput));
    // The copy button sits on the output's background. The format button sits on the input, whose
    // colour is the palette's Base.
    for (auto [button, pane] : {std::pair<OverlayButton*, QColor>{
                                    static_cast<OverlayButton*>(window->copyButton()), darkOutput},
                                {static_cast<OverlayButton*>(window->formatButton()),
                                 darkPalette().color(QPalette::Base)}}) {
      const QImage shot = window->grab().toImage();
      const QRect place = inWindow(button, window);
      // The backing beside and inside the button's corner is the pane's dark colour.
      QVERIFY(near(shot.pixelColor(place.left() - 4, place.center().y()), pane, 2));
      QVERIFY(near(shot.pixelColor(place.topLeft() + QPoint(1, 1)), pane, 2));
      // The glyph is the accent, readable on that colour.
      QVERIFY(contrastRatio(button->glyphColour(), pane) >= kSymbolContrast);
      bool accent = false;
      // The scan stops at the first pixel within 12 of the glyph colour anywhere in the button's
      // rectangle.
      for (int y = place.top(); y <= place.bottom() && !accent; ++y) {
        for (int x = place.left(); x <= place.right() && !accent; ++x) {
          accent = near(shot.pixelColor(x, y), button->glyphColour(), 12);
        }
      }
      QVERIFY(accent);
    }
  }

  void themePicturesAreDrawnInTheAccentAndTheToolbarStaysAlike() {
    QTemporaryDir dir;
    // A theme with the gear but without any picture for the options.
    writeGreyTheme(dir.path(), "grey", {"format-justify-left", "edit-copy", "preferences-system"});
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName("grey");
    // This confirms Qt found the temporary theme before any window is built.
    QVERIFY(QIcon::hasThemeIcon("edit-copy"));

    QPointer<EditorWindow> window =
        openWindow(documentWithInput("{\"a\": 1}"), QSize(700, 700));  // compact: Options shown
    QVERIFY(waitForCode(window, "struct"));
    auto* format = static_cast<OverlayButton*>(window->formatButton());
    const QImage shot = format->grab().toImage();
    int accent = 0;
    int grey = 0;
    // Pixels near the accent and near the theme's grey are counted. At least 100 accent pixels
    // shows the picture was drawn tinted, and zero grey shows the untinted picture never reached
    // the screen.
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QColor pixel = shot.pixelColor(x, y);
        if (near(pixel, format->glyphColour(), 8)) ++accent;
        if (near(pixel, QColor(128, 128, 128), 8)) ++grey;
      }
    }
    QVERIFY2(accent >= 100, qPrintable(QString::number(accent)));
    QCOMPARE(grey, 0);

    // The toolbar is found by object name. ToolButtonFollowStyle is returned when an action has no
    // tool button.
    const auto styleOf = [&window](QAction* action) {
      auto* toolbar = window->findChild<QToolBar*>("editorToolbar");
      auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
      return button ? button->toolButtonStyle() : Qt::ToolButtonFollowStyle;
    };
    // With no picture for options, both options and settings show text only, so the two stay
    // alike.
    QCOMPARE(styleOf(window->optionsAction()), Qt::ToolButtonTextOnly);
    QCOMPARE(styleOf(window->settingsAction()), Qt::ToolButtonTextOnly);
    // The window is deleted before the theme changes, so the next window is built under the new
    // theme.
    delete window.data();

    // With a picture for both, both show pictures.
    writeGreyTheme(dir.path(), "both",
                   {"format-justify-left", "edit-copy", "preferences-system", "preferences-other"});
    // The second theme is written under the same search path, so only the name needs to change.
    QIcon::setThemeName("both");
    window = openWindow(documentWithInput("{\"a\": 1}"), QSize(700, 700));
    QCOMPARE(styleOf(window->optionsAction()), Qt::ToolButtonIconOnly);
    QVERIFY(!window->optionsAction()->icon().isNull());
    QVERIFY(!window->settingsAction()->icon().isNull());
  }

 private:
  // The icon theme name and search paths as they were before each test, restored by cleanup.
  QString m_themeName;
  QStringList m_themePaths;
};

QTEST_MAIN(OverlayButtonTest)
#include "overlay_button_test.moc"
