#pragma once
// An X server of the test's own (Xvfb), on a display number it picks itself, for a copy of the
// program that needs a real display. Ends with the object.

#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace masuwaku::testing {

class privatexserver {
public:
    privatexserver() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 3); // dup2 clears close-on-exec for the copy
            ::setpgid(0, 0);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                     "1280x1024x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes its display number once it takes connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid > 0 && ::poll(&p, 1, 30000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) {
            name = ":" + number;
        }
    }
    ~privatexserver() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    privatexserver(const privatexserver&) = delete;
    privatexserver& operator=(const privatexserver&) = delete;

    // ":12", or empty when the server did not start.
    const std::string& display() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};

} // namespace masuwaku::testing
