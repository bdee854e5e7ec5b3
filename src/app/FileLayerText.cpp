#include "app/FileLayerText.h"

#include <QCoreApplication>
#include <array>
#include <string_view>

#include "glyph/io/file_error.h"

namespace app {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("FileLayer", text); }

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct CodeText {
  int Code;
  const char* Text;
};

constexpr std::array<CodeText, 13> kCodeTexts = {{
    {glyph::kErrFileNotFound, QT_TRANSLATE_NOOP("FileLayer", "文件不存在")},
    {glyph::kErrInvalidFilename, QT_TRANSLATE_NOOP("FileLayer", "文件名无效")},
    {glyph::kErrTooManyOpenFiles, QT_TRANSLATE_NOOP("FileLayer", "打开的文件太多")},
    {glyph::kErrAccessDenied, QT_TRANSLATE_NOOP("FileLayer", "没有权限访问文件")},
    {glyph::kErrReadBeyondEnd, QT_TRANSLATE_NOOP("FileLayer", "读到了文件末尾之外")},
    {glyph::kErrDiskFull, QT_TRANSLATE_NOOP("FileLayer", "磁盘已满")},
    {glyph::kErrInvalidNumericInput, QT_TRANSLATE_NOOP("FileLayer", "数值输入无效")},
    {glyph::kErrFileNotOpen, QT_TRANSLATE_NOOP("FileLayer", "文件未打开")},
    {glyph::kErrFileTooLarge, QT_TRANSLATE_NOOP("FileLayer", "文件太大")},
    {glyph::kErrFolderTakesNoFiles, QT_TRANSLATE_NOOP("FileLayer", "无法在此文件夹中创建文件")},
    {glyph::kErrBusy, QT_TRANSLATE_NOOP("FileLayer", "文件忙（挂载点或正被系统使用）")},
    {glyph::kErrRunningProgram, QT_TRANSLATE_NOOP("FileLayer", "文件忙（正在运行的程序）")},
    {glyph::kErrSymlinkLoop, QT_TRANSLATE_NOOP("FileLayer", "符号链接循环（符号链接层数过多）")},
}};

QString CodeMessage(int code) {
  for (const CodeText& c : kCodeTexts)
    if (c.Code == code) return Tr(c.Text);
  return Tr(QT_TRANSLATE_NOOP("FileLayer", "输入输出错误 %1")).arg(code);
}

bool StartsWith(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

}  // namespace

QString FileLayerText(const std::string& text) {
  // The file layer's own texts are the reference: what they start with
  // before the path, and each code's text.
  const std::string openHead = glyph::CannotOpenText({});
  const std::string createHead = glyph::CannotCreateText({});
  const std::string_view t = text;
  if (StartsWith(t, openHead))
    return Tr(QT_TRANSLATE_NOOP("FileLayer", "无法打开文件 %1")).arg(FromUtf8(t.substr(openHead.size())));
  if (StartsWith(t, createHead))
    return Tr(QT_TRANSLATE_NOOP("FileLayer", "无法创建文件 %1"))
        .arg(FromUtf8(t.substr(createHead.size())));
  for (const CodeText& c : kCodeTexts)
    if (t == glyph::InOutErrorText(c.Code)) return CodeMessage(c.Code);
  // Any other code: "I/O error " and the number.
  const std::string zero = glyph::InOutErrorText(0);
  const std::string_view otherHead = std::string_view(zero).substr(0, zero.size() - 1);
  if (StartsWith(t, otherHead)) {
    bool ok = false;
    const int code = FromUtf8(t.substr(otherHead.size())).toInt(&ok);
    if (ok && glyph::InOutErrorText(code) == text) return CodeMessage(code);
  }
  return QString::fromStdString(text);
}

QString FileLayerText(const std::exception& error) {
  if (const auto* io = dynamic_cast<const glyph::EInOutError*>(&error)) return CodeMessage(io->Code);
  return FileLayerText(std::string(error.what()));
}

}  // namespace app
