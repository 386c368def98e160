/*
 * Turns the required pole option's name into an index through wordpick, or returns false with the
 * reason in *problem.
 */
#include "poleoption.h"

#include "wordvalues.h"

namespace cli {

bool readPole(const Arguments &args, int *pole, std::string *problem)
{
    if (!args.has(PoleOption.name)) {
        *problem = "--pole is needed";
        return false;
    }
    const std::string name = args.value(PoleOption.name);
    *pole = wordpick::poleByName(QString::fromStdString(name));
    // *pole is already overwritten here: an unknown name leaves it negative, while a missing
    // option leaves it untouched.
    if (*pole < 0) {
        *problem = "unknown pole \"" + name + "\" (the 50 names are those \"word\" prints)";
        return false;
    }
    return true;
}

} // namespace cli
