// The settings stream: every setting of the stream groups written and read as one self-delimiting value each.
//
// A settings file is the plain concatenation of the values of the groups in stream order, with no
// header, count or names. Each value starts with a kind byte and carries its own length:
//   'b' bool   1 byte, 0 or 1
//   'i' int    4 bytes, signed, little-endian
//   'r' real   8 bytes, IEEE-754 double, little-endian
//   't' text   4-byte little-endian length, then that many bytes of UTF-8
//   'l' list   4-byte little-endian count, then that many texts (length + UTF-8, no kind byte)
//   's' set    as a list, items in sorted order
//   'm' map    4-byte little-endian count, then that many key text and value text pairs
// Reading never trusts a length: a text longer than kMaxSettingsTextBytes or than the rest of the
// file, or a count above kMaxSettingsItems or above what the rest of the file can hold, is damage.
// The secret setting (the ChatAI key) is always written as the empty text; a non-empty text read at
// its position becomes the key of the running program, an empty one leaves the key as it is.
#pragma once

#include "result.h"
#include "settings/settings_group.h"

class QIODevice;
struct SettingsStore;

inline constexpr qint64 kMaxSettingsTextBytes = 16LL * 1024 * 1024;
inline constexpr qint64 kMaxSettingsItems = 1'000'000;

// Writes the values of the groups in order. Fails (writing nothing further) when the device
// refuses bytes or a value exceeds the limits above.
Status write_settings_stream(QIODevice &device, const std::vector<const SettingsGroup *> &groups);

// Reads one value per setting, in order, and assigns it. Stops at the first failure and returns its
// text; the settings assigned before the failure keep their new values. Bytes after the last value
// are not read. The device must be random-access (a file or a buffer).
Status read_settings_stream(QIODevice &device, const std::vector<SettingsGroup *> &groups);

// Writes the stream to a file, replacing it only when the whole stream was written.
Status init_save_settings(const std::vector<const SettingsGroup *> &groups, const QString &path);
Status init_save_settings(const SettingsStore &store, const QString &path);

// Reads the stream from a file (see read_settings_stream); a missing or unreadable file fails.
Status init_load_settings(const std::vector<SettingsGroup *> &groups, const QString &path);
Status init_load_settings(SettingsStore &store, const QString &path);
