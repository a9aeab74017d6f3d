// Every window as a user and assistive technology meet it, in the main
// window's full and compact layouts: each visible control has an
// accessible role and, where it shows text or acts, a name; the keyboard
// moves through the controls in their visual order; and no control that
// shows text needs more room than it has (its font metrics against its
// rectangle, within its panels and clear of its neighbours). ctest runs this
// once at device pixel ratio 1 and once with QT_SCALE_FACTOR=2.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "about/about_window.h"
#include "app/history_keeper.h"
#include "app/main_window.h"
#include "settings/qt/options_window.h"
#include "skin/qt/eliding_label.h"
#include "skin/qt/title_widgets.h"
#include "support/fake_desktop.h"
#include "tools/pack/packed_writer.h"

namespace fs = std::filesystem;
using lexra::MainWindow;
using lexra::testing::FakeDesktop;
using lexra::testing::Find;

namespace {

QString Describe(const QWidget* w) {
  return QStringLiteral("%1 (%2)").arg(
      w->objectName().isEmpty() ? QStringLiteral("<unnamed>") : w->objectName(),
      QLatin1String(w->metaObject()->className()));
}

// The title images that act; any other title image is a picture.
bool IsActingTitleImage(const QWidget* w) {
  static const QStringList acting{"CloseButton",       "MinimizeButton",    "ModeButton",
                                  "OptionsCloseImage", "AddWordCloseImage", "AboutCloseImage",
                                  "StudyCloseImage"};
  return qobject_cast<const lexra::TitleImage*>(w) != nullptr && acting.contains(w->objectName());
}

// Whether a user sees text on `w` or can act on it, so it needs a name.
bool ShowsTextOrActs(const QWidget* w) {
  if (qobject_cast<const QScrollBar*>(w) != nullptr) return false;  // a part of its view
  if (qobject_cast<const lexra::TitleImage*>(w) != nullptr) return IsActingTitleImage(w);
  if (const auto* label = qobject_cast<const QLabel*>(w)) return !label->text().trimmed().isEmpty();
  return qobject_cast<const lexra::ShadowLabel*>(w) != nullptr ||
         qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QLineEdit*>(w) != nullptr ||
         qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QListWidget*>(w) != nullptr ||
         qobject_cast<const QTextEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

QList<QWidget*> VisibleWidgets(QWidget* window) {
  QList<QWidget*> out{window};
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisibleTo(window)) continue;
    out << w;
  }
  return out;
}

// ---- Room for the text ----

// The width and height, from the control's top-left corner, that its text
// needs, or an empty size for a control that shows no fixed text.
QSize NeededSize(QWidget* w) {
  const QFontMetrics fm = w->fontMetrics();
  const auto textSize = [&fm](const QString& text) {
    return fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text).size();
  };
  if (auto* button = qobject_cast<QAbstractButton*>(w);
      button != nullptr &&
      (qobject_cast<QRadioButton*>(w) != nullptr || qobject_cast<QCheckBox*>(w) != nullptr)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    const QRect contents = w->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, w);
    const QSize text = textSize(button->text());
    return QSize(contents.left() + text.width(), std::max(text.height(), 13));
  }
  if (auto* push = qobject_cast<QPushButton*>(w)) {
    QStyleOptionButton option;
    option.initFrom(push);
    option.text = push->text();
    const QRect contents = w->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w);
    const QSize text = textSize(push->text());
    // Centred in its contents rectangle: the margins count on both sides.
    return QSize(w->width() - contents.width() + text.width(),
                 w->height() - contents.height() + text.height());
  }
  if (auto* tool = qobject_cast<QToolButton*>(w)) {
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || tool->text().isEmpty()) return {};
    // The glyph, 4 pixels, the caption, inside the button's frame.
    const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    const QSize text = textSize(tool->text());
    return QSize(2 * frame + tool->iconSize().width() + 4 + text.width(),
                 2 * frame + std::max(tool->iconSize().height(), text.height()));
  }
  if (auto* shadow = qobject_cast<lexra::ShadowLabel*>(w)) return shadow->sizeHint();
  // A label for varying texts ends a long one in an ellipsis by design.
  if (qobject_cast<lexra::ElidingLabel*>(w) != nullptr) return {};
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return {};
    if (label->wordWrap()) return QSize(label->width(), label->heightForWidth(label->width()));
    const QMargins frame = label->contentsMargins();
    const int margin = 2 * label->margin();
    const QSize text =
        Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText
            ? label->sizeHint() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom())
            : textSize(label->text());
    return QSize(frame.left() + frame.right() + margin + text.width(),
                 frame.top() + frame.bottom() + margin + text.height());
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field =
        w->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
      widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    return QSize(field.left() + widest + (w->width() - field.right() - 1), fm.height());
  }
  return {};
}

