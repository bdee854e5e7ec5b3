// The main window's Edit menu and keyboard: undo and redo of the document,
// Cut, Copy and Paste on the focused text box, the character field's paste
// and refusals, focus and Tab order, the disabled look and the layout.
#include <QClipboard>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "app/ComboIndex.h"
#include "app/Unit3.h"
#include "app/WidgetLook.h"
#include "glyph/text/codepage.h"
#include "test_main_window_fixture.h"

namespace {

constexpr glyph::TColor kBlack = 0x000000, kRed = 0x0000FF;

QString Memo(const QPlainTextEdit* m) { return m->toPlainText(); }

bool SameGrid(const glyph::DotGridType& a, const glyph::DotGridType& b) {
  for (int c = 0; c < glyph::kGridSize; ++c)
    for (int r = 0; r < glyph::kGridSize; ++r)
      if (a(c, r).State != b(c, r).State || a(c, r).Color != b(c, r).Color) return false;
  return true;
}

void Undo(QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); }
void RedoY(QWidget* w) { QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier); }
void RedoShiftZ(QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

void Stroke(TForm1& f, QPoint from, QPoint to) {
  QTest::mousePress(f.Image1, Qt::LeftButton, {}, from);
  QTest::mouseMove(f.Image1, to);
  QTest::mouseRelease(f.Image1, Qt::LeftButton, {}, to);
}

// Picks a list item as a user does: the list has the focus, a key moves it.
void PickItem(QComboBox* box, int index) {
  box->setFocus();
  while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
}

struct Active : Shown {
  Active() {
    Form->activateWindow();
    (void)QTest::qWaitForWindowActive(Form.get());
  }
};

}  // namespace

class MainWindowEditTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QGuiApplication::clipboard()->clear(); }

  void undoAndRedoOfTypedCharactersWithKeys() {
    Active f;
    QCOMPARE(QApplication::focusWidget(), f->Edit2);
    QVERIFY(!f->Undo1->isEnabled());
    QVERIFY(!f->Redo1->isEnabled());
    QTest::keyClick(f->Edit2, 'A');
    const glyph::DotGridType gridA = f->MyDraw->Grid;
    const QString codeA = Memo(f->Memo1), asmA = Memo(f->Memo2);
    QTest::keyClick(f->Edit2, 'B');
    const glyph::DotGridType gridAB = f->MyDraw->Grid;
    const QString codeAB = Memo(f->Memo1);
    QVERIFY(codeA != codeAB);
    QVERIFY(f->Undo1->isEnabled());

    // Ctrl+Z in the focused character field undoes the document's step.
    Undo(f->Edit2);
    QCOMPARE(f->Edit2->text(), QStringLiteral("A"));
    QVERIFY(SameGrid(f->MyDraw->Grid, gridA));
    QCOMPARE(Memo(f->Memo1), codeA);
    QCOMPARE(Memo(f->Memo2), asmA);
    QVERIFY(f->Redo1->isEnabled());
    Undo(f->Edit2);
    QVERIFY(f->Edit2->text().isEmpty());
    QCOMPARE(LitCount(*f), 0);
    QVERIFY(!f->Undo1->isEnabled());
    QVERIFY(f->Modified);
    QCOMPARE(f->ToolButton3->ImageIndex(), 4);
    Undo(f->Edit2);  // nothing left: nothing changes
    QVERIFY(f->Edit2->text().isEmpty());

    RedoY(f->Edit2);
    QCOMPARE(f->Edit2->text(), QStringLiteral("A"));
    QCOMPARE(Memo(f->Memo1), codeA);
    RedoShiftZ(f->Edit2);
    QCOMPARE(f->Edit2->text(), QStringLiteral("AB"));
    QVERIFY(SameGrid(f->MyDraw->Grid, gridAB));
    QCOMPARE(Memo(f->Memo1), codeAB);
    QVERIFY(!f->Redo1->isEnabled());
  }

  // The hand-drawn dots come back with the settings: the undo does not run
  // the pipeline, which would render the character over them.
  void undoOfAFormatChangeBringsBackHandDrawing() {
    Active f;
    TypeInto(f->Edit2, QStringLiteral("I"));
    QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
    Stroke(*f, CellPoint(*f, 15, 0), CellPoint(*f, 15, 1));
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 0, 15));
    const glyph::DotGridType drawn = f->MyDraw->Grid;
    const QString drawnCode = Memo(f->Memo1);
    PickItem(f->ComboBox2, 3);
    QCOMPARE(f->MyDraw->Rows, 32);
    QCOMPARE(f->MyDraw->Grid(15, 0).State, 0);

    Undo(f->ComboBox2);
    QCOMPARE(f->ComboBox2->currentIndex(), 2);
    QCOMPARE(f->EnvSet.FormatIndex, 2);
    QCOMPARE(f->MyDraw->Columns, 16);
    QVERIFY(SameGrid(f->MyDraw->Grid, drawn));
    QCOMPARE(ViewAt(*f, 15, 0), kRed);
    QCOMPARE(ViewAt(*f, 0, 15), kRed);
    QCOMPARE(Memo(f->Memo1), drawnCode);
    // The strokes are steps of their own: first the click, then the stroke.
    Undo(f->ComboBox2);
    QCOMPARE(f->MyDraw->Grid(0, 15).State, 0);
    QCOMPARE(f->MyDraw->Grid(15, 1).State, 1);
    Undo(f->ComboBox2);
    QCOMPARE(f->MyDraw->Grid(15, 0).State, 0);
    QCOMPARE(f->MyDraw->Grid(15, 1).State, 0);
    QCOMPARE(f->Edit2->text(), QStringLiteral("I"));
  }

  // Typing into 大小 or 字体 renders at every key but is one undo step,
  // recorded when the field is left or Enter is pressed: undo never brings
  // back a size outside 1 to 30, nor a font name letter by letter.
  void typingInSizeOrFontIsOneStep() {
    Active f;
    TypeInto(f->Edit2, QStringLiteral("A"));
    const std::size_t start = f->History.UndoCount();
    TypeInto(f->SpinEdit1, QStringLiteral("45"));
    QCOMPARE(f->EnvSet.Font.Size, 45);  // passed on while the field has the focus
    QCOMPARE(f->History.UndoCount(), start);
    QVERIFY(f->Undo1->isEnabled());
    QTest::keyClick(f->SpinEdit1, Qt::Key_Tab);  // leaving clamps
    QVERIFY(!f->SpinEdit1->hasFocus());
    QCOMPARE(f->SpinEdit1->text(), QStringLiteral("30"));
    QCOMPARE(f->History.UndoCount(), start + 1);

    TypeInto(f->SpinEdit1, QStringLiteral("0"));
    QTest::keyClick(f->SpinEdit1, Qt::Key_Return);  // Enter clamps too
    QCOMPARE(f->SpinEdit1->text(), QStringLiteral("1"));
    QCOMPARE(f->EnvSet.Font.Size, 1);
    QCOMPARE(f->History.UndoCount(), start + 2);

    const QString face = f->ComboBox1->currentText();
    TypeIntoList(f->ComboBox1, QStringLiteral("NoSuchFace"));
    QCOMPARE(f->EnvSet.Font.Name, std::string("NoSuchFace"));
    QCOMPARE(f->History.UndoCount(), start + 2);
    QTest::keyClick(f->ComboBox1->lineEdit(), Qt::Key_Return);
    QCOMPARE(f->History.UndoCount(), start + 3);

    // Ctrl+Z in the middle of typing undoes the typing so far as one step,
    // clamped first: redo gives 30, never the typed 45.
    TypeInto(f->SpinEdit1, QStringLiteral("45"));
    Undo(f->SpinEdit1);
    QCOMPARE(f->SpinEdit1->text(), QStringLiteral("1"));
    QCOMPARE(f->History.RedoCount(), 1u);
    RedoY(f->SpinEdit1);
    QCOMPARE(f->SpinEdit1->text(), QStringLiteral("30"));
    QCOMPARE(f->EnvSet.Font.Size, 30);
    Undo(f->SpinEdit1);
    QCOMPARE(f->SpinEdit1->text(), QStringLiteral("1"));
    // So does 粘贴代码 while the size field holds a typed 99.
    TypeInto(f->SpinEdit1, QStringLiteral("99"));
    QGuiApplication::clipboard()->setText(QStringLiteral("{1") + QStringLiteral(",0").repeated(31) + "}");
    QTest::keyClick(f->SpinEdit1, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f->MyDraw->Grid(0, 0).State, 1);
    QCOMPARE(f->SpinEdit1->text(), QStringLiteral("30"));
    Undo(f->SpinEdit1);  // the paste
    QCOMPARE(f->SpinEdit1->text(), QStringLiteral("30"));
    Undo(f->SpinEdit1);  // the typing
    QCOMPARE(f->SpinEdit1->text(), QStringLiteral("1"));

    const QStringList sizes = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("30"),
                               QStringLiteral("11")};
    const QStringList faces = {QStringLiteral("NoSuchFace"), face, face, face};
    for (int k = 0; k < 4; ++k) {
      QCOMPARE(f->SpinEdit1->text(), sizes[k]);
      QCOMPARE(f->ComboBox1->currentText(), faces[k]);
      const int size = f->EnvSet.Font.Size;
      QVERIFY2(size >= 1 && size <= 30, qPrintable(QString::number(size)));
      if (k < 3) Undo(f->Edit2);
    }
    QCOMPARE(f->Edit2->text(), QStringLiteral("A"));
    QCOMPARE(f->History.UndoCount(), start);
  }

  // After every user action the controls and the document are noted with
  // the number of steps; undo and redo meet each of them again.
  void everySettingGoesBackIntoItsControl() {
    Active f;
    struct Seen {
      std::size_t Steps;
      QStringList Controls;
      glyph::TDocState State;
    };
    const auto controls = [&f] {
      return QStringList{f->Edit2->text(),
                         f->SpinEdit1->text(),
                         f->ComboBox1->currentText(),
                         f->ComboBox2->currentText(),
                         f->ComboBox3->currentText(),
                         f->ComboBox4->currentText(),
                         QString::number(f->CheckBox1->isChecked()),
                         QString::number(f->CheckBox2->isChecked()),
                         QString::number(f->CheckBox3->isChecked())};
    };
    std::vector<Seen> seen;
    const auto note = [&] { seen.push_back({f->History.UndoCount(), controls(), f->Document.State()}); };
    note();
    TypeInto(f->Edit2, QStringLiteral("中"));
    note();
    TypeInto(f->SpinEdit1, QStringLiteral("20"));
    QTest::keyClick(f->SpinEdit1, Qt::Key_Return);  // the typing's step
    note();
    QTest::mouseClick(f->CheckBox1, Qt::LeftButton);
    note();
    QTest::mouseClick(f->CheckBox3, Qt::LeftButton);
    note();
    PickItem(f->ComboBox3, 0);
    note();
    PickItem(f->ComboBox4, 0);
    note();
    TypeIntoList(f->ComboBox1, QStringLiteral("NoSuchFace"));
    QTest::keyClick(f->ComboBox1->lineEdit(), Qt::Key_Return);
    note();
    QTest::mouseClick(f->CheckBox2, Qt::LeftButton);
    note();
    QCOMPARE(f->EnvSet.Font.Name, std::string("NoSuchFace"));
    QCOMPARE(f->EnvSet.Font.Style, glyph::fsBold | glyph::fsItalic | glyph::fsUnderline);
    QVERIFY(seen.back().Steps >= seen.size() - 1);

    const auto check = [&] {
      for (const Seen& s : seen)
        if (s.Steps == f->History.UndoCount()) {
          QCOMPARE(controls(), s.Controls);
          QVERIFY(f->Document.State() == s.State);
          QCOMPARE(f->EnvSet.FormatIndex, s.State.Settings.FormatIndex);
          QCOMPARE(f->EnvSet.Direction, s.State.Settings.Direction);
          QCOMPARE(f->EnvSet.Font.Name, s.State.Settings.Font.Name);
          QCOMPARE(f->EnvSet.Font.Size, s.State.Settings.Font.Size);
        }
    };
    int met = 0;
    while (f->Undo1->isEnabled()) {
      Undo(f->ComboBox1->lineEdit());
      check();
      ++met;
    }
    QCOMPARE(f->History.UndoCount(), 0u);
    QCOMPARE(controls(), seen.front().Controls);
    while (f->Redo1->isEnabled()) {
      RedoShiftZ(f->Edit2);
      check();
    }
    QCOMPARE(controls(), seen.back().Controls);
    QVERIFY(SameGrid(f->MyDraw->Grid, seen.back().State.Grid));
    QVERIFY(met >= 8);
  }

  void aNewStepEmptiesTheRedoListAndNewAndOpenEmptyTheHistory() {
    Active f;
    TypeInto(f->Edit2, QStringLiteral("A"));
    TypeInto(f->Edit2, QStringLiteral("B"));
    Undo(f->Edit2);
    QVERIFY(f->Redo1->isEnabled());
    QTest::keyClick(f->Edit2, 'C');
    QVERIFY(!f->Redo1->isEnabled());
    QVERIFY(f->Undo1->isEnabled());

    f.Dialogs.Answers = {QMessageBox::No};
    f->New1Click();
    QVERIFY(!f->Undo1->isEnabled());
    QVERIFY(!f->Redo1->isEnabled());
    Undo(f->Edit2);
    QVERIFY(!f->Modified);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.shp"));
    QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 3, 3));
    f.Dialogs.SaveAnswers = {path};
    f->SaveAs1Click();
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 4, 4));
    QVERIFY(f->Undo1->isEnabled());
    f.Dialogs.OpenAnswers = {path};
    f.Dialogs.Answers = {QMessageBox::No};
    f->Open1Click();
    QVERIFY(f.Dialogs.Errors.isEmpty());
    QVERIFY(!f->Undo1->isEnabled());
    QVERIFY(!f->Redo1->isEnabled());
  }

  // At 32 x 32 with dots in black: the undone view is the one a fresh layout
  // of the grid gives, with no trace of the layout in between.
  void undoAt32x32InBlackShowsTheGrid() {
    Active f;
    PickItem(f->ComboBox2, 4);
    QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
    QTest::mouseClick(f->Image3, Qt::LeftButton, {}, QPoint(50, 6));  // black swatch
    QCOMPARE(f->EnvSet.Color, kBlack);
    for (int i = 0; i < 32; i += 3) Stroke(*f, CellPoint(*f, i, 0), CellPoint(*f, i, 31));
    const glyph::Bitmap drawnView = f->MyDraw->ViewImage;
    PickItem(f->ComboBox2, 3);
    QCOMPARE(f->MyDraw->Columns, 16);
    Undo(f->ComboBox2);
    QCOMPARE(f->MyDraw->Columns, 32);
    QVERIFY(f->MyDraw->ViewImage.Pixels() == drawnView.Pixels());
  }

  void undoInTheMiddleOfAStrokeUndoesTheStroke() {
    Active f;
    QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
    QTest::mousePress(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 2, 2));
    QTest::mouseMove(f->Image1, CellPoint(*f, 3, 2));
    Undo(f->ComboBox2);
    QVERIFY(!f->Stroke.MouseIsDown);
    QCOMPARE(LitCount(*f), 0);
    QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 3, 2));
    QCOMPARE(LitCount(*f), 0);
    RedoY(f->ComboBox2);
    QCOMPARE(LitCount(*f), 2);
  }

  void menuItemsWithNothingToDoAreDisabled() {
    Active f;
    QVERIFY(!f->Undo1->isEnabled());
    QVERIFY(!f->Redo1->isEnabled());
    QCOMPARE(f->Undo1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QVERIFY(f->Redo1->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    QVERIFY(f->Redo1->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    // Empty field, empty clipboard: no cut, copy or paste.
    QVERIFY(!f->Cut1->isEnabled() && !f->ToolButton6->isEnabled());
    QVERIFY(!f->Copy1->isEnabled() && !f->ToolButton7->isEnabled());
    QVERIFY(!f->Paste1->isEnabled() && !f->ToolButton8->isEnabled());
  }

  void cutCopyPasteActOnTheFocusedBox() {
    Active f;
    TypeInto(f->Edit2, QStringLiteral("AB"));
    QTest::keyClick(f->Edit2, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(f->Cut1->isEnabled() && f->Copy1->isEnabled() && f->ToolButton6->isEnabled());
    QTest::mouseClick(f->ToolButton7, Qt::LeftButton);  // Copy
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("AB"));
    QVERIFY(f->Paste1->isEnabled() && f->ToolButton8->isEnabled());
    QTest::mouseClick(f->ToolButton6, Qt::LeftButton);  // Cut
    QVERIFY(f->Edit2->text().isEmpty());
    QCOMPARE(LitCount(*f), 0);  // a change of the field: the pipeline ran
    QVERIFY(!f->Cut1->isEnabled());
    f->Paste1->trigger();
    QCOMPARE(f->Edit2->text(), QStringLiteral("AB"));

    // The C pane: a selection there is copied by the menu item.
    f->Memo1->setFocus();
    QTest::keyClick(f->Memo1, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(f->Copy1->isEnabled());
    f->Copy1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), Memo(f->Memo1));

    // The list's text field counts as a text box too.
    f->ComboBox2->setFocus();
    f->ComboBox2->lineEdit()->selectAll();
    QVERIFY(f->Copy1->isEnabled());
    f->Copy1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" 16* 16点阵"));
  }

  // The batch window's boxes have their own keys; the main window's Edit
  // menu stays with the box of its own window that last had the focus.
  void cutCopyPasteStayWithThisWindowsBox() {
    Active f;
    TypeInto(f->Edit2, QStringLiteral("AB"));
    QTest::keyClick(f->Edit2, Qt::Key_A, Qt::ControlModifier);
    TForm3 batch(f.Form.get(), f->Image2Canvas(), f.Dialogs);
    batch.show();
    batch.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&batch));
    batch.Memo1->setFocus();
    QTest::keyClick(batch.Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(batch.Memo1, QStringLiteral("xyz"));
    QTest::keyClick(batch.Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(batch.Memo1, Qt::Key_C, Qt::ControlModifier);  // the box's own Copy
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("xyz"));
    QVERIFY(f->Cut1->isEnabled());
    f->Cut1->trigger();
    QCOMPARE(batch.Memo1->toPlainText(), QStringLiteral("xyz"));
    QVERIFY(f->Edit2->text().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("AB"));
    f->Paste1->trigger();
    QCOMPARE(f->Edit2->text(), QStringLiteral("AB"));
    QCOMPARE(batch.Memo1->toPlainText(), QStringLiteral("xyz"));
  }

  void pasteIntoTheCharacterFieldKeepsWhatFits_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("after");
    QTest::newRow("two hanzi") << QString() << QStringLiteral("中国") << QStringLiteral("中");
    QTest::newRow("three letters") << QString() << QStringLiteral("ABC") << QStringLiteral("AB");
    QTest::newRow("letter then hanzi") << QString() << QStringLiteral("A中") << QStringLiteral("A");
    QTest::newRow("hanzi then letter") << QString() << QStringLiteral("中A") << QStringLiteral("中");
    QTest::newRow("after a letter") << QStringLiteral("A") << QStringLiteral("BCD") << QStringLiteral("AB");
    QTest::newRow("hanzi after a letter") << QStringLiteral("A") << QStringLiteral("中") << QStringLiteral("A");
    QTest::newRow("fits whole") << QString() << QStringLiteral("国") << QStringLiteral("国");
    QTest::newRow("stops at a non-GBK char") << QString() << QStringLiteral("A\u0E01B")
                                             << QStringLiteral("A");
  }

  void pasteIntoTheCharacterFieldKeepsWhatFits() {
    QFETCH(QString, before);
    QFETCH(QString, clip);
    QFETCH(QString, after);
    Active f;
    if (!before.isEmpty()) TypeInto(f->Edit2, before);
    f->Edit2->setFocus();
    f->Edit2->end(false);
    QGuiApplication::clipboard()->setText(clip);
    QTest::keyClick(f->Edit2, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f->Edit2->text(), after);
    // The pipeline rendered what the field holds.
    const glyph::GbkResult gbk = glyph::Utf8ToGbk(after.toStdString());
    QVERIFY(gbk.ok());
    QCOMPARE(f->Document.State().Settings.Text, gbk.Bytes);
  }

  // Undo puts its text into the field without the field's change signal;
  // a paste after it still keeps what fits of the text it inserts.
  void pasteAfterAnUndoKeepsWhatFits() {
    Active f;
    TypeInto(f->Edit2, QStringLiteral("中"));
    Undo(f->Edit2);
    QVERIFY(f->Edit2->text().isEmpty());
    f->Edit2->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("AB中"));
    QTest::keyClick(f->Edit2, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f->Edit2->text(), QStringLiteral("AB"));
  }

  void aRefusedCharacterGivesAVisibleSign() {
    Active f;
    TypeInto(f->Edit2, QStringLiteral("A"));
    QToolTip::hideText();
    QGuiApplication::clipboard()->setText(QStringLiteral("\u0E01"));  // a Thai letter: not in GBK
    f->Paste1->trigger();
    QCOMPARE(f->Edit2->text(), QStringLiteral("A"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("GBK中没有这个字符，不能输入。"));
    QToolTip::hideText();
    TypeText(f->Edit2, QStringLiteral("中"));  // one byte left: too long
    QCOMPARE(f->Edit2->text(), QStringLiteral("A"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("最多输入一个汉字或两个字母。"));
    QToolTip::hideText();
  }

  void focusStartsInTheCharacterFieldAndTabFollowsTheScreen() {
    Active f;
    QCOMPARE(QApplication::focusWidget(), f->Edit2);
    QTest::keyClick(QApplication::focusWidget(), 'Q');
    QCOMPARE(f->Edit2->text(), QStringLiteral("Q"));
    const QWidget* expected[] = {f->SpinEdit1,    f->ComboBox1,    f->CheckBox1,    f->CheckBox2,
                                 f->CheckBox3,    f->Button2,      f->ToolButton9,  f->ToolButton10,
                                 f->ToolButton11, f->ToolButton12, f->ToolButton13, f->ToolButton14,
                                 f->ComboBox2,    f->ComboBox3,    f->ComboBox4,    f->Memo1};
    for (const QWidget* w : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      QVERIFY2(now == w || now->parentWidget() == w || now->focusProxy() == w,
               qPrintable(now->objectName() + QStringLiteral(" instead of ") + w->objectName()));
    }
  }

  // Drawing mode disables the font controls; their captions stay enabled
  // and keep their own colour, so they remain readable.
  void disabledFontControlsLookDisabled() {
    Active f;
    QWidget* controls[] = {f->ComboBox1, f->CheckBox1, f->CheckBox2, f->CheckBox3};
    const QColor own[] = {app::clGreen, app::clMaroon, app::clMaroon, app::clMaroon};
    const auto paintsIn = [](QWidget* w, const QColor& colour) {
      const QImage shot = w->grab().toImage();
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
          if (QColor(shot.pixel(x, y)) == colour) return true;
      return false;
    };
    QTest::mouseClick(f->ToolButton14, Qt::LeftButton);
    for (QLabel* caption : {f->Label1, f->Label2, f->Label3}) {
      QVERIFY2(caption->isEnabled(), qPrintable(caption->objectName()));
      QVERIFY2(paintsIn(caption, app::clPurple), qPrintable(caption->objectName()));
    }
    for (std::size_t i = 0; i < std::size(controls); ++i) {
      QWidget* w = controls[i];
      QVERIFY(!w->isEnabled());
      const QPalette::ColorRole role = qobject_cast<QComboBox*>(w) ? QPalette::Text
                                       : qobject_cast<QCheckBox*>(w) ? QPalette::ButtonText
                                                                     : QPalette::WindowText;
      if (auto* box = qobject_cast<QCheckBox*>(w)) {
        // Its label is its caption: still drawn darker than the panel beside
        // the indicator, in a colour that is not its own.
        const QImage shot = box->grab().toImage();
        const int ground = box->palette().color(QPalette::Disabled, QPalette::Window).lightness();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
          for (int x = shot.width() / 3; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)).lightness() < ground - 40) ++dark;
        QVERIFY2(dark > 10, qPrintable(box->objectName()));
        QVERIFY2(box->palette().color(QPalette::Disabled, role) != own[i], qPrintable(box->objectName()));
        QVERIFY2(!paintsIn(w, own[i]), qPrintable(w->objectName()));
        continue;
      }
      const QColor platform = QApplication::palette(w).color(QPalette::Disabled, role);
      QCOMPARE(w->palette().color(QPalette::Disabled, role), platform);
      QVERIFY2(platform != own[i], qPrintable(w->objectName()));
      // What the control paints: no pixel in its own colour.
      QVERIFY2(!paintsIn(w, own[i]), qPrintable(w->objectName()));
    }
    QTest::mouseClick(f->ToolButton9, Qt::LeftButton);
    for (std::size_t i = 0; i < std::size(controls); ++i) {
      QVERIFY(controls[i]->isEnabled());
      QCOMPARE(controls[i]->palette().color(QPalette::Active, QPalette::WindowText), own[i]);
      QCOMPARE(controls[i]->palette().color(QPalette::Inactive, QPalette::Text), own[i]);
    }
  }

  // On a screen with room, the window opens large enough for its content:
  // nothing scrolls.
  void theContentShowsWholeWithoutScrolling() {
    Active f;
    auto* scroll = f->findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
    QVERIFY(scroll);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(f->size().width() >= 534 && f->size().height() >= 423);
    QCOMPARE(f->pos(), QPoint(192, 107));
  }

  void captionsStayNextToTheirListsInALargeWindow() {
    Active f;
    const QSize before = f->size();
    f->showMaximized();
    QTRY_VERIFY(f->width() >= before.width() + 150);
    const std::pair<QLabel*, QWidget*> pairs[] = {
        {f->Label1, f->Edit2},     {f->Label2, f->SpinEdit1}, {f->Label3, f->ComboBox1},
        {f->Label5, f->ComboBox2}, {f->Label8, f->ComboBox3}, {f->Label10, f->ComboBox4},
        {f->Label9, f->Image3}};
    for (const auto& [label, list] : pairs) {
      const int textEnd = label->mapTo(f.Form.get(), QPoint(0, 0)).x() +
                          label->fontMetrics().horizontalAdvance(label->text());
      const int listStart = list->mapTo(f.Form.get(), QPoint(0, 0)).x();
      QVERIFY2(listStart - textEnd >= 0 && listStart - textEnd <= 12,
               qPrintable(label->objectName() + QStringLiteral(": gap ") +
                          QString::number(listStart - textEnd)));
    }
  }

  // "" to "1" keeps the value 1 and still runs the pipeline: the hand-drawn
  // dot is rendered over.
  void sizeTextChangeRunsThePipelineAtTheSameValue() {
    Active f;
    TypeInto(f->SpinEdit1, QStringLiteral("2"));
    QTest::keyClick(f->SpinEdit1, Qt::Key_Backspace);
    QVERIFY(f->SpinEdit1->text().isEmpty());
    QCOMPARE(f->EnvSet.Font.Size, 1);
    f.Dialogs.Answers = {QMessageBox::No};
    f->New1Click();
    QVERIFY(!f->Modified);
    QCOMPARE(QApplication::focusWidget(), f->SpinEdit1);
    QTest::keyClick(f->SpinEdit1, '1');
    QCOMPARE(f->SpinEdit1->value(), 1);
    QVERIFY(f->Modified);  // the pipeline ran
    QCOMPARE(f->ToolButton3->ImageIndex(), 4);
  }

  // Black dots, then every change of format: the view is what a fresh
  // start shows for that format.
  void noStrayMarksAfterBlackDotsInAnyFormatChange() {
    for (int from = 0; from < 5; ++from)
      for (int to = 0; to < 5; ++to) {
        if (from == to) continue;
        Active f;
        Active fresh;
        PickItem(fresh->ComboBox2, to);
        PickItem(f->ComboBox2, from);
        QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
        QTest::mouseClick(f->Image3, Qt::LeftButton, {}, QPoint(116, 6));  // second black swatch
        QCOMPARE(f->EnvSet.Color, kBlack);
        for (int r = 0; r < f->MyDraw->Rows; ++r)
          Stroke(*f, CellPoint(*f, 0, r), CellPoint(*f, f->MyDraw->Columns - 1, r));
        PickItem(f->ComboBox2, to);
        QVERIFY2(f->MyDraw->ViewImage.Pixels() == fresh->MyDraw->ViewImage.Pixels(),
                 qPrintable(QStringLiteral("%1 -> %2").arg(from).arg(to)));
      }
  }
};

QTEST_MAIN(MainWindowEditTest)
#include "test_main_window_edit.moc"
