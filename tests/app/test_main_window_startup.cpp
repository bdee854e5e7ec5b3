// Start-up with the About window and the batch window, as the program
// creates them: the main window first, then Form2, then Form3.
#include <QTest>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "test_main_window_fixture.h"

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void firstShowingHidesBatchAndShowsSplash();
  void batchButtonAndAboutShowTheCompanions();
  void batchWindowReadsTheMainWindowsSettings();
};

namespace {

struct Program {
  ScriptedDialogs Dialogs;
  TForm1 Form1{Dialogs};
  TForm2 Form2;
  TForm3 Form3{&Form1, Form1.Image2Canvas(), Dialogs};

  Program() {
    Form1.SetAboutWindow(&Form2);
    Form1.SetBatchWindow(&Form3);
  }
};

}  // namespace

void StartUpTest::firstShowingHidesBatchAndShowsSplash() {
  Program p;
  p.Form3.show();
  QVERIFY(!p.Form2.isVisible());
  p.Form1.show();
  QApplication::processEvents();
  QVERIFY(!p.Form3.isVisible());
  QVERIFY(p.Form2.isVisible());
  QVERIFY(p.Form2.Timer1->isActive());
  QCOMPARE(p.Form1.windowTitle(), QStringLiteral("Pixanto - NewFile.shp"));
  // Showing again (after a minimise, say) does not run the defaults again.
  TypeInto(p.Form1.Edit2, QStringLiteral("A"));
  p.Form1.hide();
  p.Form1.show();
  QVERIFY(p.Form1.Modified);
  QCOMPARE(p.Form1.Edit2->text(), QStringLiteral("A"));
}

void StartUpTest::batchButtonAndAboutShowTheCompanions() {
  Program p;
  p.Form1.show();
  p.Form2.hide();
  QTest::mouseClick(p.Form1.Button2, Qt::LeftButton);
  QVERIFY(p.Form3.isVisible());
  QVERIFY(p.Form1.isEnabled());  // not modal
  QTest::mouseClick(p.Form1.ToolButton5, Qt::LeftButton);
  QVERIFY(p.Form2.isVisible());
  p.Form2.hide();
  p.Form1.About1->trigger();
  QVERIFY(p.Form2.isVisible());
}

void StartUpTest::batchWindowReadsTheMainWindowsSettings() {
  // The batch window takes the format from the main window's controls.
  Program p;
  p.Form1.show();
  TypeIntoList(p.Form1.ComboBox2, QStringLiteral(" 8  * 8  点阵"));
  QTest::mouseClick(p.Form1.Button2, Qt::LeftButton);
  QVERIFY(QTest::qWaitForWindowExposed(&p.Form3));
  p.Form3.Memo1->setPlainText(QStringLiteral("字"));
  QTest::mouseClick(p.Form3.Button3, Qt::LeftButton);
  const QString code = p.Form3.Memo2->toPlainText();
  const qsizetype open = code.indexOf(QStringLiteral("={"));
  QVERIFY2(open > 0, qPrintable(code));
  const QString values = code.mid(open + 2, code.indexOf(u'}', open) - open - 2);
  QCOMPARE(values.split(u',').size(), 8);
}

QTEST_MAIN(StartUpTest)
#include "test_main_window_startup.moc"
