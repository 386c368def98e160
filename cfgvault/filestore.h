// The settings file on disk: where it lives, reading one value, writing one
// value atomically under a lock shared by every process of the user, and the
// initial values a new store holds. Qt-free, POSIX.
#pragma once

#include "inifile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfgvault {

struct Location
{
    std::string folder; // $XDG_CONFIG_HOME/tarnavel
    std::string file;   // .../tarnavel.ini
    std::string lock;   // .../tarnavel.ini.lock, the advisory lock of writers
};

// The store's place: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config (the password database's home when HOME is unset). Nothing
// when no home is known.
std::optional<Location> location();

// The values a new store holds: the program's switches off, placements 0,
// file lists empty, margins 2.0, "DefSavePath" the folder of the running
// executable with a trailing '/' when the user may write there, else the
// user's documents folder (savefolder.h), "CSSPath" the program's folder +
// "phonostat.css".
std::vector<Entry> initialEntries();

// The entry under the key. A missing file is first created with the initial
// values; an unreadable file holds nothing; damaged lines are skipped.
std::optional<Entry> readEntry(std::string_view key);

// Stores the entry: under the lock, re-reads the file, changes the entry and
// replaces the file atomically (temporary file, fsync, rename). A damaged or
// unreadable file is first kept beside it as tarnavel.ini.damaged-<time>.
// False when the new file could not be written; the old one is then intact
// and errno says why (0 when no home folder is known).
bool writeEntry(const Entry &entry);

// The settings file's path; empty when no home folder is known.
std::string storeFile();

} // namespace cfgvault
