#include "glyph/table_build/table_builder.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "glyph/canvas/bitmap.h"
#include "glyph/raster/render_canvas.h"
#include "glyph/table_build/table_listings.h"
#include "glyph/text/codepage.h"

namespace glyph {

namespace {

constexpr std::uint32_t kChunkSlots = 64;

struct SlotResult {
  SlotSource Source = SlotSource::Undefined;
  std::uint16_t Family = 0;  // index into the chunk's families
};

struct Chunk {
  std::uint32_t First = 0, Count = 0;
  std::vector<std::int32_t> Bytes;  // Count * glyph bytes
  std::vector<SlotResult> Results;
  std::vector<std::string> Families;
  std::string CodeText, AsmText;            // the slots' lines, when asked for
  std::vector<std::uint32_t> CodeEnds, AsmEnds;  // end offset of every slot's text
  std::exception_ptr Error;
};

// The character a slot's code stands for, or none when the code page
// defines none. Rendering an undefined two-byte code would draw its trail
// byte on its own when that is ASCII; a slot keeps such codes blank.
std::optional<char32_t> CharacterOf(std::string_view piece) {
  const std::u32string cps = DecodeGbk(piece);
  if (cps.size() != 1 || cps[0] == U'\uFFFD') return std::nullopt;
  return cps[0];
}

// A canvas and a converter of one worker: the batch converter's road.
class SlotRenderer {
 public:
  SlotRenderer(const SlotLayout& layout, const TableSettings& s)
      : layout_(layout), settings_(s), bitmap_(kRenderBitmapSize, kRenderBitmapSize), canvas_(bitmap_, s.Dpi),
        conv_(canvas_) {
    conv_.Settings = s.Settings;
    conv_.ApplyFormat();
    glyphBytes_ = TableGlyphBytes(s.Settings);
  }

  // Opens the faces and sets up the hinter before the first chunk.
  void Prepare() {
    try {
      conv_.MakeCode(" ");
    } catch (...) {
      // the first chunk meets the same error and reports it
    }
  }

  void Render(Chunk& chunk) {
    try {
      chunk.Bytes.assign(static_cast<std::size_t>(chunk.Count) * glyphBytes_, 0);
      chunk.Results.assign(chunk.Count, {});
      for (std::uint32_t i = 0; i < chunk.Count; ++i) {
        const std::string piece = layout_.CodeBytesOf(chunk.First + i);
        const auto cp = CharacterOf(piece);
        if (!cp) continue;  // zero bytes, Undefined
        conv_.MakeCode(piece);
        std::copy_n(conv_.Codes.Values.begin(), std::min(conv_.Codes.Count, glyphBytes_),
                    chunk.Bytes.begin() + static_cast<std::ptrdiff_t>(i) * glyphBytes_);
        const int face = canvas_.FaceFor(*cp);
        SlotResult& r = chunk.Results[i];
        if (const DrawGaps& gaps = canvas_.LastDrawGaps(); !gaps.LoadFailed.empty()) {
          r.Source = SlotSource::LoadFailed;
          r.Family = FamilyIndex(chunk, face);
          continue;
        }
        if (face == RenderCanvas::kNoFace) {
          r.Source = SlotSource::NoFont;
          continue;
        }
        r.Source = face == RenderCanvas::kOwnFace ? SlotSource::OwnFace : SlotSource::Fallback;
        r.Family = FamilyIndex(chunk, face);
      }
      if (settings_.CodeLines || settings_.AsmEntries) FormatLines(chunk);
    } catch (...) {
      chunk.Error = std::current_exception();
    }
  }

 private:
  std::uint16_t FamilyIndex(Chunk& chunk, int face) {
    std::string family = canvas_.FaceFamily(face);
    for (std::size_t k = 0; k < chunk.Families.size(); ++k)
      if (chunk.Families[k] == family) return static_cast<std::uint16_t>(k);
    chunk.Families.push_back(std::move(family));
    return static_cast<std::uint16_t>(chunk.Families.size() - 1);
  }

  // The listing text of every slot: the consumer writes it as it is.
  void FormatLines(Chunk& chunk) const {
    const int codeLength = layout_.CodeLength();
    chunk.CodeEnds.reserve(settings_.CodeLines ? chunk.Count : 0);
    chunk.AsmEnds.reserve(settings_.AsmEntries ? chunk.Count : 0);
    TableSlot s;
    for (std::uint32_t i = 0; i < chunk.Count; ++i) {
      s.Code = layout_.CodeOf(chunk.First + i);
      const std::string piece = layout_.CodeBytesOf(chunk.First + i);
      s.Piece = piece;
      s.Bytes = std::span<const std::int32_t>(chunk.Bytes.data() + static_cast<std::size_t>(i) * glyphBytes_,
                                              static_cast<std::size_t>(glyphBytes_));
      if (settings_.CodeLines) {
        AppendTableCLine(chunk.CodeText, s, codeLength, settings_.Comments);
        chunk.CodeEnds.push_back(static_cast<std::uint32_t>(chunk.CodeText.size()));
      }
      if (settings_.AsmEntries) {
        AppendTableAsmEntry(chunk.AsmText, s, codeLength, settings_.Comments);
        chunk.AsmEnds.push_back(static_cast<std::uint32_t>(chunk.AsmText.size()));
      }
    }
  }

