// The command line of kssync, GNU style as ksexport's: "--name=VALUE" or
// "--name VALUE" (and "-u NAME"), options before or after the URL, "--"
// ends the options.
#pragma once

#include <string>
#include <vector>

namespace kssync {

enum class Command { Sync, Help, Version };

struct Options {
    Command command = Command::Sync;
    std::string url;  // the calendar collection
    std::string user;
    std::string passwordFile;
    std::string diary = "KESTREL.$D$";
    std::string todo;  // empty: the diary's NAME.$T$ when it exists
    bool noTodo = false;
    bool allowHttp = false;  // plain http to a host other than this machine
    int timeoutSeconds = 20;
};

struct ParsedOptions {
    bool ok = false;
    std::string error;
    Options options;
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
const char* usageText();

// The URL checked: http or https, no credentials in it, plain http only to
// a loopback address unless allowed. Empty when it may be used, else why not.
std::string checkUrl(const std::string& url, bool allowHttp);
// The host of an http(s) URL, lower case, without brackets or port.
std::string urlHost(const std::string& url);

}  // namespace kssync
