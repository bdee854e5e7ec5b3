#pragma once
// Reads the byte values of a listing back: the C and assembler listings the
// program writes, a table's C file, or any C initialiser, assembler DB list
// or bare list of values, grouped into glyphs of one format's byte count.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

struct ListingGlyph {
  std::vector<std::uint8_t> Bytes;  // exactly the byte count asked for
  std::string Comment;              // the comment that came with it, markers and blanks cut
  int Line = 0;                     // where its first value stands, from 1
};

enum class ListingErrorKind {
  NoValues,      // nothing that reads as a value
  NotAValue,     // Token stands where a value belongs
  OutOfRange,    // Token is a number outside -128..255
  PartialGlyph,  // the last glyph, started at Line, has Have of Need values
};

struct ListingError {
  ListingErrorKind Kind = ListingErrorKind::NoValues;
  int Line = 0;
  std::string Token;  // as written, cut to a readable length, control bytes as \xHH
  int Have = 0, Need = 0;
};

struct ListingRead {
  std::vector<ListingGlyph> Glyphs;
  std::optional<ListingError> Error;  // set: Glyphs is empty
  // The values of one glyph as the listing itself groups them, whatever
  // byte count was asked for: the number in every innermost { } of a C
  // listing, or in every run of values between comments of an assembler or
  // bare one, when all groups hold the same number; 0 when they differ or
  // nothing was read. Set also when Error is a PartialGlyph.
  int GroupBytes = 0;
};

// The whole text through a ListingStream (listing_stream.h tells what is
// read). bytesPerGlyph: the format's byte count (8 to 128).
ListingRead ReadListing(std::string_view text, int bytesPerGlyph);

// One value as written, or why it is none. Negative values -128..-1 give
// their byte. cStyle: a leading 0 means octal, as in C. C's integer
// suffixes (0xFFU, 255u, 0x12UL) are read in every dialect.
enum class ValueReading { Ok, NotAValue, OutOfRange };
ValueReading ReadListingValue(std::string_view token, bool cStyle, std::uint8_t& byte);

// "line 3: ..." in English, for the command line.
std::string DescribeListingError(const ListingError& error);

}  // namespace glyph
