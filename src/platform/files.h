// Files as DOS programs saw them: plain names in the current directory matched without
// regard to letter case, text files with CR LF or LF line ends and Ctrl-Z as the end, record
// files, DOS wildcard search, delete and rename. Every operation returns 0 or the DOS /
// run-time error number (2 file not found, 3 path not found, 4 too many open files, 5 access
// denied, 100 read past the end, 101 write error, 103 file not open).
#pragma once

#include <cstdint>

namespace platform {

enum class FileMode : uint8_t { ReadOnly = 0, ReadWrite = 1, Create = 2 };

// An open file: a slot in the platform's table of open files. -1 when closed.
struct File {
  int16_t handle = -1;
  uint16_t recordSize = 128;
};

constexpr int kMaxOpenFiles = 15;
constexpr int kEndOfFile = -1;

// Record files. Create makes a new empty file (or empties an existing one). Only regular
// files open: a folder, pipe or device fails with 5 at once rather than blocking.
int OpenFile(File& file, const char* name, FileMode mode, uint16_t recordSize);
// Reads up to count records. With recordsRead null, fewer than count records is error 100;
// otherwise the number read is stored there (a last partial record counts as read, the rest
// of its buffer untouched).
int ReadRecords(File& file, void* buffer, uint32_t count, uint32_t* recordsRead);
int WriteRecords(File& file, const void* buffer, uint32_t count);
int SeekRecord(File& file, int32_t record);
int FileRecordCount(File& file, int32_t& count);  // whole size / record size
int TruncateFile(File& file);                     // at the current position
int CloseFile(File& file);

// Text files. ReadTextLine returns 0 with a line (cut to capacity - 1 characters, the rest of
// the line skipped, always zero-terminated), kEndOfFile when nothing is left, or an error.
int OpenTextFile(File& file, const char* name);
int CreateTextFile(File& file, const char* name);
int ReadTextLine(File& file, char* buffer, int capacity, int& length);
int WriteText(File& file, const char* text);
int WriteTextLine(File& file, const char* text);  // text then CR LF

// DOS wildcard search ('*' and '?' within the name and the extension part), letter case
// ignored, regular files only, in name order. Returns 0 or 18 (no more files).
struct FindResult {
  char name[256];
  int32_t size;
  // private cursor
  char pattern[256];
  int32_t nextIndex;
};
int FindFirst(const char* pattern, FindResult& result);
int FindNext(FindResult& result);
bool MatchesDosPattern(const char* pattern, const char* name);

int DeleteFile(const char* name);                  // files only, never a folder
int RenameFile(const char* from, const char* to);  // refuses to replace an existing file

// Safe replacement of a file: write a temporary file in the target's folder, SyncFile it,
// close it, then ReplaceFile it over the target, which a failure or a crash leaves either
// wholly old or wholly new.
//
// CreateTemporaryFile makes a new file with a unique hidden name beside near (in its folder)
// and opens it for writing in records; name receives its path.
int CreateTemporaryFile(File& file, const char* near, char* name, int capacity,
                        uint16_t recordSize);
// Writes what is buffered and has the system put the file's data on the disk.
int SyncFile(File& file);
// Moves from to the name to in one step, replacing an existing file of that name in any
// letter case.
int ReplaceFile(const char* from, const char* to);

enum class EntryKind : uint8_t { Missing = 0, RegularFile = 1, Other = 2 };
// What a name stands for, links followed: nothing, a regular file, or anything else (a
// folder, a pipe, a device, a link leading nowhere).
EntryKind KindOfEntry(const char* name);

// Two names stand for the same file when their identities are equal.
struct FileIdentity {
  uint64_t device;
  uint64_t inode;
};
int IdentifyFile(const char* name, FileIdentity& identity);

// The cause of the last failure of this service in words ("No space left on device"), for
// messages; reads and opens of anything but a regular file fail with 5 and "not a regular
// file" or "is a folder".
const char* LastSystemError();

// Closes every open file; used by the exit path and by tests.
void CloseAllFiles();

// The name the last open that found no file (DOS error 2 or 3) was given, for a message that
// says which file is missing; "" while every open has found its file.
const char* LastNameNotFound();

}  // namespace platform
