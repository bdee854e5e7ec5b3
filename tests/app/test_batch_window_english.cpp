// The batch window in English (ctest runs it with PIXANTO_LANG=en), opened
// from the real main window. The Chinese windows are driven first as the
// reference: the English ones must give the same listings for the same list
// items, and differ only in their texts.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <vector>

#include "app/Language.h"
#include "app/Unit3.h"
#include "test_main_window_fixture.h"

namespace {

// The main window with its batch window opened by its own button.
struct Batch {
  ScriptedDialogs Dialogs;
  TForm1 Form1{Dialogs};
  TForm3 Form3{&Form1, Form1.Image2Canvas(), Dialogs};

  Batch() {
    Form1.SetBatchWindow(&Form3);
    Form1.show();
    QApplication::processEvents();
    QTest::mouseClick(Form1.Button2, Qt::LeftButton);
  }
  void Run() { QTest::mouseClick(Form3.Button3, Qt::LeftButton); }
};

// The window's own widgets, not the parts Qt makes of them.
std::vector<QWidget*> NamedWidgets(TForm3& f) {
  std::vector<QWidget*> named;
  for (QWidget* w : f.findChildren<QWidget*>())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) named.push_back(w);
  return named;
}

// The texts the batch window shows of its own, by the widget's name.
std::map<QString, QString> ShownTexts(TForm3& f) {
  std::map<QString, QString> texts{{QStringLiteral("Form3"), f.windowTitle()}};
  for (QWidget* w : NamedWidgets(f)) {
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w)) text = group->title();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) text = memo->toPlainText();
    if (!text.isEmpty()) texts[w->objectName()] = text;
  }
  return texts;
}

struct Listing {
  QString Code, Asm, Report;
};

// A run with the main window's list items chosen by typing their texts.
struct Case {
  int Format, BitOrder, Direction;
  bool OneByte;
  const char* Input;
};
const Case kCases[] = {
    {2, 1, 1, false, "每天\na每每\n学习"},  // splits from line 2
    {0, 0, 0, false, "一二\nAB"},
    {4, 0, 1, true, "a每b"},
};

Listing RunCase(Batch& b, const Case& c) {
  TypeIntoList(b.Form1.ComboBox2, b.Form1.ComboBox2->itemText(c.Format));
  TypeIntoList(b.Form1.ComboBox3, b.Form1.ComboBox3->itemText(c.BitOrder));
  TypeIntoList(b.Form1.ComboBox4, b.Form1.ComboBox4->itemText(c.Direction));
  QTest::mouseClick(c.OneByte ? b.Form3.RadioButton1 : b.Form3.RadioButton2, Qt::LeftButton);
  b.Form3.Memo1->setPlainText(QString::fromUtf8(c.Input));
  b.Run();
  return {b.Form3.Memo2->toPlainText(), b.Form3.Memo3->toPlainText(), b.Form3.Label4->text()};
}

// A Chinese character or full-width punctuation, past the quoted example
// character of the two-byte button.
bool HasChinese(QString text) {
  text.remove(QString::fromUtf8("'每'"));
  for (const QChar c : text)
    if ((c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || c.unicode() >= 0xFF00) return true;
  return false;
}

// Whether a text fits on one line in the given width of the widget's font.
bool Fits(const QWidget& w, const QString& text, int width) {
  return w.fontMetrics().horizontalAdvance(text) <= width;
}

}  // namespace

class EnglishBatchWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyTextIsTranslated();
  void sampleOfTexts_data();
  void sampleOfTexts();
  void textsFitTheirPlaces();
  void listItemsGiveTheChineseListings();
  void errorsAreEnglish_data();
  void errorsAreEnglish();
  void cancelIsEnglish();
  void readingLabelAndItsButton();

 private:
  std::map<QString, QString> chineseTexts_;
  std::map<QString, QRect> chineseGeometry_;
  std::vector<Listing> chinese_;
  QTemporaryDir dir_;
};

void EnglishBatchWindowTest::initTestCase() {
  QVERIFY(dir_.isValid());
  {
    Batch b;
    QVERIFY(b.Form3.isVisible());
    chineseTexts_ = ShownTexts(b.Form3);
    for (QWidget* w : NamedWidgets(b.Form3)) chineseGeometry_[w->objectName()] = w->geometry();
    QCOMPARE(chineseGeometry_.size(), std::size_t{20});
    for (const Case& c : kCases) chinese_.push_back(RunCase(b, c));
    QVERIFY(b.Dialogs.Errors.isEmpty());
  }
  QCOMPARE(chinese_[0].Report,
           QString::fromUtf8("有2个字块拆开了汉字，第一处在第2行；请让汉字前的半角字符成对（可补空格）。"));
  QVERIFY(chinese_[0].Code != chinese_[1].Code);
  const UiLanguage language = ChooseUiLanguage(std::nullopt, qEnvironmentVariable("PIXANTO_LANG"));
  QVERIFY2(language == UiLanguage::English, "run with PIXANTO_LANG=en");
  QVERIFY(InstallUiLanguage(*QCoreApplication::instance(), language));
}

