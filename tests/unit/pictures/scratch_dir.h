// A fresh folder under the system temp folder for one test, removed with everything in it.
// Needs std::filesystem. Test thread.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Holds sole ownership of one folder on disk. Copying is deleted because two owners would both
// delete it, the first while the second still hands out paths into it.
class scratch_dir {
 public:
  scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pictures-XXXXXX").string();
    // mkdtemp replaces the six X characters inside pattern itself, so path_ can be set only after
    // this call. When it fails, the constructor throws and the destructor does not run.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~scratch_dir() {
    std::error_code ignored;
    // A test may have taken rights away from the folder. Without them remove_all could not list or
    // delete the entries, so they come back first.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string where = file(name);
    std::ofstream out(where, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + where);
    return where;
  }

 private:
  std::filesystem::path path_;
};

// Makes `folder` the current directory until the end of the scope.
class current_directory {
 public:
  // The old directory is read in the initialiser, before the change. The setting belongs to the
  // whole process, not to one thread.
  explicit current_directory(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~current_directory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  current_directory(const current_directory&) = delete;
  current_directory& operator=(const current_directory&) = delete;

 private:
  std::filesystem::path previous_;
};
