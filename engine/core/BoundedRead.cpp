/*
 * Loads a regular file into a byte vector or a string under a size cap. Both public functions hand
 * an empty container to ReadInto, which opens, checks the kind and size, then reads in blocks. On
 * an error the partly filled container is dropped and only the Error is returned.
 */
#include "engine/core/BoundedRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iaido {

namespace {

std::string Reason(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// The file's bytes appended to `out`; an Error when it is not a regular file within the limit.
template <typename Bytes>
Status ReadInto(const std::string& path, size_t maxBytes, Bytes& out) {
  // Non-blocking, so that opening a FIFO with no writer returns at once; the kind is checked
  // before anything is read.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // errno is saved at once, as building the strings may change it.
    const int err = errno;
    return Error{path, Reason("cannot open", err)};
  }
  // Closes the descriptor on each failure after the open. The Error is built before the call, so
  // close cannot disturb its errno.
  auto fail = [fd](Error e) -> Status {
    ::close(fd);
    return e;
  };
  struct stat st {};
  // Asks about the open descriptor, not the path, so what is checked is what gets read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) return fail({path, Reason("cannot look it up", errno)});
  if (S_ISDIR(st.st_mode)) return fail({path, "it is a folder, not a file"});
  if (!S_ISREG(st.st_mode)) return fail({path, "it is not a regular file"});
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes)
    return fail({path, OverLimitReason(static_cast<uint64_t>(st.st_size), maxBytes)});
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  out.reserve(static_cast<size_t>(st.st_size));
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return fail({path, Reason("cannot read", errno)});
    if (n == 0) break;
    // Tested before the append, so out never exceeds the limit: with a limit of 10 and 8 bytes
    // held, a block of 3 is refused.
    if (out.size() + static_cast<size_t>(n) > maxBytes)
      return fail({path, OverLimitReason(out.size() + static_cast<size_t>(n), maxBytes)});
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return {};
}

}  // namespace

std::string OverLimitReason(uint64_t bytes, size_t maxBytes) {
  return std::to_string(bytes) + " bytes, over the limit of " + std::to_string(maxBytes);
}

Result<std::vector<uint8_t>> ReadFileBounded(const std::string& path, size_t maxBytes) {
  std::vector<uint8_t> bytes;
  if (Status s = ReadInto(path, maxBytes, bytes); !s) return s.GetError();
  return bytes;
}

Result<std::string> ReadTextBounded(const std::string& path, size_t maxBytes) {
  std::string text;
  if (Status s = ReadInto(path, maxBytes, text); !s) return s.GetError();
  return text;
}

}  // namespace iaido
