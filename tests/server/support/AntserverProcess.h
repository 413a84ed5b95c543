#pragma once
// antserver as a child process for tests: started on a free port with the given options, its output
// kept in a file, its URL read from its "serving" line, stopped with SIGTERM (and killed if it does not
// stop), its exit status kept.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace server_test {

class AntserverProcess {
public:
    /// Starts antserver with these arguments (after "--port 0") and waits for its URL.
    explicit AntserverProcess(const std::vector<std::string>& arguments, const std::filesystem::path& output)
        : m_Output(output)
    {
        std::vector<std::string> words = {ANTSERVER_EXE, "--port", "0"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_Pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_Pid > 0 && m_Url.empty() && std::chrono::steady_clock::now() < deadline) {
            const std::string text = Output();
            const std::size_t at = text.find("antserver: serving ");
            const std::size_t end = at == std::string::npos ? std::string::npos : text.find(' ', at + 19);
            if (end != std::string::npos) {
                m_Url = text.substr(at + 19, end - at - 19);
                break;
            }
            int status = 0;
            if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Status = status;
                m_Pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~AntserverProcess() { Stop(); }
    AntserverProcess(const AntserverProcess&) = delete;
    AntserverProcess& operator=(const AntserverProcess&) = delete;

    /// "http://127.0.0.1:<port>", or "" when it did not come up.
    const std::string& Url() const { return m_Url; }
    /// Everything it wrote so far.
    std::string Output() const
    {
        std::ifstream in(m_Output);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    /// SIGTERM, then its exit status (from waitpid); a server that does not stop in 10 s is killed.
    int Stop()
    {
        if (m_Pid <= 0) {
            return m_Status;
        }
        ::kill(m_Pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(m_Pid, &status, WNOHANG) != m_Pid) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "antserver did not stop on SIGTERM";
                ::kill(m_Pid, SIGKILL);
                ::waitpid(m_Pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_Pid = -1;
        m_Status = status;
        return status;
    }

private:
    std::filesystem::path m_Output;
    pid_t m_Pid = -1;
    int m_Status = -1;
    std::string m_Url;
};

} // namespace server_test
