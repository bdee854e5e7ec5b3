#pragma once
// Shared by the main-window tests: the shown window and where its cells are.
#include <QApplication>
#include <memory>

#include "app/Unit1.h"
#include "app_test_support.h"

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
