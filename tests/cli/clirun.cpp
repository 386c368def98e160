/*
 * Runs the command-line program as a child process, feeding its input and gathering both outputs
 * in one poll loop before collecting the exit status; split is a separate helper for cutting text
 * into parts.
 */
#include "clirun.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

CliRun runCli(const std::vector<std::string> &args, const std::string &input)
{
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // If the child kept in[1], its own standard input would never reach an end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        std::vector<char *> argv{const_cast<char *>(TARNAVEL_CLI)};
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(TARNAVEL_CLI, argv.data());
        _exit(127);
    }
    // With these ends open here, reads from the child would never report an end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    CliRun run;
    size_t written = 0;
    int toChild = in[1];
    if (input.empty()) {
        close(toChild);
        toChild = -1;
    }
    for (;;) {
        // poll skips negative descriptors, so a finished stream keeps its slot.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {toChild, POLLOUT, 0}};
        if (fds[0].fd < 0 && fds[1].fd < 0)
            break;
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            // Any event counts, as a hang-up may come without POLLIN; read then returns 0.
            if (fds[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, size_t(n));
            } else {
                close(fds[i].fd);
                (i == 0 ? out[0] : err[0]) = -1;
            }
        }
        if (toChild >= 0 && fds[2].revents) {
            const ssize_t n = write(toChild, input.data() + written, input.size() - written);
            if (n > 0)
                written += size_t(n);
            if (n <= 0 || written == input.size()) {
                close(toChild);
                toChild = -1;
            }
        }
    }
    // The child may close both outputs before taking all its input.
    if (toChild >= 0)
        close(toChild);
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 marks an end by signal; 127 also results when execv fails.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> split(const std::string &text, char at)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Running to size() inclusive adds the last part: "a,,b" gives "a", "", "b", and an empty text
    // gives one empty part.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == at) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}