// What of `w` a user can see: its rectangle within every panel it lies in
// and, below the title band, inside the window's three-pixel frame; in the
// window's coordinates.
QRect VisibleArea(QWidget* w, QWidget* window, int titleHeight) {
  QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
  bool inTitle = false;
  for (QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
    area &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    if (qobject_cast<lexra::SkinTitlePanel*>(p) != nullptr) inTitle = true;
  }
  if (!inTitle) area &= QRect(3, titleHeight, window->width() - 6, window->height() - titleHeight - 3);
  return area;
}

// Every control whose text does not fit: it needs more room than it has,
// runs out of a panel or the frame, or into a visible neighbour.
QStringList TextOverflows(QWidget* window, int titleHeight) {
  QStringList problems;
  for (QWidget* w : VisibleWidgets(window)) {
    if (w == window) continue;
    const QSize need = NeededSize(w);
    if (need.isEmpty()) continue;
    const QRect needed(w->mapTo(window, QPoint(0, 0)), need);
    if (need.width() > w->width() || need.height() > w->height()) {
      problems << QStringLiteral("%1 needs %2 x %3, has %4 x %5")
                      .arg(Describe(w))
                      .arg(need.width())
                      .arg(need.height())
                      .arg(w->width())
                      .arg(w->height());
      continue;
    }
    const QRect visible = VisibleArea(w, window, titleHeight);
    if (!visible.contains(needed)) {
      problems << QStringLiteral("%1 is cut: its text needs (%2,%3 %4x%5), (%6,%7 %8x%9) shows")
                      .arg(Describe(w))
                      .arg(needed.x())
                      .arg(needed.y())
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(visible.x())
                      .arg(visible.y())
                      .arg(visible.width())
                      .arg(visible.height());
      continue;
    }
    // A neighbour that shows text takes the room its text needs; any other
    // takes its whole rectangle.
    for (QObject* o : w->parentWidget()->children()) {
      auto* sibling = qobject_cast<QWidget*>(o);
      if (sibling == nullptr || sibling == w || !sibling->isVisibleTo(window)) continue;
      const QSize otherNeed = NeededSize(sibling);
      const QRect other(sibling->mapTo(window, QPoint(0, 0)),
                        otherNeed.isEmpty() ? sibling->size() : otherNeed);
      if (needed.intersects(other))
        problems << QStringLiteral("%1 runs into %2").arg(Describe(w), Describe(sibling));
    }
  }
  return problems;
}

// ---- Accessibility ----

QStringList AccessibilityGaps(QWidget* window) {
  QStringList gaps;
  for (QWidget* w : VisibleWidgets(window)) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (iface == nullptr || !iface->isValid()) {
      gaps << Describe(w) + " has no accessible interface";
      continue;
    }
    if (iface->role() == QAccessible::NoRole) gaps << Describe(w) + " has no role";
    if (ShowsTextOrActs(w) && iface->text(QAccessible::Name).trimmed().isEmpty())
      gaps << Describe(w) + " has no name";
  }
  return gaps;
}

// The controls the Tab key reaches, in its order.
QList<QWidget*> TabStops(QWidget* window) {
  QList<QWidget*> stops;
  for (QWidget* w = window->nextInFocusChain(); w != window && w != nullptr; w = w->nextInFocusChain()) {
    if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      stops << w;
    }
  }
  return stops;
}

