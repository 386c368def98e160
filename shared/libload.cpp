/*
 * Turns a bare library name into a dlopen handle, with programFolder() supplying the absolute path
 * that is tried before the loader's own search.
 */
#include "libload.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace libload {

std::string programFolder()
{
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "./";
    std::string exe(path, size_t(n));
    // Keeps the slash: "/opt/app/tarnavel" gives "/opt/app/".
    return exe.substr(0, exe.rfind('/') + 1);
}

void *open(const std::string &bareName, std::string *error)
{
    const std::string file = bareName + ".so";
    void *handle = dlopen((programFolder() + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        const char *why = dlerror();
        *error = why ? why : "cannot load " + file;
    }
    return handle;
}

void *symbol(void *handle, const char *name)
{
    return handle ? dlsym(handle, name) : nullptr;
}

void close(void *handle)
{
    if (handle)
        dlclose(handle);
}

} // namespace libload
