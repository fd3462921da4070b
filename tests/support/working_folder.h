// A fresh temporary folder that is the current directory for as long as the object lives:
// the files service works in the current directory, as DOS programs did.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace testing_support {

class WorkingFolder {
 public:
  WorkingFolder() {
    char pattern[] = "/tmp/heliomap-test-XXXXXX";
    path_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~WorkingFolder() {
    platform::CloseAllFiles();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

}  // namespace testing_support
