// Refused writes that mean the same run as root, as CI runs, as run by a user.
//
// WithoutRootPowers sets root's powers over files aside for a scope: the
// calling thread drops CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER
// from its effective capabilities and takes them back at the end, so that
// opening, creating and renaming obey the files' permissions. It does nothing
// for other users. access(2) checks root with its full powers all the same:
// where the program asks it (QFileInfo::isWritable), use ReadOnlyFolder.
//
// ReadOnlyFolder makes a folder refuse every write for a scope: for root a
// read-only bind mount of the folder onto itself, for other users mode 0555.
#pragma once

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

class WithoutRootPowers
{
public:
    WithoutRootPowers()
    {
        if (::geteuid() != 0 || !get(m_saved))
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        m_dropped = set(reduced);
    }
    ~WithoutRootPowers()
    {
        if (m_dropped)
            set(m_saved);
    }
    WithoutRootPowers(const WithoutRootPowers &) = delete;
    WithoutRootPowers &operator=(const WithoutRootPowers &) = delete;

    // Whether permissions bind this thread now (always for other users).
    bool active() const { return m_dropped || ::geteuid() != 0; }

private:
    static bool get(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
};

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(std::string folder) : m_folder(std::move(folder))
    {
        const char *path = m_folder.c_str();
        if (::geteuid() == 0) {
            m_mounted = ::mount(path, path, nullptr, MS_BIND, nullptr) == 0;
            m_active = m_mounted &&
                       ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        } else {
            struct stat info = {};
            m_changed = ::stat(path, &info) == 0 && ::chmod(path, 0555) == 0;
            m_mode = info.st_mode & 07777;
            m_active = m_changed;
        }
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
        if (m_changed)
            ::chmod(m_folder.c_str(), m_mode);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Whether the folder refuses writes now.
    bool active() const { return m_active; }

private:
    std::string m_folder;
    bool m_mounted = false;
    bool m_changed = false;
    bool m_active = false;
    mode_t m_mode = 0;
};
