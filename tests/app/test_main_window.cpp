// The main window: start-up state, the settings pipeline for each control,
// the character field, tool selection, strokes and palette picks.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

#include "app/ComboIndex.h"
#include "app/ToolImages.h"
#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"
#include "test_main_window_fixture.h"

namespace {

constexpr glyph::TColor kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kGrey = 0x808080;

QString Memo(const QPlainTextEdit* m) { return m->toPlainText(); }

std::array<int, 6> ToolImages(TForm1& f) {
  return {f.ToolButton9->ImageIndex(),  f.ToolButton10->ImageIndex(),
          f.ToolButton11->ImageIndex(), f.ToolButton12->ImageIndex(),
          f.ToolButton13->ImageIndex(), f.ToolButton14->ImageIndex()};
}

app::TImageButton* ToolButton(TForm1& f, int i) {
  app::TImageButton* b[] = {f.ToolButton9,  f.ToolButton10, f.ToolButton11,
                            f.ToolButton12, f.ToolButton13, f.ToolButton14};
  return b[i];
}

// The 16x16 all-dark glyph's listings.
const QString kZeroCode =
    QStringLiteral("char code  {0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}");

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpState();
  void componentsAndTexts();
  void pipelineForEachControl_data();
  void pipelineForEachControl();
  void unmatchedListTextsPassMinusOneAnd255();
  void styleBitsAreIndependent();
  void sizeFieldPassesTypedValueAndClampsOnLeaving();
  void emptyCharacterFieldRendersAllDark();
  void characterFieldTakesTwoBytesAtMost();
  void toolSelectionPictures_data();
  void toolSelectionPictures();
  void clickingTheSelectedToolChangesNothing();
  void pressOnlyWithEachTool_data();
  void pressOnlyWithEachTool();
  void penAndEraserStroke();
  void fastDragLeavesNoHoles();
  void lineShrinksWhenReturningToPressCell();
  void rectangleAndEllipseStrokes();
  void pointsOutsideTheActiveAreaAreIgnored();
  void colourPickedBetweenStrokes();
  void settingsChangeInDrawingModeRendersAgain();
  void textModeIgnoresTheMouse();
  void toolPicturesComeInPairs();
};

void MainWindowTest::startUpState() {
  Shown f;
  QCOMPARE(f->windowTitle(), QStringLiteral("Pixanto - NewFile.shp"));
  QCOMPARE(f->DocName, QStringLiteral("NewFile.shp"));
  QVERIFY(f->Edit2->text().isEmpty());
  QVERIFY(!f->Modified);
  QVERIFY(f->TextMode);
  QVERIFY(!f->Stroke.MouseIsDown);
  QCOMPARE(f->EnvSet.Color, kRed);
  QCOMPARE(f->EnvSet.FormatIndex, 2);
  QCOMPARE(f->EnvSet.Font.Size, 11);
  QCOMPARE(f->EnvSet.Font.Style, 0);
  QCOMPARE(QString::fromStdString(f->EnvSet.Font.Name), f->ComboBox1->currentText());
  QVERIFY(f->ComboBox1->count() > 0);
  QCOMPARE(f->ComboBox1->currentIndex(), 0);
  QCOMPARE(f->ComboBox2->currentText(), QStringLiteral(" 16* 16点阵"));
  QCOMPARE(f->ComboBox3->currentText(), QStringLiteral("D0-->D7"));
  QCOMPARE(f->ComboBox4->currentText(), QStringLiteral("纵向"));
  QCOMPARE(f->SpinEdit1->value(), 11);
  QCOMPARE(f->MyDraw->BitOrder, 1);
  QCOMPARE(f->MyDraw->Direction, 1);
  QCOMPARE(f->MyDraw->RenderCanvas, &f->Image2Canvas());
  // 16 x 16 empty dots, both panes empty: no rendering at start.
  QCOMPARE(f->MyDraw->Columns, 16);
  QCOMPARE(f->MyDraw->Rows, 16);
  QCOMPARE(LitCount(*f), 0);
  QCOMPARE(ViewAt(*f, 0, 0), kWhite);
  QCOMPARE(f->MyDraw->ViewImage.GetPixel(0, 3 + 5), kGrey);  // the ring of cell (0, 0)
  QVERIFY(Memo(f->Memo1).isEmpty());
  QVERIFY(Memo(f->Memo2).isEmpty());
  // Pictures: Save and the Edit buttons grey, the text tool selected.
  const int bar1[] = {f->ToolButton1->ImageIndex(), f->ToolButton2->ImageIndex(),
                      f->ToolButton3->ImageIndex(), f->ToolButton5->ImageIndex(),
                      f->ToolButton6->ImageIndex(), f->ToolButton7->ImageIndex(),
                      f->ToolButton8->ImageIndex()};
  QCOMPARE(std::vector<int>(std::begin(bar1), std::end(bar1)),
           (std::vector<int>{0, 2, 5, 6, 21, 23, 25}));
  QCOMPARE(ToolImages(*f), (std::array<int, 6>{9, 10, 12, 14, 16, 18}));
  QCOMPARE(f->Image1->cursor().shape(), Qt::ArrowCursor);
  // The palette shows red in the current-colour square.
  QCOMPARE(f->MyDraw->PaletteImage.GetPixel(20, 20), kRed);
  // Image1 and Image3 show the bitmaps at their exact sizes.
  QCOMPARE(f->Image1->size(), QSize(193, 199));
  QCOMPARE(f->Image3->size(), QSize(234, 42));
  QCOMPARE(f->Image2Canvas().Target().Width(), 41);
  QVERIFY(!f->Image2->isVisible());
}

