#pragma once
// Shared by the main-window tests: scripted dialogs and small drivers that
// use real key and mouse events.
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>

#include "app/Dialogs.h"
#include "app/Unit1.h"

struct Question {
  QString Text;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton Default;
};

class ScriptedDialogs final : public TDialogs {
 public:
  std::optional<QString> OpenFileName(QWidget*, const QString& filter) override {
    Filters.push_back(filter);
    ++OpenCalls;
    return Next(OpenAnswers);
  }
  std::optional<QString> SaveFileName(QWidget*, const QString& filter,
                                      const QString& proposedName) override {
    Filters.push_back(filter);
    ProposedNames.push_back(proposedName);
    return Next(SaveAnswers);
  }
  QMessageBox::StandardButton Confirm(QWidget*, const QString& text,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override {
    Questions.push_back({text, buttons, defaultButton});
    if (Answers.empty()) {
      QTest::qFail("an unexpected question was asked", __FILE__, __LINE__);
      return QMessageBox::Cancel;
    }
    const auto a = Answers.front();
    Answers.pop_front();
    return a;
  }
  void ShowError(QWidget*, const QString& text) override { Errors.push_back(text); }

  std::deque<QString> OpenAnswers, SaveAnswers;  // null: cancelled
  std::deque<QMessageBox::StandardButton> Answers;
  std::vector<Question> Questions;
  QStringList Filters, ProposedNames, Errors;
  int OpenCalls = 0;

 private:
  // A null QString in the script cancels the dialog.
  static std::optional<QString> Next(std::deque<QString>& answers) {
    if (answers.empty()) return std::nullopt;
    const QString a = answers.front();
    answers.pop_front();
    if (a.isNull()) return std::nullopt;
    return a;
  }
};

// A shown main window with its scripted dialogs.
struct Shown {
  ScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form;

  Shown() : Form(std::make_unique<TForm1>(Dialogs)) {
    Form->show();
    QApplication::processEvents();
  }
  TForm1& operator*() { return *Form; }
  TForm1* operator->() { return Form.get(); }
};

// Types a text: ASCII as key clicks, anything else as the input method
// commits it.
inline void TypeText(QWidget* field, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(field, ch.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(ch));
      QApplication::sendEvent(field->focusProxy() ? field->focusProxy() : field, &commit);
    }
  }
}

// Replaces a field's text by typing, as a user selects all and types.
inline void TypeInto(QWidget* field, const QString& text) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    TypeText(field, text);
}

inline void TypeIntoList(QComboBox* box, const QString& text) { TypeInto(box->lineEdit(), text); }

// The pixel in the middle of a cell's box of the grid view.
inline QPoint CellPoint(const TForm1& form, int col, int row) {
  const auto& d = *form.MyDraw;
  return {d.OffsetX + col * d.CellWidth + (d.CellWidth - 1) / 2,
          d.OffsetY + row * d.CellHeight + (d.CellHeight - 1) / 2};
}

inline glyph::TColor ViewAt(const TForm1& form, int col, int row) {
  const QPoint p = CellPoint(form, col, row);
  return form.MyDraw->ViewImage.GetPixel(p.x(), p.y());
}

inline int LitCount(const TForm1& form) {
  int n = 0;
  for (int c = 0; c < form.MyDraw->Columns; ++c)
    for (int r = 0; r < form.MyDraw->Rows; ++r) n += form.MyDraw->Grid(c, r).State == 1;
  return n;
}
