// Streams over raw file descriptors. The automation answers go through an output one that holds the
// original stdout, while stdout itself is pointed at stderr: nothing a library prints can slip
// between two answers. The commands come through an input one that also watches a second
// descriptor (the stop signal's) and reads as the end of the input once that becomes readable.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <istream>
#include <ostream>
#include <streambuf>

namespace rb::app {

class FdStreambuf final : public std::streambuf {
 public:
  explicit FdStreambuf(int fd) : fd_(fd) { setp(buf_, buf_ + sizeof buf_); }
  ~FdStreambuf() override { sync(); }
  FdStreambuf(const FdStreambuf&) = delete;
  FdStreambuf& operator=(const FdStreambuf&) = delete;

 protected:
  int_type overflow(int_type ch) override {
    if (!flushBuffer()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }
  int sync() override { return flushBuffer() ? 0 : -1; }

 private:
  bool flushBuffer() {
    const char* p = pbase();
    while (p < pptr()) {
      ssize_t n = ::write(fd_, p, static_cast<size_t>(pptr() - p));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        setp(buf_, buf_ + sizeof buf_);
        return false;
      }
      p += n;
    }
    setp(buf_, buf_ + sizeof buf_);
    return true;
  }

  int fd_;
  char buf_[4096];
};

class FdInStreambuf final : public std::streambuf {
 public:
  // `stopFd` may be -1 (nothing but the input is watched).
  FdInStreambuf(int fd, int stopFd) : fd_(fd), stopFd_(stopFd) { setg(buf_, buf_, buf_); }
  FdInStreambuf(const FdInStreambuf&) = delete;
  FdInStreambuf& operator=(const FdInStreambuf&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
      const int ready = ::poll(fds, stopFd_ >= 0 ? 2 : 1, -1);
      if (ready < 0 && errno != EINTR) return traits_type::eof();
      if (ready <= 0) continue;  // interrupted: a stop signal shows on its descriptor next time round
      if (stopFd_ >= 0 && fds[1].revents != 0) return traits_type::eof();
      const ssize_t n = ::read(fd_, buf_, sizeof buf_);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return traits_type::eof();
      setg(buf_, buf_, buf_ + n);
      return traits_type::to_int_type(*gptr());
    }
  }

 private:
  int fd_;
  int stopFd_;
  char buf_[4096];
};

}  // namespace rb::app
