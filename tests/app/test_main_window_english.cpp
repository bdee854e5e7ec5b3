// The main window in English, started as the program starts it: with
// --lang en or PIXANTO_LANG=en (ctest runs it both ways). The Chinese window
// is built first as the reference the English one must match in everything
// but its texts.
#include <QClipboard>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cstring>
#include <vector>

#include "app/ComboIndex.h"
#include "app/FileLayerText.h"
#include "app/Language.h"
#include "glyph/io/file_error.h"
#include "glyph/core/dot_grid.h"
#include "test_main_window_fixture.h"

namespace {

// Set before QApplication exists and read once, in initTestCase(), which hands it to
// ChooseUiLanguage() together with PIXANTO_LANG. It stays empty when --lang is missing or is the
// last argument with no value after it.
std::optional<QString> langOption;  // --lang, taken from the command line by main()

// Looks at UTF-16 code units: both halves of a surrogate pair are above 0x80, so characters
// outside the basic plane are caught too. An empty text counts as ASCII.
bool IsAscii(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

// Every text the window shows of its own (the font families are the system's).
QStringList ShownTexts(TForm1& f) {
  // ComboBox1 is left out of the lists below because it holds the font families, whose names may
  // be in any script.
  QStringList texts{f.windowTitle()};
  for (const QLabel* label : f.findChildren<QLabel*>()) texts << label->text();
  for (const QAbstractButton* button : f.findChildren<QAbstractButton*>())
    texts << button->text() << button->toolTip();
  for (const QMenu* menu : f.menuBar()->findChildren<QMenu*>()) {
    texts << menu->title();
    for (const QAction* action : menu->actions()) texts << action->text();
  }
  for (const QComboBox* box : {f.ComboBox2, f.ComboBox3, f.ComboBox4})
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  // A null QString equals an empty one, so this drops every empty entry, such as buttons without a
  // caption or tool tip and menu separators. The size of the result then counts real texts only.
  texts.removeAll(QString());
  return texts;
}

// One rendering, with the settings read back from the form and the drawing after the typing, not
// the ones asked for. The -1 defaults match no list item, so a value that was not filled in cannot
// pass for a real index.
struct Listing {
  QString Code, Asm;
  int Format = -1, BitOrder = -1, Direction = -1;
};

// "字" at the given list items, chosen by typing the item texts.
Listing RenderWith(TForm1& f, int format, int bitOrder, int direction) {
  // Typing the item's text, instead of setting the index, sends the text through the form's own
  // lookup. A translated text that no longer led to its item would show up in the returned
  // indices. The character comes last, so the listings are read after all three lists are set.
  TypeIntoList(f.ComboBox2, f.ComboBox2->itemText(format));
  TypeIntoList(f.ComboBox3, f.ComboBox3->itemText(bitOrder));
  TypeIntoList(f.ComboBox4, f.ComboBox4->itemText(direction));
  TypeInto(f.Edit2, QStringLiteral("字"));
  return {f.Memo1->toPlainText(), f.Memo2->toPlainText(), f.EnvSet.FormatIndex,
          f.MyDraw->BitOrder, f.MyDraw->Direction};
}

struct Settings {
  int Format, BitOrder, Direction;
};
// Each format from 0 to 4 appears once, and the four pairs of bit order and direction all occur.
// The position of a row is also its position in chinese_, so the order must be the same for both
// windows.
const Settings kSettings[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}, {3, 1, 0}, {4, 0, 0}};

}  // namespace

// Qt Test runs initTestCase() before the other slots, and they depend on it: it fills the members
// below from a Chinese window, then installs English for the whole process. After that each slot
// that needs a window builds its own, so no document state passes between them. A slot ending in
// _data supplies the rows for the slot of the same name, which runs once per row.
class EnglishMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyTextIsEnglish();
  void sampleOfTexts_data();
  void sampleOfTexts();
  void listItemsKeepTheirIndicesAndTheBytes();
  void questionsAreEnglish_data();
  void questionsAreEnglish();
  void pasteErrorsAndHintAreEnglish_data();
  void pasteErrorsAndHintAreEnglish();
  void pasteQuestionAndNoticeAreEnglish();
  void refusalsOfTheCharacterFieldAreEnglish();
  void fileErrorsNameTheFile();
  void fileLayerTextsAreTheFileLayersOwn();
  void toolTipsAreEnglish();
  void qtsOwnTextsStayEnglish();

 private:
  std::vector<Listing> chinese_;
  QStringList chineseFormats_, chineseDirections_;
};

