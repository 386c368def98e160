// Loading the system's libraries by bare name, the way the program, its
// plug-ins and the command-line tool all do: first <program's folder>/<name>.so,
// then the system's search. The program's folder is the folder of the running
// executable, not the current directory. Qt-free.
#pragma once

#include <string>

namespace libload {

// The folder of the running executable, with a trailing '/'.
std::string programFolder();

// dlopen()s <name>.so (RTLD_NOW | RTLD_LOCAL). Returns nullptr on failure, with
// dlerror()'s text of the last attempt in *error when given.
void *open(const std::string &bareName, std::string *error = nullptr);

// The address of an export, or nullptr.
void *symbol(void *handle, const char *name);

// dlclose(); a null handle is ignored.
void close(void *handle);

// Holds a library for the lifetime of a scope.
class Library
{
public:
    explicit Library(const std::string &bareName) : m_handle(open(bareName, &m_error)) {}
    ~Library() { close(m_handle); }
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    bool loaded() const { return m_handle != nullptr; }
    const std::string &error() const { return m_error; }
    template <typename Fn> Fn resolve(const char *name) const
    {
        return m_handle ? reinterpret_cast<Fn>(symbol(m_handle, name)) : nullptr;
    }

private:
    std::string m_error;
    void *m_handle;
};

} // namespace libload
