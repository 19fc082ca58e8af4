// Peak memory of loading a 24-megapixel JPEG: each measurement runs in a fresh child process
// (exec'd, so nothing of the parent's pictures is resident in it) and reads its ru_maxrss.
// Usage: bench_pictures_peak_memory [FOLDER for the test file; default: the temp folder]
#include <sys/resource.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/pictures/picture_file.h"
#include "sample_pictures.h"

namespace {

// Child modes: what runs between start and exit.
int run_child(const std::string& mode, const std::string& path) {
  if (mode == "bare") return 0;
  if (mode == "read") return pictures::read_whole_file(path).refusal.empty() ? 0 : 1;
  if (mode == "load") {
    const pictures::decode_result result = pictures::load_picture_file(path);
    if (!result) std::fprintf(stderr, "load failed: %s\n", result.refusal.c_str());
    return result ? 0 : 1;
  }
  return 2;
}

// Peak resident set of `self mode path`, in bytes; -1 when the child failed.
long long peak_of(const char* self, const char* mode, const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    execl(self, self, "--child", mode, path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return run_child(argv[2], argv[3]);

  const std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
  const std::string path = (folder / "peak-memory-24mp.jpg").string();
  {
    const auto file =
        sample_pictures::encode_jpeg(sample_pictures::photo_like_pattern(6000, 4000),
                                     sample_pictures::jpeg_kind::colour, 90, TJSAMP_420);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }
  const double mb = 1024.0 * 1024.0;
  const double file_size = static_cast<double>(std::filesystem::file_size(path));
  const double picture = 6000.0 * 4000.0 * 4.0;
  const long long bare = peak_of(argv[0], "bare", path);
  const long long read = peak_of(argv[0], "read", path);
  const long long load = peak_of(argv[0], "load", path);
  std::filesystem::remove(path);
  if (bare < 0 || read < 0 || load < 0) {
    std::fprintf(stderr, "a measurement failed\n");
    return 1;
  }
  std::printf("file %.1f MiB, picture %.1f MiB\n", file_size / mb, picture / mb);
  std::printf("peak: bare process %.1f MiB, reading the file %.1f MiB, loading %.1f MiB\n",
              bare / mb, read / mb, load / mb);
  std::printf("load above bare: %.1f MiB = file + picture + %.1f MiB\n", (load - bare) / mb,
              (load - bare - file_size - picture) / mb);
  return 0;
}
