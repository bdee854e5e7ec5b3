// The About window in English through the translation the program installs,
// and the rules that pick the language.
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "app/Language.h"
#include "app/Unit2.h"

class TestAboutWindowEnglish : public QObject {
  Q_OBJECT

 private slots:
  void languageComesFromTheOptionThenTheVariableNeverTheLocale() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(ChooseUiLanguage(std::nullopt, QString()), UiLanguage::Chinese);
    QCOMPARE(ChooseUiLanguage(std::nullopt, QStringLiteral("en")), UiLanguage::English);
    QCOMPARE(ChooseUiLanguage(std::nullopt, QStringLiteral("en_US.UTF-8")), UiLanguage::English);
    QCOMPARE(ChooseUiLanguage(QStringLiteral("zh"), QStringLiteral("en")), UiLanguage::Chinese);
    QCOMPARE(ChooseUiLanguage(QStringLiteral("EN"), QString()), UiLanguage::English);
    QCOMPARE(ChooseUiLanguage(std::nullopt, QStringLiteral("fr")), UiLanguage::Chinese);
    QVERIFY(!ParseUiLanguage(QStringLiteral("english")));
  }

  void chineseInstallsNothingAndKeepsTheNote() {
    QVERIFY(InstallUiLanguage(*QCoreApplication::instance(), UiLanguage::Chinese));
    TForm2 form;
    QCOMPARE(form.Memo1->toPlainText().split('\n')[0],
             QString::fromUtf8("本软件为1.2版本，比1.0版增加了批"));
  }

  // Last: the translator stays installed for the rest of the run.
  void englishShowsTheNoteInEnglish() {
    QVERIFY(InstallUiLanguage(*QCoreApplication::instance(), UiLanguage::English));
    TForm2 form;
    const QStringList lines = form.Memo1->toPlainText().split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("Version 1.2 adds batch conversion"));
    for (const QString& line : lines) {
      QVERIFY(!line.trimmed().isEmpty());
      for (QChar c : line) QVERIFY2(c.unicode() < 0x80, qPrintable(line));  // no Chinese left
    }
    form.ShowSplash(QPoint(0, 0));
    QVERIFY(form.isVisible());
    QCOMPARE(form.size(), QSize(317, 102));
    // The window has a fixed size: a line that wrapped would push the last
    // lines of the note out of sight.
    for (QTextBlock b = form.Memo1->document()->begin(); b.isValid(); b = b.next())
      QVERIFY2(b.layout()->lineCount() == 1, qPrintable(b.text()));
  }
};

QTEST_MAIN(TestAboutWindowEnglish)
#include "test_about_window_english.moc"
