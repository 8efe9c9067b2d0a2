// SPDX-License-Identifier: GPL-2.0-or-later
// The commands on single package files: build, dump and info.

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "file_io.h"
#include "packages/package_reader.h"
#include "pm/cp850.h"
#include "qdp_arguments.h"
#include "source_parser.h"
#include "source_writer.h"

namespace {

// No source or package of daily readings comes near this; a larger file is
// refused instead of being read into memory.
constexpr size_t MaxInputSize = 64u << 20;

constexpr const char* BuildHelp =
    "Usage: qdp build SOURCE -o FILE.QDP\n"
    "Builds a package from a package source (UTF-8 text; see package-source.md below).\n"
    "The package is written to a temporary file that replaces FILE only when complete.\n"
    "\n"
    "  -o, --output FILE   the package file to write (a name ending in .QDP, such as PSALMS.QDP)\n"
    "  -h, --help          show this help\n";

constexpr const char* DumpHelp =
    "Usage: qdp dump FILE.QDP\n"
    "Writes the package's source (UTF-8) to standard output; 'qdp build' of it gives\n"
    "the same bytes again.\n"
    "\n"
    "  -h, --help   show this help\n";

constexpr const char* InfoHelp =
    "Usage: qdp info FILE\n"
    "Prints the package's first title and description as the program's package\n"
    "information lists them.\n"
    "\n"
    "  -h, --help   show this help\n";

// Prints the first messages; a source that is not one at all (a binary
// file given by mistake) would otherwise give one for every line.
void PrintMessages(const std::string& path, const std::vector<SourceMessage>& messages, const char* kind) {
  constexpr size_t MaxShown = 50;
  for (size_t i = 0; i < messages.size() && i < MaxShown; ++i) {
    const std::string where = messages[i].line != 0 ? path + ":" + std::to_string(messages[i].line) : path;
    std::fprintf(stderr, "%s: %s%s\n", where.c_str(), kind, messages[i].text.c_str());
  }
  if (messages.size() > MaxShown) {
    std::fprintf(stderr, "%s: and %zu more\n", path.c_str(), messages.size() - MaxShown);
  }
}

// Why the program would never list a package written to `path`, or empty
// when it will: it searches its folder for "*.QDP" and "*.OFF" with letter
// case ignored, whatever the length of the name, and skips hidden names.
std::string UnlistedNameWarning(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const auto endsWith = [&name](const char* suffix) {
    const size_t length = std::strlen(suffix);
    return name.size() > length && strcasecmp(name.c_str() + name.size() - length, suffix) == 0;
  };
  if (name.starts_with(".")) return "the program does not list names that start with '.'";
  if (!endsWith(".QDP") && !endsWith(".OFF")) {
    return "the program finds packages only by names ending in .QDP (.OFF for a disabled one), in any letter case";
  }
  return std::string();
}

// The single operand of a command, or a usage error.
bool TakeOperand(const ParsedArguments& parsed, const char* what, std::string& operand, std::string& error) {
  if (parsed.operands.size() == 1) {
    operand = parsed.operands[0];
    return true;
  }
  error = parsed.operands.empty() ? std::string("missing ") + what : "more than one " + std::string(what);
  return false;
}

// Reads the one package file operand of dump and info into `path`. Returns
// the exit status when the command ends here (help shown, wrong usage).
std::optional<int> ReadPackageArgument(const std::vector<std::string>& args, const char* command, const char* help,
                                       std::string& path) {
  ParsedArguments parsed = ParseArguments(args, {});
  if (parsed.help) return PrintHelp(help);
  if (parsed.error.empty()) TakeOperand(parsed, "package file", path, parsed.error);
  if (!parsed.error.empty()) return UsageError(command, parsed.error);
  return std::nullopt;
}

}  // namespace

int RunBuild(const std::vector<std::string>& args) {
  ParsedArguments parsed = ParseArguments(args, {{"--output", true, "-o"}});
  if (parsed.help) return PrintHelpWithDocuments(BuildHelp);
  std::string sourcePath;
  if (parsed.error.empty()) TakeOperand(parsed, "source file", sourcePath, parsed.error);
  if (parsed.error.empty() && parsed.options.count("--output") == 0) parsed.error = "missing -o FILE.QDP";
  if (!parsed.error.empty()) return UsageError("build", parsed.error);
  const std::string output = parsed.options["--output"];

  std::string source, error;
  if (!ReadWholeFile(sourcePath, MaxInputSize, source, error)) return Failure("build", error);
  const ParsedSource result = ParsePackageSource(source);
  PrintMessages(sourcePath, result.errors, "");
  PrintMessages(sourcePath, result.warnings, "warning: ");
  if (!result.errors.empty()) return ExitFailure;
  const std::string unlisted = UnlistedNameWarning(output);
  if (!unlisted.empty()) std::fprintf(stderr, "qdp build: warning: %s\n", unlisted.c_str());
  if (!WriteFileAtomically(output, SerializePackage(result.image), error)) return Failure("build", error);
  return ExitSuccess;
}

int RunDump(const std::vector<std::string>& args) {
  std::string path;
  if (std::optional<int> status = ReadPackageArgument(args, "dump", DumpHelp, path)) return *status;

  std::string bytes, error, source;
  PackageImage image;
  if (!ReadWholeFile(path, MaxInputSize, bytes, error, FileKind::RegularOnly)) return Failure("dump", error);
  if (!ParsePackage(bytes, image, error) || !WritePackageSource(image, source, error)) {
    return Failure("dump", path + ": " + error);
  }
  return PrintText(source) ? ExitSuccess : Failure("dump", "cannot write to standard output");
}

int RunInfo(const std::vector<std::string>& args) {
  std::string path;
  if (std::optional<int> status = ReadPackageArgument(args, "info", InfoHelp, path)) return *status;

  // The reader answers "" for a file it cannot open and prints whatever a
  // file that is no package holds; say what is wrong instead.
  std::string bytes, error;
  PackageImage image;
  if (!ReadWholeFile(path, MaxInputSize, bytes, error, FileKind::RegularOnly)) return Failure("info", error);
  if (!ParsePackage(bytes, image, error)) return Failure("info", path + " is not a package: " + error);
  const std::string text = PmCp850ToUtf8(ReadPackageDescription(path.c_str())) + "\n";
  return PrintText(text) ? ExitSuccess : Failure("info", "cannot write to standard output");
}
