// The main window's listing tools driven by real events: Edit > 粘贴代码
// (Ctrl+Shift+V), the bit-map hint under the view, File > 保存图片....
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "test_main_window_fixture.h"

namespace {

// 16 x 16, vertical, D0-->D7 (the start settings): an L in column 0 rows 0..7
// and row 7 columns 0..7, from two assembler lines.
const QString kAsmL = QStringLiteral(
    "; L\nDB  255,128,128,128,128,128,128,128,0,0,0,0,0,0,0,0,\nDB  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
const QString kCodeL = QStringLiteral(
    "char code  {255,128,128,128,128,128,128,128,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}");

void PressPaste(TForm1& f) {
  QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::processEvents();
}

}  // namespace

class DecodeWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void pasteLightsTheDotsInTheCurrentColour();
  void pasteThatDoesNotDecodeChangesNothing_data();
  void pasteThatDoesNotDecodeChangesNothing();
  void pasteOfAnotherFormatOffersTheFormatThatFits_data();
  void pasteOfAnotherFormatOffersTheFormatThatFits();
  void pasteOfSeveralGlyphsSaysSo();
  void hintNamesTheByteAndBitOfTheCellUnderTheMouse();
  void savePictureWritesThePng();
  void savePictureAsksBeforeReplacing();
};

void DecodeWindowTest::pasteLightsTheDotsInTheCurrentColour() {
  Shown f;
  QCOMPARE(f->Modified, false);
  QGuiApplication::clipboard()->setText(kAsmL);
  PressPaste(*f);
  QCOMPARE(LitCount(*f), 15);
  for (int k = 0; k < 8; ++k) {
    QCOMPARE(f->MyDraw->Grid(0, k).State, 1);
    QCOMPARE(f->MyDraw->Grid(k, 7).State, 1);
    QCOMPARE(f->MyDraw->Grid(k, 7).Color, f->EnvSet.Color);
    QCOMPARE(ViewAt(*f, k, 7), f->EnvSet.Color);
  }
  QCOMPARE(ViewAt(*f, 1, 1), glyph::kWhite);
  QCOMPARE(f->Memo1->toPlainText(), kCodeL);
  QVERIFY(f->Memo2->toPlainText().startsWith(QStringLiteral("DB  255,128,")));
  QCOMPARE(f->Modified, true);
  QCOMPARE(f->ToolButton3->ImageIndex(), 4);
  // One undo step gives the grid before the paste back, redo the paste.
  f->Undo1->trigger();
  QCOMPARE(LitCount(*f), 0);
  f->Redo1->trigger();
  QCOMPARE(LitCount(*f), 15);
  QCOMPARE(f->Memo1->toPlainText(), kCodeL);
  // The menu item runs the same command.
  QGuiApplication::clipboard()->setText(QStringLiteral("{1") + QStringLiteral(",0").repeated(31) + "}");
  f->PasteCode1->trigger();
  QCOMPARE(LitCount(*f), 1);
  QCOMPARE(f->MyDraw->Grid(0, 0).State, 1);
}

void DecodeWindowTest::pasteThatDoesNotDecodeChangesNothing_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("message");
  QTest::newRow("not a value") << QStringLiteral("DB 1,2\nDB x") << QStringLiteral("第 2 行的“x”不是数值");
  QTest::newRow("out of range") << QStringLiteral("{1,\n\n300}") << QStringLiteral("第 3 行的数值 300 超出");
  QTest::newRow("short glyph") << QStringLiteral("1,2,3") << QStringLiteral("从第 1 行起的字模只有 3 个字节，应为 32 个");
  QTest::newRow("empty") << QString() << QStringLiteral("没有可以解码的数值");
}

void DecodeWindowTest::pasteThatDoesNotDecodeChangesNothing() {
  QFETCH(QString, clipboard);
  QFETCH(QString, message);
  Shown f;
  QGuiApplication::clipboard()->setText(kAsmL);
  PressPaste(*f);
  f->Modified = false;
  const QString code = f->Memo1->toPlainText();
  QGuiApplication::clipboard()->setText(clipboard);
  PressPaste(*f);
  QCOMPARE(LitCount(*f), 15);
  QCOMPARE(f->Memo1->toPlainText(), code);
  QCOMPARE(f->Modified, false);
  // The whole message in a box of its own, which a mouse move does not erase.
  QCOMPARE(f.Dialogs.Errors.size(), 1);
  QVERIFY2(f.Dialogs.Errors[0].startsWith(QStringLiteral("粘贴代码：")), qPrintable(f.Dialogs.Errors[0]));
  QVERIFY2(f.Dialogs.Errors[0].contains(message), qPrintable(f.Dialogs.Errors[0]));
  QVERIFY(f->Label14->text().isEmpty());
}

