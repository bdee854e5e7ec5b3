// The font-table window in English (ctest runs it with PIXANTO_LANG=en): no
// Chinese left in its own texts, its refusals and its report in English, and
// the same files as in Chinese.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/Language.h"
#include "app/Unit4.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/core/dot_grid.h"
#include "glyph/raster/render_canvas.h"
#include "app_test_support.h"

namespace {

bool HasChinese(const QString& text) {
  for (const QChar c : text)
    if ((c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || c.unicode() >= 0xFF00) return true;
  return false;
}

// Every text the window shows of its own (not the font family it names).
QStringList ShownTexts(TForm4& f) {
  QStringList texts{f.windowTitle()};
  for (QWidget* w : f.findChildren<QWidget*>()) {
    if (w == f.SettingsLabel) continue;  // the main window's settings, with the system's family name
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    else if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
  }
  texts.removeAll(QString());
  return texts;
}

}  // namespace

class TestFontTableWindowEnglish : public SettingsWindowTest<TForm4> {
  Q_OBJECT

 private:
  QString Path(const QString& name) const { return dir_->filePath(name); }
  // An ASCII table of the codes A to C into `bin`, run to its end.
  void RunAsciiTable(const QString& bin) {
    QTest::mouseClick(form_->OneByteButton, Qt::LeftButton);
    ClearAndType(form_->OneByteRangeEdit, QStringLiteral("0x41-0x43"));
    ClearAndType(form_->BinEdit, bin);
    QTest::mouseClick(form_->StartButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!form_->Running(), 60000);
  }

 private slots:
  void initTestCase() {
    ShowWindow({QString::fromLatin1(kFace)}, false);
    RunAsciiTable(Path(QStringLiteral("zh.bin")));
    QVERIFY(dialogs_->Errors.isEmpty());
    chineseReport_ = form_->ReportView->toPlainText();
    chineseTable_ = ReadFile(Path(QStringLiteral("zh.bin")));
    QCOMPARE(chineseTable_.size(), 3 * 32);
    QVERIFY(HasChinese(chineseReport_));
    CloseWindow();
    const UiLanguage language = ChooseUiLanguage(std::nullopt, qEnvironmentVariable("PIXANTO_LANG"));
    QVERIFY2(language == UiLanguage::English, "run with PIXANTO_LANG=en");
    QVERIFY(InstallUiLanguage(*QCoreApplication::instance(), language));
  }
  void init() { ShowWindow({QString::fromLatin1(kFace)}, false); }
  void cleanup() { CloseWindow(); }

  void everyTextIsEnglish() {
    const QStringList texts = ShownTexts(*form_);
    QVERIFY(texts.size() > 10);
    for (const QString& t : texts) QVERIFY2(!HasChinese(t), qPrintable(t));
  }

  void refusalsAreEnglish() {
    QTest::mouseClick(form_->StartButton, Qt::LeftButton);  // no output chosen
    ClearAndType(form_->ZonesEdit, QStringLiteral("0-5"));
    ClearAndType(form_->BinEdit, Path(QStringLiteral("t.bin")));
    QTest::mouseClick(form_->StartButton, Qt::LeftButton);  // zones out of range
    QCOMPARE(dialogs_->Errors.size(), 2);
    for (const QString& e : dialogs_->Errors) QVERIFY2(!e.isEmpty() && !HasChinese(e), qPrintable(e));
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }

  void theReportIsEnglishAndTheFileTheSame() {
    RunAsciiTable(Path(QStringLiteral("en.bin")));
    QVERIFY(dialogs_->Errors.isEmpty());
    const QString report = form_->ReportView->toPlainText();
    QVERIFY(!report.isEmpty());
    QVERIFY2(!HasChinese(report), qPrintable(report));
    QVERIFY(report != chineseReport_);
    QCOMPARE(ReadFile(Path(QStringLiteral("en.bin"))), chineseTable_);
  }

 private:
  QString chineseReport_;
  QByteArray chineseTable_;
};

QTEST_MAIN(TestFontTableWindowEnglish)
#include "test_font_table_window_english.moc"
