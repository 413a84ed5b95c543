#pragma once
// Runs a shell command and returns what it wrote to standard output (tests of the game executable).

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace antgame_test {

inline std::string RunCommand(const std::string& command)
{
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        return out;
    }
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        out.append(buffer.data(), n);
    }
    return out;
}

} // namespace antgame_test
