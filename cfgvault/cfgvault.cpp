// The exports of cfgvault.so over the settings file.
#include "cfgvault.h"

#include "filestore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace cfgvault;

namespace {

// Nothing may leave the library as a C++ exception: a failure of any kind
// answers the missing value.
template <typename T, typename F> T guarded(T fallback, F &&body) noexcept
{
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

std::optional<Entry> lookup(const char *key)
{
    if (!key || !*key)
        return std::nullopt;
    return readEntry(key);
}

// A missing key and a value that the converter as cannot read both come back as the fallback, so a
// caller can't tell a stored 0 from an absent one here; CheckValueExists tells them apart.
template <typename T, typename As> T valueOf(const char *key, T fallback, As as)
{
    return guarded(fallback, [&] {
        const auto e = lookup(key);
        return e ? as(*e).value_or(fallback) : fallback;
    });
}

int32_t store(const char *key, Type type, const char *text)
{
    // Only the key must be non-empty: an empty text is a legal value, while a null one is refused
    // with EINVAL before the store is touched.
    if (!key || !*key || !text) {
        errno = EINVAL;
        return 0;
    }
    return guarded<int32_t>(0, [&] { return writeEntry({key, type, text}) ? 1 : 0; });
}

char *copyOf(const std::string &text)
{
    // One byte more than size() holds the terminating zero, so "abc" takes 4 bytes. The result is
    // null when malloc fails.
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

extern "C" {

int32_t CheckValueExists(const char *Key)
{
    return guarded<int32_t>(0, [&] { return lookup(Key) ? 1 : 0; });
}

double GetFloatValue(const char *Key)
{
    return valueOf(Key, 0.0, asFloat);
}

int32_t SetFloatValue(const char *Key, double Value)
{
    // The outer guard covers floatText, which runs before store and so outside its own guard. The
    // temporary string lives until store returns, which keeps the c_str() pointer valid.
    return guarded<int32_t>(0, [&] { return store(Key, Type::Float, floatText(Value).c_str()); });
}

int32_t GetStringValue(const char *Key, char **Value)
{
    // Declared outside the guarded body so that *Value gets an empty string even when the lookup
    // finds nothing or throws.
    std::string text;
    const int32_t held = guarded<int32_t>(0, [&] {
        const auto e = lookup(Key);
        const auto s = e ? asString(*e) : std::nullopt;
        if (s)
            text = *s;
        return s ? 1 : 0;
    });
    if (Value)
        *Value = copyOf(text);
    return held;
}

int32_t SetStringValue(const char *Key, const char *Value)
{
    return store(Key, Type::String, Value);
}

uint8_t GetBoolValue(const char *Key)
{
    return valueOf(Key, false, asBool) ? 1 : 0;
}

int32_t SetBoolValue(const char *Key, uint8_t Value)
{
    return guarded<int32_t>(0,
                            [&] { return store(Key, Type::Bool, boolText(Value != 0).c_str()); });
}

int32_t GetIntValue(const char *Key)
{
    return valueOf<int32_t>(Key, 0, asInt);
}

int32_t SetIntValue(const char *Key, int32_t Value)
{
    return guarded<int32_t>(0, [&] { return store(Key, Type::Int, intText(Value).c_str()); });
}

int32_t GetStoreFile(char **Path)
{
    // The empty path stands for failure, whether storeFile gave it or threw.
    const std::string file = guarded<std::string>(std::string(), [] { return storeFile(); });
    if (Path)
        *Path = copyOf(file);
    return file.empty() ? 0 : 1;
}

} // extern "C"