// Tab stops in reading order: each row (tops within a few pixels) left to
// right, the rows top down. The focus chain is a ring; it is read from the
// stop nearest the top-left corner.
QStringList TabOrderBreaks(QWidget* window) {
  QStringList breaks;
  QList<QWidget*> stops = TabStops(window);
  const auto first = std::min_element(stops.begin(), stops.end(), [window](QWidget* a, QWidget* b) {
    const QPoint pa = a->mapTo(window, QPoint(0, 0));
    const QPoint pb = b->mapTo(window, QPoint(0, 0));
    return std::abs(pa.y() - pb.y()) <= 6 ? pa.x() < pb.x() : pa.y() < pb.y();
  });
  std::rotate(stops.begin(), first, stops.end());
  for (qsizetype i = 1; i < stops.size(); ++i) {
    const QPoint a = stops[i - 1]->mapTo(window, QPoint(0, 0));
    const QPoint b = stops[i]->mapTo(window, QPoint(0, 0));
    const bool sameRow = std::abs(a.y() - b.y()) <= 6;
    if (sameRow ? a.x() >= b.x() : a.y() > b.y()) {
      breaks << QStringLiteral("%1 then %2").arg(Describe(stops[i - 1]), Describe(stops[i]));
    }
  }
  return breaks;
}

}  // namespace

class WindowPolishTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> tmp_;
  fs::path dir_;
  FakeDesktop desktop_{/*openUrlAnswer=*/true};
  std::unique_ptr<MainWindow> window_;

  // The data rows of a test run once in the main window's full layout and
  // once in its compact one: the column "compact" for Open.
  static void AddLayoutRows() {
    QTest::addColumn<bool>("compact");
    QTest::newRow("full") << false;
    QTest::newRow("compact") << true;
  }

  void Open(bool compact) {
    std::ofstream(dir_ / "Lexra.ini", std::ios::binary)
        << "[General]\r\nShowContain=1\r\nShowPhrase=1\r\nUseClipboard=0\r\nAlwaysOnTop=0\r\nCompactMode="
        << (compact ? 1 : 0) << "\r\n";
    window_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_, nullptr});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(window_->LoadingEnded());
    QCOMPARE(window_->Layout().CompactMode(), compact);
    // A word found, so the lists, views and the status line show text.
    Find<QLineEdit>(window_.get(), "WordEdit")->setText(QStringLiteral("makan"));
    QVERIFY(window_->FindFromEdit());
  }

  // Runs `check` on the main window and on each secondary window opened
  // over it, with the add-word window's choice row in each of its states.
  void ForEachWindow(const std::function<void(QWidget*, int titleHeight, const QString& what)>& check) {
    check(window_.get(), 29, "main window");
    {
      lexra::OptionsWindow options(*window_, window_.get());
      options.show();
      QVERIFY(QTest::qWaitForWindowExposed(&options));
      check(&options, 29, "options window");
      options.reject();
    }
    {
      lexra::AboutWindow about(*window_, desktop_, window_.get());
      about.show();
      QVERIFY(QTest::qWaitForWindowExposed(&about));
      check(&about, 29, "about window");
      about.close();
    }
    window_->OpenAddWordWindow();
    QWidget* addWord = window_->findChild<QWidget*>(QStringLiteral("FAddWord"));
    QVERIFY(addWord != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(addWord));
    check(addWord, 31, "add-word window, choice locked");
    QTest::mouseClick(Find<QPushButton>(addWord, "AddWordOpenButton"), Qt::LeftButton);
    check(addWord, 31, "add-word window, choice open");
    QTest::mouseClick(Find<QCheckBox>(addWord, "AddWordPhraseCheck"), Qt::LeftButton);
    check(addWord, 31, "add-word window, phrase file");
    addWord->close();
    // The study list, with the word found in Open on it.
    QVERIFY(window_->History().ToggleStudyWord());
    window_->History().OpenStudyListWindow();
    QWidget* study = window_->findChild<QWidget*>(QStringLiteral("FStudy"));
    QVERIFY(study != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(study));
    check(study, 31, "study-list window");
    study->close();
  }

 private slots:
  void initTestCase() {
    // The run with QT_SCALE_FACTOR=2 must really draw at twice the density.
    const double expected =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
    QWidget probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    QCOMPARE(probe.devicePixelRatio(), expected);
    qInfo("device pixel ratio %g", probe.devicePixelRatio());
  }

  void init() {
    tmp_ = std::make_unique<QTemporaryDir>();
    dir_ = fs::path(tmp_->path().toStdString());
    const double date = lexra::pack::DayCount(2022, 10, 1);
    QVERIFY(lexra::pack::WriteBinaryFile(
        dir_ / "DataEn.dat",
        lexra::pack::BuildPackedFile("eat\r\nfood\r\n", "makan\r\nmakanan\r\n", date, 1)));
    QVERIFY(lexra::pack::WriteBinaryFile(
        dir_ / "DataId.dat",
        lexra::pack::BuildPackedFile("makan\r\nmakanan\r\n", "eat (eat a meal; to ingest)\r\nfood\r\n", date,
                                     1)));
    QVERIFY(lexra::pack::WriteBinaryFile(
        dir_ / "DataPr.dat", lexra::pack::BuildPackedFile("alat makan\r\n", "cutlery\r\n", date, 1)));
  }
  void cleanup() {
    window_.reset();
    tmp_.reset();
  }

  void EveryWindow_EveryVisibleControl_HasARoleAndWhereItShowsTextOrActsAName_data() { AddLayoutRows(); }
  void EveryWindow_EveryVisibleControl_HasARoleAndWhereItShowsTextOrActsAName() {
    QFETCH(bool, compact);
    Open(compact);
    ForEachWindow([](QWidget* window, int, const QString& what) {
      const QStringList gaps = AccessibilityGaps(window);
      QVERIFY2(gaps.isEmpty(), qPrintable(what + ": " + gaps.join("; ")));
    });
  }

  void CustomPaintedControls_TellWhatTheyShow() {
    Open(false);
    // The shadow labels: their text as a property and as their name.
    for (const auto& [name, text] : {std::pair{"TitleLabel", "Lexra 8.1 "}}) {
      auto* label = Find<QWidget>(window_.get(), name);
      QCOMPARE(label->property("text").toString(), QString::fromLatin1(text));
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
      QCOMPARE(iface->role(), QAccessible::StaticText);
      QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(text));
    }
    // The title images: push buttons named after what they do; the icon
    // place is a picture.
    for (const auto& [name, text] :
         {std::pair{"CloseButton", "Close"}, std::pair{"MinimizeButton", "Minimize"},
          std::pair{"ModeButton", "Switch between compact and full mode"}}) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Find<QWidget>(window_.get(), name));
      QCOMPARE(iface->role(), QAccessible::Button);
      QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(text));
      QVERIFY(iface->actionInterface() != nullptr);
      QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(window_.get(), "IconImage"))->role(),
             QAccessible::Graphic);
    QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(window_.get(), "TitlePanel"))->role(),
             QAccessible::TitleBar);

    // The mode image's press action switches the layout as a click does.
    QAccessible::queryAccessibleInterface(Find<QWidget>(window_.get(), "ModeButton"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(window_->Layout().CompactMode());

    // The secondary windows' titles, the version line and the close images.
    lexra::AboutWindow about(*window_, desktop_, window_.get());
    QCOMPARE(Find<QWidget>(&about, "AboutTitleLabel")->property("text").toString(),
             QStringLiteral("About Lexra"));
    QCOMPARE(Find<QWidget>(&about, "VersionLabel")->property("text").toString(),
             QStringLiteral("Lexra 8.1 "));
    QCOMPARE(
        QAccessible::queryAccessibleInterface(Find<QWidget>(&about, "VersionLabel"))->text(QAccessible::Name),
        QStringLiteral("Lexra 8.1 "));
    QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(&about, "AboutCloseImage"))
                 ->text(QAccessible::Name),
             QStringLiteral("Close"));
    lexra::OptionsWindow options(*window_, window_.get());
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    QCOMPARE(Find<QWidget>(&options, "OptionsTitleLabel")->property("text").toString(),
             QStringLiteral("Lexra - Options"));
    // The fields are named by the captions before them.
    QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(&options, "AlphaBlendEdit"))
                 ->text(QAccessible::Name),
             QStringLiteral("Alpha Blend"));
    // The close image's press action closes the window without saving.
    QAccessibleInterface* close =
        QAccessible::queryAccessibleInterface(Find<QWidget>(&options, "OptionsCloseImage"));
    QCOMPARE(close->role(), QAccessible::Button);
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!options.isVisible());
    QCOMPARE(options.result(), int(QDialog::Rejected));
    window_->OpenAddWordWindow();
    QWidget* addWord = window_->findChild<QWidget*>(QStringLiteral("FAddWord"));
    QVERIFY(addWord != nullptr);
    QCOMPARE(Find<QWidget>(addWord, "AddWordTitleLabel")->property("text").toString(),
             QStringLiteral("Lexra - Add New Word"));
    addWord->close();
  }

  void EveryWindow_TabOrder_FollowsTheVisualOrder_data() { AddLayoutRows(); }
  void EveryWindow_TabOrder_FollowsTheVisualOrder() {
    QFETCH(bool, compact);
    Open(compact);
    ForEachWindow([](QWidget* window, int, const QString& what) {
      const QStringList breaks = TabOrderBreaks(window);
      QVERIFY2(breaks.isEmpty(), qPrintable(what + ": " + breaks.join("; ")));
    });
    // The stops themselves, in the main window's full layout.
    if (!compact) {
      QStringList names;
      for (QWidget* w : TabStops(window_.get())) names << w->objectName();
      const qsizetype first = names.indexOf("AutomaticRadio");
      QVERIFY(first >= 0);
      names = names.mid(first) + names.mid(0, first);
      QCOMPARE(names, (QStringList{"AutomaticRadio", "EnIdRadio", "IdEnRadio", "WordEdit", "WordList",
                                   "TranslationView", "RelatedList", "RelatedView", "PhraseList"}));
    }
  }

  void EveryWindow_EveryText_FitsItsControl_data() { AddLayoutRows(); }
  void EveryWindow_EveryText_FitsItsControl() {
    QFETCH(bool, compact);
    Open(compact);
    ForEachWindow([](QWidget* window, int titleHeight, const QString& what) {
      const QStringList overflows = TextOverflows(window, titleHeight);
      QVERIFY2(overflows.isEmpty(), qPrintable(what + ": " + overflows.join("; ")));
    });
  }

  void StatusLine_TooLongForTheCompactLayout_EndsInAnEllipsis() {
    Open(true);
    auto* status = Find<lexra::ElidingLabel>(window_.get(), "StatusLabel");
    QCOMPARE(status->text(), QStringLiteral(" Indonesian word"));
    QVERIFY2(status->shownText().endsWith(QChar(0x2026)), qPrintable(status->shownText()));
    QVERIFY(status->fontMetrics().horizontalAdvance(status->shownText()) <= status->contentsRect().width());
    QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name), status->text());
    // In the full layout the whole text shows.
    window_->SwitchLayoutMode();
    QCOMPARE(status->shownText(), status->text());
  }

  void ChoiceControls_UseTheThirteenPixelMarkAndFourPixelGap() {
    Open(false);
    lexra::OptionsWindow options(*window_, window_.get());
    window_->OpenAddWordWindow();
    QWidget* addWord = window_->findChild<QWidget*>(QStringLiteral("FAddWord"));
    QVERIFY(addWord != nullptr);
    QList<QAbstractButton*> choices;
    for (QWidget* window : {static_cast<QWidget*>(window_.get()), static_cast<QWidget*>(&options), addWord}) {
      for (QRadioButton* r : window->findChildren<QRadioButton*>()) {
        if (r->window() == window) choices << r;
      }
      for (QCheckBox* c : window->findChildren<QCheckBox*>()) {
        if (c->window() == window) choices << c;
      }
    }
    QCOMPARE(choices.size(), 3 + 2 + 3);  // main window, options window, add-word window
    for (QAbstractButton* b : choices) {
      const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      const QRect mark = b->style()->subElementRect(
          radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, b);
      const QRect text = b->style()->subElementRect(
          radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, b);
      QVERIFY2(mark.size() == QSize(13, 13), qPrintable(b->objectName()));
      QVERIFY2(text.left() - mark.right() - 1 == 4, qPrintable(QStringLiteral("%1: mark %2-%3, text from %4")
                                                                   .arg(b->objectName())
                                                                   .arg(mark.left())
                                                                   .arg(mark.right())
                                                                   .arg(text.left())));
    }
  }
};

QTEST_MAIN(WindowPolishTest)
#include "window_polish_test.moc"
