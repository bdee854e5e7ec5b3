#pragma once
// The item index of an editable list: the index of the item whose text equals
// the list's text exactly, otherwise -1.
#include <QComboBox>

inline int ItemIndexOf(const QComboBox& box) {
  const QString text = box.currentText();
  for (int i = 0; i < box.count(); ++i)
    if (box.itemText(i) == text) return i;
  return -1;
}
