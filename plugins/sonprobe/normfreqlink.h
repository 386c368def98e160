// The statistics library loaded by bare name, with GetNormFreqProc pointing at
// its GetNormFreq for as long as the link lives. Qt-free.
#pragma once

#include "fonosemword.h"
#include "libload.h"

#include <string>

namespace sonprobe {

class NormFreqLink
{
public:
    // Loads the library of that bare name (tests name another).
    explicit NormFreqLink(const std::string &bareName = "phonostat");
    ~NormFreqLink();
    NormFreqLink(const NormFreqLink &) = delete;
    NormFreqLink &operator=(const NormFreqLink &) = delete;

    // Whether the library was loaded and offers GetNormFreq.
    bool ok() const { return m_normFreq != nullptr; }
    // Why not, when it failed.
    const std::string &error() const { return m_error; }

private:
    libload::Library m_library;
    TGetNormFreq m_normFreq = nullptr;
    TGetNormFreq m_previous = nullptr;
    std::string m_error;
};

} // namespace sonprobe
