// The line under the main window's view that says why a character came out
// blank: no installed font draws it, or its font failed to load the glyph.
// The test runs under a fontconfig configuration of its own with two fonts:
// DejaVu Sans as it is, and DejaVu Sans Mono with its outlines broken.
#include <stdlib.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Unit4.h"
#include "support/font_files.h"
#include "test_main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

using test_fonts::FontFileOf;
using test_fonts::WithBrokenOutlines;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The folder of the test's fonts and configuration, made before anything
// asks fontconfig for a font, removed at the end.
struct FontFixture {
  fs::path Dir;
  bool Ok = false;

  FontFixture() {
    const std::string sans = FontFileOf("DejaVu Sans"), mono = FontFileOf("DejaVu Sans Mono");
    FcFini();  // the next call reads the configuration named below
    std::string templ = (fs::temp_directory_path() / "pixanto-font-notice-XXXXXX").string();
    if (sans.empty() || mono.empty() || !::mkdtemp(templ.data())) return;
    Dir = templ;
    fs::create_directories(Dir / "fonts");
    std::ofstream(Dir / "fonts" / "sans.ttf", std::ios::binary) << ReadAll(sans);
    const std::string broken = WithBrokenOutlines(ReadAll(mono));
    if (broken.empty()) return;
    std::ofstream(Dir / "fonts" / "mono.ttf", std::ios::binary) << broken;
    std::ofstream(Dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                         "<fontconfig><dir>"
                                      << (Dir / "fonts").string() << "</dir><cachedir>" << (Dir / "cache").string()
                                      << "</cachedir></fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", (Dir / "fonts.conf").c_str(), 1);
    Ok = true;
  }
  ~FontFixture() {
    std::error_code ignored;
    if (!Dir.empty()) fs::remove_all(Dir, ignored);
  }
};

FontFixture* fixture = nullptr;

}  // namespace

class FontNoticeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QVERIFY2(fixture && fixture->Ok, "DejaVu Sans and DejaVu Sans Mono are the suite's fonts"); }
  void aCharacterNoFontDrawsIsSaidUnderTheView();
  void aGlyphTheFontFailsToLoadIsSaidUnderTheView();
  void theFontTableWindowCountsGlyphsTheFontFailedToLoad();
};

void FontNoticeTest::aCharacterNoFontDrawsIsSaidUnderTheView() {
  Shown f;
  QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("DejaVu Sans"));
  // Nothing to say: the line takes no room.
  QVERIFY(!f->Label15->isVisible());
  QCOMPARE(f->Label15->text(), QString());
  // Neither font of the fixture has a hanzi.
  TypeInto(f->Edit2, QStringLiteral("中"));
  QCOMPARE(LitCount(*f), 0);
  QVERIFY(f->Label15->isVisible());
  QCOMPARE(f->Label15->text(), QStringLiteral("没有已安装的字体能绘出“中”（U+4E2D），点阵为空白。"));
  // The hint line beside it is the mouse's: hovering leaves the notice alone.
  QTest::mouseMove(f->Image1, CellPoint(*f, 3, 3));
  QCOMPARE(f->Label15->text(), QStringLiteral("没有已安装的字体能绘出“中”（U+4E2D），点阵为空白。"));
  // A character the font draws clears it.
  TypeInto(f->Edit2, QStringLiteral("A"));
  QVERIFY(LitCount(*f) > 0);
  QCOMPARE(f->Label15->text(), QString());
  QVERIFY(!f->Label15->isVisible());
}

void FontNoticeTest::aGlyphTheFontFailsToLoadIsSaidUnderTheView() {
  Shown f;
  TypeInto(f->Edit2, QStringLiteral("A"));
  QCOMPARE(f->Label15->text(), QString());
  TypeIntoList(f->ComboBox1, QStringLiteral("DejaVu Sans Mono"));
  QCOMPARE(LitCount(*f), 0);
  QCOMPARE(f->Label15->text(), QStringLiteral("字体“DejaVu Sans Mono”无法载入“A”（U+0041）的字形，点阵为空白。"));
  TypeIntoList(f->ComboBox1, QStringLiteral("DejaVu Sans"));
  QVERIFY(LitCount(*f) > 0);
  QCOMPARE(f->Label15->text(), QString());
}

// The font-table window's report counts the slots the broken font left
// blank apart from the others, as its report file does.
void FontNoticeTest::theFontTableWindowCountsGlyphsTheFontFailedToLoad() {
  Shown f;
  TypeIntoList(f->ComboBox1, QStringLiteral("DejaVu Sans Mono"));
  TForm4 table(f.Form.get(), f->Image2Canvas(), f.Dialogs);
  table.show();
  QTest::mouseClick(table.OneByteButton, Qt::LeftButton);
  QTemporaryDir dir;
  f.Dialogs.SaveAnswers.push_back(dir.filePath(QStringLiteral("t.tsv")));
  QTest::mouseClick(table.ReportBrowseButton, Qt::LeftButton);
  QTest::mouseClick(table.StartButton, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!table.Running(), 60000);
  const std::string tsv = ReadAll(dir.filePath(QStringLiteral("t.tsv")).toStdString());
  int failed = 0;
  for (std::size_t at = tsv.find("\nload_failed_char\t"); at != std::string::npos;
       at = tsv.find("\nload_failed_char\t", at + 1))
    ++failed;
  QVERIFY2(failed > 0, tsv.c_str());
  QVERIFY2(table.ReportView->toPlainText().contains(QStringLiteral("字体无法载入字形，空白：%1").arg(failed)),
           qPrintable(table.ReportView->toPlainText()));
}

int main(int argc, char** argv) {
  FontFixture fonts;
  fixture = &fonts;
  QApplication app(argc, argv);
  FontNoticeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_main_window_font_notice.moc"
