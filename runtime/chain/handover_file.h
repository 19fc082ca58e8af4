// Opens, reads and deletes a chained start's hand-over file in the current directory, refusing
// what would be unsafe: a name with a folder in it, a symbolic link, a FIFO or device, a file too
// big to hold. Needs POSIX; keeps no state, so any thread may call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace chain {

// The runtime's error numbers for what can go wrong with the file.
inline constexpr std::int32_t error_file_not_found = 53;
inline constexpr std::int32_t error_path_file_access = 75;

inline constexpr std::size_t max_handover_bytes = std::size_t{64} << 20;

// Owns one open descriptor and closes it when it goes.
class file_descriptor {
 public:
  file_descriptor() = default;
  explicit file_descriptor(int fd) : fd_(fd) {}
  file_descriptor(file_descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  file_descriptor& operator=(file_descriptor&& other) noexcept;
  file_descriptor(const file_descriptor&) = delete;
  file_descriptor& operator=(const file_descriptor&) = delete;
  ~file_descriptor() { close(); }

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  void close();

 private:
  int fd_ = -1;
};

struct opened_handover {
  file_descriptor file;
  std::int32_t error = 0;  // 0 when `file` is open
};

// Opens `name` for reading and writing, created empty (mode 0600) when missing. Never follows a
// symbolic link and never blocks on a FIFO; anything but a regular file is refused.
opened_handover open_handover(const std::string& name);

struct handover_bytes {
  std::vector<std::uint8_t> bytes;
  std::int32_t error = 0;  // 0 when `bytes` holds the whole file
};

// The whole file from its start; a file larger than `limit` is refused before it is read.
handover_bytes read_handover(const file_descriptor& file, std::size_t limit = max_handover_bytes);

// Deletes the file by its name: 0 when it went, else the error number.
std::int32_t delete_handover(const std::string& name);

}  // namespace chain
