// The real questions behind the dialog seam: title, icon, default button and
// what Esc and Enter answer.
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTreeView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/Dialogs.h"
#include "app/Unit1.h"

// Checks the app's modal questions with real Qt dialogs. A modal dialog blocks its caller, so the
// tests queue a zero timer before the blocking call; it fires in the dialog's own event loop,
// reads the widget, then presses a key or rejects the dialog. What the callback stores in the
// test's locals is compared once the blocking call has returned. The checks run on
// QtDialogs().Confirm directly, on a complete TForm1 built with QtDialogs(), and on the picture
// save dialog that the form's action opens.
class QuestionBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void keysAnswerTheQuestions_data();
  void keysAnswerTheQuestions();
  void filterForTheFileDialogs();
  void escOnTheSaveQuestionKeepsTheDrawing_data();
  void escOnTheSaveQuestionKeepsTheDrawing();
  void savePictureDialogListsThePictures();
};

namespace {

// Presses `key` on the question box once it is shown and records its buttons.
void AnswerNextBox(QObject* context, Qt::Key key, QMessageBox::StandardButtons& buttons) {
  // The timer re-arms itself through AnswerNextBox until a QMessageBox is the active modal widget,
  // so a box that opens late is still answered. `buttons` is held by reference: the caller's
  // variable has to live until then. It is filled before the key press, which closes the box.
  QTimer::singleShot(0, context, [context, key, &buttons] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      AnswerNextBox(context, key, buttons);  // not shown yet
      return;
    }
    buttons = box->standardButtons();
    QTest::keyClick(box, key);
  });
}

}  // namespace

void QuestionBoxTest::escOnTheSaveQuestionKeepsTheDrawing_data() {
  QTest::addColumn<bool>("closing");
  QTest::newRow("Ctrl+N") << false;
  QTest::newRow("closing") << true;
}

// The real window with the real question: Esc backs out of New and of
// closing, and the typed character and its dots stay.
void QuestionBoxTest::escOnTheSaveQuestionKeepsTheDrawing() {
  QFETCH(bool, closing);
  TForm1 form(QtDialogs());
  form.show();
  form.activateWindow();
  // Keyboard focus and shortcuts such as Ctrl+N depend on an active window, so typing starts after
  // this wait.
  QVERIFY(QTest::qWaitForWindowActive(&form));
  form.Edit2->setFocus();
  QTest::keyClick(form.Edit2, Qt::Key_W);
  QVERIFY(form.Modified);
  const QString listing = form.Memo1->toPlainText();
  QMessageBox::StandardButtons buttons;
  AnswerNextBox(this, Qt::Key_Escape, buttons);
  if (closing)
    QVERIFY(!form.close());
  else
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  QVERIFY(form.isVisible());
  QCOMPARE(form.Edit2->text(), QStringLiteral("w"));
  QCOMPARE(form.Memo1->toPlainText(), listing);
  QVERIFY(form.Modified);
  QVERIFY(form.History.CanUndo());
  // Let it go without a question.
  form.Modified = false;
}

void QuestionBoxTest::keysAnswerTheQuestions_data() {
  QTest::addColumn<bool>("overwrite");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("answer");
  QTest::newRow("save, Esc") << false << int(Qt::Key_Escape) << int(QMessageBox::Cancel);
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
      overwrite ? QMessageBox::Yes | QMessageBox::Cancel
                : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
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
  // Yes is passed as the default, which is what Enter answers. Esc picks Cancel, Qt's escape
  // button when a box has one, even next to No.
  const QMessageBox::StandardButton got =
      QtDialogs().Confirm(&parent, text, buttons, QMessageBox::Yes);
  QCOMPARE(title, QStringLiteral("Confirm"));
  QCOMPARE(shown, text);
  QCOMPARE(icon, QMessageBox::Question);
  QCOMPARE(int(got), answer);
}

void QuestionBoxTest::filterForTheFileDialogs() {
  QCOMPARE(QtFilterOf(kShapeFilter), QStringLiteral("Word Model  Shape(*.shp)"));
  // Name and pattern around a bar become Qt's form: `Text|*.txt` gives `Text (*.txt)`.
  QCOMPARE(QtFilterOf(QStringLiteral("Text|*.txt")), QStringLiteral("Text (*.txt)"));
}

// Qt's own save dialog for 保存图片... shows the .png files already there.
void QuestionBoxTest::savePictureDialogListsThePictures() {
  // With a native dialog the file list would not be a Qt child widget that findChild can read.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QFile png(dir.filePath(QStringLiteral("glyph-old.png")));
  QVERIFY(png.open(QIODevice::WriteOnly));
  png.close();
  const QString oldCwd = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.path()));
  TForm1 form(QtDialogs());
  form.show();
  QStringList shown;
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view) {
      // The folder is listed in the background; the dialog is closed
      // whatever it shows.
      (void)QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) > 0; });
      for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
    }
    // Needed even when no view was found: trigger() below returns after the dialog closes.
    dialog->reject();
  });
  form.SavePicture1->trigger();
  // Restored before the comparison, since a failed QCOMPARE returns from the test at once and
  // would leave the process in a folder that QTemporaryDir is about to delete.
  QDir::setCurrent(oldCwd);
  QCOMPARE(shown, QStringList{QStringLiteral("glyph-old.png")});
}

QTEST_MAIN(QuestionBoxTest)
#include "test_main_window_dialogs.moc"
