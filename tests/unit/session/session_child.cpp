/*
 * Forks a child that runs the whole session on a headless window, and gathers in the parent what
 * came out of it. Two pipes join them: one carries report lines from the driver thread and the box
 * callback, the other the child's standard error. The parent reads both until they close or the
 * deadline passes, then reaps the child and splits the report text into lines, which reported()
 * later compares whole.
 */
#include "session_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <thread>

#include "runtime/session/session.h"

namespace session_test {

// The line and its newline go out in one write, so short lines from the driver thread and the box
// callback do not mix in the pipe, and no buffer is lost when the process ends abruptly.
void driver_context::report(const std::string& line) const {
  const std::string out = line + "\n";
  [[maybe_unused]] auto written = ::write(report_fd, out.data(), out.size());
}

bool driver_context::wait_for(const std::string& what,
                              const std::function<bool()>& condition) const {
  if (window.wait_until(condition, std::chrono::seconds(60))) return true;
  report("timeout: " + what);
  return false;
}

bool outcome::reported(const std::string& line) const {
  return std::find(reports.begin(), reports.end(), line) != reports.end();
}

namespace {

std::string drain(int fd, std::string& buffer) {
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  return buffer;
}

}  // namespace

outcome run_program(const child_setup& setup,
                    const std::function<void(const driver_context&)>& driver,
                    std::chrono::seconds deadline) {
  int reports[2];
  int errors[2];
  if (::pipe(reports) != 0 || ::pipe(errors) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(reports[0]);
    ::close(errors[0]);
    ::dup2(errors[1], STDERR_FILENO);
    static window::headless_backend backend;
    backend.script_box_answers(setup.box_answers);
    if (setup.fail_open) backend.fail_open("no display");
    static std::vector<std::string> storage;
    storage.push_back("/opt/jeux/chargement-image");
    for (const auto& a : setup.arguments) storage.push_back(a);
    static std::vector<char*> argv;
    // Pointers are taken once storage is complete, since a further push_back could move the
    // strings.
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    const int fd = reports[1];
    // Boxes are reported as they are shown: an answer may end the process right after.
    backend.on_box([fd](const window::headless_backend::box_record& box) {
      std::string text = box.text;
      // A two-line text goes out with a backslash and an n in place of its line break, so one box
      // stays one report line.
      for (std::size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, "\\n");
      driver_context{backend, fd}.report("box: " + box.caption + " | " + text);
    });
    // Detached, as the process may end while the driver is still busy; "driver done" is then never
    // written.
    std::thread([fd, &driver] {
      driver_context context{backend, fd};
      driver(context);
      context.report("driver done");
    }).detach();
    session::options opts;
    opts.program_folder = setup.program_folder;
    session::run(static_cast<int>(storage.size()), argv.data(), backend, opts);
  }
  ::close(reports[1]);
  ::close(errors[1]);

  outcome result;
  std::string report_text;
  std::string error_text;
  const auto until = std::chrono::steady_clock::now() + deadline;
  bool open_reports = true;
  bool open_errors = true;
  while (open_reports || open_errors) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fds[2] = {{reports[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(std::min<long>(left.count(), 1000))) < 0) break;
    char chunk[4096];
    if (fds[0].revents) {
      const ssize_t n = ::read(reports[0], chunk, sizeof chunk);
      if (n > 0) report_text.append(chunk, n); else open_reports = false;
    }
    if (fds[1].revents) {
      const ssize_t n = ::read(errors[0], chunk, sizeof chunk);
      if (n > 0) error_text.append(chunk, n); else open_errors = false;
    }
  }
  int status = 0;
  // A pipe still open here means the deadline passed or poll failed: the child is killed, and the
  // result keeps exited false and exit_code -1.
  if (open_reports || open_errors) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  } else {
    ::waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Picks up lines a killed child had already written; after a normal end the pipe is exhausted
  // and this adds nothing.
  drain(reports[0], report_text);
  ::close(reports[0]);
  ::close(errors[0]);
  std::istringstream lines(report_text);
  for (std::string line; std::getline(lines, line);) result.reports.push_back(line);
  result.standard_error = error_text;
  return result;
}

}  // namespace session_test
