#pragma once
// The glyphs of a run that came out blank: characters no installed face has,
// and glyphs a face has but failed to load. Counted glyph by glyph, with the
// characters named in the order they first came.
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "glyph/raster/render_canvas.h"

namespace glyph {

class DrawGapTally {
 public:
  // The gaps of one glyph (one DrawText).
  void Add(const DrawGaps& gaps);
  // Another tally of the glyphs that came after these.
  void Append(const DrawGapTally& later);

  std::size_t NoFaceGlyphs() const { return noFaceGlyphs_; }
  std::size_t LoadFailedGlyphs() const { return loadFailedGlyphs_; }
  // Distinct characters, in the order they first came.
  const std::vector<char32_t>& NoFaceChars() const { return noFace_; }
  const std::vector<GlyphLoadFailure>& LoadFailures() const { return failures_; }  // one per character and face

  // A line for each kind of gap there was, naming the first `named`
  // characters; none when every glyph was drawn. English, UTF-8, no line end.
  std::vector<std::string> Lines(std::size_t named = 8) const;

 private:
  void AddNoFace(char32_t c);
  void AddFailure(const GlyphLoadFailure& f);

  std::size_t noFaceGlyphs_ = 0, loadFailedGlyphs_ = 0;
  std::vector<char32_t> noFace_;
  std::set<char32_t> noFaceSeen_;
  std::vector<GlyphLoadFailure> failures_;
  std::set<std::pair<char32_t, std::string>> failuresSeen_;  // (character, file)
};

// A character for a message: "中" (U+4E2D); a control character by its code alone.
std::string CharacterForMessage(char32_t c);

// What a failed glyph load says: the character, the face's family and file,
// and FreeType's error.
std::string GlyphLoadFailureText(const GlyphLoadFailure& f);

// What a character no installed face has says.
std::string NoFaceText(char32_t c);

}  // namespace glyph
