// The tests' handle on the settings: the fixture store (kept loaded for the
// whole test, so its values live on) and a way to run without any store.
#pragma once

#include "settingsstore.h"

#include <QString>

#include <dlfcn.h>

class FakeStore
{
public:
    FakeStore()
    {
        m_handle = dlopen(FAKESTORE_PATH ".so", RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            m_reset = reinterpret_cast<void (*)()>(dlsym(m_handle, "FakeStoreReset"));
            m_fail = reinterpret_cast<void (*)(int)>(dlsym(m_handle, "FakeStoreFailWrites"));
        }
        SettingsStore::setLibraryName(QStringLiteral(FAKESTORE_PATH));
        reset();
    }
    ~FakeStore()
    {
        SettingsStore::setLibraryName(QStringLiteral("cfgvault"));
        if (m_handle)
            dlclose(m_handle);
    }
    FakeStore(const FakeStore &) = delete;
    FakeStore &operator=(const FakeStore &) = delete;

    bool loaded() const { return m_handle && m_reset && m_fail; }
    void reset() const
    {
        if (m_reset)
            m_reset();
    }
    void failWrites(bool fail) const
    {
        if (m_fail)
            m_fail(fail ? 1 : 0);
    }
    // Writes refused with the system's reason `errorNumber` (EROFS, ENOSPC...).
    void failWritesWith(int errorNumber) const
    {
        if (m_fail)
            m_fail(errorNumber);
    }

private:
    void *m_handle = nullptr;
    void (*m_reset)() = nullptr;
    void (*m_fail)(int) = nullptr;
};

// Points the access layer at a library that does not exist: every read answers
// its default and nothing is written.
class NoStore
{
public:
    NoStore() { SettingsStore::setLibraryName(QStringLiteral("no-such-settings-store")); }
    ~NoStore() { SettingsStore::setLibraryName(QStringLiteral("cfgvault")); }
};
