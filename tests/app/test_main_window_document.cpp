// The main window's document commands: New, Open, Save, Save As, closing and
// Exit, with their questions, the extension rule and the failures.
#include <QDir>
#include <QFontMetrics>
#include <QtEndian>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "test_main_window_fixture.h"

namespace {

// Drives the main window's document commands through clicks, shortcuts, actions and direct calls,
// and checks what they leave in the window and on disk. Shown holds the window with a scripted
// Dialogs object: a test sets Answers, OpenAnswers or SaveAnswers, runs the command, then reads
// the recorded questions, errors and proposed names. init() and cleanup() wrap each test in a
// temporary working directory, because an untitled document is written under the relative name
// NewFile.shp. Several tests address the shape record by offset: 8200 bytes, with 32 x 32 cells of
// 8 bytes in the first 8192 and two 32-bit numbers after them.
const QString kZeroCode =
    QStringLiteral("char code  {0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}");

// A stroke with the pen on one cell: the document is modified.
void DrawDot(TForm1& f, int col, int row) {
  // A window in text mode is first switched to the pen by ToolButton10, or the click on Image1
  // would not be a pen stroke. Later calls find TextMode off and skip the switch.
  if (f.TextMode) QTest::mouseClick(f.ToolButton10, Qt::LeftButton);
  QTest::mouseClick(f.Image1, Qt::LeftButton, {}, CellPoint(f, col, row));
}

}  // namespace

class DocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void newAsksWhenModifiedAndClears();
  void newOnEmptyFieldKeepsListings();
  void newYesWritesUntitledFile();
  void newYesAsksBeforeReplacingAnUntitledFile();
  void newStopsWhenTheSaveFails();
  void openCancelledAsksNothing();
  void openRestoresGridFormatAndBitOrder();
  void openYesSavesTheChangesFirst();
  void openKeepsUnknownFormatAndBitOrder();
  void openClearsTheCharacterField();
  void openFailureKeepsNameCaptionAndFlag_data();
  void openFailureKeepsNameCaptionAndFlag();
  void saveUntitledAppliesTheExtensionRule_data();
  void saveUntitledAppliesTheExtensionRule();
  void saveAsksBeforeOverwriting();
  void saveTitledWritesWithoutDialog();
  void saveCancelledChangesNothing();
  void saveFailureKeepsState();
  void saveAsAlwaysAsksForAName();
  void closingAsksOnlyWhenModified();
  void closingStaysOpenWhenTheSaveFails();
  void exitAsksLikeClosing();
  void cancelBacksOutWithNothingChanged_data();
  void cancelBacksOutWithNothingChanged();
  void shortcutsRunTheCommands();

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString oldCwd_;
  // Absolute path in the temporary folder, the form in which DocName and the title keep a chosen
  // file.
  QString Path(const QString& name) const { return dir_->filePath(name); }
};

// Qt Test calls this before each test and each data row. The old working directory is remembered
// before the move, or cleanup() could not go back.
void DocumentTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  oldCwd_ = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir_->path()));
}

void DocumentTest::cleanup() {
  // Leave the folder before deleting it: some systems refuse to remove a process's working
  // directory.
  QDir::setCurrent(oldCwd_);
  dir_.reset();
}

