// Text between the batch window's boxes and GBK bytes: every byte of a
// listing survives display and save, 0x80 shown as the euro sign.
#include <QtTest/QtTest>

#include "app/BatchText.h"

class TestBatchText : public QObject {
  Q_OBJECT
 private slots:
  void strayBytesAndEuroSurviveDisplayAndSave();
  void typedEuroIsSavedAsByte80();
  void aFileThatIsNoUtf8NamesItsLine();
};

void TestBatchText::strayBytesAndEuroSurviveDisplayAndSave() {
  struct Case {
    const char* name;
    QByteArray gbk;
    QString shown;  // what the box shows, or empty to skip that check
  } cases[] = {
      {"euro", "\x80", QString::fromUtf8("€")},
      {"euro between pairs", "\xD6\xD0\x80\xCE\xC4", QString::fromUtf8("中€文")},
      {"lone lead before euro", "\xD6\x80\x80", QString()},  // D6 80 is a pair, then €
      {"lead at the end", "a\xD6", QString()},
      {"0xFF and 0x80", "\xFF\x80\xFF", QString()},
      {"bad trail", "\xD6\x7F\x80", QString()},
  };
  for (const Case& c : cases) {
    const std::string_view bytes(c.gbk.constData(), static_cast<std::size_t>(c.gbk.size()));
    const QString box = batchtext::GbkToBoxText(bytes);
    if (!c.shown.isEmpty()) QCOMPARE(box, c.shown);
    const glyph::GbkResult saved = batchtext::BoxTextToFileBytes(box);
    QVERIFY2(saved.ok(), c.name);
    QCOMPARE(QByteArray::fromStdString(saved.Bytes), c.gbk + "\r\n");
  }
}

void TestBatchText::typedEuroIsSavedAsByte80() {
  const batchtext::GbkLines lines = batchtext::BoxTextToGbkLines(QString::fromUtf8("a€\n€"));
  QVERIFY(lines.ok());
  QCOMPARE(lines.Lines.size(), std::size_t{2});
  QCOMPARE(lines.Lines[0], std::string("a\x80"));
  QCOMPARE(lines.Lines[1], std::string("\x80"));
}

void TestBatchText::aFileThatIsNoUtf8NamesItsLine() {
  const struct {
    QByteArray bytes;
    int line;  // 0: the file is UTF-8
  } cases[] = {
      {"\xEF\xBB\xBF\xE4\xB8\xAD", 0},
      {"\xD6\xD0", 1},
      {"a\nb\r\nc\rd\xC3\xBF\xCC\xEC", 4},  // LF, CR LF and CR each end a line; ÿ is UTF-8
      {"a\r", 0},
      {"a\r\xFF", 2},
  };
  for (const auto& c : cases) {
    const auto message = batchtext::NotUtf8Message(c.bytes.toStdString(), QStringLiteral("X"));
    QCOMPARE(message.has_value(), c.line != 0);
    if (message)
      QCOMPARE(*message, QString::fromUtf8("文件不是有效的UTF-8文本：第%1行有不属于UTF-8的字节。X").arg(c.line));
  }
}

QTEST_MAIN(TestBatchText)
#include "test_batch_text.moc"