void DecodeWindowTest::pasteOfAnotherFormatOffersTheFormatThatFits_data() {
  QTest::addColumn<QString>("format");     // the list item chosen first
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("question");
  QTest::addColumn<int>("fitting");        // the format index offered
  QTest::addColumn<int>("glyphs");         // in the listing
  QTest::newRow("16x16 pane line in 8x8")
      << QStringLiteral(" 8  * 8  点阵") << kCodeL
      << QStringLiteral("粘贴代码：代码里的字模每个 32 个字节，是 16×16 点阵的；当前的 8×8 点阵每个字模 8 个字节。改用 16×16 点阵吗?")
      << 2 << 1;
  QTest::newRow("16x16 DB lines in 8x8") << QStringLiteral(" 8  * 8  点阵") << kAsmL
                                         << QStringLiteral("粘贴代码：代码里的字模每个 32 个字节，是 16×16 点阵的；当前的 8×8 点阵每个字模 8 个字节。改用 16×16 点阵吗?")
                                         << 2 << 1;
  QTest::newRow("8x8 batch listing in 16x16")
      << QStringLiteral(" 16* 16点阵")
      << QStringLiteral(";  A\r\n DB  255,128,128,128,128,128,128,128\r\n;  B\r\n DB  1,1,1,1,1,1,1,1\r\n")
      << QStringLiteral("粘贴代码：代码里的字模每个 8 个字节，是 8×8 点阵的；当前的 16×16 点阵每个字模 32 个字节。改用 8×8 点阵吗?")
      << 0 << 2;
}

