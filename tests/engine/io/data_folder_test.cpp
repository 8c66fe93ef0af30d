// Where the data folder is, from the command line, the environment or the XDG default.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/data_folder.h"

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
public:
    // A null value removes the variable, which differs from setting it to an empty string.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the change, because the pointer from getenv may not
        // survive a setenv.
        _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvGuard() {
        // Undone in reverse, so a variable set twice ends with its oldest saved value.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    // An empty optional records that the variable did not exist, so it is removed again rather
    // than set to nothing.
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(DataFolder, CommandLineThenEnvironmentThenXdgThenHome) {
    struct Case {
        const char* cli;
        const char* forecourt;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty value counts as missing, and only the XDG and home paths get "forecourt" appended.
    const Case cases[] = {
        {"/cli", "/env", "/xdg", "/home/p", "/cli"},
        {"", "/env", "/xdg", "/home/p", "/env"},
        {"", "", "/xdg", "/home/p", "/xdg/forecourt"},
        {"", nullptr, nullptr, "/home/p", "/home/p/.local/share/forecourt"},
    };
    for (const auto& c : cases) {
        // Created inside the loop, so each case restores the environment before the next begins.
        EnvGuard env;
        env.Set("FORECOURT_DATA_DIR", c.forecourt);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(Engine::ResolveDataFolder(c.cli), std::filesystem::path(c.expected)) << c.expected;
    }
}

}  // namespace
