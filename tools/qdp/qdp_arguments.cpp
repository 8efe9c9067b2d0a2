// SPDX-License-Identifier: GPL-2.0-or-later
#include "qdp_arguments.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "pm/desktop.h"

namespace {

// The result points into the caller's option list, so it is valid only while that list lives;
// ParseArguments holds it for the whole parse.
const KnownOption* FindOption(const std::string& name, std::initializer_list<KnownOption> known) {
  for (const KnownOption& option : known) {
    if (name == option.name || (option.alias != nullptr && name == option.alias)) return &option;
  }
  return nullptr;
}

// Takes the option at args[i] (and its value) into `parsed`; advances i.
void TakeOption(const std::vector<std::string>& args, size_t& i, std::initializer_list<KnownOption> known,
                ParsedArguments& parsed) {
  const std::string& arg = args[i];
  // Only a double-dash argument is split at '='. "-o=x" is looked up whole, while "--dir=a=b"
  // splits at the first '=' and gives the value "a=b".
  const size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
  const std::string written = arg.substr(0, equals);
  const KnownOption* option = FindOption(written, known);
  if (option == nullptr) {
    parsed.error = "unknown option '" + written + "'";
    return;
  }
  const std::string name = option->name;
  // Keyed by the main name, so an option and its alias together count as given twice.
  if (parsed.options.count(name) != 0) {
    parsed.error = "option '" + name + "' is given twice";
  } else if (!option->takesValue && equals != std::string::npos) {
    parsed.error = "option '" + name + "' takes no value";
  } else if (option->takesValue && equals != std::string::npos) {
    // "--dir=" is accepted and stores an empty value.
    parsed.options[name] = arg.substr(equals + 1);
  } else if (option->takesValue && i + 1 >= args.size()) {
    parsed.error = "option '" + name + "' needs a value";
  } else {
    // The next argument is taken whatever it looks like: "--dir --help" stores "--help" as the
    // value. A flag stores "", so its presence in the map is what tells that it was given.
    parsed.options[name] = option->takesValue ? args[++i] : "";
  }
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args, std::initializer_list<KnownOption> known) {
  ParsedArguments parsed;
  bool optionsEnded = false;
  // Stops at the first error, so a --help after a wrong option is not seen.
  for (size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" are operands, as is a second "--" once the first has ended
    // the options.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so help and error can both be set.
      parsed.help = true;
    } else {
      TakeOption(args, i, known, parsed);
    }
  }
  return parsed;
}

int UsageError(const char* command, const std::string& message) {
  std::fprintf(stderr, "qdp %s: %s\nTry 'qdp %s --help'.\n", command, message.c_str(), command);
  return ExitUsage;
}

int Failure(const char* command, const std::string& message) {
  std::fprintf(stderr, "qdp %s: %s\n", command, message.c_str());
  return ExitFailure;
}

int PrintHelp(const char* help) { return std::fputs(help, stdout) == EOF ? ExitFailure : ExitSuccess; }

int PrintHelpWithDocuments(const char* help) {
  const std::string data = PmInstalledDataDirectory();  // PREFIX/share/quillday
  // With data in /usr/share/quillday this gives /usr/share/doc/quillday.
  const std::string folder = data.empty() ? "the docs folder of Quillday's source tree"
                                          : (std::filesystem::path(data).parent_path() / "doc" / "quillday").string();
  const std::string documents = "\nFor package writers, in " + folder + ":\n" +
                                "  package-source.md   the source format 'qdp build' reads\n"
                                "  package-format.md   the binary package\n"
                                "  qdp.md              this tool\n";
  const std::string examples = data.empty() ? "samples/sources/" : folder + "/examples/";
  const std::string text = documents + "Sources of the sample packages, as examples: " + examples + "\n";
  return PrintHelp(help) == ExitSuccess && std::fputs(text.c_str(), stdout) != EOF ? ExitSuccess : ExitFailure;
}

bool PrintText(const std::string& text) {
  std::string shown = text;
  if (isatty(STDOUT_FILENO)) {
    for (char& c : shown) {
      // Where char is signed, bytes from 128 up would compare as below 32, and every accented
      // UTF-8 letter would turn into '?'.
      const unsigned char byte = static_cast<unsigned char>(c);
      if ((byte < 32 && c != '\n' && c != '\t') || byte == 127) c = '?';
    }
  }
  // The flush makes a failed write of buffered output show here, while the caller can still report
  // it.
  return std::fwrite(shown.data(), 1, shown.size(), stdout) == shown.size() && std::fflush(stdout) == 0;
}
