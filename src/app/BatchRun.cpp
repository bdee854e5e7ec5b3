#include "app/BatchRun.h"

#include <QMetaObject>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>

#include <algorithm>
#include <exception>
#include <future>
#include <utility>

#include "app/BatchText.h"
#include "glyph/batch/conversion.h"

TBatchRun::TBatchRun(const glyph::EnvSetType2& settings, std::vector<std::string> gbkLines,
                     std::size_t pieces, int jobs, int dpi, const QFont& boxFont,
                     QObject* context, std::function<void(const TBatchRun*)> finished)
    : total_(pieces), boxFont_(boxFont), home_(context->thread()) {
  thread_ = std::thread(&TBatchRun::Run, this, settings, std::move(gbkLines), jobs, dpi, context,
                        std::move(finished));
}

TBatchRun::~TBatchRun() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void TBatchRun::Run(glyph::EnvSetType2 settings, std::vector<std::string> lines, int jobs, int dpi,
                    QObject* context, std::function<void(const TBatchRun*)> finished) {
  try {
    glyph::BatchListings listings = glyph::ConvertToMemory(settings, lines, jobs, dpi, progress_);
    lines.clear();
    lines.shrink_to_fit();
    toLayOut_ = listings.CodeText.size() + listings.AsmText.size();
    // The two documents side by side.
    auto code = std::async(std::launch::async, [&] { return MakeDocument(listings.CodeText); });
    std::unique_ptr<QTextDocument> assembly;
    try {
      assembly = MakeDocument(listings.AsmText);
    } catch (...) {
      progress_.Cancel = true;  // the other one stops too
      code.wait();
      throw;
    }
    outcome_.CodeDocument = code.get();
    outcome_.AsmDocument = std::move(assembly);
  } catch (const glyph::BatchCancelled&) {
    outcome_ = Outcome{};
    outcome_.Cancelled = true;
  } catch (const std::exception& e) {
    outcome_ = Outcome{};
    outcome_.Error = QString::fromUtf8(e.what());
  }
  // Queued: runs on the context's thread; dropped if the context is gone.
  QMetaObject::invokeMethod(
      context, [finished = std::move(finished), self = this] { finished(self); },
      Qt::QueuedConnection);
}

// Filling a box with a long listing costs more than converting it, so the
// document is built here, as the box would set it up (no wrap, the box's
// font, a text layout object per line), and only handed to the box on the
// user-interface thread. The listing goes in by slices of whole lines, so a
// cancel is seen within a few milliseconds.
std::unique_ptr<QTextDocument> TBatchRun::MakeDocument(std::string_view gbkListing) {
  constexpr std::size_t kSliceBytes = 64 * 1024;
  const auto stopIfCancelled = [this] {
    if (progress_.Cancel) throw glyph::BatchCancelled();
  };
  auto document = std::make_unique<QTextDocument>();
  document->setUndoRedoEnabled(false);
  document->setDefaultFont(boxFont_);
  document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
  QTextOption option = document->defaultTextOption();
  option.setWrapMode(QTextOption::NoWrap);
  document->setDefaultTextOption(option);

  // Slices end after a line break, so each one's text is its lines joined,
  // and the slices are joined by one more break: the box text of the whole.
  QTextCursor cursor(document.get());
  for (std::size_t at = 0; at < gbkListing.size();) {
    stopIfCancelled();
    std::size_t end = gbkListing.find('\n', std::min(at + kSliceBytes, gbkListing.size()));
    end = end == std::string_view::npos ? gbkListing.size() : end + 1;
    QString text = batchtext::GbkToBoxText(gbkListing.substr(at, end - at));
    if (at > 0) text.prepend(QLatin1Char('\n'));
    cursor.insertText(text);
    laidOut_ += end - at;
    at = end;
  }
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block.blockNumber() % 4096 == 0) stopIfCancelled();
    block.layout();
  }
  document->setUndoRedoEnabled(true);
  document->setModified(false);
  document->moveToThread(home_);
  return document;
}

int TBatchRun::Progress() const {
  constexpr std::size_t kHalf = kProgressEnd / 2;
  const std::size_t written = progress_.Written.load(std::memory_order_relaxed);
  const std::size_t toLayOut = toLayOut_.load(std::memory_order_relaxed);
  std::size_t p = total_ == 0 ? kHalf : std::min(written, total_) * kHalf / total_;
  if (toLayOut > 0) p += std::min(laidOut_.load(std::memory_order_relaxed), toLayOut) * kHalf / toLayOut;
  return static_cast<int>(p);
}

TBatchRun::Outcome TBatchRun::Take() {
  if (thread_.joinable()) thread_.join();
  return std::move(outcome_);
}
