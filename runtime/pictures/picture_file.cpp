#include "runtime/pictures/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "runtime/pictures/decoder_table.h"

namespace pictures {
namespace {

class file_descriptor {
 public:
  explicit file_descriptor(int fd) : fd_(fd) {}
  ~file_descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  file_descriptor(const file_descriptor&) = delete;
  file_descriptor& operator=(const file_descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

read_result failed(std::string reason) {
  read_result result;
  result.refusal = std::move(reason);
  return result;
}

std::string with_errno(const char* what) {
  return std::string("file: ") + what + ": " + std::strerror(errno);
}

}  // namespace

read_result read_whole_file(const std::string& name) {
  if (name.empty()) return failed("file: empty name");
  // The name is a counted string; a NUL inside it would open a different, shorter name.
  if (name.find('\0') != std::string::npos) return failed("file: name holds a NUL byte");

  // No O_CREAT: only an existing file. O_NONBLOCK keeps a FIFO from blocking the open; such
  // files are then refused by the type check below.
  file_descriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return failed(with_errno("cannot open"));

  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return failed(with_errno("cannot stat"));
  if (!S_ISREG(info.st_mode)) return failed("file: not a regular file");
  if (info.st_size < 0) return failed("file: bad size");
  const auto size = static_cast<std::size_t>(info.st_size);

  read_result result;
  if (size > 0) {
    result.bytes.data.reset(new (std::nothrow) std::uint8_t[size]);
    if (!result.bytes.data) return failed("file: out of memory");
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd.get(), result.bytes.data.get() + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failed(with_errno("read failed"));
    }
    if (got == 0) return failed("file: short read");  // the file shrank under us
    done += static_cast<std::size_t>(got);
  }
  result.bytes.size = size;
  return result;
}

decode_result load_picture_file(const std::string& name, const decode_limits& limits) {
  read_result file = read_whole_file(name);
  if (!file.refusal.empty()) return refuse(std::move(file.refusal));
  return decode_picture(file.bytes.span(), limits);
}

}  // namespace pictures
