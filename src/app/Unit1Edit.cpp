// The main window's Edit menu: undo and redo of the document, and Cut, Copy
// and Paste on the text box of this window that has or last had the focus.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <utility>

#include "app/TextTarget.h"
#include "app/Unit1.h"
#include "glyph/text/codepage.h"

namespace {

bool IsPopup(const QWidget* w) {
  return w && (w->window()->windowType() == Qt::Popup || qobject_cast<const QMenu*>(w));
}

}  // namespace

void TForm1::ClearHistory() {
  Document.ClearHistory();
  UpdateUndoActions();
}

void TForm1::UpdateUndoActions() {
  Undo1->setEnabled(Document.CanUndo());
  Redo1->setEnabled(Document.CanRedo());
}

void TForm1::ShowDocumentInControls() {
  const glyph::GlyphSettings& s = Document.Settings();
  const QSignalBlocker b0(Edit2), b1(SpinEdit1), b2(ComboBox1), b3(ComboBox2), b4(ComboBox3),
      b5(ComboBox4), b6(CheckBox1), b7(CheckBox2), b8(CheckBox3), b9(app::TextBoxOf(SpinEdit1));
  Edit2->setText(QString::fromStdString(glyph::GbkToUtf8(Document.Text)));
  SpinEdit1->setValue(s.Font.Size);
  sizeText_ = SpinEdit1->text();
  const QString face = QString::fromStdString(s.Font.Name);
  const int item = ComboBox1->findText(face, Qt::MatchExactly);
  if (item >= 0)
    ComboBox1->setCurrentIndex(item);
  else
    ComboBox1->setEditText(face);
  const auto select = [](QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
  };
  select(ComboBox2, s.FormatIndex);
  select(ComboBox3, s.BitOrder);
  select(ComboBox4, s.Direction);
  CheckBox1->setChecked(s.Font.Has(glyph::fsBold));
  CheckBox2->setChecked(s.Font.Has(glyph::fsItalic));
  CheckBox3->setChecked(s.Font.Has(glyph::fsUnderline));
}

void TForm1::ShowUndoneState() {
  ShowDocumentInControls();
  RefreshViews();
  SetModified(true);
}

void TForm1::Undo1Click() {
  if (!MyDraw) return;
  CancelStroke();  // a stroke in progress becomes the step undone
  EndFieldTyping();
  if (Document.Undo()) ShowUndoneState();
  UpdateUndoActions();
}

void TForm1::Redo1Click() {
  if (!MyDraw) return;
  CancelStroke();
  EndFieldTyping();
  if (Document.Redo()) ShowUndoneState();
  UpdateUndoActions();
}

void TForm1::Cut1Click() {
  app::CutText(textTarget_);
  UpdateClipboardActions();
}

void TForm1::Copy1Click() {
  app::CopyText(textTarget_);
  UpdateClipboardActions();
}

void TForm1::Paste1Click() {
  app::PasteText(textTarget_);
  UpdateClipboardActions();
}

void TForm1::UpdateClipboardActions() {
  Cut1->setEnabled(app::CanCut(textTarget_));
  Copy1->setEnabled(app::CanCopy(textTarget_));
  Paste1->setEnabled(app::CanPaste(textTarget_));
  ToolButton6->setEnabled(Cut1->isEnabled());
  ToolButton7->setEnabled(Copy1->isEnabled());
  ToolButton8->setEnabled(Paste1->isEnabled());
}

void TForm1::ConnectEditCommands() {
  connect(Undo1, &QAction::triggered, this, [this] { Undo1Click(); });
  connect(Redo1, &QAction::triggered, this, [this] { Redo1Click(); });
  connect(Cut1, &QAction::triggered, this, [this] { Cut1Click(); });
  connect(Copy1, &QAction::triggered, this, [this] { Copy1Click(); });
  connect(Paste1, &QAction::triggered, this, [this] { Paste1Click(); });
  UpdateUndoActions();

  // The target follows the focus among this window's boxes (the other
  // windows' boxes have their own keys and context menus). The menu bar, a
  // menu or a tool button taking the focus keeps the box the commands act
  // on: the menu bar takes it when a menu is opened from the keyboard.
  const auto retarget = [this](QWidget*, QWidget* now) {
    if (!now || now->window() != this || IsPopup(now) || qobject_cast<QMenuBar*>(now)) return;
    QWidget* box = app::TextBoxOf(now);
    if (!box && qobject_cast<QToolButton*>(now)) return;
    for (const auto& c : targetConnections_) disconnect(c);
    targetConnections_.clear();
    textTarget_ = box;
    const auto update = [this] { UpdateClipboardActions(); };
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
      targetConnections_ << connect(line, &QLineEdit::selectionChanged, this, update)
                         << connect(line, &QLineEdit::textChanged, this, update);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
      targetConnections_ << connect(plain, &QPlainTextEdit::selectionChanged, this, update);
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
      targetConnections_ << connect(rich, &QTextEdit::selectionChanged, this, update);
    }
    UpdateClipboardActions();
  };
  connect(qApp, &QApplication::focusChanged, this, retarget);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { UpdateClipboardActions(); });
  connect(Edit1, &QMenu::aboutToShow, this, [this] { UpdateClipboardActions(); });
  UpdateClipboardActions();

  // Undo and redo in this window are the document's, also while a text box
  // has the focus: the boxes do not take those keys for their own undo.
  // The filter also keeps their selection while the menu bar has the focus.
  for (QWidget* w : std::initializer_list<QWidget*>{
           Edit2, SpinEdit1, ComboBox1, ComboBox2, ComboBox3, ComboBox4, Memo1, Memo2})
    w->installEventFilter(this);
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
    box->lineEdit()->installEventFilter(this);
  if (QWidget* line = app::TextBoxOf(SpinEdit1)) line->installEventFilter(this);

}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
    // A text box drops its selection when it loses the focus, except to a
    // menu: the menu bar taking the focus (Alt, Alt+E) is told to the box as
    // a menu's, so that Cut and Copy still find the selection.
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(watched, &toMenu);
    return true;
  }
  if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : {Undo1, Redo1})
      for (const QKeySequence& seq : action->shortcuts())
        if (seq.matches(pressed) == QKeySequence::ExactMatch) {
          // The override is refused so that the window's shortcut takes the
          // key; the key itself (with nothing to undo) is dropped.
          event->ignore();
          return true;
        }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::ShowFieldRefusal(const QString& text) {
  QApplication::beep();
  QToolTip::showText(Edit2->mapToGlobal(QPoint(0, Edit2->height())), text, Edit2, QRect(), 3000);
}