  const SlotLayout& layout_;
  const TableSettings& settings_;
  Bitmap bitmap_;
  RenderCanvas canvas_;
  TGetOneWordCode conv_;
  int glyphBytes_ = 0;
};

// The hand-off between the workers and the consumer wakes one thread at a
// time: a worker wakes the consumer only when it finishes the very chunk the
// consumer waits for, and the consumer wakes one worker only when a worker
// waits for room in the window. Broadcasting every step to every thread made
// the run on all cores a convoy on the mutex.
class Run {
 public:
  Run(const SlotLayout& layout, const TableSettings& s, const TableSlotConsumer& consume)
      : layout_(layout), settings_(s), consume_(consume), glyphBytes_(TableGlyphBytes(s.Settings)),
        chunks_((layout.Slots() + kChunkSlots - 1) / kChunkSlots),
        window_(2 * static_cast<std::uint32_t>(std::max(1, s.Jobs)) + 2) {}

  bool Go() {
    if (settings_.Jobs <= 1) {
      SlotRenderer renderer(layout_, settings_);
      for (std::uint32_t k = 0; k < chunks_; ++k) {
        Chunk chunk = MakeChunk(k);
        renderer.Render(chunk);
        if (!Deliver(chunk)) return false;
      }
      return true;
    }
    slots_.resize(window_);
    std::vector<std::thread> workers;
    const int jobs = std::min<int>(settings_.Jobs, static_cast<int>(std::max<std::uint32_t>(1, chunks_)));
    for (int i = 0; i < jobs; ++i) workers.emplace_back([this] { Work(); });
    bool finished = true;
    std::exception_ptr error;
    try {
      for (std::uint32_t k = 0; k < chunks_ && finished; ++k) {
        std::unique_ptr<Chunk> chunk;
        bool wakeWorker = false;
        {
          std::unique_lock lock(m_);
          auto& slot = slots_[k % window_];
          if (!slot) {
            waitingFor_ = k;
            ready_.wait(lock, [&] { return slot != nullptr; });
            waitingFor_ = kNobody;
          }
          chunk = std::move(slot);
          consumed_ = k + 1;
          wakeWorker = idleWorkers_ > 0 && next_ < chunks_;
        }
        if (wakeWorker) room_.notify_one();
        finished = Deliver(*chunk);
      }
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    room_.notify_all();
    for (auto& t : workers) t.join();
    if (error) std::rethrow_exception(error);
    return finished;
  }

 private:
  static constexpr std::uint32_t kNobody = ~std::uint32_t{0};

  Chunk MakeChunk(std::uint32_t k) const {
    Chunk c;
    c.First = k * kChunkSlots;
    c.Count = std::min(kChunkSlots, layout_.Slots() - c.First);
    return c;
  }

  void Work() {
    SlotRenderer renderer(layout_, settings_);
    renderer.Prepare();
    std::unique_lock lock(m_);
    for (;;) {
      if (stop_ || next_ >= chunks_) return;
      if (next_ >= consumed_ + window_) {
        ++idleWorkers_;
        room_.wait(lock, [this] { return stop_ || next_ < consumed_ + window_; });
        --idleWorkers_;
        continue;
      }
      const std::uint32_t k = next_++;
      lock.unlock();
      auto chunk = std::make_unique<Chunk>(MakeChunk(k));
      renderer.Render(*chunk);
      lock.lock();
      slots_[k % window_] = std::move(chunk);
      if (waitingFor_ == k) ready_.notify_one();
    }
  }

  static std::string_view TextOf(const std::string& text, const std::vector<std::uint32_t>& ends, std::uint32_t i) {
    if (i >= ends.size()) return {};
    const std::uint32_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(text).substr(begin, ends[i] - begin);
  }

  bool Deliver(const Chunk& chunk) {
    if (chunk.Error) std::rethrow_exception(chunk.Error);
    TableSlot s;
    for (std::uint32_t i = 0; i < chunk.Count; ++i) {
      s.Slot = chunk.First + i;
      s.Code = layout_.CodeOf(s.Slot);
      const std::string piece = layout_.CodeBytesOf(s.Slot);
      s.Piece = piece;
      s.Bytes = std::span<const std::int32_t>(
          chunk.Bytes.data() + static_cast<std::size_t>(i) * glyphBytes_, static_cast<std::size_t>(glyphBytes_));
      s.Source = chunk.Results[i].Source;
      s.Family = (s.Source == SlotSource::OwnFace || s.Source == SlotSource::Fallback ||
                  s.Source == SlotSource::LoadFailed)
                     ? std::string_view(chunk.Families[chunk.Results[i].Family])
                     : std::string_view();
      s.CodeLine = TextOf(chunk.CodeText, chunk.CodeEnds, i);
      s.AsmEntry = TextOf(chunk.AsmText, chunk.AsmEnds, i);
      if (!consume_(s)) return false;
    }
    return true;
  }

  const SlotLayout& layout_;
  const TableSettings& settings_;
  const TableSlotConsumer& consume_;
  const int glyphBytes_;
  const std::uint32_t chunks_;
  const std::uint32_t window_;  // chunks rendered ahead of the consumer, at most

  std::mutex m_;
  std::condition_variable room_;   // a worker waits for room in the window
  std::condition_variable ready_;  // the consumer waits for chunk waitingFor_
  std::vector<std::unique_ptr<Chunk>> slots_;  // ring of window_ chunks; set = rendered
  std::uint32_t next_ = 0;      // the next chunk a worker takes
  std::uint32_t consumed_ = 0;  // chunks handed to the consumer
  std::uint32_t waitingFor_ = kNobody;
  int idleWorkers_ = 0;
  bool stop_ = false;
};

}  // namespace

int TableGlyphBytes(const EnvSetType2& settings) {
  const FormatSize size = FormatFromIndex(settings.FormatIndex);
  return size.Columns * size.Rows / 8;
}

bool BuildTable(const SlotLayout& layout, const TableSettings& settings,
                const TableSlotConsumer& consume) {
  return Run(layout, settings, consume).Go();
}

}  // namespace glyph
