#pragma once
// One batch conversion on a thread of its own, so the windows stay usable:
// the listings are made, and laid out as the output boxes' documents, off
// the user-interface thread; `finished` is then called with the run on the thread of `context`
// (never after the context is gone).
#include <QFont>
#include <QObject>
#include <QString>
#include <QTextDocument>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "glyph/batch/batch_pipeline.h"
#include "glyph/batch/one_word_code.h"

class TBatchRun {
 public:
  struct Outcome {
    bool Cancelled = false;
    std::optional<QString> Error;  // the text of a failure
    // The boxes' new documents (plain-text layout, `boxFont`), living on the
    // context's thread.
    std::unique_ptr<QTextDocument> CodeDocument, AsmDocument;
  };

  TBatchRun(const glyph::EnvSetType2& settings, std::vector<std::string> gbkLines,
            std::size_t pieces, int jobs, int dpi, const QFont& boxFont, QObject* context,
            std::function<void(const TBatchRun*)> finished);
  // Cancels a run still going and waits for its thread.
  ~TBatchRun();
  TBatchRun(const TBatchRun&) = delete;
  TBatchRun& operator=(const TBatchRun&) = delete;

  void Cancel() { progress_.Cancel = true; }
  // How far the run is, 0 to kProgressEnd: the first half for the pieces
  // converted, the second for the listings laid out in the documents.
  static constexpr int kProgressEnd = 1000;
  int Progress() const;
  // Waits for the thread (over once `finished` has been called) and hands
  // over what it made.
  Outcome Take();

 private:
  void Run(glyph::EnvSetType2 settings, std::vector<std::string> lines, int jobs, int dpi,
           QObject* context, std::function<void(const TBatchRun*)> finished);
  std::unique_ptr<QTextDocument> MakeDocument(std::string_view gbkListing);

  std::size_t total_;
  std::atomic<std::size_t> laidOut_{0};   // listing bytes in the documents
  std::atomic<std::size_t> toLayOut_{0};  // both listings' bytes, once known
  QFont boxFont_;
  QThread* home_;  // the context's thread
  glyph::BatchProgress progress_;
  Outcome outcome_;  // written by the thread, read after it is joined
  std::thread thread_;
};
