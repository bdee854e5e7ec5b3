// The main window: first showing, the settings pipeline, the small commands,
// the drawing tools with their strokes, and the palette pick.
#include <QApplication>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>
#include <utility>

#include "app/ComboIndex.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "glyph/raster/font_list.h"
#include "glyph/text/codepage.h"

namespace {

std::string Utf8Of(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

struct ToolFace {
  int NormalImage;
  Qt::CursorShape Cursor;
};

// ToolButton9 (text) to ToolButton14 (eraser); the selected face is the
// next picture.
constexpr ToolFace kToolFaces[6] = {{8, Qt::ArrowCursor},  {10, Qt::PointingHandCursor},
                                    {12, Qt::CrossCursor}, {14, Qt::CrossCursor},
                                    {16, Qt::CrossCursor}, {18, Qt::CrossCursor}};

}  // namespace

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_ && !event->spontaneous()) {
    shown_ = true;
    FormShow();
  }
}

void TForm1::FormShow() {
  if (batch_) batch_->hide();
  if (about_) about_->ShowSplash(pos());
  TextMode = true;
  Modified = false;

  {
    QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(ComboBox3), b4(ComboBox4);
    ComboBox1->clear();
    for (const std::string& family : glyph::InstalledFontFamilies())
      ComboBox1->addItem(QString::fromStdString(family));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox2->setCurrentIndex(2);
    ComboBox3->setCurrentIndex(1);
    ComboBox4->setCurrentIndex(1);
  }
  SetDocName(kUntitledName);

  EnvSet.Font = glyph::TFont{};
  EnvSet.Font.Name = Utf8Of(ComboBox1->currentText());
  EnvSet.Font.Size = SpinEdit1->value();
  EnvSet.Font.Style = 0;
  EnvSet.FormatIndex = ItemIndexOf(*ComboBox2);
  EnvSet.Color = glyph::kRed;
  Document.MakeEditor(viewPicture_, palettePicture_, *codeLines_, *asmLines_);
  MyDraw->RenderCanvas = image2Canvas_.get();
  MyDraw->SetFormat(EnvSet.FormatIndex);

  ToolButton1->SetImageIndex(0);
  ToolButton2->SetImageIndex(2);
  ToolButton3->SetImageIndex(5);
  ToolButton5->SetImageIndex(6);
  ToolButton6->SetImageIndex(21);
  ToolButton7->SetImageIndex(23);
  ToolButton8->SetImageIndex(25);
  RefreshViews();
  Document.Text.clear();
  ClearHistory();
  Edit2->setFocus();  // typing goes straight into the character field
}

bool TForm1::TypingInField() const {
  const QWidget* focus = QApplication::focusWidget();
  const auto within = [focus](const QWidget* field) {
    return focus && (focus == field || field->isAncestorOf(focus));
  };
  return SpinEdit1->Clamping() || within(SpinEdit1) || within(ComboBox1);
}

void TForm1::FinishTypedStep() {
  if (!Document.Typing()) return;
  Document.FinishTypedStep();
  UpdateUndoActions();
}

void TForm1::EndFieldTyping() {
  SpinEdit1->FinishEditing();
  FinishTypedStep();
}

void TForm1::Edit2Change() {
  if (!MyDraw) return;  // not shown yet: nothing to render into
  CancelStroke();
  glyph::TDocState before = Document.State();
  const bool typing = TypingInField();
  SetModified(true);
  Document.SetSettings(ControlSettings());
  MyDraw->SetFormat(EnvSet.FormatIndex);
  // The validator keeps the field to GBK; anything else renders nothing.
  const glyph::GbkResult text = glyph::Utf8ToGbk(Utf8Of(Edit2->text()));
  Document.Text = text.ok() ? text.Bytes : std::string();
  try {
    MyDraw->RenderText(Document.Text, EnvSet);
  } catch (const std::exception& e) {
    dialogs_.ShowError(this, QString::fromUtf8(e.what()));
  }
  ShowFontNotice();
  MyDraw->RedrawDots();
  RefreshViews();
  // Every key runs the pipeline; the field's typing becomes one step.
  if (typing)
    Document.TypedChange(std::move(before));
  else
    Document.RecordStep(std::move(before));
  UpdateUndoActions();
}

glyph::GlyphSettings TForm1::ControlSettings() const {
  // An empty face name keeps the face the document has.
  glyph::GlyphSettings s = Document.Settings();
  s.Font.Size = SpinEdit1->value();
  s.Font.SetName(Utf8Of(ComboBox1->currentText()));
  s.Font.SetStyle(glyph::fsBold, CheckBox1->isChecked());
  s.Font.SetStyle(glyph::fsItalic, CheckBox2->isChecked());
  s.Font.SetStyle(glyph::fsUnderline, CheckBox3->isChecked());
  s.FormatIndex = ItemIndexOf(*ComboBox2);
  s.BitOrder = ItemIndexOf(*ComboBox3);
  s.Direction = static_cast<std::uint8_t>(ItemIndexOf(*ComboBox4));
  return s;
}

