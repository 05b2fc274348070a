// What a run did and what it could not do, for the user.
#pragma once

#include <string>
#include <vector>

namespace kssync {

struct SyncReport {
    bool stopped = false;  // an error ended the run early (see errors)
    int uploaded = 0;
    int deletedOnServer = 0;
    int downloaded = 0;
    int deletedLocally = 0;
    std::vector<std::string> conflicts;     // both versions kept
    std::vector<std::string> leftOnServer;  // did not fit the files
    std::vector<std::string> errors;
    std::vector<std::string> notes;

    void stop(std::string message)
    {
        stopped = true;
        errors.push_back(std::move(message));
    }
};

}  // namespace kssync
