// DOS-style files on a POSIX file system: names matched without regard to case, record and
// text access, wildcard search. Error numbers are those a DOS program would see.
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

struct OpenSlot {
  FILE* stream;
  bool text;
  bool writable;
  int pushedBack;  // a character read ahead while looking for LF after CR, or -1
  bool atEnd;      // Ctrl-Z or the physical end was reached in a text file
};

OpenSlot slots[kMaxOpenFiles];

int DosError(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return 5;
    default:
      return 5;
  }
}

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  return *a == *b;
}

// Splits a DOS-or-POSIX name into its folder ("." when none) and its last component.
void SplitName(const char* name, std::string& folder, std::string& base) {
  std::string n(name);
  std::replace(n.begin(), n.end(), '\\', '/');
  const size_t slash = n.find_last_of('/');
  // assign(count, char) rather than a literal: GCC 12 at -O3 warns falsely on the latter
  if (slash == std::string::npos) {
    folder.assign(1, '.');
    base = n;
  } else if (slash == 0) {
    folder.assign(1, '/');
    base = n.substr(1);
  } else {
    folder = n.substr(0, slash);
    base = n.substr(slash + 1);
  }
}

// The real path of a name: the existing entry whose name equals it without regard to case,
// or the name as given when there is none.
std::string ResolveName(const char* name) {
  std::string folder, base;
  SplitName(name, folder, base);
  const std::string prefix = folder == "." ? "" : (folder == "/" ? "/" : folder + "/");
  if (DIR* dir = opendir(folder.c_str())) {
    std::string found;
    while (dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, base.c_str()) == 0) {
        found = entry->d_name;  // an exact match wins over other spellings
        break;
      }
      if (found.empty() && EqualIgnoringCase(entry->d_name, base.c_str())) found = entry->d_name;
    }
    closedir(dir);
    if (!found.empty()) return prefix + found;
  }
  return prefix + base;
}

OpenSlot* SlotOf(File& file) {
  if (file.handle < 0 || file.handle >= kMaxOpenFiles) return nullptr;
  OpenSlot& slot = slots[file.handle];
  return slot.stream != nullptr ? &slot : nullptr;
}

int OpenStream(File& file, const char* name, const char* how, bool text, bool writable) {
  file.handle = -1;
  int free = -1;
  for (int i = 0; i < kMaxOpenFiles && free < 0; ++i) {
    if (slots[i].stream == nullptr) free = i;
  }
  if (free < 0) return 4;
  const std::string path = ResolveName(name);
  // Only regular files are files here: a folder, a FIFO or a device in place of one (a FIFO
  // would block the open, a device give lines without end) counts as a file that cannot be
  // opened.
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return 5;
  FILE* stream = std::fopen(path.c_str(), how);
  if (stream == nullptr) {
    if (errno == ENOENT) {
      std::string folder, base;
      SplitName(name, folder, base);
      struct stat dirInfo {};
      if (stat(folder.c_str(), &dirInfo) != 0) return 3;
    }
    return DosError(errno);
  }
  slots[free] = OpenSlot{stream, text, writable, -1, false};
  file.handle = static_cast<int16_t>(free);
  return 0;
}

int NextTextChar(OpenSlot& slot) {
  if (slot.atEnd) return EOF;
  int c;
  if (slot.pushedBack >= 0) {
    c = slot.pushedBack;
    slot.pushedBack = -1;
  } else {
    c = std::fgetc(slot.stream);
  }
  if (c == EOF || c == 0x1A) {
    slot.atEnd = true;
    return EOF;
  }
  return c;
}

}  // namespace

int OpenFile(File& file, const char* name, FileMode mode, uint16_t recordSize) {
  file.recordSize = recordSize == 0 ? 128 : recordSize;
  switch (mode) {
    case FileMode::ReadOnly:
      return OpenStream(file, name, "rb", false, false);
    case FileMode::ReadWrite:
      return OpenStream(file, name, "r+b", false, true);
    case FileMode::Create:
      return OpenStream(file, name, "w+b", false, true);
  }
  return 12;
}

int ReadRecords(File& file, void* buffer, uint32_t count, uint32_t* recordsRead) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  const size_t bytes =
      std::fread(buffer, 1, static_cast<size_t>(count) * file.recordSize, slot->stream);
  if (std::ferror(slot->stream)) return 100;
  const uint32_t whole = static_cast<uint32_t>((bytes + file.recordSize - 1) / file.recordSize);
  if (recordsRead != nullptr) {
    *recordsRead = whole;
    return 0;
  }
  return bytes == static_cast<size_t>(count) * file.recordSize ? 0 : 100;
}

int WriteRecords(File& file, const void* buffer, uint32_t count) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  if (!slot->writable) return 5;
  const size_t bytes = static_cast<size_t>(count) * file.recordSize;
  return std::fwrite(buffer, 1, bytes, slot->stream) == bytes ? 0 : 101;
}

int SeekRecord(File& file, int32_t record) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  if (record < 0) return 131;
  return std::fseek(slot->stream, static_cast<long>(record) * file.recordSize, SEEK_SET) == 0 ? 0
                                                                                              : 156;
}

int FileRecordCount(File& file, int32_t& count) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  struct stat info {};
  if (fstat(fileno(slot->stream), &info) != 0) return 100;
  std::fflush(slot->stream);
  fstat(fileno(slot->stream), &info);
  count = static_cast<int32_t>(info.st_size / file.recordSize);
  return 0;
}