void EnglishMainWindowTest::initTestCase() {
  {
    // The inner block destroys the Chinese window before the language is installed. What must
    // outlast it is copied into the members.
    Shown f;
    for (const Settings& s : kSettings)
      chinese_.push_back(RenderWith(*f, s.Format, s.BitOrder, s.Direction));
    for (int i = 0; i < f->ComboBox2->count(); ++i) chineseFormats_ << f->ComboBox2->itemText(i);
    for (int i = 0; i < f->ComboBox4->count(); ++i) chineseDirections_ << f->ComboBox4->itemText(i);
    }
  // Rows 0 and 1 differ in all three settings. Were their listings equal, the later comparison of
  // bytes could succeed without the settings having had any effect.
  QVERIFY(chinese_[0].Code != chinese_[1].Code);  // the settings reached the listing
  const UiLanguage language = ChooseUiLanguage(langOption, qEnvironmentVariable("PIXANTO_LANG"));
  // A failure in initTestCase() keeps Qt Test from running the other slots, so a start without the
  // language setting ends here with a hint and not with a failure in every slot.
  QVERIFY2(language == UiLanguage::English, "run with --lang en or PIXANTO_LANG=en");
  QVERIFY(InstallUiLanguage(*QCoreApplication::instance(), language));
}

void EnglishMainWindowTest::everyTextIsEnglish() {
  Shown f;
  const QStringList texts = ShownTexts(*f);
  // Keeps the loop below from passing on an empty or nearly empty list, should the collection stop
  // finding widgets.
  QVERIFY(texts.size() > 30);
  for (const QString& text : texts) QVERIFY2(IsAscii(text), qPrintable(text));
  QCOMPARE(f->windowTitle(), QStringLiteral("Pixanto - NewFile.shp"));
}

// The ASCII check alone would accept any Latin text, so these rows pin exact wordings. The & marks
// the access key and is part of the text: "Paste Co&de" answers to D.
void EnglishMainWindowTest::sampleOfTexts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::newRow("character") << "Label1" << "Character:";
  QTest::newRow("bold") << "CheckBox1" << "Bold";
  QTest::newRow("run") << "Button2" << "Run";
  QTest::newRow("drawing tools") << "Label4" << "Drawing tools";
  QTest::newRow("format") << "Label5" << "Format:";
  QTest::newRow("assembler") << "Label7" << "Assembler code:";
  QTest::newRow("save picture") << "SavePicture1" << "Save &Picture...";
  QTest::newRow("paste code") << "PasteCode1" << "Paste Co&de";
  QTest::newRow("redo") << "Redo1" << "&Redo";
  QTest::newRow("export") << "ExportTable1" << "Expor&t Font Table...";
}

void EnglishMainWindowTest::sampleOfTexts() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  Shown f;
  // Looking up by object name and reading the "text" property lets one slot handle labels,
  // buttons, check boxes and menu actions, which share no class with a text() method. An object
  // without that property gives an empty string and fails the comparison.
  QObject* item = f->findChild<QObject*>(name);
  QVERIFY(item);
  QCOMPARE(item->property("text").toString(), text);
}