void MainWindowTest::componentsAndTexts() {
  Shown f;
  const std::pair<const char*, QString> labels[] = {
      {"Label1", QStringLiteral("显示字：")},  {"Label2", QStringLiteral("大小：")},
      {"Label3", QStringLiteral("字体：")},    {"Label4", QStringLiteral("手画图设置")},
      {"Label5", QStringLiteral("字型：")},    {"Label6", QStringLiteral("C代码：")},
      {"Label7", QStringLiteral("汇编代码：")}, {"Label8", QStringLiteral("编码：")},
      {"Label9", QStringLiteral("点阵颜色：")}, {"Label10", QStringLiteral("方向：")},
      {"Label11", QStringLiteral("使用当前")}, {"Label12", QStringLiteral("设置处理")},
      {"Label13", QStringLiteral("多个字符")}};
  for (const auto& [name, text] : labels) {
    auto* label = f->findChild<QLabel*>(QString::fromLatin1(name));
    QVERIFY2(label, name);
    QCOMPARE(label->text(), text);
  }
  const std::pair<const char*, QString> checks[] = {{"CheckBox1", QStringLiteral("粗   体")},
                                                    {"CheckBox2", QStringLiteral("斜   体")},
                                                    {"CheckBox3", QStringLiteral("下划线")}};
  for (const auto& [name, text] : checks) {
    auto* box = f->findChild<QCheckBox*>(QString::fromLatin1(name));
    QVERIFY2(box, name);
    QCOMPARE(box->text(), text);
    QVERIFY(box->font().bold());
  }
  // The batch window finds these by type and name.
  QVERIFY(f->findChild<QSpinBox*>(QStringLiteral("SpinEdit1")));
  for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"}) {
    auto* box = f->findChild<QComboBox*>(QString::fromLatin1(name));
    QVERIFY2(box && box->isEditable(), name);
  }
  QCOMPARE(f->findChild<QPushButton*>(QStringLiteral("Button2"))->text(), QStringLiteral("执行"));
  QStringList formats;
  for (int i = 0; i < f->ComboBox2->count(); ++i) formats << f->ComboBox2->itemText(i);
  QCOMPARE(formats, (QStringList{QStringLiteral(" 8  * 8  点阵"), QStringLiteral(" 8  * 16点阵"),
                                 QStringLiteral(" 16* 16点阵"), QStringLiteral(" 16* 32点阵"),
                                 QStringLiteral(" 32* 32点阵")}));
  QCOMPARE(f->ComboBox3->itemText(0), QStringLiteral("D7-->D0"));
  QCOMPARE(f->ComboBox4->itemText(0), QStringLiteral("横向"));
  // Menus with their shortcuts.
  QCOMPARE(f->SaveAs1->text(), QStringLiteral("Save  &As.."));
  QCOMPARE(f->New1->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  QCOMPARE(f->Open1->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  QCOMPARE(f->Save1->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
  QCOMPARE(f->Label1->palette().color(QPalette::WindowText), QColor(128, 0, 128));
  QCOMPARE(f->Label1->font().pointSize(), 10);
  QCOMPARE(f->Label2->font().pointSize(), 8);
}

// Each control's change event runs the whole pipeline: it marks the document,
// lays the view out and rewrites both listings.
void MainWindowTest::pipelineForEachControl_data() {
  QTest::addColumn<QString>("control");
  for (const char* c : {"Edit2", "SpinEdit1", "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4",
                        "CheckBox1", "CheckBox2", "CheckBox3"})
    QTest::newRow(c) << QString::fromLatin1(c);
}

void MainWindowTest::pipelineForEachControl() {
  QFETCH(QString, control);
  Shown f;
  QWidget* w = f->findChild<QWidget*>(control);
  QVERIFY(w);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    TypeInto(edit, QStringLiteral("8"));
  } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(f->EnvSet.Font.Size, 12);
  } else if (auto* box = qobject_cast<QComboBox*>(w)) {
    box->setFocus();
    QTest::keyClick(box, box->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
    if (box == f->ComboBox1)
      QCOMPARE(QString::fromStdString(f->EnvSet.Font.Name), box->currentText());
  } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    QVERIFY(check->isChecked());
  }
  QVERIFY(f->Modified);
  QCOMPARE(f->ToolButton3->ImageIndex(), 4);
  QVERIFY(Memo(f->Memo1).startsWith(QStringLiteral("char code  {")));
  QVERIFY(Memo(f->Memo2).startsWith(QStringLiteral("DB  ")));
  QCOMPARE(f->EnvSet.FormatIndex, ItemIndexOf(*f->ComboBox2));
  QCOMPARE(f->MyDraw->BitOrder, ItemIndexOf(*f->ComboBox3));
  QCOMPARE(f->MyDraw->Direction, static_cast<std::uint8_t>(ItemIndexOf(*f->ComboBox4)));
  QCOMPARE(f->MyDraw->Columns, glyph::FormatFromIndex(f->EnvSet.FormatIndex).Columns);
  QCOMPARE(f->MyDraw->Rows, glyph::FormatFromIndex(f->EnvSet.FormatIndex).Rows);
}