void DocumentTest::newAsksWhenModifiedAndClears() {
  Shown f;
  TypeInto(f->Edit2, QStringLiteral("A"));
  QVERIFY(f->Modified);
  // No lets New go on without writing: the file must not appear, while the field and the grid are
  // cleared.
  f.Dialogs.Answers = {QMessageBox::No};
  QTest::mouseClick(f->ToolButton1, Qt::LeftButton);
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
  QCOMPARE(f.Dialogs.Questions[0].Text, QStringLiteral("文件已经更改，要保存吗?"));
  QCOMPARE(f.Dialogs.Questions[0].Buttons,
           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  QCOMPARE(f.Dialogs.Questions[0].Default, QMessageBox::Yes);
  QVERIFY(!QFile::exists(QStringLiteral("NewFile.shp")));
  QVERIFY(f->Edit2->text().isEmpty());
  QCOMPARE(LitCount(*f), 0);
  // The start format of 16 x 16 cells packs 8 cells to a byte: 256 / 8 gives the 32 zeros of
  // kZeroCode.
  QCOMPARE(f->Memo1->toPlainText(), kZeroCode);  // the pipeline ran on the empty text
  QCOMPARE(f->windowTitle(), QStringLiteral("Pixanto - NewFile.shp"));
  QVERIFY(!f->Modified);
  // Image 5 goes with an unmodified document, image 4 with a modified one.
  QCOMPARE(f->ToolButton3->ImageIndex(), 5);
  // Not modified: no question.
  QTest::mouseClick(f->ToolButton1, Qt::LeftButton);
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
}

// The character field is empty from the start, so New has no text to clear and the listing is not
// rewritten: Memo1 still shows the drawn dot although the grid is blank. Compare
// newAsksWhenModifiedAndClears, where clearing the typed letter reran the pipeline.
void DocumentTest::newOnEmptyFieldKeepsListings() {
  Shown f;
  DrawDot(*f, 0, 0);
  const QString drawn = f->Memo1->toPlainText();
  QVERIFY(drawn != kZeroCode && !drawn.isEmpty());
  f.Dialogs.Answers = {QMessageBox::No};
  f->New1Click();
  QCOMPARE(LitCount(*f), 0);
  QCOMPARE(f->MyDraw->Grid(0, 0).State, 0);
  QCOMPARE(f->Memo1->toPlainText(), drawn);
  QVERIFY(!f->TextMode);  // the tool stays
}

void DocumentTest::newYesWritesUntitledFile() {
  Shown f;
  DrawDot(*f, 3, 4);
  f.Dialogs.Answers = {QMessageBox::Yes};
  f->New1Click();
  const QByteArray saved = ReadFile(QStringLiteral("NewFile.shp"));
  QCOMPARE(saved.size(), 8200);
  // A cell starts at column * 256 + row * 8, as a column has 32 cells of 8 bytes: dot (3, 4) is at
  // 768 + 32 = 800.
  QCOMPARE(saved[3 * 256 + 4 * 8], '\1');  // the drawn dot's State
  QCOMPARE(f->DocName, QStringLiteral("NewFile.shp"));
  QVERIFY(!f->Modified);
}

// The answers follow the order of the questions: Yes to saving, then Cancel to replacing. That
// Cancel ends New itself and not merely the save, so file, text and flag stay. The second run
// answers Yes twice and goes through.
void DocumentTest::newYesAsksBeforeReplacingAnUntitledFile() {
  Shown f;
  WriteFile(QStringLiteral("NewFile.shp"), "keep me");
  TypeInto(f->Edit2, QStringLiteral("B"));
  f.Dialogs.Answers = {QMessageBox::Yes, QMessageBox::Cancel};
  f->New1Click();
  QCOMPARE(f.Dialogs.Questions.size(), 2u);
  QCOMPARE(f.Dialogs.Questions[1].Text, QStringLiteral("文件已经存在，要覆盖吗？"));
  QCOMPARE(f.Dialogs.Questions[1].Buttons, QMessageBox::Yes | QMessageBox::Cancel);
  QCOMPARE(ReadFile(QStringLiteral("NewFile.shp")), QByteArray("keep me"));
  QCOMPARE(f->Edit2->text(), QStringLiteral("B"));  // the command stopped
  QVERIFY(f->Modified);
  f.Dialogs.Answers = {QMessageBox::Yes, QMessageBox::Yes};
  f->New1Click();
  QCOMPARE(ReadFile(QStringLiteral("NewFile.shp")).size(), 8200);
  QVERIFY(f->Edit2->text().isEmpty());
  QVERIFY(!f->Modified);
}

// The document gets a name inside a folder that is then removed, so the save behind Yes must fail.
// New has to stop there; clearing the window after a failed save would lose the drawing.
void DocumentTest::newStopsWhenTheSaveFails() {
  Shown f;
  QVERIFY(QDir().mkdir(QStringLiteral("sub")));
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("sub/doc"))};
  f->SaveAs1Click();
  QCOMPARE(f->DocName, Path(QStringLiteral("sub/doc.shp")));
  QVERIFY(QDir(Path(QStringLiteral("sub"))).removeRecursively());
  TypeInto(f->Edit2, QStringLiteral("C"));
  f.Dialogs.Answers = {QMessageBox::Yes};
  f->New1Click();
  QCOMPARE(f.Dialogs.Errors.size(), 1);
  QCOMPARE(f->Edit2->text(), QStringLiteral("C"));
  QCOMPARE(f->DocName, Path(QStringLiteral("sub/doc.shp")));
  QVERIFY(f->Modified);
}

