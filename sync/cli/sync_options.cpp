// Reading the command line of kssync and checking its URL.
#include "sync/cli/sync_options.h"

#include "exchange/cli/option_value.h"

#include <algorithm>
#include <cctype>

namespace kssync {

const char* usageText()
{
    return "Usage: kssync [OPTION]... URL\n"
           "Keeps a Kestrel diary and to-do list in step with one calendar collection\n"
           "of a CalDAV server, both ways: what is new, changed or deleted on either\n"
           "side since the last run is carried over to the other. An entry changed on\n"
           "both sides is kept twice (the server's version beside the diary's) and\n"
           "reported. What the diary cannot hold (a repeating event, a 19th entry on\n"
           "a day, a 1025th record, a year outside 1989-2088) stays on the server and\n"
           "is reported.\n"
           "\n"
           "  URL                   the collection, https://HOST/PATH/ (plain http only\n"
           "                        to this machine unless --allow-http)\n"
           "  -u, --user=NAME       the user name on the server\n"
           "      --password-file=FILE  read the password from FILE, which must be\n"
           "                        readable by its owner alone (mode 0600)\n"
           "      --diary=FILE      the diary (default KESTREL.$D$ here)\n"
           "      --todo=FILE       the to-do file (default the diary's NAME.$T$ when\n"
           "                        there is one)\n"
           "      --no-todo         leave the to-do file alone\n"
           "      --allow-http      allow plain http to another machine\n"
           "      --timeout=SECONDS wait at most that long for each answer (default 20)\n"
           "  -h, --help            show this help and exit\n"
           "  -V, --version         show the version and exit\n"
           "\n"
           "Without --password-file the password comes from the desktop's secret\n"
           "service, stored there for example with\n"
           "  secret-tool store --label=kssync service kssync server HOST user NAME\n"
           "Passwords are never written to the profile or the sync state (a hidden\n"
           "file .NAME.$D$.sync beside the diary).\n"
           "\n"
           "Exit status: 0 done, 1 an error or entries left on the server, 2 bad usage.\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args)
{
    ParsedOptions p;
    Options& o = p.options;
    std::vector<std::string> operands;
    auto fail = [&](std::string why) {
        p.error = std::move(why);
        return p;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        auto value = [&](std::string_view longName, std::string_view shortName, std::string& into) {
            return exchange::optionValue(args, i, longName, shortName, into);
        };
        std::string timeout;
        int r = 0;
        if ((r = value("--user", "-u", o.user)) || (r = value("--password-file", "", o.passwordFile)) ||
            (r = value("--diary", "", o.diary)) || (r = value("--todo", "", o.todo)) ||
            (r = value("--timeout", "", timeout))) {
            if (r < 0)
                return fail("option '" + a + "' needs a value");
            if (!timeout.empty()) {
                if (timeout.size() > 4 || timeout.find_first_not_of("0123456789") != std::string::npos ||
                    std::stoi(timeout) < 1)
                    return fail("--timeout needs a number of seconds from 1");
                o.timeoutSeconds = std::stoi(timeout);
            }
            continue;
        }
        if (a == "--allow-http") {
            o.allowHttp = true;
        } else if (a == "--no-todo") {
            o.noTodo = true;
        } else if (a == "-h" || a == "--help") {
            o.command = Command::Help;
            p.ok = true;
            return p;
        } else if (a == "-V" || a == "--version") {
            o.command = Command::Version;
            p.ok = true;
            return p;
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option '" + a + "'");
        } else {
            operands.push_back(a);
        }
    }
    if (operands.size() != 1)
        return fail(operands.empty() ? "no server URL given" : "more than one URL given");
    o.url = operands[0];
    if (o.noTodo && !o.todo.empty())
        return fail("--todo and --no-todo together");
    p.ok = true;
    return p;
}

std::string urlHost(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    std::string authority = url.substr(scheme + 3, url.find_first_of("/?#", scheme + 3) - (scheme + 3));
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host;
    if (!authority.empty() && authority[0] == '[')
        host = authority.substr(1, authority.find(']') - 1);
    else
        host = authority.substr(0, authority.find(':'));
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return host;
}

std::string checkUrl(const std::string& url, bool allowHttp)
{
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool https = lower.rfind("https://", 0) == 0;
    const bool http = lower.rfind("http://", 0) == 0;
    if (!https && !http)
        return "the URL must begin with https:// (or http:// for this machine)";
    const std::size_t start = url.find("://") + 3;
    const std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    if (authority.find('@') != std::string::npos)
        return "the URL must not hold a user name or password; use --user and the secret service or --password-file";
    const std::string host = urlHost(url);
    if (host.empty())
        return "the URL names no server";
    if (http && !allowHttp) {
        // 127.0.0.0/8 as a numeric address only: "127.example.org" is a name.
        const bool numeric127 = host.rfind("127.", 0) == 0 &&
                                host.find_first_not_of("0123456789.") == std::string::npos &&
                                std::count(host.begin(), host.end(), '.') == 3;
        const bool loopback = host == "localhost" || host == "::1" || numeric127;
        if (!loopback)
            return "plain http would send the password and the diary unencrypted to " + host +
                   "; use https, or --allow-http to do it anyway";
    }
    return {};
}

}  // namespace kssync