void MainWindowTest::unmatchedListTextsPassMinusOneAnd255() {
  Shown f;
  TypeIntoList(f->ComboBox2, QStringLiteral("16*16"));
  QCOMPARE(f->EnvSet.FormatIndex, -1);
  QCOMPARE(f->MyDraw->Columns, 16);  // any other index lays out 16 x 16
  QCOMPARE(f->MyDraw->Rows, 16);
  TypeIntoList(f->ComboBox3, QStringLiteral("D7"));
  QCOMPARE(f->MyDraw->BitOrder, -1);
  QCOMPARE(Memo(f->Memo1), kZeroCode);  // bit order -1: bytes of 0
  TypeIntoList(f->ComboBox4, QStringLiteral("x"));
  QCOMPARE(f->EnvSet.Direction, 255);
  QCOMPARE(f->MyDraw->Direction, 255);
  // Leaving the field keeps a text that differs from an item in case only.
  TypeIntoList(f->ComboBox3, QStringLiteral("d7-->d0"));
  f->Edit2->setFocus();
  QCOMPARE(f->ComboBox3->currentText(), QStringLiteral("d7-->d0"));
  QCOMPARE(f->MyDraw->BitOrder, -1);
  // Typing an item's text exactly selects it again.
  TypeIntoList(f->ComboBox2, QStringLiteral(" 32* 32点阵"));
  QCOMPARE(f->EnvSet.FormatIndex, 4);
  QCOMPARE(f->MyDraw->Columns, 32);
  // An unknown face goes to the font as typed.
  TypeIntoList(f->ComboBox1, QStringLiteral("No Such Face"));
  QCOMPARE(f->EnvSet.Font.Name, std::string("No Such Face"));
}