// Open asks for the file before it asks about unsaved changes, so backing out of the file dialog
// brings up no question. A null and an empty name both count as cancelled.
void DocumentTest::openCancelledAsksNothing() {
  Shown f;
  TypeInto(f->Edit2, QStringLiteral("D"));
  f.Dialogs.OpenAnswers = {QString(), QStringLiteral("")};
  f->Open1Click();
  f->Open1Click();
  QCOMPARE(f.Dialogs.OpenCalls, 2);
  QVERIFY(f.Dialogs.Questions.empty());
  QVERIFY(f.Dialogs.Errors.isEmpty());
  QVERIFY(f->Modified);
  QCOMPARE(f->Edit2->text(), QStringLiteral("D"));
  QCOMPARE(f.Dialogs.Filters.value(0), QStringLiteral("Word Model  Shape(*.shp)"));
}

void DocumentTest::openRestoresGridFormatAndBitOrder() {
  Shown f;
  TypeIntoList(f->ComboBox2, QStringLiteral(" 32* 32点阵"));
  TypeIntoList(f->ComboBox3, QStringLiteral("D7-->D0"));
  // The corner (31, 31) exists in the 32 x 32 format and in no smaller one, so it shows that the
  // format came back along with the dots.
  DrawDot(*f, 31, 31);
  DrawDot(*f, 20, 0);
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("big.shp"))};
  f->SaveAs1Click();
  const QString listing = f->Memo1->toPlainText();
  QVERIFY(listing.startsWith(QStringLiteral("char code  {")));

  // Another format, bit order and direction; then open the file.
  f.Dialogs.Answers = {QMessageBox::No};
  f->New1Click();
  TypeIntoList(f->ComboBox2, QStringLiteral(" 8  * 8  点阵"));
  TypeIntoList(f->ComboBox3, QStringLiteral("D0-->D7"));
  TypeIntoList(f->ComboBox4, QStringLiteral("纵向"));
  QCOMPARE(f->EnvSet.FormatIndex, 0);
  f.Dialogs.OpenAnswers = {Path(QStringLiteral("big.shp"))};
  f.Dialogs.Answers = {QMessageBox::No};
  QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
  QCOMPARE(f->DocName, Path(QStringLiteral("big.shp")));
  QCOMPARE(f->windowTitle(), QStringLiteral("Pixanto - ") + Path(QStringLiteral("big.shp")));
  QVERIFY(!f->Modified);
  QCOMPARE(f->ToolButton3->ImageIndex(), 5);
  QCOMPARE(f->ComboBox2->currentText(), QStringLiteral(" 32* 32点阵"));
  QCOMPARE(f->ComboBox3->currentText(), QStringLiteral("D7-->D0"));
  QCOMPARE(f->ComboBox4->currentText(), QStringLiteral("纵向"));  // not touched
  // Format 4 is 32 x 32, where 8 x 8 was 0 above; bit order 0 is D7-->D0 and 1 is D0-->D7.
  QCOMPARE(f->EnvSet.FormatIndex, 4);
  QCOMPARE(f->MyDraw->BitOrder, 0);
  // Selecting from code ran no pipeline: the loaded dots stay.
  QCOMPARE(LitCount(*f), 2);
  QCOMPARE(f->MyDraw->Grid(31, 31).State, 1);
  QCOMPARE(f->Memo1->toPlainText(), listing);  // rewritten from the loaded grid
}

// Both files are saved with dot (1, 1) before (2, 2) is drawn. Yes must write second.shp, the
// current name, before first.shp is loaded: byte 2 * 256 + 2 * 8 = 528 becomes 1 there, while the
// loaded grid has (2, 2) dark.
void DocumentTest::openYesSavesTheChangesFirst() {
  Shown f;
  DrawDot(*f, 1, 1);
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("first.shp"))};
  f->SaveAs1Click();
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("second.shp"))};
  f->SaveAs1Click();
  DrawDot(*f, 2, 2);  // unsaved change to second.shp
  f.Dialogs.OpenAnswers = {Path(QStringLiteral("first.shp"))};
  f.Dialogs.Answers = {QMessageBox::Yes};
  f->Open1Click();
  QCOMPARE(ReadFile(Path(QStringLiteral("second.shp")))[2 * 256 + 2 * 8], '\1');
  QCOMPARE(f->DocName, Path(QStringLiteral("first.shp")));
  QCOMPARE(f->MyDraw->Grid(2, 2).State, 0);
}

