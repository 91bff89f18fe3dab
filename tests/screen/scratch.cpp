/*
 * Makes uniquely named folders and files under /tmp in constructors and removes them in
 * destructors; a failed creation throws, a failed removal is ignored.
 */
#include "scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace screen {

TempDir::TempDir(const std::string& prefix) : path_("/tmp/" + prefix + "-XXXXXX") {
  if (mkdtemp(path_.data()) == nullptr) throw std::runtime_error("no scratch folder " + path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// mkstemp writes the final name into path_ itself, so path_ must stay declared before fd_ to be
// initialised first.
TempFile::TempFile(const std::string& prefix) : path_("/tmp/" + prefix + "-XXXXXX"), fd_(mkstemp(path_.data())) {
  if (fd_ < 0) throw std::runtime_error("no scratch file " + path_);
}

TempFile::~TempFile() {
  close(fd_);
  unlink(path_.c_str());
}

std::string TempFile::contents() const {
  std::ifstream file(path_, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace screen
