// Reading the password file and asking the secret service.
#include "sync/cli/credentials.h"

#include "platform/net/secret_lookup.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kssync {

PasswordResult readPasswordFile(const std::string& path)
{
    PasswordResult out;
    // Opened first and then checked, so the file checked is the file read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        out.error = path + ": " +
                    (errno == ELOOP ? std::string("a symbolic link is not read as a password file")
                                    : std::string(std::strerror(errno)));
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.error = path + ": not a regular file";
        return out;
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        out.error =
            path + ": the password file must belong to you and be readable by you alone (chmod 600 " + path + ")";
        return out;
    }
    std::string text;
    char buf[512];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buf, static_cast<std::size_t>(got));
        if (text.size() > 4096)
            break;
    }
    ::close(fd);
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos)
        text.erase(end);
    if (text.empty()) {
        out.error = path + ": the password file is empty";
        return out;
    }
    out.ok = true;
    out.password = text;
    return out;
}

PasswordResult findPassword(const std::string& passwordFile, const std::string& host, const std::string& user)
{
    if (!passwordFile.empty())
        return readPasswordFile(passwordFile);
    PasswordResult out;
    if (user.empty()) {
        out.ok = true;
        return out;
    }
    const auto secret = platform::lookUpSecret({{"service", "kssync"}, {"server", host}, {"user", user}});
    if (!secret) {
        out.error = "no password for " + user + " on " + host +
                    " in the secret service; store one (secret-tool store --label=kssync service kssync server " +
                    host + " user " + user + ") or give --password-file";
        return out;
    }
    out.ok = true;
    out.password = *secret;
    return out;
}

}  // namespace kssync
