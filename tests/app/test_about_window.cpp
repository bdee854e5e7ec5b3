// The About window: its note, its look, and the rules of its one timer.
#include <QElapsedTimer>
#include <QtTest>

#include "app/Unit2.h"

// Each test builds its own TForm2 and drives it through ShowSplash, ShowAbout and Timer1Timer,
// checking visibility, position and Timer1 after the calls. Both ways of showing the window leave
// Timer1 running, and its tick hides the window and stops the timer. ShowAbout reuses the place
// set by ShowSplash, so the tests call ShowSplash first.
class TestAboutWindow : public QObject {
  Q_OBJECT

 private slots:
  void startsHiddenWithTheNote() {
    TForm2 form;
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Timer1->interval(), 2000);
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(form.size(), QSize(317, 102));

    const QStringList lines = form.Memo1->toPlainText().split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QString::fromUtf8("本软件为1.2版本，比1.0版增加了批"));
    QCOMPARE(lines[1], QString::fromUtf8("处理功能，其余功能暂时未作改动。"));
    for (const QString& line : lines) QVERIFY(!line.trimmed().isEmpty());

    QCOMPARE(form.Panel1->palette().color(QPalette::Window), QColor(255, 255, 0));
    QCOMPARE(form.Memo1->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(form.Memo1->palette().color(QPalette::Text), QColor(0, 128, 0));
    QCOMPARE(form.Memo1->font().pixelSize(), 16);
    QVERIFY(form.Memo1->font().bold());
    QCOMPARE(form.Memo1->frameShape(), QFrame::NoFrame);
  }

  void splashSitsOverTheMainWindowAndHidesAfterTwoSeconds() {
    TForm2 form;
    form.ShowSplash(QPoint(40, 70));
    QVERIFY(form.isVisible());
    // The window sits 100 pixels right of and below the given point: 40 + 100 = 140 and 70 + 100 =
    // 170.
    QCOMPARE(form.pos(), QPoint(140, 170));
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.Panel1->lineWidth(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000);
    QVERIFY(!form.Timer1->isActive());  // hidden once, not again and again
  }

  void timerEventHidesAndDisables() {
    TForm2 form;
    form.ShowSplash(QPoint(0, 0));
    // Calling the handler directly gives the effect of a tick without waiting out the 2000 ms.
    form.Timer1Timer();
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Timer1->isActive());
  }

  void aboutShowsAtTheSplashPlaceAndEnablesTheTimer() {
    TForm2 form;
    form.ShowSplash(QPoint(10, 20));
    form.Timer1Timer();
    form.ShowAbout();
    QVERIFY(form.isVisible());
    QCOMPARE(form.pos(), QPoint(110, 120));
    QVERIFY(form.Timer1->isActive());
  }

  void aboutWhileShownDoesNotRestartTheTimer() {
    TForm2 form;
    form.ShowSplash(QPoint(0, 0));
    // Until the timer has run down far enough that a restart would show.
    QTRY_VERIFY_WITH_TIMEOUT(form.Timer1->remainingTime() < 1800, 10000);
    const int before = form.Timer1->remainingTime();
    // An inactive timer reports -1, which would also satisfy the wait above, so the lower bound
    // proves that it still runs.
    QVERIFY(before >= 0 && before < 2000);
    form.ShowAbout();
    QVERIFY(form.Timer1->isActive());
    // A restart would put the remaining time back near 2000, well above a value that was under
    // 1800.
    QVERIFY2(form.Timer1->remainingTime() <= before, "the running timer was restarted");
  }
};

QTEST_MAIN(TestAboutWindow)
#include "test_about_window.moc"
