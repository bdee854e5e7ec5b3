#include "glyph/raster/draw_gaps.h"

#include <cstdio>

#include "glyph/text/codepage.h"

namespace glyph {

void DrawGapTally::Add(const DrawGaps& gaps) {
  if (!gaps.NoFace.empty()) ++noFaceGlyphs_;
  if (!gaps.LoadFailed.empty()) ++loadFailedGlyphs_;
  for (char32_t c : gaps.NoFace) AddNoFace(c);
  for (const GlyphLoadFailure& f : gaps.LoadFailed) AddFailure(f);
}

void DrawGapTally::Append(const DrawGapTally& later) {
  noFaceGlyphs_ += later.noFaceGlyphs_;
  loadFailedGlyphs_ += later.loadFailedGlyphs_;
  for (char32_t c : later.noFace_) AddNoFace(c);
  for (const GlyphLoadFailure& f : later.failures_) AddFailure(f);
}

void DrawGapTally::AddNoFace(char32_t c) {
  if (noFaceSeen_.insert(c).second) noFace_.push_back(c);
}

void DrawGapTally::AddFailure(const GlyphLoadFailure& f) {
  if (failuresSeen_.emplace(f.Char, f.File).second) failures_.push_back(f);
}

namespace {

std::string Glyphs(std::size_t n) { return std::to_string(n) + (n == 1 ? " glyph" : " glyphs"); }
std::string Characters(std::size_t n) { return std::to_string(n) + (n == 1 ? " character" : " characters"); }

template <typename T, typename Name>
std::string Named(const std::vector<T>& items, std::size_t named, Name name) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < named; ++i) out += (i == 0 ? "" : ", ") + name(items[i]);
  if (items.size() > named) out += ", ... (" + std::to_string(items.size() - named) + " more)";
  return out;
}

}  // namespace

std::vector<std::string> DrawGapTally::Lines(std::size_t named) const {
  std::vector<std::string> lines;
  if (loadFailedGlyphs_ > 0)
    lines.push_back(Glyphs(loadFailedGlyphs_) + " blank: the font failed to load " +
                    (failures_.size() == 1 ? "the glyph of " : "the glyphs of ") +
                    Named(failures_, named, [](const GlyphLoadFailure& f) {
                      return CharacterForMessage(f.Char) + " in \"" + f.Family + "\" (" + f.File + ")";
                    }));
  if (noFaceGlyphs_ > 0)
    lines.push_back(Glyphs(noFaceGlyphs_) + " blank: no installed font draws " + Characters(noFace_.size()) +
                    ": " + Named(noFace_, named, CharacterForMessage));
  return lines;
}

std::string CharacterForMessage(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return code;
  return "\"" + Utf8Of(c) + "\" (" + code + ")";
}

std::string GlyphLoadFailureText(const GlyphLoadFailure& f) {
  char error[16];
  std::snprintf(error, sizeof error, "0x%02X", static_cast<unsigned>(f.Error));
  return "the font \"" + f.Family + "\" (" + f.File + ") failed to load the glyph of " +
         CharacterForMessage(f.Char) + " (FreeType error " + error + ")";
}

std::string NoFaceText(char32_t c) {
  return "no installed font draws " + CharacterForMessage(c) + ": its glyph is blank";
}

}  // namespace glyph
