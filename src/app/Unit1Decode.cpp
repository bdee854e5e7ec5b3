// The main window's listing tools: Edit > 粘贴代码 reads a listing from the
// clipboard into the grid, a hint line under the view names the byte and bit
// of the dot under the mouse, and File > 保存图片... saves the view as PNG.
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QSignalBlocker>

#include <optional>

#include "app/Unit1.h"
#include "glyph/core/encoder.h"
#include "glyph/core/decoder.h"
#include "glyph/decode/listing_reader.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"

namespace {

// A Qt name filter: the patterns stand in parentheses at the end.
constexpr const char* kPictureFilter = QT_TRANSLATE_NOOP("TForm1", "PNG 图片 (*.png)");

QString Tr(const char* text) { return QCoreApplication::translate("TForm1", text); }

QString PasteErrorText(const glyph::ListingError& e) {
  const QString line = QString::number(e.Line);
  const QString token = QString::fromUtf8(e.Token);
  switch (e.Kind) {
    case glyph::ListingErrorKind::NoValues:
      return Tr(QT_TRANSLATE_NOOP("TForm1", "粘贴代码：剪贴板里没有可以解码的数值"));
    case glyph::ListingErrorKind::NotAValue:
      return Tr(QT_TRANSLATE_NOOP("TForm1", "粘贴代码：第 %1 行的“%2”不是数值")).arg(line, token);
    case glyph::ListingErrorKind::OutOfRange:
      return Tr(QT_TRANSLATE_NOOP("TForm1", "粘贴代码：第 %1 行的数值 %2 超出 -128 到 255")).arg(line, token);
    case glyph::ListingErrorKind::PartialGlyph:
      return Tr(QT_TRANSLATE_NOOP("TForm1", "粘贴代码：从第 %1 行起的字模只有 %2 个字节，应为 %3 个"))
          .arg(line, QString::number(e.Have), QString::number(e.Need));
  }
  return Tr(QT_TRANSLATE_NOOP("TForm1", "粘贴代码：无法解码"));
}

// The format whose glyphs have this many bytes.
std::optional<std::int32_t> FormatOfBytes(int bytes) {
  for (std::int32_t i = 0; i < glyph::kFormatCount; ++i) {
    const glyph::FormatSize size = glyph::FormatFromIndex(i);
    if (size.Columns * size.Rows / 8 == bytes) return i;
  }
  return std::nullopt;
}

QString FormatName(int columns, int rows) { return QStringLiteral("%1×%2").arg(columns).arg(rows); }

// The chosen name with ".png" appended unless it ends so (ASCII case ignored).
QString WithPngExtension(const QString& name) {
  return name.right(4).compare(QStringLiteral(".png"), Qt::CaseInsensitive) == 0
             ? name
             : name + QStringLiteral(".png");
}

}  // namespace

void TForm1::BuildDecodeParts(QMenu* file, QMenu* edit, QLayout* underView) {
  SavePicture1 = new QAction(tr("保存图片(&P)..."), this);
  SavePicture1->setObjectName(QStringLiteral("SavePicture1"));
  SavePicture1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  // After Save As, before the separator above Exit.
  const QList<QAction*> items = file->actions();
  const qsizetype exitAt = items.indexOf(Exit1);
  file->insertAction(exitAt > 0 ? items[exitAt - 1] : Exit1, SavePicture1);
  connect(SavePicture1, &QAction::triggered, this, [this] { SavePicture1Click(); });

  PasteCode1 = edit->addAction(tr("粘贴代码(&D)"));
  PasteCode1->setObjectName(QStringLiteral("PasteCode1"));
  PasteCode1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  PasteCode1->setShortcutContext(Qt::WindowShortcut);
  connect(PasteCode1, &QAction::triggered, this, [this] { PasteCode1Click(); });

  Label14 = new QLabel(Image1->parentWidget());
  Label14->setObjectName(QStringLiteral("Label14"));
  Label14->setMinimumWidth(Image1->width());
  Label14->setTextFormat(Qt::PlainText);
  underView->addWidget(Label14);
  Image1->setMouseTracking(true);
  Image1->OnMouseHover = [this](Qt::MouseButton, int x, int y) { Image1MouseHover(x, y); };
  Image1->OnMouseLeave = [this] { Image1MouseLeave(); };
}

