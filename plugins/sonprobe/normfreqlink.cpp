/*
 * Points the global GetNormFreqProc at a loaded library's function and puts the earlier pointer
 * back when the link dies.
 */
#include "normfreqlink.h"

namespace sonprobe {

NormFreqLink::NormFreqLink(const std::string &bareName)
    : m_library(bareName), m_previous(GetNormFreqProc)
{
    if (!m_library.loaded()) {
        m_error = "cannot load " + bareName + ".so: " + m_library.error();
        return;
    }
    m_normFreq = m_library.resolve<TGetNormFreq>("GetNormFreq");
    if (!m_normFreq) {
        m_error = bareName + ".so lacks GetNormFreq";
        return;
    }
    GetNormFreqProc = m_normFreq;
}

NormFreqLink::~NormFreqLink()
{
    // A pointer that someone else has set since then is left alone.
    if (m_normFreq && GetNormFreqProc == m_normFreq)
        GetNormFreqProc = m_previous;
}

} // namespace sonprobe
