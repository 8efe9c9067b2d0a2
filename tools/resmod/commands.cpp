// SPDX-License-Identifier: GPL-2.0-or-later
// resmod build and resmod info. A module is built only from a title that
// code page 850 can hold and the viewer shows whole, and from a picture that
// decodes; its file name must be one the program can load it by.
#include "commands.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstdio>

#include "base/resmod.h"
#include "file_io.h"
#include "format_message.h"
#include "pm/cp850.h"
#include "qdp_arguments.h"

namespace {

// Implements the two resmod commands, one writing a module and one describing it. Building checks
// the arguments, title and file name first, then reads and decodes the picture, and writes the
// output only when all of that has passed. Describing parses a module and prints a line for each
// resource, naming a missing title or picture. Mistakes in the arguments end in ExitUsage, trouble
// with files or their content in ExitFailure.
constexpr const char* BuildHelp =
    "Usage: resmod build --title TEXT --picture FILE -o NAME.DLL\n"
    "Builds a reference module: TEXT becomes its title (string 1), FILE its\n"
    "picture (bitmap 1). The title is at most 59 characters of code page 850;\n"
    "the picture is a PNG or BMP file, shown scaled to 325 x 325 pixels, so a\n"
    "square picture of that size or larger looks best. NAME is the module\n"
    "name: 1 to 8 letters, digits, '_' or '-'.\n";

constexpr const char* InfoHelp =
    "Usage: resmod info NAME.DLL\n"
    "Lists the strings and bitmaps a reference module holds.\n";

// The References viewer loads the title into 60 bytes with its NUL.
constexpr size_t MaxTitleLength = 59;

int ToolUsageError(const char* command, const std::string& message) {
  std::fprintf(stderr, "resmod %s: %s\nTry 'resmod %s --help'.\n", command, message.c_str(), command);
  return ExitUsage;
}

int ToolFailure(const char* command, const std::string& message) {
  std::fprintf(stderr, "resmod %s: %s\n", command, message.c_str());
  return ExitFailure;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// NAME.DLL with a module name before the extension, in any letter case.
bool IsModuleFileName(const std::string& fileName) {
  // The first dot counts, so "A.B.DLL" gives the extension ".B.DLL", six characters long, and is
  // refused.
  const size_t dot = fileName.find('.');
  if (dot == std::string::npos || !PmIsModuleName(std::string_view(fileName).substr(0, dot))) return false;
  const std::string extension = fileName.substr(dot);
  // Setting bit 0x20 turns an ASCII capital into its small letter: 'D' is 0x44 and becomes 0x64,
  // 'd'. The size test comes first and keeps the indexes in range.
  return extension.size() == 4 && (extension[1] | 0x20) == 'd' && (extension[2] | 0x20) == 'l' &&
         (extension[3] | 0x20) == 'l';
}

// The title in code page 850, or an error saying why it cannot be one.
std::string TitleError(const std::string& title, std::string& cp850) {
  cp850 = PmUtf8ToCp850(title);
  if (cp850.empty()) return "the title is empty";
  // Converting back and comparing finds any character that was lost or changed on the way to code
  // page 850, since the result then differs from what was typed.
  if (PmCp850ToUtf8(cp850.data(), cp850.size()) != title) return "the title has characters code page 850 lacks";
  for (char c : cp850) {
    // The cast matters where char is signed: bytes from 0x80 up, such as accented letters, would
    // be negative there and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') return "the title holds a control character";
  }
  // Code page 850 takes one byte a character, so the byte count is the character count here; in
  // the UTF-8 title it would not be.
  if (cp850.size() > MaxTitleLength) return FormatMessage("the title is longer than %zu characters", MaxTitleLength);
  return std::string();
}

// "PNG, 650 x 650 pixels, 1234 bytes", or what is wrong with the picture.
std::string PictureSummary(const std::string& bytes) {
  const char* format = PmBitmapFormat(bytes);
  if (!format) return FormatMessage("neither PNG nor BMP, %zu bytes", bytes.size());
  // fromRawData does not copy, so bytes must outlive data, buffer and reader; all three end with
  // this function.
  QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, format);
  // Asks for the size without decoding the pixels, so a picture cut short after its header can
  // still be listed with its dimensions. PictureError decodes the whole picture instead.
  const QSize size = reader.size();
  if (!size.isValid()) return FormatMessage("%s, damaged, %zu bytes", format, bytes.size());
  return FormatMessage("%s, %d x %d pixels, %zu bytes", format, size.width(), size.height(), bytes.size());
}

// An empty string when the picture is a PNG or BMP file that decodes whole.
std::string PictureError(const std::string& path, const std::string& bytes) {
  const char* format = PmBitmapFormat(bytes);
  if (!format) return FormatMessage("'%s' is not a PNG or BMP picture", path.c_str());
  const QImage image = QImage::fromData(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), format);
  if (image.isNull()) return FormatMessage("'%s' is a damaged picture", path.c_str());
  return std::string();
}

