// Sets root's powers over files aside for a scope, so that a test of a refused
// write (a read-only folder, a file without write permission) means the same
// run as root, as CI runs, as run by a user: the calling thread drops
// CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER from its effective
// capabilities and takes them back at the end. Does nothing for other users.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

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
