#pragma once
// Cut, Copy and Paste on a text box of any window: a line edit (also the one
// inside an editable list or a spin box) or a multi-line text box.
#include <QWidget>

namespace app {

// The text box that typing into `focus` edits, or null when it is none.
QWidget* TextBoxOf(QWidget* focus);

bool CanCut(const QWidget* box);
bool CanCopy(const QWidget* box);
bool CanPaste(const QWidget* box);  // also needs text on the clipboard
void CutText(QWidget* box);
void CopyText(QWidget* box);
void PasteText(QWidget* box);

}  // namespace app
