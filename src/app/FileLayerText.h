#pragma once
// The file layer's error texts as the windows show them: in the language of
// the windows. The file layer and the command-line tool keep their own
// English texts; the English translation of these is exactly those texts.
#include <QString>
#include <exception>
#include <string>

namespace app {

// A text made by the file layer ("Cannot open file <path>", "Cannot create
// file <path>", "File not found", ..., "I/O error <n>"), translated; any
// other text comes back as it is.
QString FileLayerText(const std::string& text);

// An error raised by the file layer, translated as above.
QString FileLayerText(const std::exception& error);

}  // namespace app