// Every text the Chinese window shows has an English one in its place, and
// the widgets stay where they were.
void EnglishBatchWindowTest::everyTextIsTranslated() {
  Batch b;
  const auto english = ShownTexts(b.Form3);
  QVERIFY(chineseTexts_.size() >= 15);
  for (const auto& [name, chinese] : chineseTexts_) {
    const auto it = english.find(name);
    QVERIFY2(it != english.end(), qPrintable(name));
    QVERIFY2(it->second != chinese, qPrintable(name + ": " + chinese));
    QVERIFY2(!HasChinese(it->second), qPrintable(name + ": " + it->second));
  }
  QCOMPARE(english.size(), chineseTexts_.size());
  // Labels take the size of their text; everything else keeps its place and size.
  for (QWidget* w : NamedWidgets(b.Form3)) {
    const QRect chinese = chineseGeometry_.at(w->objectName());
    if (qobject_cast<QLabel*>(w)) QCOMPARE(w->pos(), chinese.topLeft());
    else QCOMPARE(w->geometry(), chinese);
  }
}

void EnglishBatchWindowTest::sampleOfTexts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::newRow("caption") << "Form3" << "Batch conversion with the current settings";
  QTest::newRow("group box") << "GroupBox1" << "Bytes per character (2 by default)";
  QTest::newRow("one byte") << "RadioButton1" << "1 byte per character, like 'a'";
  QTest::newRow("two bytes") << "RadioButton2" << QString::fromUtf8("2 bytes per character, like '每'");
  QTest::newRow("open") << "Button6" << "Open File";
  QTest::newRow("convert") << "Button3" << "Convert";
  QTest::newRow("input box") << "Memo1" << "Type the text to convert here";
  QTest::newRow("save") << "Button1" << "Save to File";
  QTest::newRow("assembler box") << "Memo3" << "Assembler code";
}

void EnglishBatchWindowTest::sampleOfTexts() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  Batch b;
  const auto texts = ShownTexts(b.Form3);
  QVERIFY(texts.count(name));
  QCOMPARE(texts.at(name), text);
}

// The window keeps its fixed layout: the English texts must not be cut off.
void EnglishBatchWindowTest::textsFitTheirPlaces() {
  Batch b;
  TForm3& f = b.Form3;
  // The longer texts of the reading label and its button: a GBK file, then
  // a UTF-8 one.
  const QString gbk = dir_.filePath(QStringLiteral("fit-gbk.txt"));
  const QString utf8 = dir_.filePath(QStringLiteral("fit-utf8.txt"));
  WriteFile(gbk, QByteArray("\xC3\xBF"));
  WriteFile(utf8, QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("每").toUtf8());
  b.Dialogs.OpenAnswers = {gbk};
  QTest::mouseClick(f.Button6, Qt::LeftButton);
  QCOMPARE(f.Button8->text(), QStringLiteral("Read again as UTF-8"));
  for (QPushButton* button : f.findChildren<QPushButton*>())
    QVERIFY2(Fits(*button, button->text(), button->width() - 4), qPrintable(button->text()));
  b.Dialogs.OpenAnswers = {utf8};
  QTest::mouseClick(f.Button6, Qt::LeftButton);
  QCOMPARE(f.Label5->text(), QStringLiteral("Read as UTF-8"));
  QVERIFY(Fits(*f.Label5, f.Label5->text(), f.Label5->width()));
  QVERIFY(b.Dialogs.Errors.isEmpty());
  QVERIFY(Fits(*f.GroupBox1, f.GroupBox1->title(), f.GroupBox1->width() - 16));
  const int indicator = f.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        f.style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  for (QRadioButton* radio : {f.RadioButton1, f.RadioButton2})
    QVERIFY2(Fits(*radio, radio->text(), radio->width() - indicator), qPrintable(radio->text()));
  QVERIFY(f.Label1->geometry().right() < f.Button6->x());
  QVERIFY(f.Label2->geometry().right() < f.Button4->x());
  QVERIFY(f.Label3->geometry().right() < f.Button5->x());
  // The report line wraps in two lines at most.
  RunCase(b, kCases[0]);
  const QRect report = f.Label4->fontMetrics().boundingRect(
      QRect(0, 0, f.Label4->width(), 1000), Qt::TextWordWrap, f.Label4->text());
  QVERIFY2(report.height() <= f.Label4->height(), qPrintable(f.Label4->text()));
}

// The main window's English list items reach the batch run by their index:
// the listings are the Chinese window's, character for character.
void EnglishBatchWindowTest::listItemsGiveTheChineseListings() {
  Batch b;
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const Listing english = RunCase(b, kCases[i]);
    QCOMPARE(english.Code, chinese_[i].Code);
    QCOMPARE(english.Asm, chinese_[i].Asm);
    QCOMPARE(english.Report.isEmpty(), chinese_[i].Report.isEmpty());
  }
  QCOMPARE(RunCase(b, kCases[0]).Report,
           QStringLiteral("2 piece(s) cut a Chinese character (first: line 2); "
                          "pair the half-width characters before each one."));
  QVERIFY(b.Dialogs.Errors.isEmpty());
}

