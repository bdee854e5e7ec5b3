// The batch window driven through its real widgets, with its settings from a
// headless document.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/BatchText.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "glyph/batch/conversion.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/core/dot_grid.h"
#include "glyph/raster/render_canvas.h"
#include "app_test_support.h"

namespace {

// Drives a TForm3 mostly by mouse clicks: text goes into Memo1, Button3 converts it, and the
// listings land in Memo2 (C) and Memo3 (assembler). The helpers parse those listings back into
// numbered entries, so that tests can compare counts, pieces and byte values. Settings are changed
// through main_, while file names, answers and error texts pass through dialogs_, whose queues a
// test fills before the click that uses them. BackgroundPieces decides whether a run ends within
// the click or on another thread; after a background run, WaitForRun must come before the boxes
// are read.
struct Entry {
  int Number;
  QString Piece;
  std::vector<long> Values;
};

// The C listing's entries: "//  piece" then "char code _wordN={...}".
std::vector<Entry> CodeEntries(const QString& text) {
  std::vector<Entry> entries;
  const QStringList lines = text.split('\n');
  // The anchors make the pattern cover the whole line: group 1 is the entry number, group 2 the
  // comma-separated values without their braces. Static, so the pattern is built once for all
  // calls.
  static const QRegularExpression code(QStringLiteral("^char code _word(\\d+)=\\{([^}]*)\\}$"));
  // An entry needs two lines, so the loop stops one short of the end and lines[i + 1] stays in
  // range.
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].startsWith(QStringLiteral("//  "))) continue;
    const auto m = code.match(lines[i + 1]);
    // A piece line without a well-formed code line after it is skipped silently; a broken listing
    // therefore shows up as a lower count or a gap in the numbers.
    if (!m.hasMatch()) continue;
    // mid(4) cuts off exactly the two slashes and two spaces, so a piece that is itself a blank is
    // kept.
    Entry e{m.captured(1).toInt(), lines[i].mid(4), {}};
    // toLong() reads decimal and gives 0 for text it cannot parse, so a value in another notation
    // would arrive here as 0.
    for (const QString& v : m.captured(2).split(',')) e.Values.push_back(v.toLong());
    entries.push_back(std::move(e));
  }
  return entries;
}

// Counts the heading lines only. The DB lines under them are not looked at, so this proves the
// number of entries but not their content.
int AsmEntryCount(const QString& text) {
  int n = 0;
  for (const QString& line : text.split('\n'))
    if (line.startsWith(QStringLiteral(";  "))) ++n;
  return n;
}

// Keeps the listing's order, so comparing the result with OneTo(n) checks at once that numbering
// starts at 1, has no gap or repeat, and ends at n.
std::vector<int> Numbers(const std::vector<Entry>& entries) {
  std::vector<int> n;
  for (const auto& e : entries) n.push_back(e.Number);
  return n;
}

// Gives 1 to n in order, and an empty vector for n = 0.
std::vector<int> OneTo(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

// Lines of hanzi, `pieces` two-byte pieces in all.
QString LongText(int pieces) {
  // Nine characters repeated five times. Each hanzi is two bytes in GBK, so in two-byte mode it is
  // exactly one piece and no piece straddles two characters.
  const QString line = QString::fromUtf8("每天学习一点点进步").repeated(5);  // 45 pieces
  QString text;
  for (int n = 0; n < pieces; n += 45) {
    // The last line takes what is left over: for 40000 pieces, 888 full lines hold 39960 and the
    // last one holds 40.
    text += line.left(std::min(45, pieces - n));
    text += QLatin1Char('\n');
  }
  return text;
}

// These two bytes are also valid UTF-8 (for ÿ), so a file with no other bytes beyond ASCII could
// be read either way. Loading tests that need a file to be GBK beyond doubt add other characters.
const QByteArray kMeiGbk("\xC3\xBF");  // 每
// CC opens a two-byte UTF-8 sequence that EC cannot continue, so these bytes make a file invalid
// as UTF-8. The tests of encoding detection depend on that.
const QByteArray kTianGbk("\xCC\xEC"); // 天

}  // namespace

class TestBatchWindow : public SettingsWindowTest<TForm3> {
  Q_OBJECT

 private:
  // A small input is converted before this returns; a large one, or one that reaches
  // BackgroundPieces, is still running then. While a run is going on Button3 is disabled and the
  // click does nothing.
  void Run() { QTest::mouseClick(form_->Button3, Qt::LeftButton); }
  // Waits for a run on another thread to deliver its listings: the window
  // says when it has ended.
  bool WaitForRun() {
    // A run that ended within the click will send no further signal, so waiting for one would only
    // use up the 30 seconds and fail.
    if (!form_->Running()) return true;
    // Creating the spy after the click loses nothing: the end of a run is posted to the window and
    // arrives only once this thread processes events.
    QSignalSpy ended(form_.get(), &TForm3::BackgroundRunEnded);
    // A cancelled run sends the signal too. Checking Running() again keeps the end of an older run
    // from being taken for the end of the current one.
    return ended.wait(30000) && !form_->Running();
  }
  void SetInput(const QString& text) { form_->Memo1->setPlainText(text); }
  QString Path(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }

 private slots:
  // Qt Test calls init and cleanup around each test function and each data row, so no test sees
  // boxes, settings or queued answers left by another.
  void init() { ShowWindow({QString::fromLatin1(kFace)}); }
  void cleanup() { CloseWindow(); }

