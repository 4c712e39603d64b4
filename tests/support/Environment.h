// Test helper: sets environment variables for one test and puts the old
// values back when it goes away.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

class Environment {
public:
    // A value, or std::nullopt to unset the variable.
    void Set(const char* name, const std::optional<std::string>& value)
    {
        if (!m_saved.count(name)) {
            const char* old = getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