void TForm1::Image1MouseHover(int x, int y) {
  if (!MyDraw) return;
  const glyph::TMyDraw::Cell cell = MyDraw->CellAt(x, y);
  // Without a known bit order the dot still has its byte, but no bit: "D?".
  const bool knownOrder = MyDraw->BitOrder == glyph::kBitOrderD7ToD0 ||
                          MyDraw->BitOrder == glyph::kBitOrderD0ToD7;
  const auto place = MyDraw->InActiveArea(cell.Col, cell.Row)
                         ? glyph::PlaceOfDot(cell.Col, cell.Row, MyDraw->Columns, MyDraw->Rows,
                                             MyDraw->Direction,
                                             knownOrder ? MyDraw->BitOrder : glyph::kBitOrderD7ToD0)
                         : std::nullopt;
  if (!place) {
    Label14->clear();
    return;
  }
  if (!knownOrder) {
    Label14->setText(tr("列 %1 行 %2 → 第 %3 字节 D?")
                         .arg(cell.Col)
                         .arg(cell.Row)
                         .arg(place->Byte));
    return;
  }
  Label14->setText(tr("列 %1 行 %2 → 第 %3 字节 %4")
                       .arg(cell.Col)
                       .arg(cell.Row)
                       .arg(place->Byte)
                       .arg(QString::fromStdString(glyph::BitName(place->Bit))));
}

void TForm1::Image1MouseLeave() { Label14->clear(); }

void TForm1::PasteCode1Click() {
  if (!MyDraw) return;
  EndFieldTyping();
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  int columns = MyDraw->Columns, rows = MyDraw->Rows;
  glyph::ListingRead read = glyph::ReadListing(text, columns * rows / 8);
  if (read.Error && read.Error->Kind != glyph::ListingErrorKind::PartialGlyph) {
    dialogs_.ShowError(this, PasteErrorText(*read.Error));
    return;
  }
  // Glyphs of another format are not cut to this one: the format that fits
  // is offered instead.
  std::int32_t formatIndex = MyDraw->FormatRef;
  if (read.GroupBytes != 0 && read.GroupBytes != columns * rows / 8) {
    if (const std::optional<std::int32_t> fit = FormatOfBytes(read.GroupBytes)) {
      const glyph::FormatSize size = glyph::FormatFromIndex(*fit);
      const QString question =
          tr("粘贴代码：代码里的字模每个 %1 个字节，是 %2 点阵的；当前的 %3 点阵每个字模 %4 个字节。改用 %2 点阵吗?")
              .arg(read.GroupBytes)
              .arg(FormatName(size.Columns, size.Rows), FormatName(columns, rows))
              .arg(columns * rows / 8);
      if (dialogs_.Confirm(this, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) !=
          QMessageBox::Yes)
        return;
      formatIndex = *fit;
      columns = size.Columns;
      rows = size.Rows;
      read = glyph::ReadListing(text, read.GroupBytes);
    }
  }
  if (read.Error) {
    dialogs_.ShowError(this, PasteErrorText(*read.Error));
    return;
  }
  CancelStroke();
  // One change of the whole grid (and of the format, when it was switched),
  // as a hand edit in the current colour: one undo step.
  glyph::TDocState before = Document.State();
  if (formatIndex != MyDraw->FormatRef) {
    const QSignalBlocker blocker(ComboBox2);
    ComboBox2->setCurrentIndex(formatIndex);
    EnvSet.FormatIndex = formatIndex;
  }
  MyDraw->ShowGrid(glyph::DecodeGlyph(read.Glyphs.front().Bytes, columns, rows, MyDraw->Direction,
                                      MyDraw->BitOrder, EnvSet.Color),
                   formatIndex);
  SetModified(true);
  Document.RecordStep(std::move(before));
  UpdateUndoActions();
  RefreshViews();
  Label14->clear();
  if (read.Glyphs.size() > 1)
    dialogs_.ShowInformation(
        this, tr("粘贴代码：代码里有 %1 个字模，粘贴了第一个。").arg(read.Glyphs.size()));
}

void TForm1::SavePicture1Click() {
  const auto chosen = dialogs_.SaveFileName(this, Tr(kPictureFilter), QStringLiteral("glyph.png"));
  if (!chosen || chosen->isEmpty()) return;
  const QString path = WithPngExtension(*chosen);
  if (!ConfirmReplace(dialogs_, this, path)) return;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!app::ToQImage(viewPicture_).save(&buffer, "PNG")) {
    dialogs_.ShowError(this, tr("无法生成图片"));
    return;
  }
  const std::string native = QFile::encodeName(path).toStdString();
  try {
    glyph::WriteFileReplacing(native,
                              std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const std::exception& e) {
    ShowFileError(glyph::CannotCreateText(native), e);
  }
}
