#pragma once
// Running pixanto-cli as a child process from a test: shell quoting, file
// bytes, a scratch folder per test and runners that collect the exit code,
// standard output and standard error.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace cli_process {

namespace fs = std::filesystem;

// One word for /bin/sh, whatever bytes it holds.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// An empty folder of its own for the running test, removed with everything
// in it when this goes.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix) {
    std::string name = prefix + "-" + std::to_string(::getpid());
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
      std::string test = info->name();
      for (char& c : test)
        if (c == '/') c = '_';  // parameterised tests are named "Name/0"
      name += "-" + test;
    }
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

struct CliRun {
  int Code = -1;  // the exit status, -1 when the process did not exit
  std::string Out, Err;
};

// Runs `command` with /bin/sh, in `workDir` when one is given, standard input
// from /dev/null unless the command says otherwise. Standard output and
// standard error pass through files in `folder` that are gone afterwards.
inline CliRun RunShell(const std::string& command, const fs::path& folder, const fs::path& workDir = {}) {
  const fs::path out = folder / "stdout", err = folder / "stderr";
  std::string full = workDir.empty() ? "" : "cd " + ShellQuote(workDir.string()) + " && ";
  full += "{ " + command + "\n} >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string()) + " </dev/null";
  const int status = std::system(full.c_str());
  CliRun r;
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Out = ReadFile(out);
  r.Err = ReadFile(err);
  std::error_code ignored;
  fs::remove(out, ignored);
  fs::remove(err, ignored);
  return r;
}

#ifdef PIXANTO_CLI
// The executable and its arguments as one shell command line.
inline std::string CliCommand(const std::vector<std::string>& args) {
  std::string cmd = ShellQuote(PIXANTO_CLI);
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  return cmd;
}

// Starts `pixanto-cli batch ARGS` in `workDir` with standard input the FIFO
// `fifo` (a name in workDir) and standard error thrown away, and returns its
// process id, or -1. Its standard input opens when the test opens the FIFO
// for writing, so the run waits for whatever the test feeds it.
inline pid_t StartBatchOnFifo(const fs::path& workDir, const char* fifo, const std::vector<std::string>& args) {
  std::vector<std::string> words = {PIXANTO_CLI, "batch"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(workDir.c_str()) != 0) ::_exit(127);
  const int in = ::open(fifo, O_RDONLY);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(in, 0);
  ::dup2(null, 2);
  ::execv(PIXANTO_CLI, argv.data());
  ::_exit(127);
}

// `shell`, a command line in which "CLI" stands for the executable, run in
// `workDir` with standard output and standard error captured.
inline CliRun RunShellWithCli(const std::string& shell, const fs::path& folder, const fs::path& workDir) {
  std::string cmd = shell;
  for (std::size_t at; (at = cmd.find("CLI")) != std::string::npos;) cmd.replace(at, 3, ShellQuote(PIXANTO_CLI));
  return RunShell(cmd, folder, workDir);
}

// Standard input is /dev/null.
inline CliRun RunCli(const std::vector<std::string>& args, const fs::path& folder) {
  return RunShell(CliCommand(args), folder);
}

// Standard input is a regular file holding `input`.
inline CliRun RunCliWithInput(const std::vector<std::string>& args, const std::string& input,
                              const fs::path& folder) {
  const fs::path in = folder / "stdin";
  WriteFile(in, input);
  CliRun r = RunShell(CliCommand(args) + " <" + ShellQuote(in.string()), folder);
  std::error_code ignored;
  fs::remove(in, ignored);
  return r;
}

// Standard input is a pipe that `file` is copied into.
inline CliRun RunCliPipedFrom(const std::vector<std::string>& args, const std::string& file,
                              const fs::path& folder) {
  return RunShell("cat " + ShellQuote(file) + " | " + CliCommand(args), folder);
}
#endif

}  // namespace cli_process
