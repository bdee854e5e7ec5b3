#pragma once
// Shared by the window tests: scripted dialogs, a headless document for
// the windows that take its settings, small file helpers and drivers that use real
// key events.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "app/Dialogs.h"
#include "app/GlyphSettingsFeed.h"
#include "editor/glyph_document.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/core/dot_grid.h"
#include "glyph/raster/render_canvas.h"

inline const char* const kFace = "AR PL UMing CN";

struct Question {
  QString Text;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton Default;
};

// Answers the dialogs from queues and records what was asked. A question
// with no answer queued fails the test; so does a file dialog for opening
// when OpenFails is set (a window that opens no file).
class ScriptedDialogs final : public TDialogs {
 public:
  std::optional<QString> OpenFileName(QWidget*, const QString& filter) override {
    if (OpenFails) {
      QTest::qFail("the window opens no file", __FILE__, __LINE__);
      return std::nullopt;
    }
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
  void ShowInformation(QWidget*, const QString& text) override { Notices.push_back(text); }

  std::deque<QString> OpenAnswers, SaveAnswers;  // null: cancelled
  std::deque<QMessageBox::StandardButton> Answers;
  std::vector<Question> Questions;
  QStringList Filters, ProposedNames, Errors, Notices;
  int OpenCalls = 0;
  bool OpenFails = false;

 private:
  // A null QString in the script cancels the dialog, as does an empty script.
  static std::optional<QString> Next(std::deque<QString>& answers) {
    if (answers.empty()) return std::nullopt;
    const QString a = answers.front();
    answers.pop_front();
    if (a.isNull()) return std::nullopt;
    return a;
  }
};

// The document the batch and font-table windows take their settings from,
// headless, with the main window's start settings and the first of `faces`
// as its face.
class SettingsDocument {
 public:
  explicit SettingsDocument(const QStringList& faces) {
    if (!faces.isEmpty()) Document.EnvSet.Font.Name = faces.first().toStdString();
    Feed = std::make_unique<app::TGlyphSettingsFeed>(Document);
  }
  // Changes the settings as the main window does, which then checks them.
  template <typename Edit>
  void Change(Edit edit) {
    glyph::GlyphSettings s = Document.Settings();
    edit(s);
    Document.SetSettings(s);
    Feed->Check();
  }
  glyph::TGlyphDocument Document;
  std::unique_ptr<app::TGlyphSettingsFeed> Feed;
};

// The test object of a window that takes the document's settings (the
// batch and font-table windows): the window shown over a headless document,
// with its own canvas, scripted dialogs and a scratch folder.
template <typename Form>
class SettingsWindowTest : public QObject {
 protected:
  // `opensFiles` false: a file dialog for opening fails the test.
  void ShowWindow(const QStringList& faces, bool opensFiles = true) {
    main_ = std::make_unique<SettingsDocument>(faces);
    image2_ = std::make_unique<glyph::Bitmap>(glyph::kRenderBitmapSize, glyph::kRenderBitmapSize);
    canvas_ = std::make_unique<glyph::RenderCanvas>(*image2_);
    dialogs_ = std::make_unique<ScriptedDialogs>();
    dialogs_->OpenFails = !opensFiles;
    form_ = std::make_unique<Form>(main_->Feed.get(), *canvas_, *dialogs_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }
  void CloseWindow() {
    form_.reset();
    dialogs_.reset();
    canvas_.reset();
    image2_.reset();
    main_.reset();
    dir_.reset();
  }

  std::unique_ptr<SettingsDocument> main_;
  std::unique_ptr<glyph::Bitmap> image2_;
  std::unique_ptr<glyph::RenderCanvas> canvas_;
  std::unique_ptr<ScriptedDialogs> dialogs_;
  std::unique_ptr<Form> form_;
  std::unique_ptr<QTemporaryDir> dir_;
};

// A file's bytes; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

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

// Empties a field first (select all, Delete), then types the text as key
// clicks: the field sees the empty text before the new one.
inline void ClearAndType(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}
