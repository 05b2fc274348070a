// Secret look-up through libsecret, cancelled after the timeout.
#include "platform/net/secret_lookup.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace platform {

namespace {

// Without a session bus libsecret would try to start one: there is no
// service to ask.
bool sessionBusPresent()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

std::optional<std::string> lookUpSecret(const std::map<std::string, std::string>& attributes, int timeoutMs)
{
    if (!sessionBusPresent())
        return std::nullopt;
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    for (const auto& [name, value] : attributes)
        g_hash_table_insert(table, const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str()));

    GCancellable* cancellable = g_cancellable_new();
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finished; }))
            g_cancellable_cancel(cancellable);
    });
    GError* error = nullptr;
    // No schema: any item with these attributes, whatever program stored it.
    gchar* password = secret_password_lookupv_sync(nullptr, table, cancellable, &error);
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    g_object_unref(cancellable);
    g_hash_table_unref(table);
    if (error)
        g_error_free(error);
    if (!password)
        return std::nullopt;
    std::string out = password;
    secret_password_free(password);
    return out;
}

}  // namespace platform
