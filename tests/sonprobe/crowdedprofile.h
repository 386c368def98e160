// The most crowded chart the word report shows: a profile whose 25 entries
// are all significant and close together, 4.60 down to 3.64 in steps of 0.04,
// on the poles of the 25 scales, for the word ВСЕ.
#pragma once

#include "fonosemword.h"
#include "phonotables.h"
#include "reportprofile.h"

inline sonprobe::ReportProfile allSignificantProfile()
{
    sonprobe::TFonoSemWord results;
    results.Word = "\xc2\xd1\xc5"; // ВСЕ
    for (int i = 0; i < sonprobe::ScaleCount; ++i) {
        results.Values[size_t(i)] = 4.6 - i * 0.04;
        results.Poles[size_t(i)] = sonprobe::PoleNames[size_t(2 * i)];
    }
    return sonprobe::ReportProfile::from(results);
}