void TForm1::SetBatchWindow(QWidget* batch) {
  batch_ = batch;
  // 执行 is refused while the batch window converts.
  if (auto* form3 = qobject_cast<TForm3*>(batch))
    connect(form3, &TForm3::RunningChanged, Button2,
            [this](bool running) { Button2->setEnabled(!running); });
}

void TForm1::Button2Click() {
  if (!batch_) return;
  if (auto* form3 = qobject_cast<TForm3*>(batch_); form3 && form3->Running()) return;
  batch_->show();
  batch_->raise();
  batch_->activateWindow();
}

void TForm1::About1Click() {
  if (about_) about_->ShowAbout();
}

// Exit closes the window like its close box, so the save question is asked
// and unsaved changes are never dropped without it.
void TForm1::Exit1Click() { close(); }

void TForm1::SetModified(bool modified) {
  Modified = modified;
  ToolButton3->SetImageIndex(modified ? 4 : 5);
}

void TForm1::SetDocName(const QString& name) {
  DocName = name;
  setWindowTitle(QStringLiteral("Pixanto - ") + DocName);
}

void TForm1::RefreshViews() {
  codeLines_->Flush();
  asmLines_->Flush();
  Image1->update();
  Image3->update();
  if (glyphSettingsFeed_) glyphSettingsFeed_->Check();
}

void TForm1::CancelStroke() {
  // A relayout in the middle of a stroke (a key typed into a list while the
  // button is held) ends the stroke: its cells belong to the old layout.
  if (!Stroke.MouseIsDown || !MyDraw) return;
  MyDraw->DiscardPreview();
  Stroke = glyph::TStrokeState{};
  // What the stroke drew so far is a step of its own.
  Document.StrokeEnded();
  UpdateUndoActions();
}

void TForm1::SelectTool(int button) {
  app::TImageButton* own = toolButtons_[button];
  const ToolFace& face = kToolFaces[button];
  if (own->ImageIndex() != face.NormalImage) return;
  own->SetImageIndex(face.NormalImage + 1);
  Image1->setCursor(face.Cursor);
  if (button > 0) ToolType = static_cast<std::uint8_t>(button - 1);
  // The focus stays where it was, with two exceptions that hand it to the
  // chosen tool: on the tool bar it follows the chosen tool, so that no other
  // tool looks chosen, and a font control about to be disabled would pass it
  // on to whatever follows.
  if (QWidget* focus = QApplication::focusWidget(); focus && focus != own && focus->window() == this) {
    const bool onToolBar =
        std::find(toolButtons_.begin(), toolButtons_.end(), focus) != toolButtons_.end();
    if (onToolBar || (button > 0 && FontControlsHold(focus))) own->setFocus(Qt::OtherFocusReason);
  }
  if (button == 0)
    EnableFontControls();
  else
    DisableFontControls();
  for (int i = 0; i < 6; ++i)
    if (i != button && toolButtons_[i]->ImageIndex() == kToolFaces[i].NormalImage + 1)
      toolButtons_[i]->SetImageIndex(kToolFaces[i].NormalImage);
}

// The captions 显示字, 大小 and 字体 stay enabled and readable: only the
// controls are disabled in drawing mode.
std::array<QWidget*, 6> TForm1::FontControls() const {
  return {Edit2, SpinEdit1, ComboBox1, CheckBox1, CheckBox2, CheckBox3};
}

bool TForm1::FontControlsHold(const QWidget* w) const {
  for (const QWidget* control : FontControls())
    if (w == control || control->isAncestorOf(w)) return true;
  return false;
}

void TForm1::EnableFontControls() {
  TextMode = true;
  for (QWidget* w : FontControls()) w->setEnabled(true);
}

void TForm1::DisableFontControls() {
  TextMode = false;
  for (QWidget* w : FontControls()) w->setEnabled(false);
}

void TForm1::Image1MouseDown(int x, int y) {
  if (TextMode || !MyDraw) return;
  glyph::TDocState before = Document.State();
  if (glyph::StrokePress(*MyDraw, Stroke, ToolType, EnvSet.Color, x, y)) {
    Document.StrokeStarted(std::move(before));
    UpdateUndoActions();
  }
  // A press on the margin starts no stroke but marks the document as well.
  SetModified(true);
  Image1->update();
}

void TForm1::Image1MouseMove(int x, int y) {
  if (TextMode || !Stroke.MouseIsDown || !MyDraw) return;
  glyph::StrokeMove(*MyDraw, Stroke, ToolType, EnvSet.Color, x, y);
  Image1->update();
}

void TForm1::Image1MouseUp(int, int) {
  if (TextMode || !MyDraw) return;
  glyph::StrokeRelease(*MyDraw, Stroke);
  RefreshViews();
  if (!Document.StrokeOpen()) return;
  Document.StrokeEnded();
  UpdateUndoActions();
}

void TForm1::Image3MouseUp(int x, int y) {
  if (!MyDraw) return;
  if (const auto colour = MyDraw->PickPaletteColor(x, y)) {
    EnvSet.Color = *colour;
    Image3->update();
  }
}