void MainWindowTest::styleBitsAreIndependent() {
  Shown f;
  const auto click = [](QCheckBox* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2)); };
  click(f->CheckBox2);
  QCOMPARE(f->EnvSet.Font.Style, glyph::fsItalic);
  click(f->CheckBox1);
  QCOMPARE(f->EnvSet.Font.Style, glyph::fsItalic | glyph::fsBold);
  click(f->CheckBox3);
  QCOMPARE(f->EnvSet.Font.Style, glyph::fsItalic | glyph::fsBold | glyph::fsUnderline);
  click(f->CheckBox2);
  QCOMPARE(f->EnvSet.Font.Style, glyph::fsBold | glyph::fsUnderline);
  f->CheckBox1->setFocus();
  QTest::keyClick(f->CheckBox1, Qt::Key_Space);
  QCOMPARE(f->EnvSet.Font.Style, glyph::fsUnderline);
}

void MainWindowTest::sizeFieldPassesTypedValueAndClampsOnLeaving() {
  Shown f;
  f->activateWindow();
  TypeInto(f->SpinEdit1, QStringLiteral("45"));
  QCOMPARE(f->EnvSet.Font.Size, 45);  // passed on while the field has the focus
  f->Edit2->setFocus();  // leaving clamps, which runs the pipeline again
  QCOMPARE(f->SpinEdit1->text(), QStringLiteral("30"));
  QCOMPARE(f->EnvSet.Font.Size, 30);
  TypeInto(f->SpinEdit1, QStringLiteral("0"));
  QCOMPARE(f->EnvSet.Font.Size, 0);
  f->Edit2->setFocus();
  QCOMPARE(f->EnvSet.Font.Size, 1);
  // Text that is no integer gives the minimum.
  TypeInto(f->SpinEdit1, QStringLiteral("2"));
  QCOMPARE(f->EnvSet.Font.Size, 2);
  QTest::keyClick(f->SpinEdit1, Qt::Key_Backspace);
  QCOMPARE(f->EnvSet.Font.Size, 1);
  QTest::keyClicks(f->SpinEdit1, QStringLiteral("x"));  // refused
  QVERIFY(f->SpinEdit1->text().isEmpty());
  // The arrows stay within 1 to 30.
  TypeInto(f->SpinEdit1, QStringLiteral("30"));
  QTest::keyClick(f->SpinEdit1, Qt::Key_Up);
  QCOMPARE(f->SpinEdit1->value(), 30);
}

void MainWindowTest::emptyCharacterFieldRendersAllDark() {
  Shown f;
  TypeInto(f->Edit2, QStringLiteral("W"));
  QVERIFY(LitCount(*f) > 0);
  QTest::keyClick(f->Edit2, Qt::Key_Backspace);
  QVERIFY(f->Edit2->text().isEmpty());
  QCOMPARE(LitCount(*f), 0);
  QCOMPARE(Memo(f->Memo1), kZeroCode);
  QCOMPARE(Memo(f->Memo2), QStringLiteral("DB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n"
                                          "DB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));
}

void MainWindowTest::characterFieldTakesTwoBytesAtMost() {
  Shown f;
  TypeInto(f->Edit2, QStringLiteral("I"));
  const glyph::DotGridType one = f->MyDraw->Grid;
  QTest::keyClicks(f->Edit2, QStringLiteral("I"));
  QCOMPARE(f->Edit2->text(), QStringLiteral("II"));
  // Both one-byte characters are rendered: the grid differs from "I" alone.
  bool differs = false;
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 16; ++r) differs |= one(c, r).State != f->MyDraw->Grid(c, r).State;
  QVERIFY(differs);
  QTest::keyClicks(f->Edit2, QStringLiteral("J"));  // a third byte is refused
  QCOMPARE(f->Edit2->text(), QStringLiteral("II"));
  TypeInto(f->Edit2, QStringLiteral("字"));
  QCOMPARE(f->Edit2->text(), QStringLiteral("字"));
  QVERIFY(LitCount(*f) > 10);
  QTest::keyClicks(f->Edit2, QStringLiteral("A"));
  QCOMPARE(f->Edit2->text(), QStringLiteral("字"));
  TypeInto(f->Edit2, QStringLiteral("A"));
  TypeText(f->Edit2, QStringLiteral("字"));  // 3 bytes: refused
  QCOMPARE(f->Edit2->text(), QStringLiteral("A"));
  // A character GBK cannot hold is refused, never turned into "?".
  TypeInto(f->Edit2, QString());
  TypeText(f->Edit2, QStringLiteral("ก"));
  QVERIFY(f->Edit2->text().isEmpty());
}

// Pairs of tools: A, then B, then A again. Column "images" are the six
// pictures while B is selected.
void MainWindowTest::toolSelectionPictures_data() {
  QTest::addColumn<int>("a");
  QTest::addColumn<int>("b");
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b)
      if (a != b) QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(a).arg(b))) << a << b;
}

