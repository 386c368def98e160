/* cfgvault: the settings store of Tarnavel.
 *
 * Values of four types (floating point, string, boolean, integer) under named
 * keys, kept in $XDG_CONFIG_HOME/tarnavel/tarnavel.ini (~/.config/... by
 * default). Keys and strings are UTF-8. Every write reaches the disk before the
 * call returns, atomically. A string handed to the caller is malloc()ed and the
 * caller free()s it. A key that holds no value of the asked type reads as
 * false, 0, 0.0 or the empty string. A null or empty key holds nothing and
 * cannot be written.
 *
 * The file: lines Key=type:value (bool, int, float, string) in the section
 * [Settings]; doubles in the shortest form that reads back bit for bit; \\, \n,
 * \r, \t and \xHH escapes in keys and strings. A new store holds the initial
 * values of the program's settings. Writers lock tarnavel.ini.lock, re-read,
 * and replace the file by rename; a damaged file is kept as
 * tarnavel.ini.damaged-<time> before it is replaced. Details: README.md.
 */
#ifndef CFGVAULT_H
#define CFGVAULT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(CFGVAULT_BUILD)
#define CFGVAULT_API __attribute__((visibility("default")))
#else
#define CFGVAULT_API
#endif

/* 1 when the key holds a value (of any type), else 0. */
CFGVAULT_API int32_t CheckValueExists(const char *Key);

/* The value under the key; 0.0 when it holds none. */
CFGVAULT_API double GetFloatValue(const char *Key);

/* Stores the value; 1 when it reached the disk, 0 when the store could not
 * write (the file then keeps what it held before) with errno set to the
 * system's reason (EACCES, EROFS, ENOSPC...; 0 when there is none, as when no
 * home folder is known). Same for every Set. */
CFGVAULT_API int32_t SetFloatValue(const char *Key, double Value);

/* Stores a malloc()ed copy of the value into *Value (the empty string when the
 * key holds none); the caller frees it. Returns 1 when the key held a value. */
CFGVAULT_API int32_t GetStringValue(const char *Key, char **Value);
CFGVAULT_API int32_t SetStringValue(const char *Key, const char *Value);

CFGVAULT_API uint8_t GetBoolValue(const char *Key);
CFGVAULT_API int32_t SetBoolValue(const char *Key, uint8_t Value);

CFGVAULT_API int32_t GetIntValue(const char *Key);
CFGVAULT_API int32_t SetIntValue(const char *Key, int32_t Value);

/* Stores a malloc()ed copy of the settings file's path into *Path (the empty
 * string when no home folder is known), for messages about it; the caller
 * frees it. Returns 1 when the path is known. Optional for other stores. */
CFGVAULT_API int32_t GetStoreFile(char **Path);

#ifdef __cplusplus
}
#endif

#endif
