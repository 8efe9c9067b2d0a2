// SPDX-License-Identifier: GPL-2.0-or-later
// The index file: a magic string and format number, the signature of the
// module it was made from, a checksum of the body and the body's length,
// then the body: books, verses (place and text), words (sorted) with
// their posting lists. The file is read whole into memory, and everything
// read is checked against the sizes of what holds it and against what the
// search relies on (words sorted, each posting list ascending and naming
// verses there are, every verse with a place and a text), so even a file
// forged to pass the checksum cannot make a lookup leave its arrays or
// give wrong answers.
#include "tools/tomus/word_index.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "base/resmod.h"
#include "tools/tomus/user_files.h"
#include "tools/tomus/words.h"

namespace {

constexpr char Magic[8] = {'T', 'O', 'M', 'U', 'S', 'I', 'X', '\n'};
constexpr uint32_t FormatVersion = 1;
// No Bible comes near this; a bigger file is not an index of ours.
constexpr size_t MaxIndexBytes = 256 << 20;

// FNV-1a over 64-bit words, then the tail bytes: quick enough to check a
// few megabytes on every start.
uint64_t Checksum(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    hash = (hash ^ word) * 0x100000001b3ull;
  }
  for (; at < bytes.size(); ++at) hash = (hash ^ static_cast<unsigned char>(bytes[at])) * 0x100000001b3ull;
  return hash;
}

// Arrays start at multiples of 8 bytes from the start of the body, which
// itself starts at a multiple of 8 in the file, so that they can be used
// where they lie in the file's bytes.
constexpr size_t Alignment = 8;