void EnglishMainWindowTest::listItemsKeepTheirIndicesAndTheBytes() {
  Shown f;
  // The same number of items, all of them translated, none alike.
  QCOMPARE(f->ComboBox2->count(), static_cast<int>(glyph::kFormatItemTexts.size()));
  QCOMPARE(f->ComboBox4->count(), static_cast<int>(glyph::kDirectionItemTexts.size()));
  for (int i = 0; i < f->ComboBox2->count(); ++i) {
    QCOMPARE(chineseFormats_[i], QString::fromUtf8(glyph::kFormatItemTexts[i].data()));
    QVERIFY(f->ComboBox2->itemText(i) != chineseFormats_[i]);
    // findText() returns the first match, so getting i back proves that no earlier item has the
    // same text. With two equal items, typing the text could not select the second.
    QCOMPARE(f->ComboBox2->findText(f->ComboBox2->itemText(i)), i);
  }
  QCOMPARE(f->ComboBox4->itemText(0), QStringLiteral("Horizontal"));
  QCOMPARE(f->ComboBox4->itemText(1), QStringLiteral("Vertical"));
  // The start selection is the same items.
  QCOMPARE(f->EnvSet.FormatIndex, 2);
  QCOMPARE(f->ComboBox2->currentText(), QStringLiteral(" 16 * 16 dots"));
  QCOMPARE(f->MyDraw->BitOrder, 1);
  // A typed English item text selects its index, and the bytes are those of
  // the Chinese window at the same items.
  for (std::size_t k = 0; k < std::size(kSettings); ++k) {
    const Settings& s = kSettings[k];
    const Listing en = RenderWith(*f, s.Format, s.BitOrder, s.Direction);
    QCOMPARE(en.Format, s.Format);
    QCOMPARE(en.BitOrder, s.BitOrder);
    QCOMPARE(en.Direction, s.Direction);
    // Checks the reference as well: if typing had missed the item in the Chinese window, equal
    // bytes would prove nothing about this index.
    QCOMPARE(chinese_[k].Format, s.Format);
    QCOMPARE(en.Code, chinese_[k].Code);
    QCOMPARE(en.Asm, chinese_[k].Asm);
  }
  // The Chinese item text is not an item of the English list.
  TypeIntoList(f->ComboBox4, chineseDirections_[0]);
  QCOMPARE(ItemIndexOf(*f->ComboBox4), -1);
}

void EnglishMainWindowTest::questionsAreEnglish_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("question");
  QTest::newRow("new") << "new" << "The file has changed. Save it?";
  QTest::newRow("close") << "close" << "The file has changed. Save it?";
  QTest::newRow("save as") << "save as" << "The file exists already. Replace it?";
}

void EnglishMainWindowTest::questionsAreEnglish() {
  QFETCH(QString, command);
  QFETCH(QString, question);
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("kept.shp"));
  {
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
  }
  Shown f;
  // The typed character makes the document modified; without it, New and Close would have nothing
  // to ask about.
  TypeInto(f->Edit2, QStringLiteral("A"));
  // Only "save as" keeps this answer, where Cancel declines the replacement. The other two
  // commands overwrite it with No, which drops the changes and lets the command go on.
  f.Dialogs.Answers = {QMessageBox::Cancel};
  if (command == "new") {
    f.Dialogs.Answers = {QMessageBox::No};
    QTest::keyClick(f.Form.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f->Edit2->text().isEmpty());
  } else if (command == "close") {
    f.Dialogs.Answers = {QMessageBox::No};
    QVERIFY(f->close());
  } else {
    f.Dialogs.SaveAnswers = {existing};
    f->SaveAs1->trigger();
  }
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
  QCOMPARE(f.Dialogs.Questions[0].Text, question);
  QVERIFY(f.Dialogs.Errors.isEmpty());
  // For "save as" this shows that Cancel came before any writing: the file still has its old
  // content although its path was chosen in the dialog.
  QFile kept(existing);
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(kept.readAll(), QByteArray("keep me"));
}

void EnglishMainWindowTest::pasteErrorsAndHintAreEnglish_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("message");
  QTest::newRow("not a value") << "DB 1,2\nDB x" << "Paste Code: \"x\" on line 2 is not a value";
  QTest::newRow("out of range") << "{1,\n\n300}"
                                << "Paste Code: the value 300 on line 3 is outside -128 to 255";
  QTest::newRow("short glyph") << "1,2,3"
                               << "Paste Code: the glyph from line 1 on has only 3 bytes; it needs 32";
  QTest::newRow("empty") << "" << "Paste Code: the clipboard holds no values to decode";
}