void MainWindowTest::toolSelectionPictures() {
  QFETCH(int, a);
  QFETCH(int, b);
  Shown f;
  const Qt::CursorShape cursors[] = {Qt::ArrowCursor, Qt::PointingHandCursor, Qt::CrossCursor,
                                     Qt::CrossCursor, Qt::CrossCursor,        Qt::CrossCursor};
  const auto expect = [&](int selected) {
    std::array<int, 6> images{8, 10, 12, 14, 16, 18};
    images[selected] += 1;
    QCOMPARE(ToolImages(*f), images);
    QCOMPARE(f->Image1->cursor().shape(), cursors[selected]);
    QCOMPARE(f->TextMode, selected == 0);
    QCOMPARE(f->Edit2->isEnabled(), selected == 0);
    QCOMPARE(f->ComboBox1->isEnabled(), selected == 0);
    QCOMPARE(f->CheckBox3->isEnabled(), selected == 0);
    QVERIFY(f->Label1->isEnabled());  // a caption stays readable
    QVERIFY(f->ComboBox2->isEnabled() && f->ComboBox3->isEnabled() && f->ComboBox4->isEnabled());
    QVERIFY(f->Button2->isEnabled());
  };
  QTest::mouseClick(ToolButton(*f, a), Qt::LeftButton);
  expect(a);
  QTest::mouseClick(ToolButton(*f, b), Qt::LeftButton);
  expect(b);
  if (b > 0) QCOMPARE(f->ToolType, b - 1);
  if (b == 0 && a > 0) QCOMPARE(f->ToolType, a - 1);  // the text tool keeps ToolType
  QTest::mouseClick(ToolButton(*f, a), Qt::LeftButton);
  expect(a);
}

void MainWindowTest::clickingTheSelectedToolChangesNothing() {
  Shown f;
  QTest::mouseClick(f->ToolButton13, Qt::LeftButton);
  QTest::mouseClick(f->ToolButton13, Qt::LeftButton);
  QCOMPARE(ToolImages(*f), (std::array<int, 6>{8, 10, 12, 14, 17, 18}));
  QCOMPARE(f->ToolType, 3);
  QVERIFY(!f->TextMode);
  QVERIFY(!f->Modified);
}

void MainWindowTest::pressOnlyWithEachTool_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("lit");
  QTest::newRow("pen") << 1 << true;
  QTest::newRow("line") << 2 << true;
  QTest::newRow("rectangle") << 3 << true;
  QTest::newRow("ellipse") << 4 << true;
  QTest::newRow("eraser") << 5 << false;
}

void MainWindowTest::pressOnlyWithEachTool() {
  QFETCH(int, button);
  QFETCH(bool, lit);
  Shown f;
  TypeIntoList(f->ComboBox3, QStringLiteral("D7-->D0"));  // plain byte order for the check
  f.Dialogs.Answers = {QMessageBox::No};
  f->New1Click();  // a clean document (not modified) with the same settings
  QVERIFY(!f->Modified);
  QTest::mouseClick(ToolButton(*f, button), Qt::LeftButton);
  QTest::mousePress(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 0, 0));
  QVERIFY(f->Stroke.MouseIsDown);
  QVERIFY(f->Modified);
  QCOMPARE(f->ToolButton3->ImageIndex(), 4);
  QCOMPARE(f->MyDraw->Grid(0, 0).State, lit ? 1 : 0);
  QCOMPARE(ViewAt(*f, 0, 0), lit ? kRed : kWhite);
  QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 0, 0));
  QVERIFY(!f->Stroke.MouseIsDown);
  QCOMPARE(LitCount(*f), lit ? 1 : 0);
  // The listings were rewritten: vertical scan, D7-->D0, top-left dot lit.
  QCOMPARE(Memo(f->Memo1), lit ? QStringLiteral("char code  {128,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                                "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}")
                               : kZeroCode);
}

