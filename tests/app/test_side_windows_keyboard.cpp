// The batch and font-table windows from the keyboard: Tab moves on from
// every box, Esc closes a window with no run going on, and the boxes have
// the standard editing keys and context menu.
#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app_test_support.h"

namespace {

// The standard command an item of a context menu is: by its name (the
// multi-line boxes name theirs) or by the key its text shows.
QString CommandOf(const QAction* a) {
  if (!a->objectName().isEmpty()) return a->objectName();
  const std::pair<QKeySequence::StandardKey, const char*> keys[] = {
      {QKeySequence::Cut, "edit-cut"}, {QKeySequence::Copy, "edit-copy"},
      {QKeySequence::Paste, "edit-paste"}, {QKeySequence::SelectAll, "select-all"}};
  // A single-line box's item text ends in a tab and the key, so "&Copy\tCtrl+C" gives "edit-copy".
  // The key is spelled in NativeText because that is how the menu shows it.
  for (const auto& [key, name] : keys)
    if (a->text().endsWith(QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText)))
      return QString::fromLatin1(name);
  return a->text();
}

// A right click on the box, as the window gets it; the commands of the
// context menu, read while it is open. Esc then closes the menu alone.
QStringList RightClickMenu(QWidget* box) {
  QWidget* target = box;
  // A multi-line box is a scroll area, and its viewport is what takes the mouse over the text.
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) target = plain->viewport();
  QStringList names;
  bool seen = false;
  // Queued before the click, so that it runs while the click's events are processed and the menu
  // is open. It fills names and seen by reference, so it has to fire before this function returns.
  QTimer::singleShot(0, box, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    seen = true;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) names << CommandOf(a);
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  // The click goes to the native window because Qt makes the context menu event there; a click
  // sent straight to the widget would open no menu. The position is therefore in window
  // coordinates.
  QWindow* window = box->window()->windowHandle();
  const QPoint at = target->mapTo(box->window(), target->rect().center());
  QTest::mouseClick(window, Qt::RightButton, {}, at);
  if (!seen) names << QStringLiteral("no menu");
  return names;
}

// Select all, copy, paste at the end, undo, cut: the standard keys.
void CheckEditingKeys(QWidget* box, bool editable) {
  QClipboard* clipboard = QApplication::clipboard();
  // Unrelated text, so that the check after Ctrl+C cannot pass on an earlier clipboard.
  clipboard->setText(QStringLiteral("other"));
  const auto text = [box] {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
  };
  const QString before = text();
  QVERIFY(!before.isEmpty());
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(clipboard->text(), before);
  if (!editable) return;
  // End drops the selection and leaves the cursor behind the text. Without it the paste would
  // replace the selected text with itself, and the text would not double.
  QTest::keyClick(box, Qt::Key_End);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(text(), before + before);
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(text(), before);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  clipboard->setText(QStringLiteral("other"));
  QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(text(), QString());
  QCOMPARE(clipboard->text(), before);
}

// Copy and select-all must be in the menu of either kind of box, paste and cut exactly when it is
// editable. RightClickMenu lists disabled items too, so this checks which items exist, not whether
// they can be chosen.
void CheckContextMenu(QWidget* box, bool editable) {
  const QStringList names = RightClickMenu(box);
  QVERIFY2(names.contains(QStringLiteral("edit-copy")), qPrintable(names.join(' ')));
  QVERIFY(names.contains(QStringLiteral("select-all")));
  QCOMPARE(names.contains(QStringLiteral("edit-paste")), editable);
  QCOMPARE(names.contains(QStringLiteral("edit-cut")), editable);
  QVERIFY2(box->window()->isVisible(), "Esc closed the menu, not the window");
}

}  // namespace

// QtTest runs init and cleanup around each test function and each data row, so a test may leave
// the window closed or its boxes changed.
class TestBatchWindowKeyboard : public SettingsWindowTest<TForm3> {
  Q_OBJECT

