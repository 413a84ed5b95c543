#pragma once
// Runs a shell command; what it wrote (standard output and error) and its exit code (-1 when it did not
// exit).

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace server_test {

inline std::pair<std::string, int> RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return {out, -1};
    }
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace server_test