// The question and the notice of 粘贴代码 in English.
void EnglishMainWindowTest::pasteQuestionAndNoticeAreEnglish() {
  Shown f;
  // Eight bytes make 64 dots, which is 8 x 8, while the window starts at 16 x 16; this mismatch
  // brings up the question. Doubling the text gives the two glyphs that the notice counts.
  const QString glyph = QStringLiteral("; A\nDB 255,128,128,128,128,128,128,128\n");
  QGuiApplication::clipboard()->setText(glyph + glyph);
  f.Dialogs.Answers = {QMessageBox::Yes};
  QTest::keyClick(f.Form.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(f.Dialogs.Questions.size(), 1u);
  QCOMPARE(f.Dialogs.Questions[0].Text,
           QStringLiteral("Paste Code: the listing's glyphs have 8 bytes each, as 8×8 dots have; "
                          "the current 16×16 dots take 32 bytes. Switch to 8×8 dots?"));
  QCOMPARE(f.Dialogs.Notices,
           QStringList{QStringLiteral("Paste Code: the listing holds 2 glyphs; the first was pasted.")});
  // 255 lights 8 dots and each of the seven 128s lights one: 8 + 7 = 15. The second glyph would
  // add to this or change it only if it were pasted too.
  QCOMPARE(LitCount(*f), 15);
}

void EnglishMainWindowTest::pasteErrorsAndHintAreEnglish() {
  QFETCH(QString, clipboard);
  QFETCH(QString, message);
  Shown f;
  QGuiApplication::clipboard()->setText(clipboard);
  QTest::keyClick(f.Form.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  // A refused paste must leave the document as it was: one error, no lit dot, and not marked as
  // modified.
  QCOMPARE(f.Dialogs.Errors, QStringList{message});
  QCOMPARE(LitCount(*f), 0);
  QVERIFY(!f->Modified);
  // Vertical, D0-->D7 at the start: column 9, row 10 is bit 2 of byte 25.
  for (const QPoint& p : {CellPoint(*f, 8, 10), CellPoint(*f, 9, 10)}) QTest::mouseMove(f->Image1, p);
  QApplication::processEvents();
  QCOMPARE(f->Label14->text(), QStringLiteral("column 9 row 10 → byte 25 D2"));
}

void EnglishMainWindowTest::refusalsOfTheCharacterFieldAreEnglish() {
  Shown f;
  f->activateWindow();
  // Paste acts on the focused text box, and a widget has the keyboard focus only in an active
  // window.
  QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
  TypeInto(f->Edit2, QStringLiteral("A"));
  // Hides any earlier tip, so that the wait below can end only on the tip of this refusal. The
  // same is done before the second one.
  QToolTip::hideText();
  QGuiApplication::clipboard()->setText(QStringLiteral("\u0E01"));  // a Thai letter: not in GBK
  f->Paste1->trigger();
  QTRY_VERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), QStringLiteral("GBK has no such character; it cannot be typed."));
  QToolTip::hideText();
  // The field holds two GBK bytes. "A" takes one and a Chinese character needs two, which would
  // make three.
  TypeText(f->Edit2, QStringLiteral("中"));  // one byte left
  QTRY_VERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), QStringLiteral("At most one Chinese character or two letters."));
  QToolTip::hideText();
  QCOMPARE(f->Edit2->text(), QStringLiteral("A"));
}

