// Collects what the code under test writes to stderr (file descriptor 2) while it lives, through
// a pipe, so it also works where the process may not write regular files.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace st::test {

class StderrCapture {
public:
    StderrCapture() {
        if (::pipe(pipe_fds_) != 0) std::abort();
        std::fflush(stderr);
        saved_fd_ = ::dup(2);
        ::dup2(pipe_fds_[1], 2);
        ::close(pipe_fds_[1]);
    }
    ~StderrCapture() { finish(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    /// Gives stderr back and answers what was written.
    std::string finish() {
        if (saved_fd_ < 0) return text_;
        std::cerr.flush();
        std::fflush(stderr);
        ::dup2(saved_fd_, 2);
        ::close(saved_fd_);
        saved_fd_ = -1;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(pipe_fds_[0], buffer, sizeof buffer)) > 0) text_.append(buffer, static_cast<size_t>(got));
        ::close(pipe_fds_[0]);
        return text_;
    }

private:
    int pipe_fds_[2] = {-1, -1};
    int saved_fd_ = -1;
    std::string text_;
};

}  // namespace st::test
