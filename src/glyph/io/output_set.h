#pragma once
// The files and streams one run writes, changed together. The set checks its
// outputs (against each other and against what the run reads, as files),
// gives each a temporary file beside its target, and at the end writes,
// flushes and syncs every temporary before it renames the first one, holding
// the folder lock, with the terminating signals waiting. A rename that fails
// puts the files already renamed back, so that after any failure or signal
// every output is old or every output is new.
//
// An output named "-", or any name of the open standard output or standard
// error (/dev/stdout, /dev/fd/2, /proc/self/fd/1, the file behind ">>"), is
// written through that open stream at the end, never replaced; until then
// it is kept in memory, and past a few megabytes in an unnamed file in the
// temporary folder.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/core/listing.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"

namespace glyph {

// Two outputs on one file or stream, an output on a file the run reads, or
// an output on standard output beside the command's own text there. Refused
// before anything is written; what() is the whole message.
class OutputConflict : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure of one output: what() is the file layer's text, Name what the
// message names before it (the output's path, "standard output", "standard
// output: cannot keep a copy in the temporary folder").
class OutputError : public EInOutError {
 public:
  OutputError(std::string name, int code) : EInOutError(code), Name(std::move(name)) {}
  std::string Name;
};

class OutputSet {
 public:
  OutputSet();
  ~OutputSet();  // removes every temporary file not committed
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // An output that `option` ("--png") names in messages; an empty path is
  // no output. Returns its number for Has and Sink.
  std::size_t Add(std::string option, std::string path);
  // A file the run reads, which no output may name; `what` is how the
  // message calls it ("the input file"). An empty key is no file.
  void AddRead(std::string what, const FileKey& key);
  // The command prints its own text, called `what` ("the listing"), on
  // standard output, so no output may go there.
  void StdoutTaken(std::string what);

  // Throws OutputConflict, then OutputError for an output the replacing
  // policy refuses. Nothing is written.
  void Check() const;
  // Check, then a temporary file for each file output. Throws as Check does.
  void Open();

  bool Has(std::size_t output) const;
  // Where the output's bytes go once Open has run; a failed write throws
  // OutputError naming it.
  OutputSink& Sink(std::size_t output);

  // Flushes and syncs every temporary file, writes the stream outputs, then
  // replaces every file under the folder lock. Throws OutputError; then no
  // file output has changed.
  void Commit();

  struct Output;

 private:
  void Discard() noexcept;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<std::pair<std::string, FileKey>> reads_;
  std::string stdoutText_;
  bool opened_ = false;
};

}  // namespace glyph