void MainWindowTest::penAndEraserStroke() {
  Shown f;
  QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
  QTest::mousePress(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 2, 2));
  QTest::mouseMove(f->Image1, CellPoint(*f, 3, 2));
  QTest::mouseMove(f->Image1, CellPoint(*f, 5, 2));  // a fast move: (4, 2) is joined
  QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 5, 2));
  QCOMPARE(LitCount(*f), 4);
  QCOMPARE(f->MyDraw->Grid(4, 2).State, 1);
  QCOMPARE(ViewAt(*f, 5, 2), kRed);
  const QString drawn = Memo(f->Memo1);
  QVERIFY(drawn != kZeroCode);
  QTest::mouseClick(f->ToolButton14, Qt::LeftButton);
  QTest::mousePress(f->Image1, Qt::RightButton, {}, CellPoint(*f, 2, 2));
  QTest::mouseMove(f->Image1, CellPoint(*f, 3, 2));
  QTest::mouseMove(f->Image1, CellPoint(*f, 5, 2));
  QTest::mouseRelease(f->Image1, Qt::RightButton, {}, CellPoint(*f, 5, 2));
  QCOMPARE(LitCount(*f), 0);
  QCOMPARE(ViewAt(*f, 3, 2), kWhite);
  QCOMPARE(f->MyDraw->Grid(3, 2).Color, kWhite);
  QCOMPARE(Memo(f->Memo1), kZeroCode);
}

// A fast drag reports few points; the pen's and the eraser's strokes are
// solid all the same, with the cells the line tool gives between them.
void MainWindowTest::fastDragLeavesNoHoles() {
  Shown f;
  const auto row = [&](int r) {
    QString dots;
    for (int c = 0; c < f->MyDraw->Columns; ++c) dots += f->MyDraw->Grid(c, r).State == 1 ? u'#' : u'.';
    return dots;
  };
  const auto drag = [&](Qt::MouseButton button, std::initializer_list<std::pair<int, int>> cells) {
    const auto* first = cells.begin();
    QTest::mousePress(f->Image1, button, {}, CellPoint(*f, first->first, first->second));
    for (const auto& [c, r] : cells) QTest::mouseMove(f->Image1, CellPoint(*f, c, r));
    const auto* last = cells.end() - 1;
    QTest::mouseRelease(f->Image1, button, {}, CellPoint(*f, last->first, last->second));
  };
  QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
  drag(Qt::LeftButton, {{0, 3}, {4, 3}, {9, 3}, {15, 3}});
  QCOMPARE(row(3), QStringLiteral("################"));
  drag(Qt::LeftButton, {{0, 5}, {15, 12}});  // one move across the grid
  for (int c = 0; c < 16; ++c) {
    int lit = 0;
    for (int r = 5; r <= 12; ++r) lit += f->MyDraw->Grid(c, r).State == 1;
    QCOMPARE(lit, 1);  // one cell in every column, none left out
  }
  QCOMPARE(f->MyDraw->Grid(15, 12).State, 1);
  QTest::mouseClick(f->ToolButton14, Qt::LeftButton);
  drag(Qt::RightButton, {{0, 3}, {7, 3}, {15, 3}});
  QCOMPARE(row(3), QStringLiteral("................"));
  QVERIFY(Memo(f->Memo1) != kZeroCode);  // the diagonal stays
}