 private slots:
  void init() {
    ShowWindow({QString::fromLatin1(kFace)});
    form_->activateWindow();
    // hasFocus() is true only in the active window, so the focus checks need this wait.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { CloseWindow(); }

  // QtTest calls this before init shows the window, so a row carries an index into the memos array
  // below and not a pointer to a box.
  void tabMovesOnFromEveryBox_data() {
    QTest::addColumn<int>("box");
    QTest::newRow("input") << 0;
    QTest::newRow("C listing") << 1;
    QTest::newRow("assembler listing") << 2;
  }
  void tabMovesOnFromEveryBox() {
    QFETCH(int, box);
    QPlainTextEdit* const memos[] = {form_->Memo1, form_->Memo2, form_->Memo3};
    QPlainTextEdit* memo = memos[box];
    const QString text = memo->toPlainText();
    memo->setFocus();
    QVERIFY(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Tab);
    QVERIFY2(!memo->hasFocus(), "Tab moved the focus on");
    QCOMPARE(memo->toPlainText(), text);
    memo->setFocus();
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier.
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(!memo->hasFocus());
    QCOMPARE(memo->toPlainText(), text);
  }

  void ctrlTabTypesATabIntoTheInput() {
    form_->Memo1->setFocus();
    form_->Memo1->setPlainText(QStringLiteral("ab"));
    // setPlainText leaves the cursor at the start; without End the result would be "\tcab".
    QTest::keyClick(form_->Memo1, Qt::Key_End);
    QTest::keyClick(form_->Memo1, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(form_->Memo1, QStringLiteral("c"));
    QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("ab\tc"));
    QVERIFY(form_->Memo1->hasFocus());
  }

  void escClosesTheWindowWhenNoRunGoesOn() {
    form_->Memo1->setFocus();
    QTest::keyClick(form_->Memo1, Qt::Key_Escape);
    QVERIFY(!form_->isVisible());

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // 40000 characters, so that the run is still going when Esc arrives; a run already over would
    // fail the Running checks.
    form_->Memo1->setPlainText(QString::fromUtf8("每天学习").repeated(10000));
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QVERIFY(form_->Running());
    QTest::keyClick(form_->Memo1, Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    QVERIFY(form_->Running());
    // The spy has to exist before the click, since the run may end during it. wait() sees only
    // later signals, hence the size check first.
    QSignalSpy ended(form_.get(), &TForm3::BackgroundRunEnded);
    QTest::mouseClick(form_->Button7, Qt::LeftButton);
    QVERIFY(ended.size() == 1 || ended.wait(30000));
  }

  void theBoxesHaveTheEditingKeys() {
    form_->Memo1->setPlainText(QString::fromUtf8("每天 ab"));
    CheckEditingKeys(form_->Memo1, true);
    form_->Memo1->setPlainText(QString::fromUtf8("每天"));
    // CheckEditingKeys refuses an empty box, so the listing of these two characters must be in
    // Memo2 by the time the click returns.
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    CheckEditingKeys(form_->Memo2, true);
  }

  void theBoxesHaveAContextMenu() {
    for (QPlainTextEdit* memo : {form_->Memo1, form_->Memo2, form_->Memo3}) {
      memo->selectAll();
      CheckContextMenu(memo, true);
    }
  }
};

class TestFontTableWindowKeyboard : public SettingsWindowTest<TForm4> {
  Q_OBJECT

 private slots:
  void init() {
    ShowWindow({QString::fromLatin1(kFace)}, false);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { CloseWindow(); }

  void tabMovesOnFromTheReport() {
    form_->ReportView->setFocus();
    QVERIFY(form_->ReportView->hasFocus());
    QTest::keyClick(form_->ReportView, Qt::Key_Tab);
    QVERIFY(!form_->ReportView->hasFocus());
  }

  void escClosesTheWindowWhenNoRunGoesOn() {
    form_->ZonesEdit->setFocus();
    QTest::keyClick(form_->ZonesEdit, Qt::Key_Escape);
    QVERIFY(!form_->isVisible());

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // The checks after Esc need a run that outlasts the key press, so it gets a single job.
    form_->Jobs = 1;
    main_->Change([&](auto& s) { s.FormatIndex = 4; });
    QTest::mouseClick(form_->GbkButton, Qt::LeftButton);
    ClearAndType(form_->BinEdit, dir_->filePath(QStringLiteral("t.bin")));
    QTest::mouseClick(form_->StartButton, Qt::LeftButton);
    QVERIFY(form_->Running());
    QTest::keyClick(form_->CancelButton, Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    QVERIFY(form_->Running());
    QTest::mouseClick(form_->CancelButton, Qt::LeftButton);
    // The run may go on for a while after the click, so this polls for its end before cleanup
    // closes the window.
    QTRY_VERIFY_WITH_TIMEOUT(!form_->Running(), 60000);
  }

  void theBoxesHaveTheEditingKeys() {
    CheckEditingKeys(form_->ArrayNameEdit, true);
    // Two lines, so that select all and copy have to carry the line break as well.
    form_->ReportView->setPlainText(QStringLiteral("report\nlines"));
    CheckEditingKeys(form_->ReportView, false);
  }

  void theBoxesHaveAContextMenu() {
    form_->ZonesEdit->selectAll();
    CheckContextMenu(form_->ZonesEdit, true);
    form_->ReportView->setPlainText(QStringLiteral("report"));
    form_->ReportView->selectAll();
    CheckContextMenu(form_->ReportView, false);
  }
};

// QTEST_MAIN takes one class, so both objects run here under one QApplication. qExec returns the
// number of failed tests, and the sum is nonzero if either object had a failure.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  TestBatchWindowKeyboard batch;
  TestFontTableWindowKeyboard table;
  const int failedBatch = QTest::qExec(&batch, argc, argv);
  const int failedTable = QTest::qExec(&table, argc, argv);
  return failedBatch + failedTable;
}

#include "test_side_windows_keyboard.moc"
