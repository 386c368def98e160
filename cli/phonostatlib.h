// phonostat.so loaded by bare name, the way a plug-in loads it.
#pragma once

#include "libload.h"
#include "phonostat.h"

#include <string>

namespace cli {

// The library must stay the first member: members are initialized in the order of declaration, and
// each pointer below is resolved from it. decltype takes only the type from phonostat.h, so calls
// are checked against the header without linking to the library. Call problem() before using a
// pointer, since one may be null.
struct Phonostat
{
    libload::Library library{"phonostat"};
    decltype(&GetNormFreq) normFreq = library.resolve<decltype(&GetNormFreq)>("GetNormFreq");
    decltype(&GetGlasnayaCount) vowelCount =
        library.resolve<decltype(&GetGlasnayaCount)>("GetGlasnayaCount");
    decltype(&GetSoundCharCount) soundCount =
        library.resolve<decltype(&GetSoundCharCount)>("GetSoundCharCount");
    decltype(&CountSoundChar) countSounds =
        library.resolve<decltype(&CountSoundChar)>("CountSoundChar");
    decltype(&GetRealFreq) realFreq = library.resolve<decltype(&GetRealFreq)>("GetRealFreq");
    decltype(&GetMeanSoundChar) mean =
        library.resolve<decltype(&GetMeanSoundChar)>("GetMeanSoundChar");
    decltype(&GetMeanSoundChar_Z) meanZ =
        library.resolve<decltype(&GetMeanSoundChar_Z)>("GetMeanSoundChar_Z");
    decltype(&GetNorms) norms = library.resolve<decltype(&GetNorms)>("GetNorms");

    // Empty when every export was found, else why not.
    std::string problem() const
    {
        // Loading is checked first, so a library that did not load is reported with the loader's
        // own reason and not as one lacking exports.
        if (!library.loaded())
            return "cannot load phonostat.so: " + library.error();
        if (!normFreq || !vowelCount || !soundCount || !countSounds || !realFreq || !mean ||
            !meanZ || !norms)
            return "phonostat.so lacks one of its exports";
        return {};
    }
};

} // namespace cli
