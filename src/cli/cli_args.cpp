#include "cli_args.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "cli_messages.h"

namespace pixanto_cli {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// A value by its number or by one of its names (compared without case).
template <std::size_t N>
std::optional<int> ParseChoice(std::string_view s, const std::array<std::string_view, N>& names) {
  if (auto n = ParseInt(s); n && *n >= 0 && *n < static_cast<int>(N)) return n;
  const std::string l = Lower(s);
  for (std::size_t i = 0; i < N; ++i)
    if (l == names[i]) return static_cast<int>(i);
  return std::nullopt;
}

constexpr std::array<std::string_view, 5> kFormatNames = {"8x8", "8x16", "16x16", "16x32", "32x32"};
constexpr std::array<std::string_view, 2> kBitOrderNames = {"d7-d0", "d0-d7"};
constexpr std::array<std::string_view, 2> kDirectionNames = {"horizontal", "vertical"};
constexpr std::array<std::string_view, 3> kEncodingNames = {"auto", "utf-8", "gbk"};

constexpr int kMaxJobs = 256;

struct Parser {
  std::span<const std::string_view> args;
  std::size_t pos = 0;
  CliOptions opt;
  std::vector<std::string_view> positional;

  CliUsageError Error(std::string msg) { return {std::move(msg)}; }

  std::variant<CliOptions, CliUsageError> Run() {
    if (args.empty()) return Error("no command given (try --help)");
    const std::string_view cmd = args[0];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
      opt.Command = CliCommand::Help;
      return opt;
    }
    if (cmd == "--version") {
      opt.Command = CliCommand::Version;
      return opt;
    }
    if (cmd == "render") opt.Command = CliCommand::Render;
    else if (cmd == "batch") opt.Command = CliCommand::Batch;
    else if (cmd == "fonts") opt.Command = CliCommand::Fonts;
    else if (cmd == "shape") {
      opt.Command = CliCommand::Shape;  // its own arguments are the shape command's
      return opt;
    } else {
      return Error("unknown command \"" + Shown(cmd) + "\" (try --help)");
    }
    pos = 1;
    bool optionsEnded = false;
    while (pos < args.size()) {
      const std::string_view a = args[pos++];
      if (optionsEnded || a == "-" || a.size() < 2 || a.substr(0, 2) != "--") {
        if (!optionsEnded && a.size() >= 2 && a[0] == '-' && a != "-")
          return Error("unknown option \"" + Shown(a) + "\"");
        positional.push_back(a);
        continue;
      }
      if (a == "--") {
        optionsEnded = true;
        continue;
      }
      if (auto err = Option(a)) return *err;
    }
    return Finish();
  }

  // Takes the value of "--name VALUE" or "--name=VALUE".
  std::optional<std::string_view> Value(std::optional<std::string_view> inline_) {
    if (inline_) return inline_;
    if (pos >= args.size()) return std::nullopt;
    return args[pos++];
  }

  std::optional<CliUsageError> Option(std::string_view a) {
    std::string_view name = a;
    std::optional<std::string_view> inl;
    if (auto eq = a.find('='); eq != std::string_view::npos) {
      name = a.substr(0, eq);
      inl = a.substr(eq + 1);
    }
    const bool render = opt.Command == CliCommand::Render;
    const bool batch = opt.Command == CliCommand::Batch;
    const bool glyphs = render || batch;
    auto flag = [&](bool& target, bool allowed) -> std::optional<CliUsageError> {
      if (!allowed) return NotHere(name);
      if (inl) return Error("option " + std::string(name) + " takes no value");
      target = true;
      return std::nullopt;
    };
    if (name == "--help") {
      opt.Command = CliCommand::Help;
      return std::nullopt;
    }
    if (name == "--bold") return flag(opt.Bold, glyphs);
    if (name == "--italic") return flag(opt.Italic, glyphs);
    if (name == "--underline") return flag(opt.Underline, glyphs);
    if (name == "--preview") return flag(opt.Preview, render);
    if (name == "--one-byte") return flag(opt.OneByte, batch);

    const bool known = name == "--font" || name == "--size" || name == "--format" ||
                       name == "--bit-order" || name == "--direction" || name == "--dpi" ||
                       name == "--c-out" || name == "--asm-out" || name == "--input-encoding" ||
                       name == "--jobs";
    if (!known) return Error("unknown option \"" + Shown(name) + "\"");
    const bool batchOnly = name == "--c-out" || name == "--asm-out" || name == "--input-encoding" ||
                           name == "--jobs";
    if (!glyphs || (batchOnly && !batch)) return NotHere(name);
    auto v = Value(inl);
    if (!v) return Error("option " + std::string(name) + " needs a value");
    const std::string bad = "invalid value \"" + Shown(*v) + "\" for " + std::string(name);
    if (name == "--font") {
      if (v->empty()) return Error("option --font needs a font name");
      opt.FontName = std::string(*v);
    } else if (name == "--size") {
      auto n = ParseInt(*v);
      if (!n || *n < 1 || *n > 30) return Error(bad + " (1 to 30 points)");
      opt.Size = *n;
    } else if (name == "--format") {
      auto n = ParseChoice(*v, kFormatNames);
      if (!n) return Error(bad + " (0 to 4, 8x8, 8x16, 16x16, 16x32 or 32x32)");
      opt.FormatIndex = *n;
    } else if (name == "--bit-order") {
      auto n = ParseChoice(*v, kBitOrderNames);
      if (!n) return Error(bad + " (0, 1, d7-d0 or d0-d7)");
      opt.BitOrder = *n;
    } else if (name == "--direction") {
      auto n = ParseChoice(*v, kDirectionNames);
      if (!n) return Error(bad + " (0, 1, horizontal or vertical)");
      opt.Direction = *n;
    } else if (name == "--dpi") {
      auto n = ParseInt(*v);
      if (!n || *n < 1 || *n > 1200) return Error(bad + " (1 to 1200)");
      opt.Dpi = *n;
    } else if (name == "--c-out") {
      if (v->empty()) return Error("option --c-out needs a file name");
      opt.CodeOut = std::string(*v);
    } else if (name == "--asm-out") {
      if (v->empty()) return Error("option --asm-out needs a file name");
      opt.AsmOut = std::string(*v);
    } else if (name == "--input-encoding") {
      const std::string l = Lower(*v);
      if (l == "utf8") opt.Encoding = glyph::InputEncoding::Utf8;
      else if (auto n = ParseChoice(l, kEncodingNames); n && !ParseInt(l))
        opt.Encoding = static_cast<glyph::InputEncoding>(*n);
      else
        return Error(bad + " (auto, utf-8 or gbk)");
    } else if (name == "--jobs") {
      auto n = ParseInt(*v);
      if (!n || *n < 1 || *n > kMaxJobs) return Error(bad + " (1 to 256)");
      opt.Jobs = *n;
    }
    return std::nullopt;
  }

