// A stand-in for the print preview library: instead of showing the page it
// notes in the file named by SONPROBE_PREVIEW_LOG the path it was given,
// whether the page and its picture (a drawing, NAME.svg) were there during the call, and the
// permission bits of their folder (octal).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" __attribute__((visibility("default"))) int CreatePreview(const char *path)
{
    const char *log = std::getenv("SONPROBE_PREVIEW_LOG");
    if (!log)
        return 0;
    std::string page(path);
    std::string picture = page.substr(0, page.rfind('.')) + ".svg";
    if (FILE *f = std::fopen(log, "a")) {
        const auto folder = std::filesystem::path(page).parent_path();
        const auto mode =
            std::filesystem::status(folder).permissions() & std::filesystem::perms::mask;
        std::fprintf(f, "%s %d %d %o\n", path, int(std::filesystem::exists(page)),
                     int(std::filesystem::exists(picture)), unsigned(mode));
        std::fclose(f);
    }
    return 1;
}
