#pragma once
// The batch window: converts a whole text with the main window's current
// settings into a C listing and an assembler listing, which can be saved.
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include <memory>

#include "app/Dialogs.h"
#include "glyph/batch/one_word_code.h"
#include "glyph/raster/render_canvas.h"

class TForm3 : public QWidget {
  Q_OBJECT

 public:
  // FormCreate: builds OneWordCode on the main window's hidden bitmap.
  // mainWindow, image2Canvas and dialogs must outlive the window.
  TForm3(QWidget* mainWindow, glyph::RenderCanvas& image2Canvas, TDialogs& dialogs,
         QWidget* parent = nullptr);
  ~TForm3() override;

  QGroupBox* GroupBox1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QLabel* Label1;
  QPushButton* Button6;
  QPushButton* Button3;
  QPlainTextEdit* Memo1;
  QLabel* Label2;
  QPushButton* Button4;
  QPushButton* Button1;
  QPlainTextEdit* Memo2;
  QLabel* Label3;
  QPushButton* Button5;
  QPushButton* Button2;
  QPlainTextEdit* Memo3;

  // The batch converter; it keeps the settings of the last run.
  std::unique_ptr<glyph::TGetOneWordCode> OneWordCode;

  // The name SaveDialog1 offers: the one last chosen in it.
  QString SaveDialog1FileName;

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CopyMainWindowSettings();
  void SaveBox(const QPlainTextEdit& box);

  QWidget* mainWindow_;
  TDialogs& dialogs_;
};