void EnglishMainWindowTest::fileErrorsNameTheFile() {
  QTemporaryDir dir;
  Shown f;
  const QString missing = dir.filePath(QStringLiteral("missing.shp"));
  f.Dialogs.OpenAnswers = {missing};
  QTest::keyClick(f.Form.get(), Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(f.Dialogs.Errors.size(), 1);
  QCOMPARE(f.Dialogs.Errors[0], QStringLiteral("Cannot open file ") + missing + "\nFile not found");
  // The picture's file type is offered in English; a folder that is not
  // there gives an error and no file.
  f.Dialogs.SaveAnswers = {dir.filePath(QStringLiteral("none/view.png"))};
  f->SavePicture1->trigger();
  QCOMPARE(f.Dialogs.Filters.last(), QStringLiteral("PNG picture (*.png)"));
  // Errors accumulate over the life of the window: the first is from the failed Open, the second
  // from this save.
  QCOMPARE(f.Dialogs.Errors.size(), 2);
  QVERIFY2(IsAscii(f.Dialogs.Errors[1]), qPrintable(f.Dialogs.Errors[1]));
}

// The English window shows the file layer's texts exactly as the
// command-line tool does.
void EnglishMainWindowTest::fileLayerTextsAreTheFileLayersOwn() {
  for (const int code : {2, 3, 4, 5, 100, 101, 106, 1013, glyph::kErrFileNotOpen, glyph::kErrFileTooLarge,
                         glyph::kErrFolderTakesNoFiles, glyph::kErrBusy, glyph::kErrRunningProgram,
                         glyph::kErrSymlinkLoop}) {
    // Each code is passed in both forms, as the exception and as its finished text, and both must
    // come out unchanged in English.
    QCOMPARE(app::FileLayerText(glyph::EInOutError(code)),
             QString::fromStdString(glyph::InOutErrorText(code)));
    QCOMPARE(app::FileLayerText(glyph::InOutErrorText(code)),
             QString::fromStdString(glyph::InOutErrorText(code)));
  }
  // The path within the message must survive as well, here with a space and with a character
  // outside ASCII.
  for (const std::string& text : {glyph::CannotOpenText("/tmp/x y.shp"), glyph::CannotCreateText("/tmp/中.png")})
    QCOMPARE(app::FileLayerText(text), QString::fromStdString(text));
}

void EnglishMainWindowTest::toolTipsAreEnglish() {
  Shown f;
  const std::pair<QToolButton*, const char*> tips[] = {
      {f->ToolButton1, "New"},   {f->ToolButton6, "Cut"},    {f->ToolButton9, "Text"},
      {f->ToolButton10, "Pen"},  {f->ToolButton14, "Eraser"}};
  for (const auto& [button, tip] : tips) QCOMPARE(button->toolTip(), QString::fromLatin1(tip));
}

// No Chinese translation of Qt's own texts is installed for English.
void EnglishMainWindowTest::qtsOwnTextsStayEnglish() {
  QStringList buttons;
  // Confirm() blocks in the event loop of its modal box, so the timer is set beforehand and fires
  // inside that loop. The lambda notes the captions and presses Escape, which lets Confirm()
  // return. This uses the real dialogs, because the scripted ones show no Qt buttons.
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  QWidget parent;
  QtDialogs().Confirm(&parent, QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  // The order of the buttons depends on the platform's style, so the captions are sorted before
  // comparing.
  buttons.sort();
  QCOMPARE(buttons, (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")}));
}

// As the program: "--lang LANG" is read before the test options.
int main(int argc, char* argv[]) {
  std::vector<char*> args(argv, argv + argc);
  // The bound i + 1 makes sure a value follows the option, so a trailing --lang is left in place.
  for (std::size_t i = 1; i + 1 < args.size(); ++i)
    if (std::strcmp(args[i], "--lang") == 0) {
      langOption = QString::fromLocal8Bit(args[i + 1]);
      // Both words are removed because Qt Test rejects options it does not know: "prog --lang en
      // -v2" becomes "prog -v2".
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      break;
    }
  // QApplication takes the count by reference and may remove the options it handles itself, so
  // qExec() gets what remains. Both count and args must outlive app, which their place before it
  // ensures.
  int count = static_cast<int>(args.size());
  QApplication app(count, args.data());
  EnglishMainWindowTest test;
  return QTest::qExec(&test, count, args.data());
}

#include "test_main_window_english.moc"