// A file may hold the index -1 (a list with no item) for the format and the
// bit order: they load as read and the lists show no item. The hint line
// still names the byte, and New goes back to the start items.
void DocumentTest::openKeepsUnknownFormatAndBitOrder() {
  Shown f;
  QByteArray record(8200, '\0');
  record[0] = 1;  // cell (0, 0) lit, colour 0
  // Eight 0xFF bytes read as two 32-bit numbers of -1: the format at 8192 and the bit order at
  // 8196.
  record.replace(8192, 8, QByteArray(8, '\xff'));  // both fields -1
  const QString odd = Path(QStringLiteral("odd.shp"));
  WriteFile(odd, record);
  f.Dialogs.OpenAnswers = {odd};
  f->Open1Click();
  QVERIFY(f.Dialogs.Errors.isEmpty());
  QCOMPARE(f->EnvSet.FormatIndex, -1);
  QCOMPARE(f->MyDraw->BitOrder, -1);
  QCOMPARE(f->MyDraw->Columns, 16);
  QCOMPARE(f->MyDraw->Grid(0, 0).State, 1);
  QCOMPARE(ViewAt(*f, 0, 0), 0u);
  QVERIFY(f->ComboBox2->currentText().isEmpty());
  QVERIFY(f->ComboBox3->currentText().isEmpty());
  QCOMPARE(f->ComboBox4->currentText(), QStringLiteral("纵向"));
  QVERIFY(!f->Modified);

  QTest::mouseMove(f->Image1, CellPoint(*f, 9, 10));
  QApplication::processEvents();
  // Byte 25 follows from the vertical layout: a byte covers 8 rows of one column and the bytes run
  // across the 16 columns, so (10 / 8) * 16 + 9 = 25. The bit would be 10 % 8 = 2, but without a
  // bit order it has no name and shows as a question mark.
  QCOMPARE(f->Label14->text(), QStringLiteral("列 9 行 10 → 第 25 字节 D?"));
  QVERIFY(QFontMetrics(f->Label14->font()).horizontalAdvance(f->Label14->text()) <=
          f->Label14->width());

  QTest::mouseClick(f->ToolButton1, Qt::LeftButton);  // not modified: no question
  QCOMPARE(f->ComboBox2->currentText(), QStringLiteral(" 16* 16点阵"));
  QCOMPARE(f->ComboBox3->currentText(), QStringLiteral("D0-->D7"));
  QCOMPARE(f->EnvSet.FormatIndex, 2);
  QCOMPARE(f->MyDraw->BitOrder, 1);
  QCOMPARE(LitCount(*f), 0);
  // The pointer was last moved to (9, 10); going to (9, 9) first makes the next move a change of
  // position.
  QTest::mouseMove(f->Image1, CellPoint(*f, 9, 9));
  QTest::mouseMove(f->Image1, CellPoint(*f, 9, 10));
  QApplication::processEvents();
  QCOMPARE(f->Label14->text(), QStringLiteral("列 9 行 10 → 第 25 字节 D2"));
  // Drawn now, the dots have bytes again.
  DrawDot(*f, 0, 0);
  // Cell (0, 0) is row 0 of byte 0, and D0-->D7 makes that bit 0, hence the value 1.
  QVERIFY(f->Memo1->toPlainText().startsWith(QStringLiteral("char code  {1,")));
}

