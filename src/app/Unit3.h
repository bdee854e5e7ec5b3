#pragma once
// The batch window: converts a whole text with the main window's current
// settings into a C listing and an assembler listing, which can be saved.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QPointer>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <vector>

#include "app/Dialogs.h"
#include "app/GlyphSettingsFeed.h"
#include "glyph/batch/one_word_code.h"
#include "glyph/batch/split_pieces.h"
#include "glyph/raster/render_canvas.h"
#include "glyph/text/codepage.h"

class TBatchRun;
class TForm1;

class TForm3 : public QWidget {
  Q_OBJECT

 public:
  // FormCreate: builds OneWordCode on the main window's hidden bitmap.
  // image2Canvas and dialogs must outlive the window; the settings are read
  // from `settings` at every run (none: the converter's own).
  TForm3(app::TGlyphSettingsFeed* settings, glyph::RenderCanvas& image2Canvas, TDialogs& dialogs,
         QWidget* parent = nullptr);
  // With the main window's settings.
  TForm3(TForm1* mainWindow, glyph::RenderCanvas& image2Canvas, TDialogs& dialogs,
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
  // The bottom row: the reading of the loaded file with a button that loads
  // it again as the other reading; a run's progress with its Cancel; and
  // what the last run has to say.
  QLabel* Label5;
  QPushButton* Button8;
  QProgressBar* ProgressBar1;
  QPushButton* Button7;
  QLabel* Label4;

  // The batch converter; it keeps the settings of the last run.
  std::unique_ptr<glyph::TGetOneWordCode> OneWordCode;

  // The name SaveDialog1 offers: the one last chosen in it.
  QString SaveDialog1FileName;

  // Runs of at least this many pieces are converted off the user-interface
  // thread with a progress bar; shorter ones take well under 0.3 s.
  std::size_t BackgroundPieces = 2048;

  // A run is going on another thread; a second one is refused meanwhile.
  bool Running() const { return run_ != nullptr; }

 signals:
  void RunningChanged(bool running);
  // A run on another thread has ended (delivered, failed or, after Cancel,
  // stopped): nothing of it reaches the window any more.
  void BackgroundRunEnded();

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CopyMainWindowSettings();
  void SaveBox(const QPlainTextEdit& box);
  void StartBackgroundRun(std::vector<std::string> lines, std::size_t pieces);
  void BackgroundRunFinished(const TBatchRun* run);
  void SetRunning(bool running);
  void SetBusyCursor(bool busy);
  void ShowRunReport();
  void LoadInput(const QString& name, glyph::InputEncoding reading);
  void ShowReading();
  void UpdateSaveButtons();

  QPointer<app::TGlyphSettingsFeed> settings_;
  TDialogs& dialogs_;
  std::unique_ptr<TBatchRun> run_;
  std::vector<std::unique_ptr<TBatchRun>> cancelled_;  // still stopping
  QTimer progressTimer_;
  glyph::SplitReport split_;  // of the run going or last made
  QString loadedName_;        // the file last loaded, for loading it again
  glyph::InputEncoding loadedReading_ = glyph::InputEncoding::Gbk;
  bool loading_ = false;
  bool listings_ = false;  // the output boxes hold a run's listings, not their first words
};
