// The conversion between Windows-1252 bytes and QString at the widget boundary.
#include <QTest>

#include "skin/qt/qt_text.h"

using lexra::FromQString;
using lexra::ToQString;

// Qt Test class: each private slot is a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class QtTextTest : public QObject {
  Q_OBJECT
 private slots:
  // Bytes 1 to 255 each become exactly one character and convert back unchanged; byte 0 is left
  // out.
  void ToQString_EveryByte_RoundTrips() {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    const QString text = ToQString(all);
    QCOMPARE(text.size(), qsizetype{255});
    QCOMPARE(FromQString(text), all);
  }

  // Windows-1252 rows. 0x81 has no character in the code page, so it maps to the C1 code point of
  // the same value. 0xE9 and 0xFF match Latin-1.
  void ToQString_UpperHalf_MapsTheCodePage_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("left double quote") << 0x93 << 0x201C;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("undefined 81 stays C1") << 0x81 << 0x0081;
    QTest::newRow("e acute, Latin-1") << 0xE9 << 0x00E9;
    QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
  }
  void ToQString_UpperHalf_MapsTheCodePage() {
    QFETCH(int, byte);
    QFETCH(int, codePoint);
    const QString text = ToQString(std::string(1, static_cast<char>(byte)));
    QCOMPARE(text.size(), qsizetype{1});
    QCOMPARE(int(text.at(0).unicode()), codePoint);
  }

  // Any character with no byte becomes '?'. An emoji, though stored as a surrogate pair, counts as
  // one character, and a lone surrogate also becomes a single '?'.
  void FromQString_CharactersOutsideTheCodePage_BecomeReplacement_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("greek") << QString::fromUtf8("a\u03B1b") << QByteArray("a?b");
    QTest::newRow("emoji is one character") << QString::fromUtf8("x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("lone high surrogate") << (QString("a") + QChar(0xD800) + "b") << QByteArray("a?b");
    QTest::newRow("euro and e acute") << QString::fromUtf8("\u20AC\u00E9") << QByteArray("\x80\xE9");
  }
  void FromQString_CharactersOutsideTheCodePage_BecomeReplacement() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(FromQString(text)), expected);
  }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(QtTextTest)
#include "qt_text_test.moc"