// The expected texts follow the order of the checks: size first, then the two numbers. A record of
// zeros is valid in both numbers, so each damaged one differs in a single byte, set one above its
// upper limit (5 over 4, 2 over 1).
void DocumentTest::openFailureKeepsNameCaptionAndFlag_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("exists");
  QTest::addColumn<QString>("error");
  const QString size = QStringLiteral(" 不是形状文件：形状文件正好是 8200 字节。");
  QByteArray text;
  while (text.size() < 135 * 1024) text += "int main(void) { return 0; }\n";
  QByteArray formatTooBig(8200, '\0');
  formatTooBig[8192] = 5;
  QByteArray bitOrderTooBig(8200, '\0');
  bitOrderTooBig[8196] = 2;
  QTest::newRow("short") << QByteArray(8199, '\0') << true << size;
  QTest::newRow("empty") << QByteArray() << true << size;
  QTest::newRow("longer") << QByteArray(8201, '\0') << true << size;
  QTest::newRow("text file") << text << true << size;
  // 8192 is 282 lines of 29 characters plus 14, so these four bytes are space, brace, space and
  // `r`: 0x72207B20 in little-endian order, far above 4. The text cut to 8200 bytes passes the
  // size check and is caught by this number.
  const qint32 textFormat = qFromLittleEndian<qint32>(text.constData() + 8192);
  QTest::newRow("text of 8200 bytes")
      << text.left(8200) << true
      << QStringLiteral(" 不是形状文件：字型编号 %1 不在 -1 到 4 之间。").arg(textFormat);
  QTest::newRow("format 5") << formatTooBig << true
                            << QStringLiteral(" 不是形状文件：字型编号 5 不在 -1 到 4 之间。");
  QTest::newRow("bit order 2") << bitOrderTooBig << true
                               << QStringLiteral(" 不是形状文件：编码编号 2 不在 -1 到 1 之间。");
  QTest::newRow("missing") << QByteArray() << false << QStringLiteral("文件不存在");
}

// Typed text, a dot and a history are set up first, because a failed Open must leave them alone
// even after No has given up the changes: the file has to be checked before the window's state is
// replaced.
void DocumentTest::openFailureKeepsNameCaptionAndFlag() {
  QFETCH(QByteArray, content);
  QFETCH(bool, exists);
  QFETCH(QString, error);
  Shown f;
  const QString bad = Path(QStringLiteral("bad.shp"));
  if (exists) WriteFile(bad, content);
  TypeInto(f->Edit2, QStringLiteral("x"));
  DrawDot(*f, 4, 4);
  const QString listing = f->Memo1->toPlainText();
  f.Dialogs.OpenAnswers = {bad};
  f.Dialogs.Answers = {QMessageBox::No};
  QTest::keyClick(f.Form.get(), Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(f.Dialogs.Errors.size(), 1);
  // The box names the file: a file that is no shape says so, any other
  // failure gives the file layer's text after the name.
  if (exists)
    QCOMPARE(f.Dialogs.Errors[0], bad + error);
  else
    QCOMPARE(f.Dialogs.Errors[0], QStringLiteral("无法打开文件 ") + bad + u'\n' + error);
  QCOMPARE(f->DocName, QStringLiteral("NewFile.shp"));
  QCOMPARE(f->windowTitle(), QStringLiteral("Pixanto - NewFile.shp"));
  QVERIFY(f->Modified);
  QCOMPARE(f->ToolButton3->ImageIndex(), 4);
  QCOMPARE(f->MyDraw->Grid(4, 4).State, 1);
  QCOMPARE(ViewAt(*f, 4, 4), 0x0000FFu);
  QCOMPARE(f->Memo1->toPlainText(), listing);
  QCOMPARE(f->Edit2->text(), QStringLiteral("x"));
  QCOMPARE(f->ComboBox2->currentText(), QStringLiteral(" 16* 16点阵"));
  QVERIFY(f->History.CanUndo());
  // The file is left as it was, and the next Save does not go to it.
  if (exists) QCOMPARE(ReadFile(bad), content);
  // The document is still untitled, so Save asks for a name, and the null answer cancels it. Had
  // Open taken over the bad name, this Save would write to that file.
  f.Dialogs.SaveAnswers = {QString()};
  QTest::keyClick(f.Form.get(), Qt::Key_S, Qt::ControlModifier);
  if (exists) QCOMPARE(ReadFile(bad), content);
}

// A shape file holds no character: after Open the field is empty, and a
// settings change draws no old character over the loaded dots.
void DocumentTest::openClearsTheCharacterField() {
  Shown f;
  DrawDot(*f, 2, 3);
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("dot.shp"))};
  f->SaveAs1Click();
  QTest::mouseClick(f->ToolButton9, Qt::LeftButton);  // text mode
  TypeInto(f->Edit2, QStringLiteral("B"));
  // The letter puts more than one dot on the grid, so the count of 1 after Open must come from the
  // file.
  QVERIFY(LitCount(*f) > 1);
  f.Dialogs.OpenAnswers = {Path(QStringLiteral("dot.shp"))};
  f.Dialogs.Answers = {QMessageBox::No};
  QTest::keyClick(f.Form.get(), Qt::Key_O, Qt::ControlModifier);
  QVERIFY(f.Dialogs.Errors.isEmpty());
  QVERIFY(f->Edit2->text().isEmpty());
  QCOMPARE(LitCount(*f), 1);
  QVERIFY(!f->Modified);
  // Open starts a new history: undo cannot bring back the letter.
  QVERIFY(!f->History.CanUndo());
  // Bold on: the pipeline runs on the empty character and renders nothing.
  QTest::mouseClick(f->CheckBox1, Qt::LeftButton);
  QVERIFY(f->Modified);
  QCOMPARE(LitCount(*f), 0);
  // Undo gives the loaded dots back, with the empty field.
  f->Undo1->trigger();
  QCOMPARE(LitCount(*f), 1);
  QCOMPARE(f->MyDraw->Grid(2, 3).State, 1);
  QVERIFY(f->Edit2->text().isEmpty());
}

