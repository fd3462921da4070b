// DOS-style files on a POSIX file system: names matched without regard to case, record and
// text access, wildcard search. Error numbers are those a DOS program would see.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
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
char nameNotFound[256];

// The system's words for the last failure, for messages that name the cause.
char lastSystemError[128] = "";

void NoteSystemError(int err) {
  std::snprintf(lastSystemError, sizeof lastSystemError, "%s", std::strerror(err));
}

void NoteError(const char* text) {
  std::snprintf(lastSystemError, sizeof lastSystemError, "%s", text);
}

// A failed read or write: the run-time error number, with the system's reason kept.
int Failed(int code) {
  NoteSystemError(errno);
  return code;
}

int DosError(int err) {
  NoteSystemError(err);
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
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return 101;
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

int FreeSlot() {
  for (int i = 0; i < kMaxOpenFiles; ++i) {
    if (slots[i].stream == nullptr) return i;
  }
  return -1;
}

// Takes an open descriptor into a free slot; anything but a regular file is refused, since a
// pipe or a device would block or never end. The descriptor is closed on failure.
int AdoptDescriptor(File& file, int fd, const char* how, bool text, bool writable) {
  const int free = FreeSlot();
  if (free < 0) {
    close(fd);
    NoteError("too many open files");
    return 4;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int err = errno;
    close(fd);
    return DosError(err);
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    NoteError(S_ISDIR(info.st_mode) ? "is a folder" : "not a regular file");
    return 5;
  }
  // The descriptor was opened without blocking so that a pipe could not hold the open; reads
  // and writes of the regular file block as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* stream = fdopen(fd, how);
  if (stream == nullptr) {
    const int err = errno;
    close(fd);
    return DosError(err);
  }
  slots[free] = OpenSlot{stream, text, writable, -1, false};
  file.handle = static_cast<int16_t>(free);
  return 0;
}

int OpenStream(File& file, const char* name, int flags, const char* how, bool text, bool writable) {
  file.handle = -1;
  if (FreeSlot() < 0) {
    NoteError("too many open files");
    return 4;
  }
  const std::string path = ResolveName(name);
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      std::snprintf(nameNotFound, sizeof nameNotFound, "%s", name);
      std::string folder, base;
      SplitName(name, folder, base);
      struct stat dirInfo {};
      if (stat(folder.c_str(), &dirInfo) != 0) {
        NoteSystemError(ENOENT);
        return 3;
      }
    }
    // a pipe that nobody reads cannot be opened for writing without waiting
    if (err == ENXIO) {
      NoteError("not a regular file");
      return 5;
    }
    return DosError(err);
  }
  return AdoptDescriptor(file, fd, how, text, writable);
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
      return OpenStream(file, name, O_RDONLY, "rb", false, false);
    case FileMode::ReadWrite:
      return OpenStream(file, name, O_RDWR, "r+b", false, true);
    case FileMode::Create:
      return OpenStream(file, name, O_RDWR | O_CREAT | O_TRUNC, "w+b", false, true);
  }
  return 12;
}

int ReadRecords(File& file, void* buffer, uint32_t count, uint32_t* recordsRead) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  const size_t bytes =
      std::fread(buffer, 1, static_cast<size_t>(count) * file.recordSize, slot->stream);
  if (std::ferror(slot->stream)) return Failed(100);
  const uint32_t whole = static_cast<uint32_t>((bytes + file.recordSize - 1) / file.recordSize);
  if (recordsRead != nullptr) {
    *recordsRead = whole;
    return 0;
  }
  if (bytes == static_cast<size_t>(count) * file.recordSize) return 0;
  NoteError("the file ends too soon");
  return 100;
}

int WriteRecords(File& file, const void* buffer, uint32_t count) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  if (!slot->writable) return 5;
  const size_t bytes = static_cast<size_t>(count) * file.recordSize;
  return std::fwrite(buffer, 1, bytes, slot->stream) == bytes ? 0 : Failed(101);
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
  return ftruncate(fileno(slot->stream), std::ftell(slot->stream)) == 0 ? 0 : Failed(101);
}

int CloseFile(File& file) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  const bool ok = std::fclose(slot->stream) == 0;
  const int err = errno;
  *slot = OpenSlot{};
  file.handle = -1;
  if (ok) return 0;
  NoteSystemError(err);
  return 101;
}

int OpenTextFile(File& file, const char* name) {
  file.recordSize = 1;
  return OpenStream(file, name, O_RDONLY, "rb", true, false);
}

