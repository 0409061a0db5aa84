// Ordered text map, kind names and kind conversions of setting values.
#include "settings/setting_value.h"

#include <cmath>
#include <limits>

// Implements a text map that keeps insertion order, and the names, text forms and kind conversions
// of setting values. The map searches its entries from the front, so the cost of a lookup grows
// with its size. The constructor goes through insert(), which keeps keys unique: for a repeated
// key the last value wins at the first position. convertSetting() reuses settingToText() for
// numbers, and both take the order of a set from sortedSet().
TextMap::TextMap(std::initializer_list<Entry> entries)
{
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

// A known key keeps its place and only its value changes; a new key goes to the end. With a=1, b=2
// stored, inserting a=3 gives a=3, b=2.
void TextMap::insert(const QString &key, const QString &value)
{
    for (Entry &entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.emplace_back(key, value);
}

bool TextMap::remove(const QString &key)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == key) {
            // Erasing invalidates the iterator, so the loop must end here; as keys are unique,
            // there is no second match to look for.
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

bool TextMap::contains(const QString &key) const
{
    for (const Entry &entry : m_entries)
        if (entry.first == key)
            return true;
    return false;
}

// The fallback stands for a missing key only; a key stored with an empty value returns that empty
// value.
QString TextMap::value(const QString &key, const QString &fallback) const
{
    for (const Entry &entry : m_entries)
        if (entry.first == key)
            return entry.second;
    return fallback;
}

QStringList TextMap::keys() const
{
    QStringList result;
    result.reserve(size());
    for (const Entry &entry : m_entries)
        result << entry.first;
    return result;
}

QString kindName(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Bool: return QStringLiteral("bool");
    case SettingKind::Int: return QStringLiteral("int");
    case SettingKind::Real: return QStringLiteral("real");
    case SettingKind::Text: return QStringLiteral("text");
    case SettingKind::List: return QStringLiteral("list");
    case SettingKind::Set: return QStringLiteral("set");
    case SettingKind::Map: return QStringLiteral("map");
    }
    return QStringLiteral("unknown");
}

// Sorting makes equal sets give equal lists, whatever order the set iterates in. The comparison is
// case-sensitive, so "B" comes before "a".
static QStringList sortedSet(const TextSet &set)
{
    QStringList items(set.begin(), set.end());
    items.sort();
    return items;
}

QString settingToText(const SettingValue &value)
{
    switch (kindOf(value)) {
    case SettingKind::Bool: return std::get<bool>(value) ? QStringLiteral("true") : QStringLiteral("false");
    case SettingKind::Int: return QString::number(std::get<int>(value));
    // Written with at most six significant digits: 0.12345678 becomes "0.123457".
    case SettingKind::Real: return QString::number(std::get<double>(value));
    case SettingKind::Text: return std::get<QString>(value);
    case SettingKind::List: return std::get<QStringList>(value).join(QStringLiteral(", "));
    case SettingKind::Set: return sortedSet(std::get<TextSet>(value)).join(QStringLiteral(", "));
    case SettingKind::Map: {
        QStringList parts;
        for (const auto &[key, text] : std::get<TextMap>(value).entries())
            parts << key + QStringLiteral(": ") + text;
        return parts.join(QStringLiteral(", "));
    }
    }
    return {};
}

// An empty result means that the value cannot become the wanted kind. Bool and Map accept only
// their own kind, which the equality test has already returned unchanged.
std::optional<SettingValue> convertSetting(const SettingValue &value, SettingKind to)
{
    const SettingKind from = kindOf(value);
    if (from == to)
        return value;
    switch (to) {
    case SettingKind::Int:
        if (from == SettingKind::Real) {
            const double real = std::get<double>(value);
            // The check has to come before the rounding, because NaN, infinity or 3e9 has no int
            // equivalent. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
            if (std::isfinite(real) && real >= std::numeric_limits<int>::min()
                && real <= std::numeric_limits<int>::max())
                return int(std::lround(real));
        } else if (from == SettingKind::Text) {
            bool ok = false;
            // Only a whole decimal number passes: " 42 " gives 42, while "4.5" or empty text
            // leaves ok false and ends in nullopt.
            const int number = std::get<QString>(value).trimmed().toInt(&ok);
            if (ok)
                return number;
        }
        return std::nullopt;
    case SettingKind::Real:
        if (from == SettingKind::Int)
            return double(std::get<int>(value));
        if (from == SettingKind::Text) {
            bool ok = false;
            // Parsed with a decimal point whatever the user's locale, so "0.5" is accepted and
            // "0,5" is not.
            const double number = std::get<QString>(value).trimmed().toDouble(&ok);
            if (ok)
                return number;
        }
        return std::nullopt;
    case SettingKind::Text:
        if (from == SettingKind::Int || from == SettingKind::Real)
            return settingToText(value);
        return std::nullopt;
    case SettingKind::List:
        if (from == SettingKind::Set)
            return sortedSet(std::get<TextSet>(value));
        return std::nullopt;
    case SettingKind::Set:
        if (from == SettingKind::List) {
            const QStringList &list = std::get<QStringList>(value);
            // Duplicates collapse and the order is lost: b, a, b turned into a set and back into a
            // list gives a, b.
            return TextSet(list.begin(), list.end());
        }
        return std::nullopt;
    case SettingKind::Bool:
    case SettingKind::Map: return std::nullopt;
    }
    return std::nullopt;
}
