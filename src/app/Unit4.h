#pragma once
// The font-table window: writes a whole GB2312, GBK or one-byte table with
// the main window's current settings as binary, C, assembler and a coverage
// report. The run goes on worker threads; Cancel leaves every file as it was.
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QString>
#include <QWidget>

#include <atomic>
#include <optional>
#include <thread>

#include "app/Dialogs.h"
#include "app/GlyphSettingsFeed.h"
#include "glyph/raster/render_canvas.h"
#include "glyph/table_build/table_job.h"

class TForm1;

class TForm4 : public QWidget {
  Q_OBJECT

 public:
  // image2Canvas and dialogs must outlive the window. The window shows the
  // settings of `settings` and follows them while no run is going on.
  TForm4(app::TGlyphSettingsFeed* settings, glyph::RenderCanvas& image2Canvas, TDialogs& dialogs,
         QWidget* parent = nullptr);
  // With the main window's settings.
  TForm4(TForm1* mainWindow, glyph::RenderCanvas& image2Canvas, TDialogs& dialogs,
         QWidget* parent = nullptr);
  ~TForm4() override;

  QScrollArea* ScrollBox1;  // all of the below: the window may be smaller than its contents
  QGroupBox* GroupBox1;  // the main window's settings, read-only
  QLabel* Label1;
  QGroupBox* GroupBox2;  // character set
  QRadioButton* RadioButton1;  // GB2312
  QRadioButton* RadioButton2;  // GBK
  QRadioButton* RadioButton3;  // ASCII
  QLabel* Label2;
  QLineEdit* Edit1;  // zones
  QLabel* Label3;
  QLineEdit* Edit2;  // one-byte range
  QGroupBox* GroupBox3;  // outputs
  QLabel *Label4, *Label5, *Label6, *Label7, *Label8;
  QLineEdit *Edit3, *Edit4, *Edit5, *Edit6;  // bin, C, asm, report
  QPushButton *Button1, *Button2, *Button3, *Button4;  // their file dialogs
  QLineEdit* Edit7;  // the C array's name
  QCheckBox* CheckBox1;  // comments in UTF-8 instead of GBK
  QPushButton* Button5;  // Start
  QProgressBar* ProgressBar1;
  QPushButton* Button6;  // Cancel
  QLabel* Label9;  // how the run stands
  QPlainTextEdit* Memo1;  // the report

  // Worker threads of a run; 0 is one per core.
  int Jobs = 0;

  bool Running() const { return runner_.joinable(); }

 signals:
  // Emitted on the run's thread; received queued on the window's.
  void ProgressChanged(quint32 done, quint32 total);
  void RunEnded();

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void RadioButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CopyMainWindowSettings();
  void ChooseOutput(QLineEdit* edit, const QString& filter);
  // The job from the window's fields, or none after telling the user why.
  std::optional<glyph::TableJob> MakeJob();
  void ShowProgress(quint32 done, quint32 total);
  void FinishRun();
  void ShowReport(const glyph::TableReport& report);
  void SetRunning(bool running);
  void SetBusyCursor(bool busy);
  // Asks before each output that is there is replaced; false when one is kept.
  bool MayReplaceOutputs();

  QPointer<app::TGlyphSettingsFeed> feed_;
  glyph::RenderCanvas& image2Canvas_;
  TDialogs& dialogs_;
  glyph::TableSettings settings_;
  bool settingsValid_ = false;
  std::optional<glyph::TableJobResult> result_;  // written by the run before RunEnded
  std::atomic<bool> cancel_{false};
  std::thread runner_;  // last: joined before the rest goes
};