void EnglishBatchWindowTest::errorsAreEnglish_data() {
  QTest::addColumn<QString>("what");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("error");
  QTest::newRow("convert") << "convert" << QString::fromUtf8("ab\ncd😀e")
                           << QString::fromUtf8("The character “😀” (U+1F600) on line 2 cannot be written "
                                                "in GBK. No code was made.");
  QTest::newRow("save") << "save" << QString::fromUtf8("DB 1\nDB 2 ; ✓")
                        << QString::fromUtf8("The character “✓” (U+2713) on line 2 cannot be written "
                                             "in GBK. The file was not saved.");
  QTest::newRow("load as UTF-8") << "load" << QString()
                                 << QStringLiteral("The file is not valid UTF-8: line 1 has bytes that are not "
                                                   "UTF-8. The file was not loaded.");
  QTest::newRow("missing file") << "missing" << QString() << QStringLiteral("Cannot open file ");
}

void EnglishBatchWindowTest::errorsAreEnglish() {
  QFETCH(QString, what);
  QFETCH(QString, text);
  QFETCH(QString, error);
  Batch b;
  TForm3& f = b.Form3;
  if (what == QLatin1String("save")) b.Run();  // a listing to save
  const QString code = f.Memo2->toPlainText();
  const QString out = dir_.filePath(what + QStringLiteral(".txt"));
  if (what == QLatin1String("convert")) {
    f.Memo1->setPlainText(text);
    b.Run();
  } else if (what == QLatin1String("save")) {
    f.Memo3->setPlainText(text);
    b.Dialogs.SaveAnswers = {out};
    QTest::mouseClick(f.Button2, Qt::LeftButton);
  } else if (what == QLatin1String("load")) {
    WriteFile(out, QByteArray("\xC3\xBF\xCC\xEC"));  // GBK, no UTF-8
    b.Dialogs.OpenAnswers = {out};
    QTest::mouseClick(f.Button6, Qt::LeftButton);
    QCOMPARE(f.Label5->text(), QStringLiteral("Read as GBK"));
    QTest::mouseClick(f.Button8, Qt::LeftButton);  // again as UTF-8: refused
    QCOMPARE(f.Label5->text(), QStringLiteral("Read as GBK"));
    QCOMPARE(f.Memo1->toPlainText(), QString::fromUtf8("每天"));
  } else {
    b.Dialogs.OpenAnswers = {out};
    QTest::mouseClick(f.Button6, Qt::LeftButton);
    error += out;
  }
  QCOMPARE(b.Dialogs.Errors.size(), 1);
  const QString shown = b.Dialogs.Errors[0];
  QCOMPARE(shown, error);
  QCOMPARE(f.Memo2->toPlainText(), code);
  if (what == QLatin1String("save")) QVERIFY(!QFile::exists(out));
}

void EnglishBatchWindowTest::cancelIsEnglish() {
  Batch b;
  TForm3& f = b.Form3;
  f.BackgroundPieces = 1;
  f.Memo1->setPlainText(QString::fromUtf8("每天学习一点点进步").repeated(4000));
  b.Run();
  QVERIFY(f.Running());
  QVERIFY(f.Button7->isVisible());
  QCOMPARE(f.Button7->text(), QStringLiteral("Cancel"));
  QTest::mouseClick(f.Button7, Qt::LeftButton);
  QVERIFY(!f.Running());
  QCOMPARE(f.Label4->text(), QStringLiteral("Cancelled; the output boxes are unchanged."));
  QCOMPARE(f.Memo2->toPlainText(), QStringLiteral("C code"));
}

void EnglishBatchWindowTest::readingLabelAndItsButton() {
  Batch b;
  TForm3& f = b.Form3;
  const QString path = dir_.filePath(QStringLiteral("bom.txt"));
  WriteFile(path, QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("每天").toUtf8());
  b.Dialogs.OpenAnswers = {path};
  QTest::mouseClick(f.Button6, Qt::LeftButton);
  QVERIFY(b.Dialogs.Errors.isEmpty());
  QVERIFY(f.Label5->isVisible());
  QCOMPARE(f.Label5->text(), QStringLiteral("Read as UTF-8"));
  QCOMPARE(f.Button8->text(), QStringLiteral("Read again as GBK"));
  QTest::mouseClick(f.Button8, Qt::LeftButton);
  QCOMPARE(f.Label5->text(), QStringLiteral("Read as GBK"));
  QCOMPARE(f.Button8->text(), QStringLiteral("Read again as UTF-8"));
  QVERIFY(f.Memo1->toPlainText() != QString::fromUtf8("每天"));
}

QTEST_MAIN(EnglishBatchWindowTest)
#include "test_batch_window_english.moc"
