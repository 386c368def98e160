// Starts the office through the bridge, prints "<office pid> TAB <private
// folder>" (or "failed TAB <reason>") and waits to be killed.
#include "officebridge.h"

#include <cstdio>

#include <unistd.h>

int main()
{
    QString cause;
    if (office::connect(&cause) != office::Status::Ok) {
        std::printf("failed\t%s\n", cause.toUtf8().constData());
        return 1;
    }
    std::printf("%lld\t%s\n", office::officeProcessId(), office::privateFolder().toUtf8().constData());
    std::fflush(stdout);
    for (;;)
        ::pause();
}
