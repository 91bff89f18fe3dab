// Scratch files and folders under /tmp, gone with their owners.
#pragma once

#include <string>

namespace screen {

// A scratch folder under /tmp, mode 700, and everything in it gone with
// its owner. Throws when it cannot be made.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A scratch file under /tmp, open as fd and gone with its owner. Throws
// when it cannot be made.
class TempFile {
 public:
  explicit TempFile(const std::string& prefix = "screen");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }
  int fd() const { return fd_; }
  std::string contents() const;

 private:
  std::string path_;
  int fd_;
};

}  // namespace screen
