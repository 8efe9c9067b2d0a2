// SPDX-License-Identifier: GPL-2.0-or-later
// Runs ReadPackageDay on a file and returns what it gave, with the lines it
// wrote to the text file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "packages/package_reader.h"

struct Reading {
  std::vector<std::string> Pieces;
  std::string Title;
  std::string Reference;
  char Marker = 0;
  bool LayoutCodes = false;
  std::string Lines;  // what the reader wrote to the text file

  bool Present() const { return !Pieces.empty() && !Pieces.front().empty(); }
  std::string Text() const {
    std::string text;
    for (const std::string& piece : Pieces) text += piece;
    return text;
  }
};

inline Reading ReadDay(const std::string& fileName) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* lines = open_memstream(&buffer, &size);
  PackageEntry entry{};
  ReadPackageDay(fileName.c_str(), &entry, lines);
  fclose(lines);
  Reading reading;
  reading.Lines.assign(buffer, size);
  free(buffer);
  for (const TextPiece* piece = &entry.FirstPiece; piece; piece = piece->Next) reading.Pieces.push_back(piece->Text);
  reading.Title = entry.Title;
  reading.Reference = entry.Reference;
  reading.Marker = entry.Marker;
  reading.LayoutCodes = entry.LayoutCodes != 0;
  FreeTextPieces(entry.FirstPiece.Next);
  return reading;
}