int CreateTextFile(File& file, const char* name) {
  file.recordSize = 1;
  return OpenStream(file, name, O_WRONLY | O_CREAT | O_TRUNC, "wb", true, true);
}

int ReadTextLine(File& file, char* buffer, int capacity, int& length) {
  length = 0;
  if (capacity > 0) buffer[0] = '\0';
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  if (slot->writable) return 104;
  int c = NextTextChar(*slot);
  if (c == EOF) return std::ferror(slot->stream) ? Failed(100) : kEndOfFile;
  while (c != EOF && c != '\n' && c != '\r') {
    if (length < capacity - 1) buffer[length++] = static_cast<char>(c);
    c = NextTextChar(*slot);
  }
  if (c == '\r') {
    const int next = NextTextChar(*slot);
    if (next != '\n' && next != EOF) slot->pushedBack = next;
  }
  if (capacity > 0) buffer[length] = '\0';
  return std::ferror(slot->stream) ? Failed(100) : 0;
}

int WriteText(File& file, const char* text) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  if (!slot->writable) return 105;
  return std::fputs(text, slot->stream) >= 0 ? 0 : Failed(101);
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
  // A pattern without "." asks for names without an extension ("MAP*" as "MAP*.").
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
  // unlink rather than remove: a folder that happens to bear the name is not a file to delete
  return unlink(path.c_str()) == 0 ? 0 : DosError(errno);
}

int RenameFile(const char* from, const char* to) {
  const std::string source = ResolveName(from);
  std::string folder, base;
  SplitName(to, folder, base);
  const std::string target = folder == "." ? base : folder + "/" + base;
  if (access(ResolveName(to).c_str(), F_OK) == 0) return 5;  // DOS refuses to rename over a file
  return std::rename(source.c_str(), target.c_str()) == 0 ? 0 : DosError(errno);
}

const char* LastSystemError() {
  return lastSystemError;
}

EntryKind KindOfEntry(const char* name) {
  const std::string path = ResolveName(name);
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    return S_ISREG(info.st_mode) ? EntryKind::RegularFile : EntryKind::Other;
  }
  // a link that leads nowhere still occupies the name
  return lstat(path.c_str(), &info) == 0 ? EntryKind::Other : EntryKind::Missing;
}

int IdentifyFile(const char* name, FileIdentity& identity) {
  const std::string path = ResolveName(name);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return DosError(errno);
  identity.device = static_cast<uint64_t>(info.st_dev);
  identity.inode = static_cast<uint64_t>(info.st_ino);
  return 0;
}

int CreateTemporaryFile(File& file, const char* near, char* name, int capacity,
                        uint16_t recordSize) {
  file.handle = -1;
  file.recordSize = recordSize == 0 ? 128 : recordSize;
  if (FreeSlot() < 0) {
    NoteError("too many open files");
    return 4;
  }
  std::string folder, base;
  SplitName(near, folder, base);
  const std::string prefix = folder == "." ? "" : (folder == "/" ? "/" : folder + "/");
  std::string pattern = prefix + "." + base + ".XXXXXX";
  if (static_cast<int>(pattern.size()) >= capacity) {
    NoteError("name too long");
    return 3;
  }
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      NoteSystemError(ENOENT);
      return 3;
    }
    return DosError(errno);
  }
  // mkostemp makes the file private; the finished file gets the usual permissions
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::snprintf(name, static_cast<size_t>(capacity), "%s", pattern.c_str());
  const int error = AdoptDescriptor(file, fd, "w+b", false, true);
  if (error != 0) unlink(pattern.c_str());
  return error;
}

int SyncFile(File& file) {
  OpenSlot* slot = SlotOf(file);
  if (slot == nullptr) return 103;
  if (!slot->writable) return 105;
  if (std::fflush(slot->stream) != 0) return Failed(101);
  if (fsync(fileno(slot->stream)) != 0) return Failed(101);
  return 0;
}

int ReplaceFile(const char* from, const char* to) {
  const std::string source = ResolveName(from);
  const std::string target = ResolveName(to);
  if (std::rename(source.c_str(), target.c_str()) != 0) return DosError(errno);
  // the new name is only safe once the folder itself is on disk
  std::string folder, base;
  SplitName(target.c_str(), folder, base);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}

void CloseAllFiles() {
  for (OpenSlot& slot : slots) {
    if (slot.stream != nullptr) std::fclose(slot.stream);
    slot = OpenSlot{};
  }
}

const char* LastNameNotFound() {
  return nameNotFound;
}

}  // namespace platform
