#include "app/Unit3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>

#include <algorithm>
#include <exception>
#include <thread>
#include <string>
#include <utility>

#include "app/BatchText.h"
#include "app/ComboIndex.h"
#include "app/WidgetLook.h"
#include "glyph/batch/conversion.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"

namespace {

// Fonts of this window are regular weight throughout.
void SetLook(QWidget* w, const QColor& colour, int points) { app::SetLook(w, colour, false, points); }

template <typename W, typename... Args>
W* Make(QWidget* parent, const char* name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect rect) {
  auto* b = Make<QPushButton>(parent, name, QString::fromUtf8(text));
  b->setGeometry(rect);
  return b;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QPoint at) {
  auto* l = Make<QLabel>(parent, name, QString::fromUtf8(text));
  l->move(at);
  return l;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const char* text, QRect rect,
                         bool wordWrap) {
  auto* m = Make<QPlainTextEdit>(parent, name);
  m->setGeometry(rect);
  m->setPlainText(QString::fromUtf8(text));
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m->setHorizontalScrollBarPolicy(wordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  m->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  return m;
}

QString FromUtf8(const char* text) { return QString::fromUtf8(text); }

std::string NativePath(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace

TForm3::TForm3(QWidget* mainWindow, glyph::RenderCanvas& image2Canvas, TDialogs& dialogs,
               QWidget* parent)
    : QWidget(parent, Qt::Window), mainWindow_(mainWindow), dialogs_(dialogs) {
  setObjectName("Form3");
  setWindowTitle(FromUtf8("使用当前设置进行批处理"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing it never ends the program
  QFont base = font();
  base.setPointSize(8);
  setFont(base);
  setGeometry(356, 208, 508, 331);
  setFixedSize(508, 331);

  GroupBox1 = Make<QGroupBox>(this, "GroupBox1", FromUtf8("选择每个字的大小（默认为2个字节）"));
  GroupBox1->setGeometry(1, 0, 216, 54);
  SetLook(GroupBox1, app::clPurple, 8);
  RadioButton1 = Make<QRadioButton>(GroupBox1, "RadioButton1", FromUtf8("每个字占用1个字节，如'a'"));
  RadioButton1->setGeometry(16, 16, 193, 17);
  RadioButton2 = Make<QRadioButton>(GroupBox1, "RadioButton2", FromUtf8("每个字占用2个字节，如汉字'每'"));
  RadioButton2->setGeometry(16, 32, 193, 17);
  RadioButton2->setChecked(true);

  Label1 = MakeLabel(this, "Label1", "手工输入或", {0, 58});
  SetLook(Label1, app::clRed, 8);
  Label1->adjustSize();
  Button6 = MakeButton(this, "Button6", "从文件打开", {74, 57, 75, 17});
  Button3 = MakeButton(this, "Button3", "生成代码", {160, 57, 57, 17});
  Memo1 = MakeMemo(this, "Memo1", "请在这里输入您要处理的字串", {0, 76, 217, 228}, true);
  SetLook(Memo1, app::clTeal, 10);

  Label2 = MakeLabel(this, "Label2", "生成的C语言代码：", {220, 2});
  SetLook(Label2, app::clBlue, 10);
  Label2->adjustSize();
  Button4 = MakeButton(this, "Button4", "清除", {351, 1, 36, 19});
  Button1 = MakeButton(this, "Button1", "保存到文本文件", {400, 1, 99, 19});
  Memo2 = MakeMemo(this, "Memo2", "C语言代码", {220, 21, 280, 137}, false);
  SetLook(Memo2, app::clOlive, 8);

  Label3 = MakeLabel(this, "Label3", "生成的汇编代码：", {220, 161});
  SetLook(Label3, app::clBlue, 10);
  Label3->adjustSize();
  Button5 = MakeButton(this, "Button5", "清除", {353, 160, 38, 19});
  Button2 = MakeButton(this, "Button2", "保存到文本文件", {400, 159, 99, 19});
  Memo3 = MakeMemo(this, "Memo3", "汇编代码", {220, 179, 280, 125}, false);
  SetLook(Memo3, app::clOlive, 8);

  QWidget* const tabOrder[] = {Memo1,        Memo2,        Memo3,   Button1, Button2, Button3,
                               RadioButton1, RadioButton2, Button4, Button5, Button6};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i)
    QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm3::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm3::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TForm3::Button6Click);

  // FormCreate
  OneWordCode = std::make_unique<glyph::TGetOneWordCode>(image2Canvas);
}

TForm3::~TForm3() = default;

void TForm3::closeEvent(QCloseEvent* event) {
  hide();
  event->accept();
}

void TForm3::CopyMainWindowSettings() {
  glyph::EnvSetType2& s = OneWordCode->Settings;
  if (!mainWindow_) return;
  if (auto* size = mainWindow_->findChild<QSpinBox*>("SpinEdit1")) s.Font.Size = size->value();
  if (auto* face = mainWindow_->findChild<QComboBox*>("ComboBox1"))
    s.Font.SetName(face->currentText().toStdString());
  const std::pair<const char*, glyph::TFontStyle> styles[] = {
      {"CheckBox1", glyph::fsBold}, {"CheckBox2", glyph::fsItalic}, {"CheckBox3", glyph::fsUnderline}};
  for (const auto& [name, bit] : styles)
    if (auto* box = mainWindow_->findChild<QCheckBox*>(name)) s.Font.SetStyle(bit, box->isChecked());
  if (auto* format = mainWindow_->findChild<QComboBox*>("ComboBox2")) s.FormatIndex = ItemIndexOf(*format);
  if (auto* direction = mainWindow_->findChild<QComboBox*>("ComboBox4"))
    s.Direction = static_cast<std::uint8_t>(ItemIndexOf(*direction));
  if (auto* bitOrder = mainWindow_->findChild<QComboBox*>("ComboBox3"))
    s.BitOrder = static_cast<std::uint8_t>(ItemIndexOf(*bitOrder));
}

void TForm3::Button3Click() {
  // The text's own lines, whatever the box's width makes of them on screen.
  const batchtext::GbkLines input = batchtext::BoxTextToGbkLines(Memo1->toPlainText());
  if (!input.ok()) {
    dialogs_.ShowError(this, batchtext::UnencodableMessage(*input.Error, FromUtf8("未生成代码。")));
    return;
  }
  CopyMainWindowSettings();
  OneWordCode->Settings.DoubleByte = RadioButton1->isChecked() ? 0 : 1;

  glyph::BatchListings listings;
  QString codeText;
  QString asmText;
  try {
    const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    listings = glyph::ConvertToMemory(*OneWordCode, input.Lines, jobs, OneWordCode->RenderCanvas->Dpi());
    codeText = batchtext::GbkToBoxText(listings.CodeText);
    asmText = batchtext::GbkToBoxText(listings.AsmText);
  } catch (const std::exception& e) {
    dialogs_.ShowError(this, QString::fromUtf8(e.what()));
    return;
  }
  Memo2->setPlainText(codeText);
  Memo3->setPlainText(asmText);
}

void TForm3::Button1Click() { SaveBox(*Memo2); }

void TForm3::Button2Click() { SaveBox(*Memo3); }

void TForm3::Button4Click() { Memo2->clear(); }

void TForm3::Button5Click() { Memo3->clear(); }

void TForm3::SaveBox(const QPlainTextEdit& box) {
  const std::optional<QString> name = dialogs_.SaveFileName(this, QString(), SaveDialog1FileName);
  if (!name) return;
  SaveDialog1FileName = *name;
  const glyph::GbkResult bytes = batchtext::BoxTextToFileBytes(box.toPlainText());
  if (!bytes.ok()) {
    dialogs_.ShowError(this, batchtext::UnencodableMessage(*bytes.Error, FromUtf8("文件未保存。")));
    return;
  }
  try {
    glyph::WriteFileReplacing(NativePath(*name), bytes.Bytes);
  } catch (const std::exception&) {
    dialogs_.ShowError(this, QString::fromStdString(glyph::CannotCreateText(name->toStdString())));
  }
}

void TForm3::Button6Click() {
  const std::optional<QString> name = dialogs_.OpenFileName(this, QString());
  if (!name) return;
  std::string bytes;
  try {
    bytes = glyph::ReadWholeFile(NativePath(*name));
  } catch (const std::exception&) {
    dialogs_.ShowError(this, QString::fromStdString(glyph::CannotOpenText(name->toStdString())));
    return;
  }
  const glyph::GbkResult gbk = glyph::TextFileToGbk(bytes, glyph::InputEncoding::Auto);
  if (!gbk.ok()) {
    dialogs_.ShowError(this, batchtext::UnencodableMessage(*gbk.Error, FromUtf8("文件未载入。")));
    return;
  }
  Memo1->setPlainText(batchtext::GbkToBoxText(gbk.Bytes));
}
