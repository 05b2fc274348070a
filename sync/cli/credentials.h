// Where the password comes from: a file named on the command line, which
// must be a regular file of this user readable by nobody else (mode 0600
// or stricter), or else the desktop's secret service, looked up by the
// attributes service "kssync", server and user.
#pragma once

#include <string>

namespace kssync {

struct PasswordResult {
    bool ok = false;
    std::string password;
    std::string error;
};

// `passwordFile` is read when not empty; else the secret service is asked
// (nothing found is an error only when `user` is not empty: without a user
// the server is used without a password).
PasswordResult findPassword(const std::string& passwordFile, const std::string& host, const std::string& user);

// The password file alone (its first line).
PasswordResult readPasswordFile(const std::string& path);

}  // namespace kssync
