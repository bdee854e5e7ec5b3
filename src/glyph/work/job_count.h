#pragma once
// How many worker threads a run uses.

namespace glyph {

// `asked` when it is above 0, otherwise one per core (at least one).
int JobCount(int asked = 0);

}  // namespace glyph
