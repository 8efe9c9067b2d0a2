/*
 * Turns a command's arguments into options, operands, a help flag or an error, and prints what a
 * command has to say. The parser walks the list once and hands each option to a helper, which
 * looks it up in the caller's table and may consume the following argument as its value. The first
 * error ends the walk, so the rest of the result is then incomplete. Errors go to stderr, and the
 * functions that report them return the exit code.
 */
#include "command_line.h"

#include <unistd.h>

#include <cstdio>

namespace {

const OptionSpec* FindSpec(const std::string& name, std::initializer_list<OptionSpec> specs) {
  for (const OptionSpec& spec : specs) {
    if (name == spec.name || (spec.alias != nullptr && name == spec.alias)) return &spec;
  }
  return nullptr;
}

// Takes the option at args[i] (and its value) into `parsed`; advances i.
void TakeOption(const std::vector<std::string>& args, size_t& i, std::initializer_list<OptionSpec> specs,
                ParsedArguments& parsed) {
  const std::string& arg = args[i];
  // Only a "--" argument is split, at its first '=': "--out=a=b" gives the value "a=b", while
  // "-o=x" is looked up whole.
  const size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
  const std::string written = arg.substr(0, equals);
  const OptionSpec* spec = FindSpec(written, specs);
  if (spec == nullptr) {
    parsed.error = "unknown option '" + written + "'";
    return;
  }
  // Stored under the spec's main name, so an alias and the long form together count as given
  // twice.
  const std::string name = spec->name;
  if (parsed.options.count(name) != 0) {
    parsed.error = "option '" + name + "' is given twice";
  } else if (!spec->takesValue && equals != std::string::npos) {
    parsed.error = "option '" + name + "' takes no value";
  } else if (spec->takesValue && equals != std::string::npos) {
    parsed.options[name] = arg.substr(equals + 1);
  } else if (spec->takesValue && i + 1 >= args.size()) {
    parsed.error = "option '" + name + "' needs a value";
  } else {
    // The next argument is taken as it stands, even one starting with '-'; advancing i keeps the
    // caller's loop from parsing it again.
    parsed.options[name] = spec->takesValue ? args[++i] : "";
  }
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args, std::initializer_list<OptionSpec> specs) {
  ParsedArguments parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else {
      TakeOption(args, i, specs, parsed);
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

bool PrintText(const std::string& text) {
  std::string shown = text;
  if (isatty(STDOUT_FILENO)) {
    for (char& c : shown) {
      // The unsigned value keeps bytes from 128 up out of the control range, so UTF-8 text passes
      // unchanged.
      const unsigned char byte = static_cast<unsigned char>(c);
      if ((byte < 32 && c != '\n' && c != '\t') || byte == 127) c = '?';
    }
  }
  return std::fwrite(shown.data(), 1, shown.size(), stdout) == shown.size() && std::fflush(stdout) == 0;
}
