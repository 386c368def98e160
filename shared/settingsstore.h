// SettingsStore: the program's and the plug-ins' way to the settings store.
//
// Every call loads cfgvault.so by bare name (the program's folder first), looks
// up the export of the same name, calls it and frees the library again: no
// handle survives a call and nothing caches a value. A missing library or
// export answers false, 0, 0.0 or an empty string, writes nothing and raises
// no error.
#pragma once

#include <QString>

namespace SettingsStore {

bool CheckValueExists(const QString &key);

double GetFloatValue(const QString &key);
bool GetBoolValue(const QString &key);
int GetIntValue(const QString &key);

// Stores the value into `value`; leaves it unchanged when the store is missing.
void GetStringValue(const QString &key, QString &value);
QString GetStringValue(const QString &key); // empty when missing

// The setters return false only when the store was reached and could not
// write; a missing store is no error (nothing is written, true is returned).
// A refused write is counted (see writeFailures).
bool SetFloatValue(const QString &key, double value);
bool SetStringValue(const QString &key, const QString &value);
bool SetBoolValue(const QString &key, bool value);
bool SetIntValue(const QString &key, int value);

// The writes the store refused in this run, counted in the program and its
// plug-ins alike, and the system's reason for the last of them (errno: EACCES,
// EROFS, ENOSPC...; 0 when the store gave none).
int writeFailures();
int lastWriteError();
// The file the store keeps the values in, for messages; empty when the store
// does not say.
QString storeFile();

// For this run only, `key` reads as `value` through GetStringValue, in the
// program and its plug-ins alike; nothing is stored. Writing the key ends it.
void setRunValue(const QString &key, const QString &value);

// What the store holds under the key, past a run value.
QString storedStringValue(const QString &key);

// The bare name of the library ("cfgvault"). Tests point it elsewhere to see
// how callers behave without a store.
QString libraryName();
void setLibraryName(const QString &bareName);

} // namespace SettingsStore
