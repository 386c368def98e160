// The report profile of the worked example ДОМ stressed on О, computed as the
// word dialog computes it, with the norms of phonostat.so (which the caller
// keeps loaded through a NormFreqLink).
#pragma once

#include "fonosemword.h"
#include "reportprofile.h"

inline sonprobe::ReportProfile domReportProfile()
{
    sonprobe::TFonoSemWord word;
    word.Word = "\xc4\xce\xcc"; // ДОМ
    word.Stress = 2;
    word.Calculate();
    return sonprobe::ReportProfile::from(word);
}
