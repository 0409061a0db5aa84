// The value kinds a setting can hold (bool, int, real, text, list, set, map) and conversions between them.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// A set of texts (`filterWords`). Written to files in sorted order so that files are reproducible.
using TextSet = QSet<QString>;

// A map from text to text that keeps the order in which keys were first added
// (the saved prompts of ChatAI are shown in that order). Inserting an existing key
// replaces its value in place.
class TextMap {
public:
    using Entry = std::pair<QString, QString>;

    TextMap() = default;
    TextMap(std::initializer_list<Entry> entries);

    void insert(const QString &key, const QString &value);
    bool remove(const QString &key);
    bool contains(const QString &key) const;
    QString value(const QString &key, const QString &fallback = {}) const;
    QStringList keys() const;
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }
    const std::vector<Entry> &entries() const { return m_entries; }

    bool operator==(const TextMap &other) const { return m_entries == other.m_entries; }

private:
    std::vector<Entry> m_entries;
};

// The kinds, in the order of the alternatives of SettingValue.
enum class SettingKind { Bool, Int, Real, Text, List, Set, Map };

using SettingValue = std::variant<bool, int, double, QString, QStringList, TextSet, TextMap>;

inline SettingKind kindOf(const SettingValue &value) { return SettingKind(value.index()); }

// "bool", "int", "real", "text", "list", "set", "map": for messages.
QString kindName(SettingKind kind);

// The text form of a value: numbers as written by QString::number, true/false, lists joined by ", ".
QString settingToText(const SettingValue &value);

// Converts a value to another kind where that keeps its meaning (int <-> real, number <-> text,
// list <-> set). Returns nothing when it does not (e.g. "abc" to int, a text to a list).
std::optional<SettingValue> convertSetting(const SettingValue &value, SettingKind to);
