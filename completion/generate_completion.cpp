// Writes the bash completion of pixanto-cli: the script's template with the
// commands and options of pixanto-cli's option table filled in.
//   generate_completion TEMPLATE OUTPUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "cli/completion_lists.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: generate_completion TEMPLATE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    std::fprintf(stderr, "generate_completion: %s cannot be read\n", argv[1]);
    return 1;
  }
  const auto filled = pixanto_cli::FillCompletionScript(script);
  if (!filled) {
    std::fprintf(stderr, "generate_completion: %s lacks @COMMANDS@, @VALUE_CASES@ or @COMMAND_CASES@\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *filled;
  out.close();
  if (!out) {
    std::fprintf(stderr, "generate_completion: %s cannot be written\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
