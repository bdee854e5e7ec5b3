#include "app/BatchRun.h"

#include <QMetaObject>

#include <exception>
#include <utility>

#include "app/BatchText.h"
#include "glyph/batch/conversion.h"

TBatchRun::TBatchRun(const glyph::EnvSetType2& settings, std::vector<std::string> gbkLines,
                     std::size_t pieces, int jobs, int dpi, QObject* context,
                     std::function<void(const TBatchRun*)> finished)
    : total_(pieces) {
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
    outcome_.CodeText = batchtext::GbkToBoxText(listings.CodeText);
    listings.CodeText = std::string();
    if (progress_.Cancel) throw glyph::BatchCancelled();
    outcome_.AsmText = batchtext::GbkToBoxText(listings.AsmText);
    if (progress_.Cancel) throw glyph::BatchCancelled();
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

TBatchRun::Outcome TBatchRun::Take() {
  if (thread_.joinable()) thread_.join();
  return std::move(outcome_);
}