class Writer {
 public:
  template <typename T>
  void Put(const T& value) {
    out_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void PutBytes(std::string_view bytes) {
    Put(uint32_t(bytes.size()));
    out_.append(bytes);
  }
  template <typename T>
  void PutArray(const std::vector<T>& values) {
    Put(uint32_t(values.size()));
    Pad();
    out_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
  }
  void Pad() { out_.append((Alignment - out_.size() % Alignment) % Alignment, '\0'); }
  std::string& Bytes() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  bool Get(T* value) {
    if (Left() < sizeof(T)) return false;
    std::memcpy(value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool GetBytes(std::string_view* value) {
    uint32_t size;
    if (!Get(&size) || Left() < size) return false;
    *value = bytes_.substr(at_, size);
    at_ += size;
    return true;
  }
  template <typename T>
  bool GetArray(std::span<const T>* values) {
    uint32_t count;
    if (!Get(&count) || !Align() || Left() / sizeof(T) < count) return false;
    *values = std::span<const T>(reinterpret_cast<const T*>(bytes_.data() + at_), count);
    at_ += size_t(count) * sizeof(T);
    return true;
  }
  bool Align() { return Skip((Alignment - at_ % Alignment) % Alignment); }
  bool Skip(size_t count) {
    if (Left() < count) return false;
    at_ += count;
    return true;
  }
  size_t Left() const { return bytes_.size() - at_; }
  std::string_view Rest() const { return bytes_.substr(at_); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

std::vector<uint32_t> Intersection(const std::vector<uint32_t>& a, const uint32_t* first, const uint32_t* last) {
  std::vector<uint32_t> both;
  std::set_intersection(a.begin(), a.end(), first, last, std::back_inserter(both));
  return both;
}

}  // namespace

// The file's bytes, built or read whole: a copy of the process's own, so
// that nothing done to the file on disk (cut short, written over in place,
// replaced) can change or fault what a search looks at. A file is read
// into fresh memory of its own, in huge pages where the system gives them:
// faulting in a few megabytes page by page would cost more than reading
// them.
struct WordIndex::Storage {
  std::string bytes;     // a built index, or
  char* read = nullptr;  // a file's bytes
  size_t readLength = 0;
  size_t reserved = 0;
  ~Storage() {
    if (read) munmap(read, reserved);
  }
  std::string_view View() const { return read ? std::string_view(read, readLength) : std::string_view(bytes); }
  // Reads up to size bytes from fd (fewer when the file was cut meanwhile).
  bool Read(int fd, size_t size) {
    constexpr size_t HugePage = 2 << 20;
    reserved = (size / HugePage + 1) * HugePage;
    void* memory = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    read = static_cast<char*>(memory);
    madvise(read, reserved, MADV_HUGEPAGE);
    while (readLength < size) {
      const ssize_t got = ::read(fd, read + readLength, size - readLength);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) break;
      readLength += size_t(got);
    }
    return true;
  }
};

WordIndex::WordIndex() = default;
WordIndex::WordIndex(WordIndex&&) noexcept = default;
WordIndex& WordIndex::operator=(WordIndex&&) noexcept = default;
WordIndex::~WordIndex() = default;

WordIndex WordIndex::Build(const VerseWalk& walk, const std::string& signature) {
  struct Built {
    std::vector<IndexedBook> books;
    std::vector<VerseEntry> verses;
    std::string texts;
    std::vector<WordEntry> words;
    std::string wordTexts;
    std::vector<uint32_t> postings;
  } built;
  std::map<std::string, std::vector<uint32_t>, std::less<>> postings;
  std::map<std::pair<int, int>, uint16_t> bookSlots;
  walk([&](const Verse& verse) {
    if (verse.text.empty()) return;
    const auto place = std::make_pair(verse.id.testament, verse.id.book);
    auto slot = bookSlots.find(place);
    if (slot == bookSlots.end()) {
      slot = bookSlots.emplace(place, uint16_t(built.books.size())).first;
      built.books.push_back({verse.id.testament, verse.id.book, verse.reference.substr(0, verse.reference.rfind(' '))});
    }
    const auto number = uint32_t(built.verses.size());
    built.verses.push_back({slot->second, uint16_t(verse.id.chapter), uint16_t(verse.id.verse), 0,
                            uint32_t(built.texts.size()), uint32_t(verse.text.size())});
    built.texts += verse.text;
    ForEachWord(verse.text, [&](const WordSpan& word) {
      std::vector<uint32_t>& list = postings[word.folded];
      if (list.empty() || list.back() != number) list.push_back(number);
    });
  });
  for (const auto& [word, list] : postings) {
    built.words.push_back({uint32_t(built.wordTexts.size()), uint32_t(word.size()), uint32_t(built.postings.size()),
                           uint32_t(list.size())});
    built.wordTexts += word;
    built.postings.insert(built.postings.end(), list.begin(), list.end());
  }
  Writer body;
  body.Put(uint32_t(built.books.size()));
  for (const IndexedBook& book : built.books) {
    body.Put(int32_t(book.testament));
    body.Put(int32_t(book.book));
    body.PutBytes(book.name);
  }
  body.PutArray(built.verses);
  body.PutBytes(built.texts);
  body.PutArray(built.words);
  body.PutBytes(built.wordTexts);
  body.PutArray(built.postings);
  WordIndex index;
  std::string reason;
  index.FromBytes(IndexFileBytes(body.Bytes(), signature), signature, &reason);
  return index;
}

std::string IndexFileBytes(std::string_view body, const std::string& signature) {
  Writer file;
  file.Bytes().append(Magic, sizeof Magic);
  file.Put(FormatVersion);
  file.PutBytes(signature);
  file.Pad();
  file.Put(Checksum(body));
  file.Put(uint64_t(body.size()));
  file.Bytes() += body;
  return std::move(file.Bytes());
}

std::string_view WordIndex::Bytes() const { return storage_ ? storage_->View() : std::string_view(); }

bool WordIndex::FromBytes(std::string bytes, const std::string& signature, std::string* reason) {
  storage_ = std::make_unique<Storage>();
  storage_->bytes = std::move(bytes);
  return Parse(signature, reason);
}

bool WordIndex::FromFile(const std::string& path, const std::string& signature, std::string* reason) {
  storage_ = std::make_unique<Storage>();
  size_t size = 0;
  PmReadResult result;
  const int file = PmOpenDataFile(path, MaxIndexBytes, size, result);
  const bool read = file >= 0 && storage_->Read(file, size);
  if (file >= 0) close(file);
  if (!read) {
    storage_.reset();
    *reason = "the index file cannot be read";
    return false;
  }
  return Parse(signature, reason);
}

bool WordIndex::Parse(const std::string& signature, std::string* reason) {
  const std::string_view bytes = Bytes();
  signature_.clear();
  books_.clear();
  verses_ = {};
  words_ = {};
  postings_ = {};
  texts_ = wordTexts_ = {};
  if (bytes.size() < sizeof Magic || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
    *reason = "the index file is not an index";
    return false;
  }
  Reader file(bytes);
  uint32_t format;
  uint64_t checksum, size;
  std::string_view fileSignature;
  if (!file.Skip(sizeof Magic) || !file.Get(&format) || format != FormatVersion) {
    *reason = "the index file is of another format";
    return false;
  }
  if (!file.GetBytes(&fileSignature) || fileSignature != signature) {
    *reason = "the index file was made from another version of the module";
    return false;
  }
  if (!file.Align() || !file.Get(&checksum) || !file.Get(&size) || size != file.Left() ||
      Checksum(file.Rest()) != checksum) {
    *reason = "the index file is damaged";
    return false;
  }
  Reader body(file.Rest());
  uint32_t bookCount;
  bool whole = body.Get(&bookCount) && bookCount <= 0xFFFF;
  for (uint32_t i = 0; whole && i < bookCount; ++i) {
    int32_t testament = 0, book = 0;
    std::string_view name;
    whole = body.Get(&testament) && body.Get(&book) && body.GetBytes(&name);
    books_.push_back({testament, book, std::string(name)});
  }
  whole = whole && body.GetArray(&verses_) && body.GetBytes(&texts_) && body.GetArray(&words_) &&
          body.GetBytes(&wordTexts_) && body.GetArray(&postings_) && body.Left() == 0;
  if (!whole || !Consistent(reason)) {
    if (!whole) *reason = "the index file is damaged";
    books_.clear();
    verses_ = {};
    words_ = {};
    postings_ = {};
    return false;
  }
  signature_ = signature;
  return true;
}

bool WordIndex::Consistent(std::string* reason) const {
  *reason = "the index file is damaged";
  for (const VerseEntry& verse : verses_) {
    if (verse.book >= books_.size() || verse.chapter == 0 || verse.verse == 0 || verse.textLength == 0 ||
        verse.textOffset > texts_.size() || verse.textLength > texts_.size() - verse.textOffset) {
      return false;
    }
  }
  std::string_view before;
  for (const WordEntry& word : words_) {
    if (word.wordLength == 0 || word.wordOffset > wordTexts_.size() ||
        word.wordLength > wordTexts_.size() - word.wordOffset || word.postingsCount == 0 ||
        word.postingsOffset > postings_.size() || word.postingsCount > postings_.size() - word.postingsOffset) {
      return false;
    }
    const std::string_view text(wordTexts_.data() + word.wordOffset, word.wordLength);
    if (&word != &words_.front() && !(before < text)) return false;
    before = text;
    // Intersecting and merging lists needs each in ascending order, once
    // each verse.
    const std::span<const uint32_t> list = postings_.subspan(word.postingsOffset, word.postingsCount);
    if (list.back() >= verses_.size()) return false;
    for (size_t i = 1; i < list.size(); ++i) {
      if (list[i - 1] >= list[i]) return false;
    }
  }
  return true;
}

VerseId WordIndex::IdOf(uint32_t verse) const {
  const VerseEntry& entry = verses_[verse];
  return {books_[entry.book].testament, books_[entry.book].book, entry.chapter, entry.verse};
}

std::string WordIndex::ReferenceOf(uint32_t verse) const {
  const VerseEntry& entry = verses_[verse];
  return books_[entry.book].name + " " + std::to_string(entry.chapter) + ":" + std::to_string(entry.verse);
}

std::string_view WordIndex::TextOf(uint32_t verse) const {
  const VerseEntry& entry = verses_[verse];
  return std::string_view(texts_).substr(entry.textOffset, entry.textLength);
}

std::pair<const uint32_t*, const uint32_t*> WordIndex::PostingsOf(std::string_view word) const {
  const auto found = std::lower_bound(
      words_.begin(), words_.end(), word, [&](const WordEntry& entry, std::string_view w) {
        return std::string_view(wordTexts_.data() + entry.wordOffset, entry.wordLength) < w;
      });
  if (found == words_.end() || std::string_view(wordTexts_.data() + found->wordOffset, found->wordLength) != word) {
    return {nullptr, nullptr};
  }
  const uint32_t* first = postings_.data() + found->postingsOffset;
  return {first, first + found->postingsCount};
}

bool WordIndex::InLimit(uint32_t verse, const SearchQuery& query) const {
  const IndexedBook& book = books_[verses_[verse].book];
  return (query.testament == 0 || book.testament == query.testament) && (query.book == 0 || book.book == query.book);
}

bool WordIndex::HasPhrase(uint32_t verse, const std::vector<std::string>& words) const {
  const std::vector<std::string> text = FoldedWords(TextOf(verse));
  return std::search(text.begin(), text.end(), words.begin(), words.end()) != text.end();
}

std::vector<uint32_t> WordIndex::Search(const SearchQuery& query) const {
  std::vector<uint32_t> found;
  if (query.words.empty()) return found;
  if (query.mode == SearchMode::AnyWord) {
    for (const std::string& word : query.words) {
      const auto [first, last] = PostingsOf(word);
      found.insert(found.end(), first, last);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  } else {
    // Intersect starting from the rarest word, so the lists stay short.
    std::vector<std::pair<const uint32_t*, const uint32_t*>> lists;
    for (const std::string& word : query.words) lists.push_back(PostingsOf(word));
    std::sort(lists.begin(), lists.end(),
              [](const auto& a, const auto& b) { return a.second - a.first < b.second - b.first; });
    found.assign(lists.front().first, lists.front().second);
    for (size_t i = 1; i < lists.size() && !found.empty(); ++i)
      found = Intersection(found, lists[i].first, lists[i].second);
  }
  std::erase_if(found, [&](uint32_t verse) {
    return !InLimit(verse, query) || (query.mode == SearchMode::Phrase && !HasPhrase(verse, query.words));
  });
  return found;
}

std::string IndexPath(const BibleModule& module) {
  const std::string directory = UserDirectory("XDG_CACHE_HOME", ".cache");
  return directory.empty() ? std::string() : directory + "/" + SafeFileName(module.name) + ".index";
}

std::vector<std::pair<size_t, size_t>> MatchedSpans(std::string_view text, const SearchQuery& query) {
  std::vector<std::pair<size_t, size_t>> spans;
  const std::vector<WordSpan> words = WordsOf(text);
  if (query.mode != SearchMode::Phrase) {
    for (const WordSpan& word : words) {
      if (std::find(query.words.begin(), query.words.end(), word.folded) != query.words.end()) {
        spans.push_back({word.begin, word.end});
      }
    }
    return spans;
  }
  const size_t length = query.words.size();
  for (size_t at = 0; length && at + length <= words.size(); ++at) {
    bool same = true;
    for (size_t i = 0; same && i < length; ++i) same = words[at + i].folded == query.words[i];
    if (same) {
      spans.push_back({words[at].begin, words[at + length - 1].end});
      at += length - 1;
    }
  }
  return spans;
}