  CliUsageError NotHere(std::string_view name) {
    std::string cmd = opt.Command == CliCommand::Render  ? "render"
                      : opt.Command == CliCommand::Batch ? "batch"
                                                         : "fonts";
    return Error("option " + std::string(name) + " does not apply to " + cmd);
  }

  std::variant<CliOptions, CliUsageError> Finish() {
    if (opt.Command == CliCommand::Help) return opt;
    switch (opt.Command) {
      case CliCommand::Render:
        if (positional.size() != 1) return Error("render needs exactly one TEXT");
        opt.Text = std::string(positional[0]);
        break;
      case CliCommand::Batch:
        if (positional.size() > 1) return Error("batch takes at most one INPUT");
        if (!positional.empty()) opt.Input = std::string(positional[0]);
        if (opt.CodeOut.empty()) return Error("batch needs --c-out FILE");
        if (opt.AsmOut.empty()) return Error("batch needs --asm-out FILE");
        if (opt.CodeOut == opt.AsmOut) return Error("--c-out and --asm-out name the same file");
        break;
      case CliCommand::Fonts:
        if (!positional.empty()) return Error("fonts takes no arguments");
        break;
      default: break;
    }
    return opt;
  }
};

}  // namespace

std::variant<CliOptions, CliUsageError> ParseCliArgs(std::span<const std::string_view> args) {
  try {
    Parser p;
    p.args = args;
    return p.Run();
  } catch (const std::exception&) {  // only an allocation can fail here
    return CliUsageError{"out of memory while reading the arguments"};
  }
}

std::string_view UsageText() {
  return R"(Usage:
  pixanto-cli render [OPTIONS] [--preview] TEXT
  pixanto-cli batch [OPTIONS] [--one-byte] --c-out FILE --asm-out FILE [INPUT]
  pixanto-cli shape [--direction D] FILE.shp
  pixanto-cli fonts
  pixanto-cli --help | --version

render   prints the C line and the assembler lines of one character
         (TEXT: 1 or 2 GBK bytes, given in UTF-8); --preview also prints
         the dot grid to standard error.
batch    converts every character of INPUT (a file, or standard input when
         absent or "-") into the two listing files; two-byte pieces unless
         --one-byte.
shape    prints the listing panes of a shape file.
fonts    lists the installed font families; the first is the default.

Options:
  --font NAME            font family (default: the first of "fonts")
  --size PT              size in points, 1 to 30 (default 11)
  --bold, --italic, --underline
  --format F             0..4 or 8x8, 8x16, 16x16, 16x32, 32x32 (default 2)
  --bit-order B          0, 1, d7-d0 or d0-d7 (default 1)
  --direction D          0, 1, horizontal or vertical (default 1)
  --dpi N                pixels per inch, 1 to 1200 (default 96)
  --input-encoding E     auto, utf-8 or gbk (batch; default auto)
  --jobs N               worker threads (batch; default: one per core)

Exit status: 0 success, 1 a file, a character the GBK code page cannot
hold or a failed write to standard output, 2 a usage error, 128 + N on
signal N (INT, TERM, HUP; temporary files are removed).
)";
}

}  // namespace pixanto_cli