  void components_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // A null rectangle means that only the text is checked for that row.
    QTest::addColumn<QRect>("rect");
    const auto row = [](const char* name, const char* text, QRect rect) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text) << rect;
    };
    // The group box and its buttons: groupBoxFrameClearsItsButtons.
    row("GroupBox1", "选择每个字的大小（默认为2个字节）", {});
    row("RadioButton1", "每个字占用1个字节，如'a'", {});
    row("RadioButton2", "每个字占用2个字节，如汉字'每'", {});
    row("Label1", "手工输入或", {});
    row("Button6", "从文件打开", {74, 57, 75, 17});
    row("Button3", "生成代码", {160, 57, 57, 17});
    row("Memo1", "请在这里输入您要处理的字串", {0, 76, 217, 228});
    row("Label2", "生成的C语言代码：", {});
    row("Button4", "清除", {351, 1, 36, 19});
    row("Button1", "保存到文本文件", {400, 1, 99, 19});
    row("Memo2", "C语言代码", {220, 21, 280, 137});
    row("Label3", "生成的汇编代码：", {});
    row("Button5", "清除", {353, 160, 38, 19});
    row("Button2", "保存到文本文件", {400, 159, 99, 19});
    row("Memo3", "汇编代码", {220, 179, 280, 125});
  }
  void components() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    // The lookup goes by object name, so renaming a widget's objectName breaks this test even if
    // the member keeps its name.
    auto* w = form_->findChild<QWidget*>(name);
    QVERIFY(w);
    // Stays empty for a widget of a kind not handled below. Since every row expects some text,
    // such a widget fails the comparison instead of passing unnoticed.
    QString shown;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) shown = memo->toPlainText();
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) shown = button->text();
    else if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w)) shown = group->title();
    QCOMPARE(shown, text);
    if (!rect.isNull()) QCOMPARE(w->geometry(), rect);
  }
  void groupBoxFrameClearsItsButtons() {
    QGroupBox* box = form_->GroupBox1;
    QCOMPARE(box->pos(), QPoint(1, 0));
    QCOMPARE(box->width(), 216);
    QVERIFY(box->height() >= 54);
    // bottom() is the last row inside the box. With the box at row 0 and Button6 at row 57, the
    // height may be at most 57, which leaves 54 to 57 together with the check above.
    QVERIFY2(box->geometry().bottom() < form_->Button6->y(), "the box stays above the load button");
    QCOMPARE(form_->RadioButton1->x(), 16);
    QCOMPARE(form_->RadioButton1->size(), QSize(193, 17));
    QCOMPARE(form_->RadioButton2->x(), 16);
    QCOMPARE(form_->RadioButton2->size(), QSize(193, 17));
    QVERIFY(form_->RadioButton2->y() >= form_->RadioButton1->geometry().bottom());

    // The frame as the style paints it, without the buttons: its top edge is
    // the first row (below the title) that is mostly one colour other than
    // the background, across the box.
    QImage frame(box->size(), QImage::Format_RGB32);
    const QColor background = box->palette().color(QPalette::Window);
    frame.fill(background);
    // DrawChildren is left out of the flags, so the radio buttons cannot add coloured pixels to
    // the rows scanned below.
    box->render(&frame, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const auto isEdge = [&](int y) {
      int marked = 0;
      // Skipping 20 pixels at both sides keeps the corners and side lines out. A box 216 wide
      // leaves 176 pixels, of which more than 158 must differ from the background, so a row
      // crossed by just the title text does not count as an edge.
      for (int x = 20; x < box->width() - 20; ++x) marked += frame.pixelColor(x, y) != background;
      return marked > (box->width() - 40) * 9 / 10;
    };
    // -1 means not found yet; it also ends both scans at their first hit.
    int top = -1, bottom = -1;
    for (int y = 0; y < box->height() && top < 0; ++y)
      if (isEdge(y)) top = y;
    // Scans upward and stops before the top edge, so a single line can never be taken for both
    // edges.
    for (int y = box->height() - 1; y > top && bottom < 0; --y)
      if (isEdge(y)) bottom = y;
    QVERIFY2(top >= 0 && bottom > top, "the frame's edges are found");
    QVERIFY2(top < form_->RadioButton1->y(),
             qPrintable(QStringLiteral("frame edge at row %1, first button from row %2")
                            .arg(top)
                            .arg(form_->RadioButton1->y())));
    // Strictly above the bottom edge: the button's last row may not share a row with the frame
    // line.
    QVERIFY(form_->RadioButton2->geometry().bottom() < bottom);
  }

  void windowDefaults() {
    QCOMPARE(form_->windowTitle(), QString::fromUtf8("使用当前设置进行批处理"));
    QCOMPARE(form_->size(), QSize(508, 331));
    QVERIFY(!form_->RadioButton1->isChecked());
    QVERIFY(form_->RadioButton2->isChecked());
    // The input box wraps on screen while the listings do not.
    // longLineIsCutByItsOwnLinesNotByTheWrap needs this wrapping to have something to prove.
    QCOMPARE(form_->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(form_->Memo2->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(form_->Memo3->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The batch window must not block the main window, because settings are changed there while
    // this one is open.
    QVERIFY(!form_->isModal());
  }

  void initialLineGivesThirteenEntries() {
    Run();
    QVERIFY(dialogs_->Errors.isEmpty());
    const auto entries = CodeEntries(form_->Memo2->toPlainText());
    QCOMPARE(Numbers(entries), OneTo(13));
    QCOMPARE(AsmEntryCount(form_->Memo3->toPlainText()), 13);
    const QString input = QString::fromUtf8("请在这里输入您要处理的字串");
    // In two-byte mode piece i is the i-th character, since the whole line is hanzi and no odd
    // byte shifts the pairs.
    for (int i = 0; i < 13; ++i) QCOMPARE(entries[i].Piece, input.mid(i, 1));
    // One bit per dot: 256 dots make 32 bytes.
    for (const auto& e : entries) QCOMPARE(e.Values.size(), std::size_t{32});  // 16 x 16
    // The right number of values would also come from a blank picture, so the sum makes sure that
    // something was drawn.
    long lit = 0;
    for (long v : entries[0].Values) lit += v;
    QVERIFY2(lit > 0, "the first character renders some dots");
    // The first words in the box have to be replaced by the listing, not kept above it.
    QVERIFY(!form_->Memo2->toPlainText().contains(QString::fromUtf8("C语言代码")));
  }
  void initialLineInOneByteModeGivesTwentySix() {
    QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
    QVERIFY(form_->RadioButton1->isChecked());
    Run();
    // The same 13 characters are 26 bytes, and here each byte is a piece of its own, half a
    // character at a time.
    QCOMPARE(Numbers(CodeEntries(form_->Memo2->toPlainText())), OneTo(26));
    QCOMPARE(AsmEntryCount(form_->Memo3->toPlainText()), 26);
  }

  void secondRunRenumbersAndReplaces() {
    SetInput(QString::fromUtf8("每天\n学习"));
    Run();
    auto first = CodeEntries(form_->Memo2->toPlainText());
    // Numbers run on across input lines: two pieces from the first line, then two from the second,
    // which makes first[2] the start of line two.
    QCOMPARE(Numbers(first), OneTo(4));
    QCOMPARE(first[2].Piece, QString::fromUtf8("学"));

    // The settings are read at the click: 8 x 8 now.
    main_->Change([&](auto& s) { s.FormatIndex = 0; });
    SetInput(QString::fromUtf8("一二\n三四"));
    Run();
    const auto second = CodeEntries(form_->Memo2->toPlainText());
    QCOMPARE(Numbers(second), OneTo(4));
    QCOMPARE(second[0].Piece, QString::fromUtf8("一"));
    QCOMPARE(second[3].Piece, QString::fromUtf8("四"));
    // 64 dots at one bit each give 8 bytes, where the first run at 16 x 16 would have given 32.
    for (const auto& e : second) QCOMPARE(e.Values.size(), std::size_t{8});
    // A character that only the first input had must be gone, which shows that the new listing
    // replaced the old one and was not appended.
    QVERIFY(!form_->Memo2->toPlainText().contains(QString::fromUtf8("学")));
    QCOMPARE(AsmEntryCount(form_->Memo3->toPlainText()), 4);
    QVERIFY(!form_->Memo3->toPlainText().contains(QString::fromUtf8("学")));
  }

  void emptyInputEmptiesBothBoxes_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("nothing") << QString();
    QTest::newRow("empty lines") << QStringLiteral("\n\n\n");
    // A single byte cannot fill a two-byte piece and is dropped, which leaves nothing to convert.
    QTest::newRow("one byte, two-byte mode") << QStringLiteral("a");
  }
  void emptyInputEmptiesBothBoxes() {
    QFETCH(QString, input);
    SetInput(input);
    Run();
    // Input without a piece is an ordinary run with empty listings, not an error; the words the
    // boxes held before are cleared all the same.
    QVERIFY(dialogs_->Errors.isEmpty());
    QCOMPARE(form_->Memo2->toPlainText(), QString());
    QCOMPARE(form_->Memo3->toPlainText(), QString());
  }

  void twoByteModePairsBytesBlindly_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("firstPieceGbk");
    QTest::addColumn<int>("count");
    // The bytes a and b form the only pair; c is left over at the end of the line and dropped.
    QTest::newRow("abc") << QStringLiteral("abc") << QByteArray("ab") << 1;
    // The bytes are 61 C3 BF: the letter pairs with the first half of the character, and BF is
    // left over and dropped.
    QTest::newRow("a and a character") << QString::fromUtf8("a每") << (QByteArray("a") + kMeiGbk.left(1)) << 1;
    // Pairing starts anew on each line: "a" gives nothing, "bcd" gives "bc", and the character
    // gives one, so 2 pieces. If a leftover byte were carried to the next line there would be 3,
    // beginning with "ab".
    QTest::newRow("lines cut apart") << QString::fromUtf8("a\nbcd\n每") << QByteArray("bc") << 2;
  }
  void twoByteModePairsBytesBlindly() {
    QFETCH(QString, input);
    QFETCH(QByteArray, firstPieceGbk);
    QFETCH(int, count);
    SetInput(input);
    Run();
    const auto entries = CodeEntries(form_->Memo2->toPlainText());
    QCOMPARE(int(entries.size()), count);
    // Saving gives the listing's exact bytes back, half characters included.
    dialogs_->SaveAnswers.push_back(Path("c.txt"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QVERIFY(dialogs_->Errors.isEmpty());
    // Compares raw bytes because a piece may hold half a character, which has no ordinary text
    // form to compare on screen.
    QVERIFY(ReadFile(Path("c.txt")).startsWith("//  " + firstPieceGbk + "\r\nchar code _word1={"));
  }

  void longLineIsCutByItsOwnLinesNotByTheWrap() {
    const QString line = QString::fromUtf8("字").repeated(60);
    SetInput(QStringLiteral("a") + line + QStringLiteral("\n") + line);
    // Lets pending layout and paint events run, so that the line count read below describes the
    // box as shown.
    QCoreApplication::processEvents();
    const QTextBlock block = form_->Memo1->document()->firstBlock();
    // Checks the precondition: if the line were not wrapped, the run below would pass without
    // showing that wrapping is ignored.
    QVERIFY2(block.layout()->lineCount() > 1, "the first line is wrapped on screen");
    Run();
    // 121 bytes give 60 pieces, 120 bytes another 60, whatever the box shows.
    QCOMPARE(Numbers(CodeEntries(form_->Memo2->toPlainText())), OneTo(120));
  }

  void runUsesTheMainWindowSettingsOfTheMoment() {
    main_->Change([&](auto& s) { s.Font.Size = 14; });
    main_->Change([&](auto& s) { s.Font.SetStyle(glyph::fsBold, true); });
    main_->Change([&](auto& s) { s.Font.SetStyle(glyph::fsUnderline, true); });
    main_->Change([&](auto& s) { s.FormatIndex = 1; });
    main_->Change([&](auto& s) { s.BitOrder = 0; });
    main_->Change([&](auto& s) { s.Direction = 1; });  // differs from the bit order: a swap shows
    SetInput(QString::fromUtf8("每AB"));
    Run();

    // The expected listings come from the converter itself, called directly on the same canvas
    // with the settings entered by hand. A setting that the window failed to pass on, or passed in
    // the wrong place, makes the texts differ.
    glyph::TGetOneWordCode expected(*canvas_);
    expected.Settings.Font.Name = kFace;
    expected.Settings.Font.Size = 14;
    expected.Settings.Font.Style = glyph::fsBold | glyph::fsUnderline;
    expected.Settings.FormatIndex = 1;
    expected.Settings.BitOrder = 0;
    expected.Settings.Direction = 1;
    expected.Settings.DoubleByte = 1;
    // Four bytes, C3 BF 41 42, which pair as the character and "AB": two pieces.
    const std::vector<std::string> lines = {std::string(kMeiGbk.constData()) + "AB"};
    const glyph::BatchListings want = glyph::ConvertToMemory(expected, lines);
    QCOMPARE(want.Pieces, std::size_t{2});
    // The box text lacks the listing's final line break, so one is added. The expected text has a
    // single non-ASCII character, so replacing its GBK bytes is enough to turn the listing into
    // UTF-8, and CR LF becomes the box's plain LF.
    QCOMPARE(form_->Memo2->toPlainText().toUtf8() + "\n",
             QByteArray::fromStdString(want.CodeText).replace(kMeiGbk, "每").replace("\r\n", "\n"));
    QCOMPARE(form_->Memo3->toPlainText().toUtf8() + "\n",
             QByteArray::fromStdString(want.AsmText).replace(kMeiGbk, "每").replace("\r\n", "\n"));
  }

  void listsWithoutSelectionPassMinusOne() {
    // No format item: 16 x 16. No bit-order item: bytes of 0.
    main_->Change([](auto& s) { s.FormatIndex = -1; });  // "any size"
    SetInput(QString::fromUtf8("每"));
    Run();
    auto entries = CodeEntries(form_->Memo2->toPlainText());
    QCOMPARE(entries.size(), std::size_t{1});
    QCOMPARE(entries[0].Values.size(), std::size_t{32});
    // Shows that the character draws real dots under these settings, so the zeros expected further
    // down come from the missing bit order and not from an empty picture.
    QVERIFY(std::any_of(entries[0].Values.begin(), entries[0].Values.end(), [](long v) { return v != 0; }));

    main_->Change([](auto& s) { s.BitOrder = -1; });  // "D9"
    Run();
    entries = CodeEntries(form_->Memo2->toPlainText());
    // The number of values stays at 32; only their content turns to 0.
    QCOMPARE(entries[0].Values, std::vector<long>(32, 0));
  }

  void textGbkCannotHoldChangesNothing() {
    // Fills both boxes with a real listing first, so that a partial write or a clearing by the
    // failing run would show.
    Run();
    const QString code = form_->Memo2->toPlainText();
    const QString assembler = form_->Memo3->toPlainText();
    SetInput(QString::fromUtf8("ab\ncd😀e"));
    Run();
    QCOMPARE(dialogs_->Errors.size(), 1);
    QVERIFY2(dialogs_->Errors[0].contains(QString::fromUtf8("第2行")), qPrintable(dialogs_->Errors[0]));
    QVERIFY(dialogs_->Errors[0].contains(QString::fromUtf8("😀")));
    QCOMPARE(form_->Memo2->toPlainText(), code);
    QCOMPARE(form_->Memo3->toPlainText(), assembler);
  }

  void clearButtonsEmptyOneBoxEach() {
    QTest::mouseClick(form_->Button4, Qt::LeftButton);
    QCOMPARE(form_->Memo2->toPlainText(), QString());
    // Clearing one box must leave the other with its first words.
    QCOMPARE(form_->Memo3->toPlainText(), QString::fromUtf8("汇编代码"));
    QTest::mouseClick(form_->Button5, Qt::LeftButton);
    QCOMPARE(form_->Memo3->toPlainText(), QString());
  }

  void saveWritesGbkWithCrLfAndLoadsBack() {
    SetInput(QString::fromUtf8("每天"));
    Run();
    dialogs_->SaveAnswers = {Path("code.c"), Path("code.asm")};
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QVERIFY(dialogs_->Errors.isEmpty());
    // The one dialog offers the name last chosen in it.
    QCOMPARE(dialogs_->ProposedNames, QStringList({QString(), Path("code.c")}));

    const QByteArray code = ReadFile(Path("code.c"));
    QVERIFY(code.startsWith("//  " + kMeiGbk + "\r\nchar code _word1={"));
    // The CR LF directly before the second heading means that entries follow each other without a
    // blank line.
    QVERIFY(code.contains("\r\n//  " + kTianGbk + "\r\nchar code _word2={"));
    QVERIFY(code.endsWith("}\r\n"));
    // Equal counts mean that each LF has a CR before it; a single bare LF would make the first
    // count larger.
    QCOMPARE(code.count("\n"), code.count("\r\n"));
    const QByteArray assembler = ReadFile(Path("code.asm"));
    QVERIFY(assembler.startsWith(";  " + kMeiGbk + "\r\n DB  "));
    QCOMPARE(assembler.count("\n"), assembler.count("\r\n"));

    dialogs_->OpenAnswers = {Path("code.c")};
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    QVERIFY(dialogs_->Errors.isEmpty());
    // The file holds bytes that are not UTF-8, so it is read back as GBK. Its final CR LF must not
    // turn into an empty last line, or the two boxes would differ.
    QCOMPARE(form_->Memo1->toPlainText(), form_->Memo2->toPlainText());
  }

  void loadDetectsTheEncoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    // All rows encode the same two lines, so one expected text serves them all.
    const QByteArray utf8 = QString::fromUtf8("每天\n学习").toUtf8();
    QTest::newRow("UTF-8") << utf8;
    QTest::newRow("UTF-8 with BOM, CR LF") << (QByteArray("\xEF\xBB\xBF") + QByteArray(utf8).replace("\n", "\r\n"));
    QTest::newRow("GBK, CR LF, final break") << (kMeiGbk + kTianGbk + "\r\n\xD1\xA7\xCF\xB0\r\n");
    QTest::newRow("GBK, CR") << (kMeiGbk + kTianGbk + "\r\xD1\xA7\xCF\xB0");
  }
  void loadDetectsTheEncoding() {
    QFETCH(QByteArray, bytes);
    WriteFile(Path("in.txt"), bytes);
    dialogs_->OpenAnswers = {Path("in.txt")};
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    QVERIFY(dialogs_->Errors.isEmpty());
    // The byte order mark, the kind of line break and a final break leave no trace in the box.
    QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("每天\n学习"));
    Run();
    QCOMPARE(Numbers(CodeEntries(form_->Memo2->toPlainText())), OneTo(4));
  }

  void bytesThatAreNoCharacterSurviveLoadRunAndSave() {
    // Three bytes: a letter, FF, which starts no GBK character, and C3, a lead byte with nothing
    // after it.
    WriteFile(Path("odd.txt"), QByteArray("a\xFF") + kMeiGbk.left(1));
    dialogs_->OpenAnswers = {Path("odd.txt")};
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    // One-byte mode turns each of the three bytes into an entry. In two-byte mode the last would
    // be dropped and its survival could not be seen.
    QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
    Run();
    QVERIFY(dialogs_->Errors.isEmpty());
    QCOMPARE(Numbers(CodeEntries(form_->Memo2->toPlainText())), OneTo(3));
    dialogs_->SaveAnswers = {Path("odd.asm")};
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    const QByteArray saved = ReadFile(Path("odd.asm"));
    // The three headings carry the original bytes, so the odd ones passed unchanged through the
    // box, the conversion and the save.
    QVERIFY(saved.startsWith(";  a\r\n"));
    QVERIFY(saved.contains("\r\n;  \xFF\r\n"));
    QVERIFY(saved.contains("\r\n;  " + kMeiGbk.left(1) + "\r\n"));
  }

  void failedSaveKeepsBoxesAndShowsThePath() {
    Run();
    const QString code = form_->Memo2->toPlainText();
    // The folder does not exist, and saving must not create it.
    const QString bad = Path("no-such-folder/out.txt");
    dialogs_->SaveAnswers = {bad};
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(dialogs_->Errors, QStringList({QStringLiteral("无法创建文件 ") + bad}));
    QCOMPARE(form_->Memo2->toPlainText(), code);
    QVERIFY(!QFile::exists(bad));
  }

  void saveRefusesTextGbkCannotHold() {
    // The run is needed to enable the save button; the box is then overwritten by hand with text
    // that GBK lacks.
    Run();
    form_->Memo3->setPlainText(QString::fromUtf8("DB 1\nDB 2 ; ✓"));
    dialogs_->SaveAnswers = {Path("a.asm")};
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QCOMPARE(dialogs_->Errors.size(), 1);
    QVERIFY(dialogs_->Errors[0].contains(QString::fromUtf8("第2行")));
    // The text is refused before a file is created, so no empty or half-written file stays behind.
    QVERIFY(!QFile::exists(Path("a.asm")));
  }

  void saveAsksBeforeReplacingAFile_data() {
    QTest::addColumn<int>("box");  // 0: the C listing, 1: the assembler listing
    QTest::addColumn<bool>("replace");
    QTest::newRow("C, Yes") << 0 << true;
    QTest::newRow("C, Cancel") << 0 << false;
    QTest::newRow("assembler, Yes") << 1 << true;
    QTest::newRow("assembler, Cancel") << 1 << false;
  }
  void saveAsksBeforeReplacingAFile() {
    QFETCH(int, box);
    QFETCH(bool, replace);
    SetInput(QString::fromUtf8("每"));
    Run();
    QPlainTextEdit* const memo = box == 0 ? form_->Memo2 : form_->Memo3;
    QPushButton* const save = box == 0 ? form_->Button1 : form_->Button2;
    // Includes bytes that are no plain text, so after Cancel the comparison shows that the file
    // kept its exact content.
    const QByteArray old("old old old old old\r\n\x01\xFF");
    WriteFile(Path("old.txt"), old);
    dialogs_->SaveAnswers = {Path("old.txt")};
    dialogs_->Answers = {replace ? QMessageBox::Yes : QMessageBox::Cancel};
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(dialogs_->Questions.size(), std::size_t{1});
    QCOMPARE(dialogs_->Questions[0].Text, Path("old.txt") + QString::fromUtf8("\n文件已存在，要替换吗?"));
    QCOMPARE(dialogs_->Questions[0].Buttons, QMessageBox::Yes | QMessageBox::Cancel);
    QVERIFY(dialogs_->Errors.isEmpty());
    // Builds the expected file from what the box shows, using the conversion from box text to file
    // bytes that test_batch_text.cpp checks.
    const QByteArray listing = batchtext::BoxTextToFileBytes(memo->toPlainText()).Bytes.c_str();
    QCOMPARE(ReadFile(Path("old.txt")), replace ? listing : old);
    // Counts hidden files as well, so a temporary file left over from writing would be noticed.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A new name is written without a question.
    dialogs_->SaveAnswers = {Path("new.txt")};
    QTest::mouseClick(save, Qt::LeftButton);
    // Still one question in all, the earlier one.
    QCOMPARE(dialogs_->Questions.size(), std::size_t{1});
    QCOMPARE(ReadFile(Path("new.txt")), listing);
  }

  void saveWaitsForAListing() {
    // The boxes hold their first words: nothing to save.
    QVERIFY(!form_->Button1->isEnabled());
    QVERIFY(!form_->Button2->isEnabled());
    dialogs_->SaveAnswers = {Path("c.txt"), Path("a.txt")};
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    // Clicks on disabled buttons are ignored. Both answers still being queued is the proof, since
    // an opened save dialog would have used one up.
    QCOMPARE(dialogs_->SaveAnswers.size(), std::size_t{2});  // no dialog was opened
    QVERIFY(!QFile::exists(Path("c.txt")));
    // A run's listings, on either road, may be saved.
    for (std::size_t from : {std::numeric_limits<std::size_t>::max(), std::size_t{1}}) {
      // The largest value keeps the run on this thread; 1 sends even this 13-piece input to the
      // other one. The second pass starts with both save buttons disabled by the clearing below,
      // so it is the background run that has to enable them.
      form_->BackgroundPieces = from;
      Run();
      QVERIFY(WaitForRun());
      QVERIFY(form_->Button1->isEnabled());
      QVERIFY(form_->Button2->isEnabled());
      // 清除 leaves nothing to save in its box.
      QTest::mouseClick(form_->Button4, Qt::LeftButton);
      QVERIFY(!form_->Button1->isEnabled());
      QVERIFY(form_->Button2->isEnabled());
      QTest::mouseClick(form_->Button5, Qt::LeftButton);
      QVERIFY(!form_->Button2->isEnabled());
    }
    // A run of nothing gives empty listings: nothing to save either.
    SetInput(QString());
    Run();
    QVERIFY(!form_->Button1->isEnabled());
    QVERIFY(!form_->Button2->isEnabled());
  }

  void failedLoadKeepsTheInputBox() {
    // Replaces the first words with known text, so that keeping it can be told from resetting the
    // box.
    SetInput(QStringLiteral("keep me"));
    const QString missing = Path("missing.txt");
    dialogs_->OpenAnswers = {missing};
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    QCOMPARE(dialogs_->Errors, QStringList({QStringLiteral("无法打开文件 ") + missing}));
    QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("keep me"));
  }

  void cancelledDialogsDoNothing() {
    // The save button works only once there is a listing; without this run its click would not
    // reach the dialog at all.
    Run();
    const QString code = form_->Memo2->toPlainText();
    QTest::mouseClick(form_->Button1, Qt::LeftButton);  // no answer: cancelled
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    QVERIFY(dialogs_->Errors.isEmpty());
    QCOMPARE(form_->Memo2->toPlainText(), code);
    QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("请在这里输入您要处理的字串"));
    // A cancelled dialog must not change the name offered the next time.
    QCOMPARE(form_->SaveDialog1FileName, QString());
    QCOMPARE(dialogs_->ProposedNames, QStringList{QString()});  // the save dialog was opened
  }

  void closingOnlyHides() {
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    // The window object and its texts outlive the closing, so the run below still converts the
    // first input line into 13 entries.
    form_->show();
    Run();
    QCOMPARE(Numbers(CodeEntries(form_->Memo2->toPlainText())), OneTo(13));
  }

  void longRunGoesOffTheThreadWithProgressAndBusyCursor() {
    // 40000 pieces are enough to start a background run with BackgroundPieces left as it is.
    SetInput(LongText(40000));
    const QString code = form_->Memo2->toPlainText();
    QVERIFY(!form_->ProgressBar1->isVisible());
    QSignalSpy running(form_.get(), &TForm3::RunningChanged);
    Run();
    // The click has returned: the run goes on while the window is usable.
    QVERIFY(form_->Running());
    // Exactly one signal at the start and one more at the end. The main window's own button
    // depends on these, as runTheMainWindowRefusesWhileConverting shows.
    QCOMPARE(running.size(), 1);
    QCOMPARE(running[0][0].toBool(), true);
    QVERIFY(form_->ProgressBar1->isVisible());
    QVERIFY(form_->Button7->isVisible());
    QCOMPARE(form_->Button7->text(), QString::fromUtf8("取消"));
    QCOMPARE(form_->ProgressBar1->value(), 0);
    QVERIFY(!form_->Button3->isEnabled());
    QCOMPARE(form_->cursor().shape(), Qt::BusyCursor);
    // A text box's viewport has its own cursor, which hides the window's, so the busy cursor has
    // to be set on all three boxes as well.
    for (QPlainTextEdit* memo : {form_->Memo1, form_->Memo2, form_->Memo3})
      QCOMPARE(memo->viewport()->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(form_->Memo2->toPlainText(), code);  // nothing shown before the end
    // The window repaints meanwhile: typing into the input box shows.
    QTest::keyClick(form_->Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form_->Memo1, QStringLiteral("x"));
    QVERIFY(form_->Memo1->toPlainText().endsWith(QStringLiteral("x")));
    // The bar moves on, and never back.
    QSignalSpy bar(form_->ProgressBar1, &QProgressBar::valueChanged);
    // Waiting here also processes the events that move the bar; the spy set up just before records
    // each change.
    QVERIFY(WaitForRun());
    int last = 0;
    for (const QList<QVariant>& value : bar) {
      QVERIFY(value[0].toInt() >= last);
      last = value[0].toInt();
    }
    // Without this, a bar that never moved would leave the spy empty and pass the loop above.
    QVERIFY2(last > 0, "the progress bar showed the run going on");

    QCOMPARE(running.size(), 2);
    QCOMPARE(running[1][0].toBool(), false);
    QVERIFY(dialogs_->Errors.isEmpty());
    QVERIFY(!form_->ProgressBar1->isVisible());
    QVERIFY(!form_->Button7->isVisible());
    QVERIFY(form_->Button3->isEnabled());
    QCOMPARE(form_->cursor().shape(), Qt::ArrowCursor);
    // The box must get its text cursor back and not merely the window's arrow.
    QCOMPARE(form_->Memo2->viewport()->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(AsmEntryCount(form_->Memo3->toPlainText()), 40000);
    // 40000 is below 65536, so the remainder is 40000 itself and the last number equals the number
    // of pieces.
    QCOMPARE(Numbers(CodeEntries(form_->Memo2->toPlainText())).back(), 40000 % 65536);
  }

  // The same text by both roads, in both modes, with pieces that straddle
  // characters and bytes that are none: the same listings to the byte.
  void backgroundListingsAreTheSynchronousOnes_data() {
    QTest::addColumn<bool>("oneByte");
    QTest::newRow("two-byte pieces") << false;
    QTest::newRow("one-byte pieces") << true;
  }
  void backgroundListingsAreTheSynchronousOnes() {
    QFETCH(bool, oneByte);
    if (oneByte) QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
    main_->Change([&](auto& s) { s.FormatIndex = 4; });
    main_->Change([&](auto& s) { s.Font.Size = 20; });
    // The odd letters shift the pairs: "a每天" is 61 C3 BF CC EC, giving the pieces 61 C3 and BF CC
    // with EC dropped. The empty line gives no piece.
    SetInput(QString::fromUtf8("a每天\nxyz学习\n\n") + LongText(1500) + QChar(0xF7FF) + QStringLiteral("q"));
    // No input reaches this limit, so the run ends within the click and its listings serve as the
    // reference.
    form_->BackgroundPieces = std::numeric_limits<std::size_t>::max();
    Run();
    QVERIFY(!form_->Running());
    const QString code = form_->Memo2->toPlainText();
    const QString assembler = form_->Memo3->toPlainText();
    QVERIFY(AsmEntryCount(assembler) > 300);
    QVERIFY2(assembler.size() > 4 * 64 * 1024, "a listing long enough to be laid out in several slices");

    // Wipes the first run's listings, so that the equality checked below can come only from the
    // second run.
    form_->Memo2->setPlainText(QStringLiteral("old"));
    form_->Memo3->setPlainText(QStringLiteral("old"));
    form_->BackgroundPieces = 1;
    Run();
    QVERIFY(form_->Running());
    QVERIFY(WaitForRun());
    QVERIFY(dialogs_->Errors.isEmpty());
    QCOMPARE(form_->Memo2->toPlainText(), code);
    QCOMPARE(form_->Memo3->toPlainText(), assembler);
    // And the saved bytes of the background run.
    dialogs_->SaveAnswers = {Path("c.txt")};
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    glyph::TGetOneWordCode expected(*canvas_);
    expected.Settings.Font.Name = kFace;
    expected.Settings.Font.Size = 20;
    expected.Settings.FormatIndex = 4;
    expected.Settings.BitOrder = 1;
    expected.Settings.Direction = 1;
    // The bit order and direction set above are the ones in force when a test changes neither; the
    // piece size has to follow the radio button chosen for this row.
    expected.Settings.DoubleByte = oneByte ? 0 : 1;
    // Uses the box's own text, so the lines handed to the converter have the same bytes as those
    // of the run.
    const batchtext::GbkLines lines = batchtext::BoxTextToGbkLines(form_->Memo1->toPlainText());
    QVERIFY(lines.ok());
    const glyph::BatchListings want = glyph::ConvertToMemory(expected, lines.Lines);
    QCOMPARE(ReadFile(Path("c.txt")), QByteArray::fromStdString(want.CodeText));
  }

  void cancelLeavesBothBoxesAsTheyWere() {
    // Texts that no run produces, so that even a short write by the cancelled run would be seen.
    form_->Memo2->setPlainText(QStringLiteral("code before"));
    form_->Memo3->setPlainText(QStringLiteral("assembler before"));
    SetInput(LongText(40000));
    Run();
    QVERIFY(form_->Running());
    // Set up before the click, so the end of the cancelled run cannot be missed, however soon it
    // comes.
    QSignalSpy ended(form_.get(), &TForm3::BackgroundRunEnded);
    QTest::mouseClick(form_->Button7, Qt::LeftButton);
    // The window is free again as soon as the click returns, even if the thread has yet to finish
    // its work.
    QVERIFY(!form_->Running());
    QVERIFY(!form_->ProgressBar1->isVisible());
    QVERIFY(!form_->Button7->isVisible());
    QVERIFY(form_->Button3->isEnabled());
    QCOMPARE(form_->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(form_->Label4->text(), QString::fromUtf8("已取消，输出框保持原样。"));
    QCOMPARE(form_->Memo2->toPlainText(), QStringLiteral("code before"));
    QCOMPARE(form_->Memo3->toPlainText(), QStringLiteral("assembler before"));

    // The cancelled run ends on its own and never reaches the boxes; a new
    // run afterwards delivers only its own listings.
    QVERIFY(ended.size() == 1 || ended.wait(30000));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(form_->Memo2->toPlainText(), QStringLiteral("code before"));
    QCOMPARE(form_->Memo3->toPlainText(), QStringLiteral("assembler before"));
    SetInput(QString::fromUtf8("每天"));
    form_->BackgroundPieces = 1;
    Run();
    QVERIFY(WaitForRun());
    // One end from the cancelled run and one from this one: cancelling does not suppress the
    // signal, and neither run reports twice.
    QCOMPARE(ended.size(), 2);
    // Two entries, numbered from 1, and nothing from the 40000 pieces of the cancelled input.
    QCOMPARE(Numbers(CodeEntries(form_->Memo2->toPlainText())), OneTo(2));
    QCOMPARE(AsmEntryCount(form_->Memo3->toPlainText()), 2);
  }

  void closingTheWindowMidwayIsSafe() {
    SetInput(LongText(40000));
    Run();
    QVERIFY(form_->Running());
    form_.reset();  // cancels and waits for the run's thread
    // Its completion, posted to the gone window, is dropped; a new window
    // converts as usual.
    QCoreApplication::sendPostedEvents();
    form_ = std::make_unique<TForm3>(main_->Feed.get(), *canvas_, *dialogs_);
    form_->BackgroundPieces = 1;
    Run();
    QVERIFY(WaitForRun());
    // The new window starts from the usual first input line, so it takes nothing over from the
    // interrupted run.
    QCOMPARE(Numbers(CodeEntries(form_->Memo2->toPlainText())), OneTo(13));
  }

  void splitPiecesAreReported_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("oneByte");
    QTest::addColumn<QString>("report");
    QTest::newRow("clean") << QString::fromUtf8("每天\nab") << false << QString();
    QTest::newRow("splits from line 2")
        << QString::fromUtf8("每天\na每每\n学习\nb每") << false
        << QString::fromUtf8("有3个字块拆开了汉字，第一处在第2行；请让汉字前的半角字符成对（可补空格）。");
    // With one byte per piece every hanzi is cut by design, so there is nothing to warn about.
    QTest::newRow("one-byte mode says nothing") << QString::fromUtf8("a每每") << true << QString();
    // The advice taken: an even number of half-width characters before each hanzi.
    QTest::newRow("padded as advised") << QString::fromUtf8("每天\na 每每\n学习\nb 每") << false << QString();
  }
  void splitPiecesAreReported() {
    QFETCH(QString, input);
    QFETCH(bool, oneByte);
    QFETCH(QString, report);
    if (oneByte) QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
    SetInput(input);
    // The report has to be the same whether the run ends within the click or on the other thread.
    for (std::size_t from : {std::numeric_limits<std::size_t>::max(), std::size_t{1}}) {
      form_->BackgroundPieces = from;
      Run();
      QVERIFY(WaitForRun());
      QCOMPARE(form_->Label4->text(), report);
      // The label stays visible even when the report is empty.
      QCOMPARE(form_->Label4->isVisible(), true);
    }
    // Still cut as before: the "a" pairs with the first byte of 每.
    if (!report.isEmpty()) {
      const auto entries = CodeEntries(form_->Memo2->toPlainText());
      QCOMPARE(int(entries.size()), 2 + 2 + 2 + 1);
      QVERIFY(entries[2].Piece.startsWith(QLatin1Char('a')));
    }
  }

  void runTheMainWindowRefusesWhileConverting() {
    ScriptedDialogs dialogs;
    TForm1 form1(dialogs);
    // Declared after the main window because it uses that window's canvas. Locals are destroyed in
    // reverse order, so it goes first, and the dialogs outlive both.
    TForm3 form3(&form1, form1.Image2Canvas(), dialogs);
    form1.SetBatchWindow(&form3);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    QTest::mouseClick(form1.Button2, Qt::LeftButton);
    QVERIFY(form3.isVisible());
    form3.Memo1->setPlainText(LongText(40000));
    QTest::mouseClick(form3.Button3, Qt::LeftButton);
    QVERIFY(form3.Running());
    QVERIFY(!form1.Button2->isEnabled());
    QVERIFY(!form3.Button3->isEnabled());
    // A second run is refused, by the button and by the handler.
    form3.hide();
    QTest::mouseClick(form1.Button2, Qt::LeftButton);
    QVERIFY(!form3.isVisible());
    const QString before = form3.Memo2->toPlainText();
    // Calls the handler past the disabled button, so the refusal has to come from the handler too.
    form3.Button3Click();
    QVERIFY(form3.Running());

    // The main window stays usable: typing renders its panes meanwhile.
    QTest::keyClicks(form1.Edit2, QStringLiteral("A"));
    QVERIFY(!form1.Memo1->toPlainText().isEmpty());
    // Kept to show later that the end of the run does not overwrite what the main window displays.
    const QString pane = form1.Memo1->toPlainText();

    // Processes events while it polls; a blocking sleep would keep the run's result from ever
    // being delivered.
    QVERIFY(QTest::qWaitFor([&] { return !form3.Running(); }, 30000));
    QVERIFY(dialogs.Errors.isEmpty());
    QVERIFY(form1.Button2->isEnabled());
    QVERIFY(form3.Button3->isEnabled());
    // A second run started by the direct call would have changed this count or left the window
    // running.
    QCOMPARE(AsmEntryCount(form3.Memo3->toPlainText()), 40000);  // one run's listings
    QCOMPARE(form1.Memo1->toPlainText(), pane);
    QTest::mouseClick(form1.Button2, Qt::LeftButton);
    QVERIFY(form3.isVisible());
  }

  void loadShowsTheReadingAndLoadsAgainAsTheOther() {
    QVERIFY(!form_->Label5->isVisible());
    QVERIFY(!form_->Button8->isVisible());
    // A BOM: UTF-8 first; the same bytes as GBK are other characters.
    const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("每天").toUtf8();
    WriteFile(Path("u.txt"), utf8);
    dialogs_->OpenAnswers = {Path("u.txt")};
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    QVERIFY(dialogs_->Errors.isEmpty());
    QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("每天"));
    QVERIFY(form_->Label5->isVisible());
    QCOMPARE(form_->Label5->text(), QString::fromUtf8("已按UTF-8读入"));
    QCOMPARE(form_->Button8->text(), QString::fromUtf8("改按GBK重新读入"));

    // The button reads the same file again without a dialog: only one name was queued, and the
    // first load used it.
    QTest::mouseClick(form_->Button8, Qt::LeftButton);
    QVERIFY(dialogs_->Errors.isEmpty());
    const std::string asGbk = utf8.toStdString();
    // Read as GBK, the byte order mark is not removed; its bytes turn into characters of the text
    // like the rest.
    QCOMPARE(form_->Memo1->toPlainText(), batchtext::GbkToBoxText(asGbk));
    QVERIFY(form_->Memo1->toPlainText() != QString::fromUtf8("每天"));
    QCOMPARE(form_->Label5->text(), QString::fromUtf8("已按GBK读入"));
    QCOMPARE(form_->Button8->text(), QString::fromUtf8("改按UTF-8重新读入"));
    // The GBK reading keeps every byte: a run pairs the file's own bytes.
    Run();
    const auto entries = CodeEntries(form_->Memo2->toPlainText());
    // Three bytes of mark and six of text make 9, so 4 pieces with the last byte dropped. Had the
    // mark been lost there would be 3.
    QCOMPARE(int(entries.size()), utf8.size() / 2);

    QTest::mouseClick(form_->Button8, Qt::LeftButton);
    QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("每天"));
    QCOMPARE(form_->Label5->text(), QString::fromUtf8("已按UTF-8读入"));

    // Typing into the box: the reading no longer describes it.
    QTest::keyClicks(form_->Memo1, QStringLiteral("x"));
    // Both the label and the button disappear, since loading again would throw away what was
    // typed.
    QVERIFY(!form_->Label5->isVisible());
    QVERIFY(!form_->Button8->isVisible());
  }

  void aReadingThatDoesNotFitChangesNothing() {
    // GBK bytes that are no UTF-8: read as GBK; as UTF-8 they are refused,
    // naming the line.
    WriteFile(Path("g.txt"), "ab\r\n" + kMeiGbk + kTianGbk);
    dialogs_->OpenAnswers = {Path("g.txt")};
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("ab\n每天"));
    QCOMPARE(form_->Label5->text(), QString::fromUtf8("已按GBK读入"));
    QTest::mouseClick(form_->Button8, Qt::LeftButton);
    QCOMPARE(dialogs_->Errors,
             QStringList{QString::fromUtf8("文件不是有效的UTF-8文本：第2行有不属于UTF-8的字节。文件未载入。")});
    // The text is checked before the box is touched, so a refused reading leaves the box, the
    // label and the button as they were.
    QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("ab\n每天"));
    QCOMPARE(form_->Label5->text(), QString::fromUtf8("已按GBK读入"));
    QVERIFY(form_->Button8->isVisible());

    // The file has gone: the file layer's text, and nothing changes.
    QVERIFY(QFile::remove(Path("g.txt")));
    QTest::mouseClick(form_->Button8, Qt::LeftButton);
    QCOMPARE(dialogs_->Errors.size(), 2);
    QCOMPARE(dialogs_->Errors[1], QStringLiteral("无法打开文件 ") + Path("g.txt"));
    QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("ab\n每天"));
  }

  // A valid UTF-8 file with a character GBK lacks is told apart from one that
  // is no UTF-8.
  void aUtf8CharacterGbkLacksIsNamed() {
    // The file is sound UTF-8 with its mark, so the message must name the character and its line
    // and not complain about invalid bytes.
    WriteFile(Path("u.txt"), QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("每\n天😀").toUtf8());
    dialogs_->OpenAnswers = {Path("u.txt")};
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    QCOMPARE(dialogs_->Errors.size(), 1);
    QVERIFY2(dialogs_->Errors[0].contains(QString::fromUtf8("第2行的字符“😀”")), qPrintable(dialogs_->Errors[0]));
  }

  // Closing the window during a run cancels it: nothing goes on unseen, and
  // the main window's 执行 opens the window again.
  void closingDuringARunCancelsIt() {
    ScriptedDialogs dialogs;
    TForm1 form1(dialogs);
    TForm3 form3(&form1, form1.Image2Canvas(), dialogs);
    form1.SetBatchWindow(&form3);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    QTest::mouseClick(form1.Button2, Qt::LeftButton);
    // The window has to be really on screen, as the test is about closing it with a run under way.
    QVERIFY(QTest::qWaitForWindowExposed(&form3));
    const QString code = form3.Memo2->toPlainText();
    form3.Memo1->setPlainText(LongText(40000));
    QTest::mouseClick(form3.Button3, Qt::LeftButton);
    QVERIFY(form3.Running());
    QVERIFY(!form1.Button2->isEnabled());
    QSignalSpy ended(&form3, &TForm3::BackgroundRunEnded);
    // Closing counts as pressing cancel: Running() turns false and the main window's button is
    // enabled again before the thread has necessarily ended.
    QVERIFY(form3.close());
    QVERIFY(!form3.isVisible());
    QVERIFY(!form3.Running());
    QVERIFY(form1.Button2->isEnabled());
    QVERIFY(ended.size() == 1 || ended.wait(30000));
    // Compared after the run has reported its end, so a late delivery into the hidden window would
    // be caught.
    QCOMPARE(form3.Memo2->toPlainText(), code);
    QTest::mouseClick(form1.Button2, Qt::LeftButton);
    QVERIFY(form3.isVisible());
    QVERIFY(form3.Button3->isEnabled());
    // The note about the cancelled run is still there when the window is opened again, which
    // explains the unchanged boxes.
    QCOMPARE(form3.Label4->text(), QString::fromUtf8("已取消，输出框保持原样。"));
    QCOMPARE(form3.cursor().shape(), Qt::ArrowCursor);
  }

  void withTheRealMainWindow() {
    ScriptedDialogs dialogs;
    TForm1 form1(dialogs);
    TForm2 form2;
    TForm3 form3(&form1, form1.Image2Canvas(), dialogs);
    form1.SetAboutWindow(&form2);
    form1.SetBatchWindow(&form3);
    // Shown before the main window on purpose, so that there is something for the main window's
    // first showing to hide.
    form3.show();
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    QVERIFY2(!form3.isVisible(), "the first showing of the main window hides the batch window");
    QTest::mouseClick(form1.Button2, Qt::LeftButton);
    QVERIFY(form3.isVisible());

    // Settings of the moment: 8 x 16, picked in the main window's own list.
    form1.ComboBox2->setCurrentIndex(1);
    form1.ComboBox1->setEditText(QString::fromLatin1(kFace));
    QTest::mouseClick(form3.Button3, Qt::LeftButton);
    QVERIFY(dialogs.Errors.isEmpty());
    auto entries = CodeEntries(form3.Memo2->toPlainText());
    QCOMPARE(Numbers(entries), OneTo(13));
    // 8 x 16 is 128 dots, which at one bit each make 16 bytes.
    for (const auto& e : entries) QCOMPARE(e.Values.size(), std::size_t{16});

    // The main window keeps working beside it, and a run does not touch its panes.
    form1.ComboBox2->setEditText(QStringLiteral("?"));
    // Taken after the edit, because changing the size may itself redraw the pane; from here on
    // only the batch run could alter it.
    const QString pane = form1.Memo1->toPlainText();
    QTest::mouseClick(form3.Button3, Qt::LeftButton);
    entries = CodeEntries(form3.Memo2->toPlainText());
    QCOMPARE(entries.front().Values.size(), std::size_t{32});  // no item: 16 x 16
    QCOMPARE(form1.Memo1->toPlainText(), pane);
  }
};

// Supplies main() with the application object that widgets need, then runs the private slots in
// the order they are declared.
QTEST_MAIN(TestBatchWindow)
#include "test_batch_window.moc"
