// DOS-style files: names without regard to case, text lines, records, wildcard search, errors.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/working_folder.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  // Writes the bytes exactly as given, with no line-end translation, so each test controls the raw
  // line ends.
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Reads lines until ReadTextLine returns nonzero. The returned length, not a NUL, bounds each
  // line, and capacity must stay within the 300-byte buffer.
  static std::vector<std::string> Lines(const char* name, int capacity) {
    std::vector<std::string> lines;
    platform::File file;
    EXPECT_EQ(platform::OpenTextFile(file, name), 0);
    char buffer[300];
    int length = 0;
    while (platform::ReadTextLine(file, buffer, capacity, length) == 0)
      lines.emplace_back(buffer, length);
    platform::CloseFile(file);
    return lines;
  }
  // The temporary-file test expects a folder listing that holds only its own file, so each test
  // relies on starting in an empty folder.
  testing_support::WorkingFolder workingFolder_;
};

// CR LF, a lone LF and a lone CR each end a line, and the empty line between two CR LFs is kept.
// Ctrl-Z ends the file, so its text after it is never returned. A last line with no line end is
// still returned.
TEST_F(FilesTest, TextLinesWithAnyLineEndStopAtCtrlZ) {
  Write("LINES.TXT",
        "one\r\ntwo\nthree\rfour\r\n\r\nsix\x1A"
        "after the end\n");
  EXPECT_EQ(Lines("lines.txt", 100),
            (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
  Write("LAST.TXT", "no line end");
  EXPECT_EQ(Lines("LAST.TXT", 100), (std::vector<std::string>{"no line end"}));
}

TEST_F(FilesTest, LongLinesAreCutAndTheRestSkipped) {
  // With capacity 81 only 80 characters are kept: one place is the terminator. The other 70 are
  // skipped up to the line end, and "next" follows.
  Write("LONG.TXT", std::string(150, 'a') + "\r\nnext\r\n");
  EXPECT_EQ(Lines("LONG.TXT", 81), (std::vector<std::string>{std::string(80, 'a'), "next"}));
}

TEST_F(FilesTest, NamesMatchWithoutRegardToCase) {
  Write("MAP3.CGA", "x");
  platform::File file;
  // The last argument is the record size. Any case of the stored name opens it.
  EXPECT_EQ(platform::OpenFile(file, "Map3.cga", platform::FileMode::ReadOnly, 128), 0);
  platform::CloseFile(file);
  // A missing name gives 2, a missing folder gives 3, and a folder itself gives 5.
  EXPECT_EQ(platform::OpenFile(file, "map4.cga", platform::FileMode::ReadOnly, 128), 2);
  EXPECT_EQ(platform::OpenFile(file, "nowhere/map3.cga", platform::FileMode::ReadOnly, 128), 3);
  EXPECT_EQ(platform::OpenFile(file, ".", platform::FileMode::ReadOnly, 128), 5);
}

TEST_F(FilesTest, FoldersMayBeNamedWithEitherSlash) {
  std::filesystem::create_directory("maps");
  Write("maps/MAP1.EGA", "x");
  platform::File file;
  // A backslash works as a folder separator. FindFirst reports the name as it is stored on disk.
  EXPECT_EQ(platform::OpenFile(file, "maps\\map1.ega", platform::FileMode::ReadOnly, 1), 0);
  platform::CloseFile(file);
  platform::FindResult found;
  EXPECT_EQ(platform::FindFirst("maps/MAP*.EGA", found), 0);
  EXPECT_STREQ(found.name, "MAP1.EGA");
}

TEST_F(FilesTest, RecordsReadWriteSeekSizeTruncate) {
  platform::File file;
  ASSERT_EQ(platform::OpenFile(file, "SELECCGA.FIL", platform::FileMode::Create, 1), 0);
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  // Record size 1, so counts and positions are in bytes: five written, truncation at 2 leaves two.
  EXPECT_EQ(platform::WriteRecords(file, bytes, 5), 0);
  int32_t count = 0;
  EXPECT_EQ(platform::FileRecordCount(file, count), 0);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(platform::SeekRecord(file, 2), 0);
  EXPECT_EQ(platform::TruncateFile(file), 0);
  EXPECT_EQ(platform::FileRecordCount(file, count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(platform::SeekRecord(file, 0), 0);
  uint8_t back[5] = {};
  // Three are asked for but only two remain. With no count pointer the short read is an error
  // (100), yet back[1] shows the two bytes were still read.
  EXPECT_EQ(platform::ReadRecords(file, back, 3, nullptr), 100) << "reading past the end";
  EXPECT_EQ(back[1], 2);
  EXPECT_EQ(platform::CloseFile(file), 0);
  // Closing a file that is already closed gives 103.
  EXPECT_EQ(platform::CloseFile(file), 103);

  ASSERT_EQ(platform::OpenFile(file, "seleccga.fil", platform::FileMode::ReadOnly, 1), 0);
  EXPECT_EQ(platform::WriteRecords(file, bytes, 1), 5) << "read-only files refuse writes";
  uint32_t got = 0;
  // With a count pointer the same short read returns 0 and reports the 2 bytes it got.
  EXPECT_EQ(platform::ReadRecords(file, back, 5, &got), 0);
  EXPECT_EQ(got, 2u);
}

// A FIFO would block the open until a writer came, a device would give lines without end.
TEST_F(FilesTest, OnlyRegularFilesOpen) {
  testing_support::WorkingFolder folder;
  ASSERT_EQ(mkfifo("pipe.dat", 0600), 0);
  std::filesystem::create_directory("folder.dat");
  // The link leads to a device and is refused, like the FIFO and the folder.
  ASSERT_EQ(symlink("/dev/zero", "zero.dat"), 0);
  Write("plain.dat", "x\r\n");
  const struct {
    const char* name;
    int error;
  } cases[] = {{"pipe.dat", 5}, {"folder.dat", 5}, {"zero.dat", 5}, {"plain.dat", 0}};
  for (const auto& c : cases) {
    platform::File file;
    EXPECT_EQ(platform::OpenTextFile(file, c.name), c.error) << c.name;
    EXPECT_EQ(platform::OpenFile(file, c.name, platform::FileMode::ReadOnly, 128), c.error)
        << c.name;
    // The plain file is opened twice in each case, so everything is closed before the next case.
    platform::CloseAllFiles();
  }
}

TEST_F(FilesTest, TooManyOpenFiles) {
  Write("A.TXT", "a");
  std::vector<platform::File> files(platform::kMaxOpenFiles);
  for (platform::File& f : files) ASSERT_EQ(platform::OpenTextFile(f, "a.txt"), 0);
  platform::File oneMore;
  // Every slot is held by the same file. One more open gives 4 rather than reusing a slot.
  EXPECT_EQ(platform::OpenTextFile(oneMore, "a.txt"), 4);
}

// '*' matches within the part before or after the dot and never crosses it. '?' matches exactly
// one character, and case is ignored. "*.*" also matches a name with no extension.
TEST_F(FilesTest, DosWildcards) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"MAP*.EGA", "MAP1.EGA", true},
      {"MAP*.EGA", "map12.ega", true},
      {"MAP*.EGA", "MAP1.CGA", false},
      {"MAP*.EGA", "XMAP1.EGA", false},
      {"*.FON", "14x9.fon", true},
      {"MAP?.CGA", "MAP1.CGA", true},
      {"MAP?.CGA", "MAP12.CGA", false},
      {"*.*", "README", true},
      {"*", "README", true},
      {"MAP*.", "MAP1", true},
      {"MAP*.EGA", "MAP1.EGA.BAK", false},
      // without a dot a pattern asks for names without an extension
      {"MAP*", "MAP2", true},
      {"MAP*", "MAP1.EGA", false},
      {"MAP*", "MAP1.MCG", false},
      {"*", "README.TXT", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::MatchesDosPattern(c.pattern, c.name), c.matches)
        << c.pattern << " " << c.name;
  }
}

TEST_F(FilesTest, FindFirstAndNextInNameOrderRegularFilesOnly) {
  Write("MAP2.EGA", "22");
  Write("map1.ega", "1");
  Write("MAP1.CGA", "1");
  std::filesystem::create_directory("MAP9.EGA");
  platform::FindResult found;
  std::vector<std::string> names;
  // FindNext continues the search that FindFirst started in found, and returns nonzero when no
  // names are left.
  for (int r = platform::FindFirst("MAP*.EGA", found); r == 0; r = platform::FindNext(found)) {
    names.push_back(found.name);
  }
  // Order is by byte value, so upper case sorts before lower case. The folder MAP9.EGA is left
  // out, and a pattern with no match gives 18.
  EXPECT_EQ(names, (std::vector<std::string>{"MAP2.EGA", "map1.ega"}));
  EXPECT_EQ(platform::FindFirst("*.XYZ", found), 18);
}

TEST_F(FilesTest, DeleteAndRename) {
  Write("HMCONFIG.DAT", "new");
  Write("HMCONFIG.BAK", "old");
  // Rename does not overwrite an existing target. The target must be deleted first, and the new
  // name may use any case.
  EXPECT_EQ(platform::RenameFile("hmconfig.dat", "hmconfig.bak"), 5)
      << "DOS does not rename over a file";
  EXPECT_EQ(platform::DeleteFile("hmconfig.bak"), 0);
  EXPECT_EQ(platform::RenameFile("hmconfig.dat", "HMCONFIG.BAK"), 0);
  EXPECT_TRUE(std::filesystem::exists("HMCONFIG.BAK"));
  EXPECT_EQ(platform::DeleteFile("HMCONFIG.DAT"), 2);
}

TEST_F(FilesTest, OnlyRegularFilesOpenAndNothingWaitsOnAPipe) {
  ASSERT_EQ(mkfifo("PIPE.DAT", 0644), 0);
  std::filesystem::create_symlink("/dev/zero", "ZERO.FON");
  std::filesystem::create_directory("FOLDER.DAT");
  for (const char* name : {"pipe.dat", "ZERO.FON", "FOLDER.DAT"}) {
    platform::File file;
    EXPECT_EQ(platform::OpenTextFile(file, name), 5) << name;
    for (const platform::FileMode mode :
         {platform::FileMode::ReadOnly, platform::FileMode::ReadWrite,
          platform::FileMode::Create}) {
      EXPECT_EQ(platform::OpenFile(file, name, mode, 128), 5) << name;
    }
    EXPECT_EQ(platform::CreateTextFile(file, name), 5) << name;
    // Each failing open leaves a system error text behind and the handle at -1.
    EXPECT_NE(std::string(platform::LastSystemError()), "") << name;
    EXPECT_EQ(file.handle, -1) << name;
  }
  // KindOfEntry also ignores case: "folder.dat" finds FOLDER.DAT.
  EXPECT_EQ(platform::KindOfEntry("pipe.dat"), platform::EntryKind::Other);
  EXPECT_EQ(platform::KindOfEntry("folder.dat"), platform::EntryKind::Other);
  EXPECT_EQ(platform::KindOfEntry("NONE.DAT"), platform::EntryKind::Missing);
  EXPECT_EQ(platform::DeleteFile("FOLDER.DAT"), 5) << "a folder is no file to delete";
  EXPECT_TRUE(std::filesystem::is_directory("FOLDER.DAT"));
}

TEST_F(FilesTest, ATemporaryFileReplacesTheTargetOfAnyCaseInOneStep) {
  Write("out.dat", "old");
  platform::File file;
  char name[64];
  // The temporary file is made in the target's folder. For a target in the working folder, the
  // name has no folder part.
  ASSERT_EQ(platform::CreateTemporaryFile(file, "OUT.DAT", name, sizeof name, 1), 0);
  EXPECT_EQ(platform::KindOfEntry(name), platform::EntryKind::RegularFile);
  EXPECT_EQ(std::string(name).find('/'), std::string::npos) << "not in the target's folder";
  EXPECT_EQ(platform::WriteTextLine(file, "new"), 0);
  EXPECT_EQ(platform::SyncFile(file), 0);
  EXPECT_EQ(platform::CloseFile(file), 0);
  platform::FileIdentity written{}, replaced{};
  ASSERT_EQ(platform::IdentifyFile(name, written), 0);
  // ReplaceFile renames rather than copies, as the equal inodes show. It replaces the entry under
  // its existing case: the listing holds only "out.dat", and the temporary name is gone.
  EXPECT_EQ(platform::ReplaceFile(name, "OUT.DAT"), 0);
  ASSERT_EQ(platform::IdentifyFile("OUT.DAT", replaced), 0);
  EXPECT_EQ(written.inode, replaced.inode);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"out.dat"});
  std::ifstream in("out.dat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new\r\n");

  // in a folder: the temporary file is made there
  std::filesystem::create_directory("maps");
  ASSERT_EQ(platform::CreateTemporaryFile(file, "maps/MAP1.CGA", name, sizeof name, 128), 0);
  EXPECT_EQ(std::string(name).substr(0, 5), "maps/");
  platform::CloseFile(file);
  // A missing folder fails with 3, as OpenFile does.
  EXPECT_EQ(platform::CreateTemporaryFile(file, "none/MAP1.CGA", name, sizeof name, 128), 3);
}

TEST_F(FilesTest, TextWritingUsesCrLf) {
  platform::File file;
  ASSERT_EQ(platform::CreateTextFile(file, "OUT.DAT"), 0);
  EXPECT_EQ(platform::WriteTextLine(file, "CGA"), 0);
  // WriteTextLine appends CR LF, and WriteText writes only the given text.
  EXPECT_EQ(platform::WriteText(file, " 639"), 0);
  EXPECT_EQ(platform::CloseFile(file), 0);
  std::ifstream in("OUT.DAT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "CGA\r\n 639");
}

}  // namespace
