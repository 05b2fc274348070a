// A real CalDAV server for the tests: Radicale on 127.0.0.1 at a free
// port, storing into a folder of the test, with one user "alice" (password
// "secret") and her calendar /alice/diary/. Started by the constructor,
// stopped by the destructor; available() is false when Radicale is not
// installed or did not come up.
#pragma once

#include "platform/net/http_client.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kssync::testing {

class RadicaleServer {
public:
    // With `certificate` and `key` (PEM files) it speaks https only.
    explicit RadicaleServer(const std::filesystem::path& folder, const std::string& certificate = {},
                            const std::string& key = {})
        : m_https(!certificate.empty())
    {
        const std::string program = findProgram();
        if (program.empty())
            return;
        std::filesystem::create_directories(folder);
        const std::string users = (folder / "users").string();
        std::ofstream(users) << "alice:secret\n";
        m_port = freePort();
        std::vector<std::string> args = {program,
                                         "-C",
                                         "/dev/null",
                                         "--server-hosts=127.0.0.1:" + std::to_string(m_port),
                                         "--storage-filesystem-folder=" + (folder / "store").string(),
                                         "--auth-type=htpasswd",
                                         "--auth-htpasswd-filename=" + users,
                                         "--auth-htpasswd-encryption=plain",
                                         "--auth-delay=0",
                                         "--logging-level=critical"};
        if (m_https) {
            args.push_back("--server-ssl");
            args.push_back("--server-certificate=" + certificate);
            args.push_back("--server-key=" + key);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const std::string log = (folder / "log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (m_pid < 0)
            return;
        // Up when it answers; the calendar is made then.
        for (int i = 0; i < 100 && !m_up; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            platform::HttpRequest req;
            req.method = "MKCALENDAR";
            req.url = calendarUrl();
            req.user = "alice";
            req.password = "secret";
            req.timeoutMs = 2000;
            const platform::HttpResponse r = platform::sendHttpRequest(req);
            m_up = r.status == 201;
            if (r.status != 0 && !m_up)
                break;
            // A certificate this machine does not trust: up once it says so.
            if (m_https && r.error.find("certificate") != std::string::npos)
                m_up = true;
        }
    }
    ~RadicaleServer() { stop(); }
    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;

    bool available() const { return m_up; }
    int port() const { return m_port; }
    std::string baseUrl() const
    {
        return (m_https ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(m_port);
    }
    std::string calendarUrl() const { return baseUrl() + "/alice/diary/"; }

    void stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        m_up = false;
    }

    // A port nothing listens on (for "the server is down").
    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }

private:
    static std::string findProgram()
    {
        for (const char* p : {"/usr/bin/radicale", "/usr/local/bin/radicale"})
            if (::access(p, X_OK) == 0)
                return p;
        return {};
    }

    bool m_https = false;
    pid_t m_pid = -1;
    int m_port = 0;
    bool m_up = false;
};

}  // namespace kssync::testing