void MainWindowTest::lineShrinksWhenReturningToPressCell() {
  Shown f;
  QTest::mouseClick(f->ToolButton11, Qt::LeftButton);
  QTest::mousePress(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 1, 4));
  QTest::mouseMove(f->Image1, CellPoint(*f, 6, 4));
  QCOMPARE(LitCount(*f), 6);
  QTest::mouseMove(f->Image1, CellPoint(*f, 3, 4));  // replaces the longer line
  QCOMPARE(LitCount(*f), 3);
  QCOMPARE(ViewAt(*f, 6, 4), kWhite);
  QTest::mouseMove(f->Image1, CellPoint(*f, 1, 4));
  QCOMPARE(LitCount(*f), 1);
  QCOMPARE(f->MyDraw->Grid(1, 4).State, 1);
  QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 1, 4));
  QCOMPARE(LitCount(*f), 1);
  QCOMPARE(ViewAt(*f, 1, 4), kRed);
}

void MainWindowTest::rectangleAndEllipseStrokes() {
  Shown f;
  QTest::mouseClick(f->ToolButton12, Qt::LeftButton);
  QTest::mousePress(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 1, 1));
  QTest::mouseMove(f->Image1, CellPoint(*f, 6, 6));
  QTest::mouseMove(f->Image1, CellPoint(*f, 1, 1));  // back: only the press cell
  QCOMPARE(LitCount(*f), 1);
  QTest::mouseMove(f->Image1, CellPoint(*f, 4, 3));
  QVERIFY(Memo(f->Memo1).isEmpty());  // moves leave the panes alone
  QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 4, 3));
  QCOMPARE(LitCount(*f), 10);  // the outline of a 4 x 3 box stays
  QCOMPARE(f->MyDraw->Grid(2, 2).State, 0);
  QCOMPARE(f->MyDraw->Grid(4, 3).State, 1);
  QCOMPARE(ViewAt(*f, 4, 1), kRed);
  // The release rewrote the panes from the final grid.
  const glyph::CodeBytes codes =
      glyph::EncodeGrid(f->MyDraw->Grid, 16, 16, f->MyDraw->Direction, f->MyDraw->BitOrder);
  QCOMPARE(Memo(f->Memo1), QString::fromStdString(glyph::PaneCodeLines(codes).at(0)));

  f.Dialogs.Answers = {QMessageBox::No};
  f->New1Click();
  QTest::mouseClick(f->ToolButton13, Qt::LeftButton);
  QTest::mousePress(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 2, 2));
  QTest::mouseMove(f->Image1, CellPoint(*f, 10, 10));
  QVERIFY(LitCount(*f) > 8);
  QCOMPARE(f->MyDraw->Grid(2, 2).State, 0);  // the dark press cell
  QCOMPARE(ViewAt(*f, 2, 2), kWhite);
  QTest::mouseMove(f->Image1, CellPoint(*f, 2, 2));  // back to the press cell
  QCOMPARE(LitCount(*f), 0);
  QTest::mouseMove(f->Image1, CellPoint(*f, 3, 3));  // a box two cells wide and high
  QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 3, 3));
  QCOMPARE(f->MyDraw->Grid(2, 2).State, 0);  // dark, also where the outline passes
  QCOMPARE(ViewAt(*f, 2, 2), kWhite);
}

void MainWindowTest::pointsOutsideTheActiveAreaAreIgnored() {
  Shown f;
  QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
  // The rightmost pixel column and the bottom margin lie outside every cell.
  QTest::mousePress(f->Image1, Qt::LeftButton, {}, QPoint(192, 50));
  QVERIFY(!f->Stroke.MouseIsDown);
  QVERIFY(f->Modified);  // a press marks the document, on the margin too
  QCOMPARE(f->ToolButton3->ImageIndex(), 4);
  QVERIFY(!f->Undo1->isEnabled());  // but no cell changed: nothing to undo
  QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, QPoint(192, 50));
  QTest::mousePress(f->Image1, Qt::LeftButton, {}, QPoint(100, 196));
  QVERIFY(!f->Stroke.MouseIsDown);
  QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, QPoint(100, 196));
  QCOMPARE(LitCount(*f), 0);
  // During a stroke, moves beyond the view wait until the mouse is back.
  QTest::mousePress(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 15, 15));
  QTest::mouseMove(f->Image1, QPoint(260, 300));
  QTest::mouseMove(f->Image1, QPoint(-20, -40));
  QCOMPARE(LitCount(*f), 1);
  QTest::mouseMove(f->Image1, CellPoint(*f, 14, 15));
  QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, QPoint(400, 400));
  QCOMPARE(LitCount(*f), 2);
  QVERIFY(!f->Stroke.MouseIsDown);
}

