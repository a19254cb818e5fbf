// Sets or unsets an environment variable for one test and puts the old value
// back when the test's scope ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace quillomard::testing_support
{

class ScopedEnv
{
public:
    // A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace quillomard::testing_support