// Expects a title already converted and checked by TitleError. Nothing is written until the
// picture has decoded and the finished module has passed the size limit.
int BuildModule(const std::string& cp850Title, const std::string& picturePath, const std::string& output) {
  std::string picture, error;
  if (!ReadWholeFile(picturePath, PmMaxModuleSize, picture, error)) return ToolFailure("build", error);
  error = PictureError(picturePath, picture);
  if (!error.empty()) return ToolFailure("build", error);
  PmResourceModule module;
  // The title and the picture can both have id 1 because a resource is looked up by type and id
  // together, as RunModuleInfo does.
  module.resources.push_back(PmResource{PmResourceString, 1, cp850Title});
  module.resources.push_back(PmResource{PmResourceBitmap, 1, picture});
  const std::string image = PmSerializeResourceModule(module);
  // The picture alone was held to this limit when read, but the title and the container add bytes.
  // RunModuleInfo reads with the same limit, so a larger module could not be listed.
  if (image.size() > PmMaxModuleSize) return ToolFailure("build", "the picture is too large for a module");
  if (!WriteFileAtomically(output, image, error)) return ToolFailure("build", error);
  return ExitSuccess;
}

// Treats every type other than a string as a bitmap; a new resource type would need its own branch
// here.
std::string ResourceLine(const PmResource& resource) {
  if (resource.type == PmResourceString) {
    return "string " + std::to_string(resource.id) + ": " +
           PmCp850ToUtf8(resource.bytes.data(), resource.bytes.size()) + "\n";
  }
  return "bitmap " + std::to_string(resource.id) + ": " + PictureSummary(resource.bytes) + "\n";
}

}  // namespace

int RunBuildModule(const std::vector<std::string>& args) {
  const ParsedArguments parsed = ParseArguments(args,
                                                {{"--title", true}, {"--picture", true}, {"--output", true, "-o"}});
  if (parsed.help) return PrintHelp(BuildHelp);
  if (!parsed.error.empty()) return ToolUsageError("build", parsed.error);
  if (!parsed.operands.empty()) return ToolUsageError("build", "unexpected argument '" + parsed.operands[0] + "'");
  // All three must be present before the calls to at() below, which throw for a missing key.
  for (const char* option : {"--title", "--picture", "--output"}) {
    if (!parsed.options.count(option)) return ToolUsageError("build", std::string("missing ") + option);
  }
  std::string cp850Title;
  const std::string titleError = TitleError(parsed.options.at("--title"), cp850Title);
  if (!titleError.empty()) return ToolUsageError("build", titleError);
  const std::string& output = parsed.options.at("--output");
  // Only the last path component is checked, so "out/my.dir/KJV.DLL" is judged as "KJV.DLL".
  if (!IsModuleFileName(BaseName(output))) {
    return ToolUsageError("build", "the module file is named NAME.DLL, NAME 1 to 8 letters, digits, '_' or '-'");
  }
  return BuildModule(cp850Title, parsed.options.at("--picture"), output);
}

int RunModuleInfo(const std::vector<std::string>& args) {
  const ParsedArguments parsed = ParseArguments(args, {});
  if (parsed.help) return PrintHelp(InfoHelp);
  if (!parsed.error.empty()) return ToolUsageError("info", parsed.error);
  if (parsed.operands.size() != 1) {
    return ToolUsageError("info", parsed.operands.empty() ? "missing module file" : "more than one module file");
  }
  const std::string& path = parsed.operands[0];
  std::string image, error;
  if (!ReadWholeFile(path, PmMaxModuleSize, image, error)) return ToolFailure("info", error);
  PmResourceModule module;
  if (!PmParseResourceModule(image, module)) {
    return ToolFailure(
        "info",
        FormatMessage("'%s' is not a reference module (damaged, cut short or another kind of file)", path.c_str()));
  }
  std::string text;
  for (const PmResource& resource : module.resources) text += ResourceLine(resource);
  // A missing title or picture is reported as part of the listing and does not change the exit
  // status.
  if (!PmFindResource(module, PmResourceString, 1)) text += "missing: string 1, the title\n";
  if (!PmFindResource(module, PmResourceBitmap, 1)) text += "missing: bitmap 1, the picture\n";
  return PrintText(text) ? ExitSuccess : ExitFailure;
}