int TruncateFile(File& file) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  std::fflush(slot->stream);
  return ftruncate(fileno(slot->stream), std::ftell(slot->stream)) == 0 ? 0 : 101;
}

int CloseFile(File& file) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  const bool ok = std::fclose(slot->stream) == 0;
  *slot = OpenSlot{};
  file.handle = -1;
  return ok ? 0 : 101;
}

int OpenTextFile(File& file, const char* name) {
  file.recordSize = 1;
  return OpenStream(file, name, "rb", true, false);
}

int CreateTextFile(File& file, const char* name) {
  file.recordSize = 1;
  return OpenStream(file, name, "wb", true, true);
}

int ReadTextLine(File& file, char* buffer, int capacity, int& length) {
  length = 0;
  if (capacity > 0) buffer[0] = '\0';
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  if (slot->writable) return 104;
  int c = NextTextChar(*slot);
  if (c == EOF) return std::ferror(slot->stream) ? 100 : kEndOfFile;
  while (c != EOF && c != '\n' && c != '\r') {
    if (length < capacity - 1) buffer[length++] = static_cast<char>(c);
    c = NextTextChar(*slot);
  }
  if (c == '\r') {
    const int next = NextTextChar(*slot);
    if (next != '\n' && next != EOF) slot->pushedBack = next;
  }
  if (capacity > 0) buffer[length] = '\0';
  return std::ferror(slot->stream) ? 100 : 0;
}

int WriteText(File& file, const char* text) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  if (!slot->writable) return 105;
  return std::fputs(text, slot->stream) >= 0 ? 0 : 101;
}

int WriteTextLine(File& file, const char* text) {
  const int error = WriteText(file, text);
  return error != 0 ? error : WriteText(file, "\r\n");
}

bool MatchesDosPattern(const char* pattern, const char* name) {
  // DOS matches the name part and the extension part each on its own.
  auto split = [](const char* s, std::string& stem, std::string& ext) {
    const char* dot = std::strrchr(s, '.');
    stem = dot != nullptr ? std::string(s, dot) : std::string(s);
    ext = dot != nullptr ? std::string(dot + 1) : std::string();
  };
  auto match = [](const std::string& p, const std::string& n) {
    size_t pi = 0, ni = 0, starP = std::string::npos, starN = 0;
    while (ni < n.size()) {
      if (pi < p.size() && (p[pi] == '?' || std::toupper(static_cast<unsigned char>(p[pi])) ==
                                                std::toupper(static_cast<unsigned char>(n[ni])))) {
        ++pi;
        ++ni;
      } else if (pi < p.size() && p[pi] == '*') {
        starP = pi++;
        starN = ni;
      } else if (starP != std::string::npos) {
        pi = starP + 1;
        ni = ++starN;
      } else {
        return false;
      }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
  };
  std::string pStem, pExt, nStem, nExt;
  split(pattern, pStem, pExt);
  split(name, nStem, nExt);
  if (std::strchr(pattern, '.') == nullptr) return match(pStem, name);
  return match(pStem, nStem) && match(pExt, nExt);
}

namespace {

// The first matching regular file in name order after the one found last (the first of all on
// the first call), or false. Going by name rather than by position lets a program delete or
// create files between the calls, as DOS allowed, without an entry being skipped or seen twice.
bool FindMatch(FindResult& result) {
  std::string folder, base;
  SplitName(result.pattern, folder, base);
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (!MatchesDosPattern(base.c_str(), entry->d_name)) continue;
      const std::string path = folder + "/" + entry->d_name;
      struct stat info {};
      if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  auto next = names.begin();
  if (result.nextIndex > 0) next = std::upper_bound(names.begin(), names.end(), result.name);
  if (next == names.end()) return false;
  result.nextIndex++;
  const std::string name = *next;
  std::snprintf(result.name, sizeof result.name, "%s", name.c_str());
  struct stat info {};
  stat((folder + "/" + name).c_str(), &info);
  result.size = static_cast<int32_t>(info.st_size);
  return true;
}

}  // namespace

int FindFirst(const char* pattern, FindResult& result) {
  std::snprintf(result.pattern, sizeof result.pattern, "%s", pattern);
  result.nextIndex = 0;
  result.name[0] = '\0';
  result.size = 0;
  return FindMatch(result) ? 0 : 18;
}

int FindNext(FindResult& result) {
  return FindMatch(result) ? 0 : 18;
}

int DeleteFile(const char* name) {
  const std::string path = ResolveName(name);
  return std::remove(path.c_str()) == 0 ? 0 : DosError(errno);
}

int RenameFile(const char* from, const char* to) {
  const std::string source = ResolveName(from);
  std::string folder, base;
  SplitName(to, folder, base);
  const std::string target = folder == "." ? base : folder + "/" + base;
  if (access(ResolveName(to).c_str(), F_OK) == 0) return 5;  // DOS refuses to rename over a file
  return std::rename(source.c_str(), target.c_str()) == 0 ? 0 : DosError(errno);
}

void CloseAllFiles() {
  for (OpenSlot& slot : slots) {
    if (slot.stream != nullptr) std::fclose(slot.stream);
    slot = OpenSlot{};
  }
}

}  // namespace platform
