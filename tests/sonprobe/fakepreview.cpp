// A stand-in for the print preview library: instead of showing the page it
// notes in the file named by SONPROBE_PREVIEW_LOG, while the call lasts, one
// line of tab-separated fields: the path it was given; whether the page and
// its picture tmprpt.bmp beside it were there (1 or 0); the permission bits
// of their folder (octal); the picture the page names (its img src, "-" when
// it names none); and the picture's width, height and horizontal dots per
// metre as its BMP header gives them (0 when there is no picture).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string pictureNamed(const std::string &page)
{
    const std::string open = "<img src=\"";
    const size_t start = page.find(open);
    if (start == std::string::npos)
        return "-";
    const size_t from = start + open.size();
    const size_t end = page.find('"', from);
    return end == std::string::npos ? "-" : page.substr(from, end - from);
}

std::int32_t field(const std::string &bytes, size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[offset + size_t(i)]);
    return std::int32_t(value);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int CreatePreview(const char *path)
{
    const char *log = std::getenv("SONPROBE_PREVIEW_LOG");
    if (!log)
        return 0;
    const std::filesystem::path page(path);
    const std::filesystem::path folder = page.parent_path();
    const std::filesystem::path picture = folder / "tmprpt.bmp";
    const std::string bitmap = readFile(picture);
    long width = 0, height = 0, dotsPerMetre = 0;
    if (bitmap.size() >= 54 && bitmap.compare(0, 2, "BM") == 0) {
        width = field(bitmap, 18);
        height = std::labs(field(bitmap, 22)); // negative: stored top down
        dotsPerMetre = field(bitmap, 38);
    }
    const auto mode = std::filesystem::status(folder).permissions() & std::filesystem::perms::mask;
    if (FILE *f = std::fopen(log, "a")) {
        std::fprintf(f, "%s\t%d\t%d\t%o\t%s\t%ld\t%ld\t%ld\n", path,
                     int(std::filesystem::exists(page)), int(std::filesystem::exists(picture)),
                     unsigned(mode), pictureNamed(readFile(page)).c_str(), width, height,
                     dotsPerMetre);
        std::fclose(f);
    }
    return 1;
}
