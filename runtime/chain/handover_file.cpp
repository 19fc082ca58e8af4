#include "runtime/chain/handover_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace chain {

namespace {

constexpr std::size_t read_chunk = std::size_t{64} << 10;

std::int32_t error_for(int errno_value) {
  return errno_value == ENOENT || errno_value == ENOTDIR ? error_file_not_found
                                                          : error_path_file_access;
}

// A plain name in the current directory: no folder part, nothing the system would cut short.
bool is_plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

}  // namespace

file_descriptor& file_descriptor::operator=(file_descriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void file_descriptor::close() {
  // Nothing was written, so a failing close loses nothing; the descriptor is gone either way.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

opened_handover open_handover(const std::string& name) {
  opened_handover result;
  if (!is_plain_name(name)) {
    result.error = error_path_file_access;
    return result;
  }
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                S_IRUSR | S_IWUSR);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    result.error = error_for(errno);
    return result;
  }
  file_descriptor file(fd);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.error = error_path_file_access;
    return result;  // `file` closes it
  }
  result.file = std::move(file);
  return result;
}

handover_bytes read_handover(const file_descriptor& file, std::size_t limit) {
  handover_bytes result;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || info.st_size < 0 ||
      static_cast<std::uint64_t>(info.st_size) > limit) {
    result.error = error_path_file_access;
    return result;
  }
  // The size is a hint only: the file may change while it is read, so the limit holds throughout.
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::size_t total = 0;
  for (;;) {
    const std::size_t room = std::min(read_chunk, limit + 1 - total);
    result.bytes.resize(total + room);
    const ssize_t got = ::pread(file.get(), result.bytes.data() + total, room,
                                static_cast<off_t>(total));
    if (got < 0) {
      if (errno == EINTR) continue;
      result.bytes.clear();
      result.error = error_path_file_access;
      return result;
    }
    total += static_cast<std::size_t>(got);
    if (got == 0) break;
    if (total > limit) {
      result.bytes.clear();
      result.error = error_path_file_access;
      return result;
    }
  }
  result.bytes.resize(total);
  return result;
}

std::int32_t delete_handover(const std::string& name) {
  if (!is_plain_name(name)) return error_path_file_access;
  return ::unlink(name.c_str()) == 0 ? 0 : error_for(errno);
}

}  // namespace chain
