// The real questions behind the dialog seam: title, icon, default button and
// what Esc and Enter answer.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/Dialogs.h"
#include "app/Unit1.h"

class QuestionBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void keysAnswerTheQuestions_data();
  void keysAnswerTheQuestions();
  void filterForTheFileDialogs();
};

void QuestionBoxTest::keysAnswerTheQuestions_data() {
  QTest::addColumn<bool>("overwrite");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("answer");
  QTest::newRow("save, Esc") << false << int(Qt::Key_Escape) << int(QMessageBox::No);
  QTest::newRow("save, Enter") << false << int(Qt::Key_Return) << int(QMessageBox::Yes);
  QTest::newRow("overwrite, Esc") << true << int(Qt::Key_Escape) << int(QMessageBox::Cancel);
  QTest::newRow("overwrite, Enter") << true << int(Qt::Key_Return) << int(QMessageBox::Yes);
}

void QuestionBoxTest::keysAnswerTheQuestions() {
  QFETCH(bool, overwrite);
  QFETCH(int, key);
  QFETCH(int, answer);
  const QString text = overwrite ? kOverwriteQuestion : kSaveQuestion;
  const QMessageBox::StandardButtons buttons =
      overwrite ? QMessageBox::Yes | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No;
  QString title, shown;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    shown = box->text();
    icon = box->icon();
    QTest::keyClick(box, static_cast<Qt::Key>(key));
  });
  QWidget parent;
  const QMessageBox::StandardButton got =
      QtDialogs().Confirm(&parent, text, buttons, QMessageBox::Yes);
  QCOMPARE(title, QStringLiteral("Confirm"));
  QCOMPARE(shown, text);
  QCOMPARE(icon, QMessageBox::Question);
  QCOMPARE(int(got), answer);
}

void QuestionBoxTest::filterForTheFileDialogs() {
  QCOMPARE(QtFilterOf(kShapeFilter), QStringLiteral("Word Model  Shape(*.shp)"));
  QCOMPARE(QtFilterOf(QStringLiteral("Text|*.txt")), QStringLiteral("Text (*.txt)"));
}

QTEST_MAIN(QuestionBoxTest)
#include "test_main_window_dialogs.moc"