void MainWindowTest::colourPickedBetweenStrokes() {
  Shown f;
  QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
  QTest::mouseClick(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 0, 0));
  // Blue is the second swatch of the top row; the pick is on the release.
  QTest::mousePress(f->Image3, Qt::LeftButton, {}, QPoint(52, 6));
  QCOMPARE(f->EnvSet.Color, kRed);
  QTest::mouseRelease(f->Image3, Qt::LeftButton, {}, QPoint(72, 6));
  QCOMPARE(f->EnvSet.Color, kBlue);
  QCOMPARE(f->MyDraw->PaletteImage.GetPixel(20, 20), kBlue);
  QTest::mouseClick(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 1, 0));
  QCOMPARE(f->MyDraw->Grid(1, 0).Color, kBlue);
  QCOMPARE(ViewAt(*f, 1, 0), kBlue);
  QCOMPARE(ViewAt(*f, 0, 0), kRed);  // earlier dots keep their colour
  // White picks nothing; any button picks.
  QTest::mouseClick(f->Image3, Qt::RightButton, {}, QPoint(5, 20));
  QCOMPARE(f->EnvSet.Color, kBlue);
  QTest::mouseClick(f->Image3, Qt::MiddleButton, {}, QPoint(0, 0));  // the grey frame
  QCOMPARE(f->EnvSet.Color, kGrey);
  // The next rendering lights dots in the picked colour.
  QTest::mouseClick(f->ToolButton9, Qt::LeftButton);
  TypeInto(f->Edit2, QStringLiteral("H"));
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 16; ++r)
      if (f->MyDraw->Grid(c, r).State == 1) QCOMPARE(f->MyDraw->Grid(c, r).Color, kGrey);
}

void MainWindowTest::settingsChangeInDrawingModeRendersAgain() {
  Shown f;
  TypeInto(f->Edit2, QStringLiteral("字"));
  const int rendered = LitCount(*f);
  QTest::mouseClick(f->ToolButton14, Qt::LeftButton);
  QTest::mouseClick(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 0, 0));
  QTest::mouseClick(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 5, 5));
  f->ComboBox4->setFocus();
  QTest::keyClick(f->ComboBox4, Qt::Key_Up);  // 横向
  QCOMPARE(f->EnvSet.Direction, 0);
  QCOMPARE(LitCount(*f), rendered);  // hand-made changes replaced by the rendering
  QCOMPARE(f->Edit2->text(), QStringLiteral("字"));
}

void MainWindowTest::textModeIgnoresTheMouse() {
  Shown f;
  QTest::mouseClick(f->Image1, Qt::LeftButton, {}, CellPoint(*f, 3, 3));
  QCOMPARE(LitCount(*f), 0);
  QVERIFY(!f->Modified);
  QVERIFY(Memo(f->Memo1).isEmpty());
}

// Commands: a colour picture and its grey twin. Tools: the normal face on a
// transparent ground and the selected face on a white square.
void MainWindowTest::toolPicturesComeInPairs() {
  const auto isGrey = [](const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        if (qAlpha(p) > 0 && !(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))) return false;
      }
    return true;
  };
  QCOMPARE(app::kToolImageCount, 26);
  for (int i = 0; i < app::kToolImageCount; ++i)
    QCOMPARE(app::ToolImage(i).size(), QSize(16, 16));
  QVERIFY(app::ToolImage(26).isNull());
  for (int i : {0, 2, 4, 6, 20, 22, 24}) {
    QVERIFY2(!isGrey(app::ToolImage(i).toImage()), qPrintable(QString::number(i)));
    QVERIFY2(isGrey(app::ToolImage(i + 1).toImage()), qPrintable(QString::number(i + 1)));
  }
  for (int i = 8; i <= 18; i += 2) {
    QCOMPARE(qAlpha(app::ToolImage(i).toImage().pixel(0, 0)), 0);
    QCOMPARE(app::ToolImage(i + 1).toImage().pixel(1, 1), qRgb(255, 255, 255));
  }
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
