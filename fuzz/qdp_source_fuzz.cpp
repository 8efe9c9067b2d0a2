// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target for the package source that `qdp build` reads. Each input
// is a source text. Whatever it holds, the parser answers with messages or a
// package; a package it builds must be one the tool itself calls
// well-formed, and `qdp dump` of it must give a source that builds the same
// bytes again.
#include <cstdint>
#include <string>

#include "package_image.h"
#include "source_parser.h"
#include "source_writer.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const ParsedSource parsed = ParsePackageSource(source);
  for (const SourceMessage& message : parsed.errors) Check(message.line <= size + 1 && !message.text.empty());
  if (!parsed.errors.empty()) return 0;

  const std::string bytes = SerializePackage(parsed.image);
  PackageImage read;
  std::string error;
  Check(ParsePackage(bytes, read, error));
  Check(SerializePackage(read) == bytes);

  std::string dumped;
  Check(WritePackageSource(read, dumped, error));
  const ParsedSource rebuilt = ParsePackageSource(dumped);
  Check(rebuilt.errors.empty() && SerializePackage(rebuilt.image) == bytes);
  return 0;
}
