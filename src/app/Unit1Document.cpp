// The main window's shape document commands: New, Open, Save, Save As and
// closing, with their two questions. A failure of the file layer is shown and
// stops the command at that step.
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <exception>

#include "app/ComboIndex.h"
#include "app/FileLayerText.h"
#include "app/Unit1.h"
#include "glyph/io/file_error.h"

namespace {

std::string PathOf(const QString& name) { return QFile::encodeName(name).toStdString(); }

void SelectFromCode(QComboBox* box, int index) {
  const QSignalBlocker blocker(box);
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// The start format and bit order, which New puts in place of unknown ones.
constexpr int kStartFormat = 2, kStartBitOrder = 1;

QString NotAShapeText(const QString& name, const glyph::ENotShapeFile& e) {
  const QString value = QString::number(e.Value);
  switch (e.Why) {
    case glyph::ENotShapeFile::Reason::FormatIndex:
      return TForm1::tr("%1 不是形状文件：字型编号 %2 不在 -1 到 4 之间。").arg(name, value);
    case glyph::ENotShapeFile::Reason::BitOrder:
      return TForm1::tr("%1 不是形状文件：编码编号 %2 不在 -1 到 1 之间。").arg(name, value);
    case glyph::ENotShapeFile::Reason::Size: break;
  }
  return TForm1::tr("%1 不是形状文件：形状文件正好是 8200 字节。").arg(name);
}

}  // namespace

bool TForm1::TrySaveShape(const QString& path) {
  try {
    MyDraw->SaveShape(PathOf(path));
    return true;
  } catch (const std::exception& e) {
    ShowFileError(glyph::CannotCreateText(PathOf(path)), e);
    return false;
  }
}

void TForm1::ShowFileError(const std::string& first, const std::exception& e) {
  // The file's name, then the file layer's own text, both in the windows' language.
  dialogs_.ShowError(this, app::FileLayerText(first) + u'\n' + app::FileLayerText(e));
}

bool TForm1::SaveOnQuestion() {
  // An untitled document goes to "NewFile.shp" in the current directory;
  // a file of that name there is not replaced without asking.
  if (DocName == kUntitledName && QFileInfo::exists(DocName) &&
      dialogs_.Confirm(this, tr(kOverwriteQuestion), QMessageBox::Yes | QMessageBox::Cancel,
                       QMessageBox::Yes) != QMessageBox::Yes)
    return false;
  return TrySaveShape(DocName);
}

bool TForm1::AskSaveChanges() {
  if (!Modified) return true;
  switch (AskYesNoCancel(dialogs_, this, tr(kSaveQuestion))) {
    case QMessageBox::Yes: return SaveOnQuestion();
    case QMessageBox::No: return true;
    default: return false;  // Cancel: the command backs out
  }
}

bool TForm1::SaveChosenName(const QString& chosen) {
  const QString name = WithShapeExtension(chosen);
  if (QFileInfo::exists(name) &&
      dialogs_.Confirm(this, tr(kOverwriteQuestion), QMessageBox::Yes | QMessageBox::Cancel,
                       QMessageBox::Yes) != QMessageBox::Yes)
    return false;
  if (!TrySaveShape(name)) return false;
  SetModified(false);
  SetDocName(name);
  return true;
}

void TForm1::New1Click() {
  if (!MyDraw || !AskSaveChanges()) return;
  CancelStroke();
  Edit2->clear();  // a change when it held text: the pipeline renders nothing
  // A new document starts in a known format and bit order: one that a file
  // or a typed list text left unknown goes back to the start item.
  glyph::GlyphSettings start = Document.Settings();
  if (ItemIndexOf(*ComboBox2) < 0) {
    SelectFromCode(ComboBox2, kStartFormat);
    start.FormatIndex = kStartFormat;
  }
  if (ItemIndexOf(*ComboBox3) < 0) {
    SelectFromCode(ComboBox3, kStartBitOrder);
    start.BitOrder = kStartBitOrder;
  }
  Document.SetSettings(start);
  MyDraw->SetFormat(EnvSet.FormatIndex);
  RefreshViews();
  SetDocName(kUntitledName);
  SetModified(false);
  ClearHistory();
}

void TForm1::Open1Click() {
  if (!MyDraw) return;
  const std::optional<QString> name = dialogs_.OpenFileName(this, QtFilterOf(kShapeFilter));
  if (!name || name->isEmpty()) return;
  if (!AskSaveChanges()) return;
  CancelStroke();
  try {
    Document.LoadShape(PathOf(*name));
  } catch (const glyph::ENotShapeFile& e) {
    RefreshViews();
    dialogs_.ShowError(this, NotAShapeText(*name, e));
    return;
  } catch (const std::exception& e) {
    RefreshViews();
    ShowFileError(glyph::CannotOpenText(PathOf(*name)), e);
    return;
  }
  RefreshViews();
  SetDocName(*name);
  SetModified(false);
  SelectFromCode(ComboBox2, EnvSet.FormatIndex);
  SelectFromCode(ComboBox3, MyDraw->BitOrder);
  // The file holds no character: the field is emptied without a render,
  // so that no settings change draws the old document's character over
  // the loaded dots.
  {
    const QSignalBlocker blocker(Edit2);
    Edit2->clear();
  }
  Document.Text.clear();
  UpdateClipboardActions();
  ClearHistory();
}

void TForm1::Save1Click() {
  if (!MyDraw) return;
  if (DocName != kUntitledName) {
    if (TrySaveShape(DocName)) SetModified(false);
    return;
  }
  const std::optional<QString> chosen =
      dialogs_.SaveFileName(this, QtFilterOf(kShapeFilter), QStringLiteral("newfile.shp"));
  if (!chosen || chosen->isEmpty()) return;
  SaveChosenName(*chosen);
}

void TForm1::SaveAs1Click() {
  if (!MyDraw) return;
  const std::optional<QString> chosen =
      dialogs_.SaveFileName(this, QtFilterOf(kShapeFilter), QStringLiteral("newfile.shp"));
  if (!chosen || chosen->isEmpty()) return;
  SaveChosenName(*chosen);
}

bool TForm1::FormClose() { return !MyDraw || AskSaveChanges(); }

void TForm1::closeEvent(QCloseEvent* event) {
  if (FormClose())
    event->accept();
  else
    event->ignore();
}
