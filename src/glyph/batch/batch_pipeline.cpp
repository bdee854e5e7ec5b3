#include "glyph/batch/batch_pipeline.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "glyph/canvas/bitmap.h"
#include "glyph/raster/render_canvas.h"
#include "glyph/text/codepage.h"

namespace glyph {

namespace {

constexpr std::size_t kChunkPieces = 64;
// How often a writer waiting for a chunk looks at the cancel flag.
constexpr std::chrono::milliseconds kCancelPoll{10};

struct Chunk {
  std::string Bytes;                    // the pieces one after another
  std::vector<std::uint32_t> Ends;      // end offset of every piece in Bytes
  std::uint16_t FirstNumber = 1;
  std::string CodeText, AsmText;        // the chunk's listing entries
  DrawGapTally Gaps;                    // the chunk's blank glyphs
  std::exception_ptr Error;
  bool Ready = false;
};

// A canvas and a converter of one worker.
struct Converter {
  explicit Converter(const BatchSettings& s)
      : bitmap(kRenderBitmapSize, kRenderBitmapSize), canvas(bitmap, s.Dpi), conv(canvas) {
    conv.Settings = s.Settings;
    conv.ApplyFormat();
  }

  void Convert(Chunk& chunk) {
    try {
      StringSink code, assembly;
      conv.CodeFile = &code;
      conv.AsmFile = &assembly;
      std::uint16_t number = chunk.FirstNumber;
      std::uint32_t begin = 0;
      for (std::uint32_t end : chunk.Ends) {
        const std::string_view piece(chunk.Bytes.data() + begin, end - begin);
        conv.MakeCode(piece);
        chunk.Gaps.Add(canvas.LastDrawGaps());
        conv.WriteCode(piece, number);
        conv.WriteAsm(piece);
        ++number;
        begin = end;
      }
      conv.CodeFile = conv.AsmFile = nullptr;
      chunk.CodeText = std::move(code.Text);
      chunk.AsmText = std::move(assembly.Text);
    } catch (...) {
      chunk.Error = std::current_exception();
    }
  }

  Bitmap bitmap;
  RenderCanvas canvas;
  TGetOneWordCode conv;
};

}  // namespace

struct BatchPipeline::Impl {
  Impl(const BatchSettings& s, OutputSink& c, OutputSink& a)
      : settings(s), code(c), assembly(a), maxInFlight(2 * static_cast<std::size_t>(s.Jobs) + 2) {
    if (s.Jobs <= 1) {
      local = std::make_unique<Converter>(s);
      return;
    }
    for (int i = 0; i < s.Jobs; ++i) workers.emplace_back([this] { Work(); });
  }

  ~Impl() {
    {
      std::lock_guard lock(m);
      stop = true;
    }
    wake.notify_all();
    for (auto& t : workers) t.join();
  }

  void Work() {
    Converter conv(settings);
    // Opens the faces and sets up the hinter while the input is being read.
    conv.conv.MakeCode(" ");
    std::unique_lock lock(m);
    for (;;) {
      wake.wait(lock, [this] { return stop || !jobs.empty(); });
      if (stop) return;
      Chunk* chunk = jobs.front();
      jobs.pop_front();
      lock.unlock();
      conv.Convert(*chunk);
      lock.lock();
      chunk->Ready = true;
      done.notify_all();
    }
  }

  bool Cancelled() const { return progress && progress->Cancel.load(std::memory_order_relaxed); }
  void ThrowIfCancelled() const {
    if (Cancelled()) throw BatchCancelled();
  }

  void Submit() {
    ThrowIfCancelled();
    if (pending->Ends.empty()) return;
    auto chunk = std::move(pending);
    pending = std::make_unique<Chunk>();
    pending->FirstNumber = next;
    if (local) {
      local->Convert(*chunk);
      WriteOut(*chunk);
      return;
    }
    {
      std::lock_guard lock(m);
      jobs.push_back(chunk.get());
      inFlight.push_back(std::move(chunk));
    }
    wake.notify_one();
    Drain(maxInFlight - 1);
  }

  // Writes finished chunks in order until at most `keep` are in flight.
  void Drain(std::size_t keep) {
    for (;;) {
      std::unique_ptr<Chunk> front;
      {
        std::unique_lock lock(m);
        if (inFlight.empty()) return;
        if (inFlight.size() <= keep && !inFlight.front()->Ready) return;
        while (!done.wait_for(lock, kCancelPoll, [this] { return inFlight.front()->Ready; }))
          ThrowIfCancelled();
        front = std::move(inFlight.front());
        inFlight.pop_front();
      }
      WriteOut(*front);
    }
  }

  void WriteOut(Chunk& chunk) {
    if (chunk.Error) std::rethrow_exception(chunk.Error);
    ThrowIfCancelled();
    code.Write(chunk.CodeText);
    assembly.Write(chunk.AsmText);
    gaps.Append(chunk.Gaps);
    if (progress) progress->Written.fetch_add(chunk.Ends.size(), std::memory_order_relaxed);
  }

  BatchSettings settings;
  OutputSink& code;
  OutputSink& assembly;
  std::size_t maxInFlight;
  std::unique_ptr<Converter> local;  // a run on one thread needs no workers
  std::unique_ptr<Chunk> pending = std::make_unique<Chunk>();
  std::uint16_t next = 1;  // the running number, 0 after 65535
  BatchProgress* progress = nullptr;
  DrawGapTally gaps;  // of the chunks written, in input order

  std::mutex m;
  std::condition_variable wake, done;
  std::deque<Chunk*> jobs;
  std::deque<std::unique_ptr<Chunk>> inFlight;  // in input order
  bool stop = false;
  std::vector<std::thread> workers;
};

BatchPipeline::BatchPipeline(const BatchSettings& settings, OutputSink& code,
                             OutputSink& assembly)
    : impl_(std::make_unique<Impl>(settings, code, assembly)) {}

BatchPipeline::~BatchPipeline() = default;

void BatchPipeline::AddLine(std::string gbkLine) {
  Impl& d = *impl_;
  for (std::string_view piece : CutPieces(gbkLine, d.settings.Settings.DoubleByte == 1)) {
    d.pending->Bytes.append(piece);
    d.pending->Ends.push_back(static_cast<std::uint32_t>(d.pending->Bytes.size()));
    ++d.next;
    ++pieces_;
    if (d.pending->Ends.size() == kChunkPieces) d.Submit();
  }
}

const DrawGapTally& BatchPipeline::Gaps() const { return impl_->gaps; }

void BatchPipeline::Observe(BatchProgress* progress) { impl_->progress = progress; }

void BatchPipeline::Finish() {
  impl_->Submit();
  impl_->Drain(0);
}

}  // namespace glyph
