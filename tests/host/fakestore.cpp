// A settings store for the tests: the store's nine exports over a map held in
// memory, plus two controls. A test keeps the library loaded itself, so the
// map lives across the access layer's load-call-free cycles.
#include "cfgvault.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <variant>

#define FAKESTORE_API extern "C" __attribute__((visibility("default")))

namespace {

using Value = std::variant<double, std::string, bool, int32_t>;
std::map<std::string, Value> values;
bool failWrites = false;
int failError = 0; // errno of a refused write

template <typename T> T read(const char *key, T missing)
{
    const auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<T>(it->second))
        return missing;
    return std::get<T>(it->second);
}

template <typename T> int32_t write(const char *key, T value)
{
    if (failWrites) {
        errno = failError;
        return 0;
    }
    values[key] = value;
    return 1;
}

} // namespace

FAKESTORE_API void FakeStoreReset()
{
    values.clear();
    failWrites = false;
    failError = 0;
}

// 0: writes land; 1: refused without a reason; any other value: refused
// with that errno.
FAKESTORE_API void FakeStoreFailWrites(int32_t fail)
{
    failWrites = fail != 0;
    failError = fail == 1 ? 0 : fail;
}

int32_t CheckValueExists(const char *Key)
{
    return values.count(Key) ? 1 : 0;
}

double GetFloatValue(const char *Key)
{
    return read<double>(Key, 0.0);
}

int32_t SetFloatValue(const char *Key, double Value)
{
    return write(Key, Value);
}

int32_t GetStringValue(const char *Key, char **Value)
{
    const std::string text = read<std::string>(Key, std::string());
    *Value = static_cast<char *>(std::malloc(text.size() + 1));
    std::memcpy(*Value, text.c_str(), text.size() + 1);
    return values.count(Key) ? 1 : 0;
}

int32_t SetStringValue(const char *Key, const char *Value)
{
    return write(Key, std::string(Value));
}

uint8_t GetBoolValue(const char *Key)
{
    return read<bool>(Key, false) ? 1 : 0;
}

int32_t SetBoolValue(const char *Key, uint8_t Value)
{
    return write(Key, Value != 0);
}

int32_t GetIntValue(const char *Key)
{
    return read<int32_t>(Key, 0);
}

int32_t SetIntValue(const char *Key, int32_t Value)
{
    return write(Key, Value);
}