// The name gets .shp unless it already ends in it, whatever the letter case. Another extension is
// kept and added to, so notes.txt becomes notes.txt.shp; `ashp` lacks the dot and becomes
// ashp.shp.
void DocumentTest::saveUntitledAppliesTheExtensionRule_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("written");
  QTest::newRow("no extension") << "plain" << "plain.shp";
  QTest::newRow(".shp") << "a.shp" << "a.shp";
  QTest::newRow(".SHP kept") << "up.SHP" << "up.SHP";
  QTest::newRow(".Shp kept") << "mixed.Shp" << "mixed.Shp";
  QTest::newRow(".txt") << "notes.txt" << "notes.txt.shp";
  QTest::newRow("shp without dot") << "ashp" << "ashp.shp";
  QTest::newRow("chinese") << "字模" << "字模.shp";
}

void DocumentTest::saveUntitledAppliesTheExtensionRule() {
  QFETCH(QString, chosen);
  QFETCH(QString, written);
  Shown f;
  DrawDot(*f, 0, 0);
  f.Dialogs.SaveAnswers = {Path(chosen)};
  QTest::mouseClick(f->ToolButton3, Qt::LeftButton);
  QCOMPARE(f.Dialogs.ProposedNames, QStringList{QStringLiteral("newfile.shp")});
  QCOMPARE(f.Dialogs.Filters.value(0), QStringLiteral("Word Model  Shape(*.shp)"));
  QVERIFY(f.Dialogs.Questions.empty());
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{written});
  QCOMPARE(ReadFile(Path(written)).size(), 8200);
  QCOMPARE(f->DocName, Path(written));
  QCOMPARE(f->windowTitle(), QStringLiteral("Pixanto - ") + Path(written));
  QVERIFY(!f->Modified);
  QCOMPARE(f->ToolButton3->ImageIndex(), 5);
}

// The check for an existing file uses the name after the extension rule: choosing `exists` finds
// exists.shp. Cancel leaves the document untitled, so the second Save asks for a name again.
void DocumentTest::saveAsksBeforeOverwriting() {
  Shown f;
  WriteFile(Path(QStringLiteral("exists.shp")), "old");
  DrawDot(*f, 0, 0);
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("exists"))};
  f.Dialogs.Answers = {QMessageBox::Cancel};
  f->Save1Click();
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
  QCOMPARE(f.Dialogs.Questions[0].Text, QStringLiteral("文件已经存在，要覆盖吗？"));
  QCOMPARE(f.Dialogs.Questions[0].Buttons, QMessageBox::Yes | QMessageBox::Cancel);
  QCOMPARE(f.Dialogs.Questions[0].Default, QMessageBox::Yes);
  QCOMPARE(ReadFile(Path(QStringLiteral("exists.shp"))), QByteArray("old"));
  QVERIFY(f->Modified);
  QCOMPARE(f->DocName, QStringLiteral("NewFile.shp"));
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("exists"))};
  f.Dialogs.Answers = {QMessageBox::Yes};
  f->Save1Click();
  QCOMPARE(ReadFile(Path(QStringLiteral("exists.shp"))).size(), 8200);
  QCOMPARE(f->DocName, Path(QStringLiteral("exists.shp")));
  QVERIFY(!f->Modified);
}