// A glyph is never cut to the current format: the format that fits is
// offered; No changes nothing, Yes switches and pastes as one undo step.
void DecodeWindowTest::pasteOfAnotherFormatOffersTheFormatThatFits() {
  QFETCH(QString, format);
  QFETCH(QString, clipboard);
  QFETCH(QString, question);
  QFETCH(int, fitting);
  QFETCH(int, glyphs);
  Shown f;
  TypeIntoList(f->ComboBox2, format);
  const int start = f->EnvSet.FormatIndex;
  f->Modified = false;
  const QString code = f->Memo1->toPlainText();
  QGuiApplication::clipboard()->setText(clipboard);
  f.Dialogs.Answers = {QMessageBox::No};
  PressPaste(*f);
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
  QCOMPARE(f.Dialogs.Questions[0].Text, question);
  QCOMPARE(f.Dialogs.Questions[0].Buttons, QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(f->EnvSet.FormatIndex, start);
  QCOMPARE(LitCount(*f), 0);
  QCOMPARE(f->Memo1->toPlainText(), code);
  QVERIFY(!f->Modified);

  f.Dialogs.Answers = {QMessageBox::Yes};
  PressPaste(*f);
  QCOMPARE(f->EnvSet.FormatIndex, fitting);
  QCOMPARE(f->ComboBox2->currentIndex(), fitting);
  QCOMPARE(f->MyDraw->Columns, glyph::FormatFromIndex(fitting).Columns);
  QCOMPARE(LitCount(*f), 15);  // the L: column 0 rows 0..7 and row 7
  QCOMPARE(f->MyDraw->Grid(0, 0).State, 1);
  QCOMPARE(f->MyDraw->Grid(7, 7).State, 1);
  QVERIFY(f->Modified);
  const int notices = f.Dialogs.Notices.size();
  f->Undo1->trigger();
  QCOMPARE(f->EnvSet.FormatIndex, start);
  QCOMPARE(f->ComboBox2->currentText(), format);
  QCOMPARE(LitCount(*f), 0);
  QVERIFY(f.Dialogs.Errors.isEmpty());
  QCOMPARE(notices, glyphs > 1 ? 1 : 0);
}

// A listing of several glyphs pastes the first and says how many it held.
void DecodeWindowTest::pasteOfSeveralGlyphsSaysSo() {
  Shown f;
  QString three = kAsmL;
  three += QString(kAsmL).replace(QStringLiteral("; L"), QStringLiteral("; M"));
  three += QString(kAsmL).replace(QStringLiteral("; L"), QStringLiteral("; N"));
  QGuiApplication::clipboard()->setText(three);
  PressPaste(*f);
  QCOMPARE(f.Dialogs.Errors, QStringList());
  QCOMPARE(f.Dialogs.Notices, QStringList{QStringLiteral("粘贴代码：代码里有 3 个字模，粘贴了第一个。")});
  QCOMPARE(LitCount(*f), 15);
  // One glyph: no notice.
  QGuiApplication::clipboard()->setText(kCodeL);
  PressPaste(*f);
  QCOMPARE(f.Dialogs.Notices.size(), 1);
}

void DecodeWindowTest::hintNamesTheByteAndBitOfTheCellUnderTheMouse() {
  Shown f;
  struct Case {
    int col, row;
    QString text;
  };
  // Vertical, D0-->D7: byte (row / 8) * 16 + col, bit row % 8.
  const Case cases[] = {
      {9, 2, QStringLiteral("列 9 行 2 → 第 9 字节 D2")},
      {9, 10, QStringLiteral("列 9 行 10 → 第 25 字节 D2")},
      {0, 15, QStringLiteral("列 0 行 15 → 第 16 字节 D7")},
      {15, 0, QStringLiteral("列 15 行 0 → 第 15 字节 D0")},
  };
  for (const Case& c : cases) {
    QTest::mouseMove(f->Image1, CellPoint(*f, c.col, c.row));
    QApplication::processEvents();
    QCOMPARE(f->Label14->text(), c.text);
  }
  // Outside the cells, nothing; a move does not draw.
  QTest::mouseMove(f->Image1, QPoint(f->Image1->width() - 1, f->Image1->height() - 1));
  QApplication::processEvents();
  QCOMPARE(f->Label14->text(), QString());
  QCOMPARE(LitCount(*f), 0);
  QCOMPARE(f->Modified, false);
}

void DecodeWindowTest::savePictureWritesThePng() {
  QTemporaryDir dir;
  Shown f;
  QGuiApplication::clipboard()->setText(kAsmL);
  PressPaste(*f);
  f.Dialogs.SaveAnswers.push_back(dir.filePath(QStringLiteral("view")));
  f->SavePicture1->trigger();
  QVERIFY(f.Dialogs.Errors.isEmpty());
  QCOMPARE(f.Dialogs.Filters.last(), QStringLiteral("PNG 图片 (*.png)"));
  QImage saved(dir.filePath(QStringLiteral("view.png")));
  QVERIFY(!saved.isNull());
  QCOMPARE(saved.size(), QSize(glyph::kViewWidth, glyph::kViewHeight));
  const QPoint lit = CellPoint(*f, 0, 7);
  QCOMPARE(saved.pixel(lit) & 0xFFFFFF, 0xFF0000u);  // red, as Qt writes RGB
  // A folder that does not exist: an error, no file.
  const QString missing = dir.filePath(QStringLiteral("none/view.png"));
  f.Dialogs.SaveAnswers.push_back(missing);
  f->SavePicture1->trigger();
  QCOMPARE(f.Dialogs.Errors.size(), 1);
  QCOMPARE(f.Dialogs.Errors[0], QStringLiteral("无法创建文件 ") + missing + "\n文件不存在");
  QVERIFY(!QFile::exists(missing));
}

// An existing picture is replaced only on Yes; Cancel leaves it byte for byte.
void DecodeWindowTest::savePictureAsksBeforeReplacing() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.png"));
  WriteFile(path, "not yet a picture");
  Shown f;
  QGuiApplication::clipboard()->setText(kAsmL);
  PressPaste(*f);
  f.Dialogs.SaveAnswers = {dir.filePath(QStringLiteral("old"))};
  f.Dialogs.Answers = {QMessageBox::Cancel};
  f->SavePicture1->trigger();
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
  QCOMPARE(f.Dialogs.Questions[0].Text, path + QStringLiteral("\n文件已存在，要替换吗?"));
  QCOMPARE(f.Dialogs.Questions[0].Buttons, QMessageBox::Yes | QMessageBox::Cancel);
  QCOMPARE(f.Dialogs.Questions[0].Default, QMessageBox::Yes);
  QCOMPARE(ReadFile(path), QByteArray("not yet a picture"));
  f.Dialogs.SaveAnswers = {path};
  f.Dialogs.Answers = {QMessageBox::Yes};
  f->SavePicture1->trigger();
  QCOMPARE(f.Dialogs.Questions.size(), 2u);
  QCOMPARE(QImage(path).size(), QSize(glyph::kViewWidth, glyph::kViewHeight));
  // A new name asks nothing.
  f.Dialogs.SaveAnswers = {dir.filePath(QStringLiteral("new.png"))};
  f->SavePicture1->trigger();
  QCOMPARE(f.Dialogs.Questions.size(), 2u);
  QVERIFY(QFile::exists(dir.filePath(QStringLiteral("new.png"))));
  QVERIFY(f.Dialogs.Errors.isEmpty());
}

QTEST_MAIN(DecodeWindowTest)
#include "test_main_window_decode.moc"
