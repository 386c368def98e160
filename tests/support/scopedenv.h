// Sets (or unsets) an environment variable for a scope and puts back what was
// there before, unset included, so that no test leaves the next one a changed
// environment.
//
//     ScopedEnv runtime("XDG_RUNTIME_DIR", folder);   // set
//     ScopedEnv noTemp("TMPDIR");                       // unset
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#ifdef QT_CORE_LIB
#include <QByteArray>
#include <QFile>
#include <QString>
#endif

class ScopedEnv
{
public:
    ScopedEnv(const char *name, const std::string &value) : ScopedEnv(name)
    {
        ::setenv(name, value.c_str(), 1);
    }
    ScopedEnv(const char *name, const char *value) : ScopedEnv(name, std::string(value)) {}
#ifdef QT_CORE_LIB
    ScopedEnv(const char *name, const QByteArray &value) : ScopedEnv(name, value.toStdString()) {}
    ScopedEnv(const char *name, const QString &value) : ScopedEnv(name, QFile::encodeName(value)) {}
#endif
    // Unsets `name` for the scope.
    explicit ScopedEnv(const char *name) : m_name(name)
    {
        if (const char *previous = std::getenv(name))
            m_previous = previous;
        ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_previous)
            ::setenv(m_name.c_str(), m_previous->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};