void DocumentTest::saveTitledWritesWithoutDialog() {
  Shown f;
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("t.shp"))};
  f->SaveAs1Click();
  DrawDot(*f, 7, 7);
  QVERIFY(f->Modified);
  // The document has a name now, so Save overwrites its own file without asking for a name or for
  // leave to replace it.
  f->Save1Click();
  QCOMPARE(f.Dialogs.ProposedNames.size(), 1);  // only the Save As
  QVERIFY(f.Dialogs.Questions.empty());
  QCOMPARE(ReadFile(Path(QStringLiteral("t.shp")))[7 * 256 + 7 * 8], '\1');
  QVERIFY(!f->Modified);
  QCOMPARE(f->ToolButton3->ImageIndex(), 5);
}

void DocumentTest::saveCancelledChangesNothing() {
  Shown f;
  DrawDot(*f, 0, 0);
  f.Dialogs.SaveAnswers = {QString()};
  f->Save1Click();
  f.Dialogs.SaveAnswers = {QString()};
  f->SaveAs1Click();
  QVERIFY(f->Modified);
  QCOMPARE(f->DocName, QStringLiteral("NewFile.shp"));
  QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
}

void DocumentTest::saveFailureKeepsState() {
  Shown f;
  DrawDot(*f, 0, 0);
  // These folders do not exist and saving does not create them. The error names x.shp, so the
  // extension was added before the attempt; DocName and the title must not change when the write
  // fails.
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("no/such/dir/x"))};
  f->Save1Click();
  QCOMPARE(f.Dialogs.Errors.size(), 1);
  // The file's name first, then the file layer's text on a line of its own.
  const QStringList error = f.Dialogs.Errors[0].split(u'\n');
  QCOMPARE(error.size(), 2);
  QCOMPARE(error[0], QStringLiteral("无法创建文件 ") + Path(QStringLiteral("no/such/dir/x.shp")));
  QVERIFY(!error[1].isEmpty());
  QVERIFY(f->Modified);
  QCOMPARE(f->ToolButton3->ImageIndex(), 4);
  QCOMPARE(f->DocName, QStringLiteral("NewFile.shp"));
  QCOMPARE(f->windowTitle(), QStringLiteral("Pixanto - NewFile.shp"));
}

void DocumentTest::saveAsAlwaysAsksForAName() {
  Shown f;
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("one"))};
  f->SaveAs1Click();
  QCOMPARE(f->DocName, Path(QStringLiteral("one.shp")));
  QVERIFY(!f->Modified);  // saved even without changes
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("two.SHP"))};
  f->SaveAs1Click();
  // The proposed name stays newfile.shp the second time, although the document is called one.shp
  // by then.
  QCOMPARE(f.Dialogs.ProposedNames,
           (QStringList{QStringLiteral("newfile.shp"), QStringLiteral("newfile.shp")}));
  QCOMPARE(f->DocName, Path(QStringLiteral("two.SHP")));
  QVERIFY(QFile::exists(Path(QStringLiteral("one.shp"))));
  QVERIFY(QFile::exists(Path(QStringLiteral("two.SHP"))));
}

void DocumentTest::closingAsksOnlyWhenModified() {
  {
    // In a block of its own, so this window is gone before the second one is shown.
    Shown f;
    f.Dialogs.SaveAnswers = {Path(QStringLiteral("c.shp"))};
    f->SaveAs1Click();
    QVERIFY(f->close());  // saved: no question
    QVERIFY(f.Dialogs.Questions.empty());
  }
  Shown f;
  DrawDot(*f, 0, 0);
  f.Dialogs.Answers = {QMessageBox::No};
  QVERIFY(f->close());
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
  QCOMPARE(f.Dialogs.Questions[0].Text, QStringLiteral("文件已经更改，要保存吗?"));
  QVERIFY(!f->isVisible());
  QVERIFY(!QFile::exists(QStringLiteral("NewFile.shp")));
}

// As in newStopsWhenTheSaveFails, the folder is removed under a saved document. close() must then
// return false: a window that went away after a failed save would take the dot with it.
void DocumentTest::closingStaysOpenWhenTheSaveFails() {
  Shown f;
  QVERIFY(QDir().mkdir(QStringLiteral("gone")));
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("gone/x.shp"))};
  f->SaveAs1Click();
  QVERIFY(QDir(Path(QStringLiteral("gone"))).removeRecursively());
  DrawDot(*f, 0, 0);
  f.Dialogs.Answers = {QMessageBox::Yes};
  QVERIFY(!f->close());
  QVERIFY(f->isVisible());
  QCOMPARE(f.Dialogs.Errors.size(), 1);
  QVERIFY(f->Modified);
}

