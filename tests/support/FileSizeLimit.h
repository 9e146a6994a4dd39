#pragma once
// A full disk as a writer meets it, for tests: the call runs in a child
// process whose files may not grow past a size (RLIMIT_FSIZE), so that the
// write that would pass it fails part-way (EFBIG; the signal Linux would
// send instead is ignored, as a Windows program gets an error and goes on).
// The test's own process and its files are not limited; the child's changes
// to the disk are what the test then looks at.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

#include "platform/vb/Error.h"

namespace qvtest {

// What `call` raised under the limit: "N: description" for a vb::Error,
// "exception: what" for another exception, "" when it raised nothing;
// "child failed" when the child did not end of itself.
inline std::string underFileSizeLimit(rlim_t bytes, const std::function<void()>& call) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string said;
        const rlimit limit{bytes, bytes};
        ::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            said = "no limit";
        } else {
            try {
                call();
            } catch (const vb::Error& e) {
                said = std::to_string(e.Number()) + ": " + e.Description();
            } catch (const std::exception& e) {
                said = std::string("exception: ") + e.what();
            }
        }
        for (std::size_t done = 0; done < said.size();) {
            const auto n = ::write(pipeEnds[1], said.data() + done, said.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "child failed";
    return said;
}

}  // namespace qvtest