// Exit asks the same question as closing; Yes writes the untitled document to NewFile.shp, and the
// window goes away.
void DocumentTest::exitAsksLikeClosing() {
  Shown f;
  DrawDot(*f, 0, 0);
  f.Dialogs.Answers = {QMessageBox::Yes};
  f->Exit1->trigger();
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
  QCOMPARE(ReadFile(QStringLiteral("NewFile.shp")).size(), 8200);
  QVERIFY(!f->isVisible());
}

void DocumentTest::cancelBacksOutWithNothingChanged_data() {
  QTest::addColumn<QString>("command");
  QTest::newRow("New") << "New";
  QTest::newRow("Open") << "Open";
  QTest::newRow("Exit") << "Exit";
  QTest::newRow("close box") << "close";
}

// Cancel on the save question: the drawing, its history, its name and the
// file on disk stay; the window stays open.
void DocumentTest::cancelBacksOutWithNothingChanged() {
  QFETCH(QString, command);
  Shown f;
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("kept.shp"))};
  f->SaveAs1Click();
  const QByteArray onDisk = ReadFile(Path(QStringLiteral("kept.shp")));
  // A valid record of 8200 zeros, so in the Open row it is the Cancel and not a bad file that
  // keeps it from loading.
  WriteFile(Path(QStringLiteral("other.shp")), QByteArray(8200, '\0'));
  TypeInto(f->Edit2, QStringLiteral("z"));
  DrawDot(*f, 5, 6);
  // State, listing and number of undo steps are taken after the last edit, so that a change made
  // by the command itself shows in the comparisons.
  const glyph::TDocState before = f->Document.State();
  const QString listing = f->Memo1->toPlainText();
  const std::size_t steps = f->History.UndoCount();
  QVERIFY(steps >= 1);

  f.Dialogs.Answers = {QMessageBox::Cancel};
  f.Dialogs.OpenAnswers = {Path(QStringLiteral("other.shp"))};
  if (command == "New") QTest::mouseClick(f->ToolButton1, Qt::LeftButton);
  if (command == "Open") QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
  if (command == "Exit") f->Exit1->trigger();
  if (command == "close") QVERIFY(!f->close());
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
  QVERIFY(f->isVisible());
  QVERIFY(f->Document.State() == before);
  QCOMPARE(f->Edit2->text(), QStringLiteral("z"));
  QCOMPARE(f->Memo1->toPlainText(), listing);
  QCOMPARE(f->History.UndoCount(), steps);
  QVERIFY(f->Modified);
  QCOMPARE(f->DocName, Path(QStringLiteral("kept.shp")));
  QCOMPARE(ReadFile(Path(QStringLiteral("kept.shp"))), onDisk);
  QVERIFY(f.Dialogs.Errors.isEmpty());
  // No still goes on without saving.
  f.Dialogs.Answers = {QMessageBox::No};
  QTest::mouseClick(f->ToolButton1, Qt::LeftButton);
  QVERIFY(f->Edit2->text().isEmpty());
  QCOMPARE(ReadFile(Path(QStringLiteral("kept.shp"))), onDisk);
}

void DocumentTest::shortcutsRunTheCommands() {
  Shown f;
  f->activateWindow();
  // Shortcuts reach the window while it is active, so wait for that first.
  QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
  DrawDot(*f, 0, 0);
  f.Dialogs.SaveAnswers = {Path(QStringLiteral("keys"))};
  QTest::keyClick(f.Form.get(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(f->DocName, Path(QStringLiteral("keys.shp")));
  // No file name is scripted for Open; the call count proves that the shortcut reached the
  // command.
  QTest::keyClick(f.Form.get(), Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(f.Dialogs.OpenCalls, 1);
  DrawDot(*f, 1, 1);
  f.Dialogs.Answers = {QMessageBox::No};
  QTest::keyClick(f.Form.get(), Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(f->DocName, QStringLiteral("NewFile.shp"));
  QVERIFY(!f->Modified);
}

QTEST_MAIN(DocumentTest)
#include "test_main_window_document.moc"
