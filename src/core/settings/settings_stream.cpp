// Encoder and bounded decoder of the settings stream, and the settings file operations.
#include "settings/settings_stream.h"

#include "settings/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

#include <bit>

namespace {

// Turns settings groups into a run of tagged values and reads them back by position. Each value is
// a kind byte and a payload: fixed in size for bool, int and real, prefixed with a length or count
// for the rest, numbers in little-endian order. No names are stored, so saving and loading must
// pass the same groups in the same order, and moving a field changes what existing files mean.
// Saving collects the whole stream in Encoder before writing, while loading pulls one value at a
// time from Decoder and assigns it at once.
constexpr char kTagBool = 'b';
constexpr char kTagInt = 'i';
constexpr char kTagReal = 'r';
constexpr char kTagText = 't';
constexpr char kTagList = 'l';
constexpr char kTagSet = 's';
constexpr char kTagMap = 'm';

// Must stay the exact inverse of kindOfTag(). The 0 after the switch is not a tag that kindOfTag()
// accepts.
char tagOf(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Bool: return kTagBool;
    case SettingKind::Int: return kTagInt;
    case SettingKind::Real: return kTagReal;
    case SettingKind::Text: return kTagText;
    case SettingKind::List: return kTagList;
    case SettingKind::Set: return kTagSet;
    case SettingKind::Map: return kTagMap;
    }
    return 0;
}

// Returns nothing for an unknown byte, which next() reports as damage because the payload's size
// cannot be known without the kind.
std::optional<SettingKind> kindOfTag(char tag)
{
    switch (tag) {
    case kTagBool: return SettingKind::Bool;
    case kTagInt: return SettingKind::Int;
    case kTagReal: return SettingKind::Real;
    case kTagText: return SettingKind::Text;
    case kTagList: return SettingKind::List;
    case kTagSet: return SettingKind::Set;
    case kTagMap: return SettingKind::Map;
    default: return std::nullopt;
    }
}

// ---- encoding ----

class Encoder {
public:
    // Appends one value; returns an error text when it exceeds the limits.
    QString append(const SettingValue &value)
    {
        // The tag goes in before the limits are checked, so after an error the buffer ends in a
        // partial value and must not be used.
        m_bytes.append(tagOf(kindOf(value)));
        switch (kindOf(value)) {
        case SettingKind::Bool: m_bytes.append(std::get<bool>(value) ? '\1' : '\0'); return {};
        // The cast keeps the two's complement bits: 10 becomes 0A 00 00 00 and -1 becomes FF FF FF
        // FF, which the decoder turns back through qint32.
        case SettingKind::Int: appendU32(quint32(std::get<int>(value))); return {};
        case SettingKind::Real: {
            char buffer[8];
            // Copies the bit pattern instead of formatting the number, so a real comes back
            // exactly as it was.
            qToLittleEndian(std::bit_cast<quint64>(std::get<double>(value)), buffer);
            m_bytes.append(buffer, 8);
            return {};
        }
        case SettingKind::Text: return appendText(std::get<QString>(value));
        case SettingKind::List: return appendTexts(std::get<QStringList>(value));
        case SettingKind::Set: {
            const TextSet &set = std::get<TextSet>(value);
            QStringList items(set.begin(), set.end());
            // QSet iterates in an arbitrary order, so without the sort equal sets could give
            // different bytes.
            items.sort();
            return appendTexts(items);
        }
        case SettingKind::Map: {
            const TextMap &map = std::get<TextMap>(value);
            if (map.size() > kMaxSettingsItems)
                return QStringLiteral("it holds more than %1 entries").arg(kMaxSettingsItems);
            appendU32(quint32(map.size()));
            // Key and text alternate after the count, in the map's own order, so loading restores
            // the order in which the keys were added.
            for (const auto &[key, text] : map.entries()) {
                QString error = appendText(key);
                if (error.isEmpty())
                    error = appendText(text);
                if (!error.isEmpty())
                    return error;
            }
            return {};
        }
        }
        return {};
    }

    const QByteArray &bytes() const { return m_bytes; }

private:
    void appendU32(quint32 number)
    {
        char buffer[4];
        qToLittleEndian(number, buffer);
        m_bytes.append(buffer, 4);
    }

    QString appendText(const QString &text)
    {
        // Length and limit count UTF-8 bytes, not characters: "é" is written as length 2 followed
        // by C3 A9.
        const QByteArray utf8 = text.toUtf8();
        if (utf8.size() > kMaxSettingsTextBytes)
            return QStringLiteral("a text is longer than %1 bytes").arg(kMaxSettingsTextBytes);
        appendU32(quint32(utf8.size()));
        m_bytes.append(utf8);
        return {};
    }

    QString appendTexts(const QStringList &texts)
    {
        // Lists and sets share this layout, a count followed by that many length-prefixed texts;
        // only the tag tells them apart.
        if (texts.size() > kMaxSettingsItems)
            return QStringLiteral("it holds more than %1 items").arg(kMaxSettingsItems);
        appendU32(quint32(texts.size()));
        for (const QString &text : texts) {
            QString error = appendText(text);
            if (!error.isEmpty())
                return error;
        }
        return {};
    }

    QByteArray m_bytes;
};

// ---- decoding ----

// Why one value could not be read.
struct DecodeFailure {
    // When this is set the caller reports a truncated file and ignores the detail; otherwise the
    // detail goes into the damage message.
    bool truncated = false; // the data ended inside the value
    QString detail;         // what is wrong with a damaged value
};

class Decoder {
public:
    // Keeps only a reference, so the device must outlive the decoder. Reading starts at the
    // device's current position.
    explicit Decoder(QIODevice &device) : m_device(device) {}

    // Reads one value; on failure fills `failure` and returns nothing.
    std::optional<SettingValue> next(DecodeFailure &failure)
    {
        QByteArray tag;
        if (!readExact(1, tag, failure))
            return std::nullopt;
        const std::optional<SettingKind> kind = kindOfTag(tag.at(0));
        if (!kind) {
            failure.detail = QStringLiteral("unknown kind byte 0x%1").arg(quint8(tag.at(0)), 2, 16, QLatin1Char('0'));
            return std::nullopt;
        }
        switch (*kind) {
        case SettingKind::Bool: {
            QByteArray byte;
            if (!readExact(1, byte, failure))
                return std::nullopt;
            // Accepts just the two bytes the encoder writes, so a shifted or damaged stream is
            // noticed here instead of being read as true.
            if (byte.at(0) != '\0' && byte.at(0) != '\1') {
                failure.detail = QStringLiteral("a bool byte other than 0 or 1");
                return std::nullopt;
            }
            return SettingValue(byte.at(0) == '\1');
        }
        case SettingKind::Int: {
            quint32 number = 0;
            if (!readU32(number, failure))
                return std::nullopt;
            return SettingValue(int(qint32(number)));
        }
        case SettingKind::Real: {
            QByteArray bytes;
            if (!readExact(8, bytes, failure))
                return std::nullopt;
            return SettingValue(std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData())));
        }
        case SettingKind::Text: {
            QString text;
            if (!readText(text, failure))
                return std::nullopt;
            return SettingValue(text);
        }
        case SettingKind::List:
        case SettingKind::Set: {
            QStringList texts;
            if (!readTexts(texts, failure))
                return std::nullopt;
            if (*kind == SettingKind::List)
                return SettingValue(texts);
            // Repeated texts collapse into one, so the set can be smaller than the stored count.
            return SettingValue(TextSet(texts.begin(), texts.end()));
        }
        case SettingKind::Map: {
            quint32 count = 0;
            // The smallest entry takes 8 bytes: an empty key and an empty text, each with a 4-byte
            // length.
            if (!readCount(count, 8, failure))
                return std::nullopt;
            TextMap map;
            for (quint32 i = 0; i < count; ++i) {
                QString key, text;
                if (!readText(key, failure) || !readText(text, failure))
                    return std::nullopt;
                // A repeated key keeps its first place and takes the later text.
                map.insert(key, text);
            }
            return SettingValue(map);
        }
        }
        return std::nullopt;
    }

private:
    qint64 remaining() const { return std::max<qint64>(0, m_device.size() - m_device.pos()); }

    bool readExact(qint64 n, QByteArray &out, DecodeFailure &failure)
    {
        // Compared before reading, so a declared length larger than the data never reaches read().
        // With 20 bytes left, a text claiming 500 fails here as truncated.
        if (n > remaining()) {
            failure.truncated = true;
            return false;
        }
        out = m_device.read(n);
        // A read that delivers less than size() promised, including a failed one, is also reported
        // as truncation.
        if (out.size() != n) {
            failure.truncated = true;
            return false;
        }
        return true;
    }

    bool readU32(quint32 &number, DecodeFailure &failure)
    {
        QByteArray bytes;
        if (!readExact(4, bytes, failure))
            return false;
        number = qFromLittleEndian<quint32>(bytes.constData());
        return true;
    }

    // A count of items, each of which takes at least `minItemBytes` bytes.
    bool readCount(quint32 &count, qint64 minItemBytes, DecodeFailure &failure)
    {
        if (!readU32(count, failure))
            return false;
        // Checked before the size test below, so an excessive count is reported as damage even
        // when the file is also too short for it.
        if (count > kMaxSettingsItems) {
            failure.detail =
                QStringLiteral("a count of %1 items exceeds the limit of %2").arg(count).arg(kMaxSettingsItems);
            return false;
        }
        // Rejects a count the remaining data cannot hold before space is reserved for it. With 4
        // bytes per item, a count of 100 needs at least 400 bytes, so 399 left means truncated.
        // The product is formed in 64 bits so that it cannot wrap.
        if (qint64(count) * minItemBytes > remaining()) {
            failure.truncated = true;
            return false;
        }
        return true;
    }

    bool readText(QString &text, DecodeFailure &failure)
    {
        quint32 length = 0;
        if (!readU32(length, failure))
            return false;
        if (length > kMaxSettingsTextBytes) {
            failure.detail = QStringLiteral("a text of %1 bytes exceeds the limit of %2 bytes")
                                 .arg(length)
                                 .arg(kMaxSettingsTextBytes);
            return false;
        }
        QByteArray utf8;
        if (!readExact(length, utf8, failure))
            return false;
        // Stateless makes a sequence cut off at the end an error instead of holding it for a later
        // call. ConvertInitialBom keeps a leading byte order mark as a character, where the
        // default would drop it and change the text.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // The conversion runs when the result is assigned to the QString, so hasError() is
        // meaningful only after this line.
        text = decoder.decode(utf8);
        if (decoder.hasError()) {
            failure.detail = QStringLiteral("a text is not valid UTF-8");
            return false;
        }
        return true;
    }

    bool readTexts(QStringList &texts, DecodeFailure &failure)
    {
        quint32 count = 0;
        if (!readCount(count, 4, failure))
            return false;
        // The count has already passed both tests in readCount(), which bounds this allocation.
        texts.reserve(qsizetype(count));
        for (quint32 i = 0; i < count; ++i) {
            QString text;
            if (!readText(text, failure))
                return false;
            texts << text;
        }
        return true;
    }

    QIODevice &m_device;
};

// Takes any range of group pointers because the writer passes const groups and the reader mutable
// ones. The total serves only the messages.
int totalCount(const auto &groups)
{
    int total = 0;
    for (const SettingsGroup *group : groups)
        total += group->count();
    return total;
}

// Position counts from 1 across the whole stream, index from 0 within the group. After a group of
// 4 settings, index 2 of the next group is position 7.
QString describe(int position, int total, const SettingsGroup &group, int index)
{
    return QStringLiteral("value %1 of %2 (\"%3\" of group \"%4\")")
        .arg(position)
        .arg(total)
        .arg(group.nameAt(index), group.groupName());
}

} // namespace

// Nothing reaches the device until every value has been encoded, so a value over the limits leaves
// it untouched.
Status write_settings_stream(QIODevice &device, const std::vector<const SettingsGroup *> &groups)
{
    Encoder encoder;
    const int total = totalCount(groups);
    int position = 0;
    for (const SettingsGroup *group : groups) {
        for (int i = 0; i < group->count(); ++i) {
            ++position;
            // A secret is replaced by an empty text, which keeps its place in the stream so that
            // later values still line up. Secret settings therefore have to be of kind Text, or
            // the reader's kind check would reject them.
            const SettingValue value = group->isSecretAt(i) ? SettingValue(QString()) : group->valueAt(i);
            const QString error = encoder.append(value);
            if (!error.isEmpty())
                return Error{ErrorCode::Failed, QStringLiteral("The settings cannot be written: %1 is too large (%2).")
                                                    .arg(describe(position, total, *group, i), error)};
        }
    }
    // A partial write returns a smaller number and counts as a failure, just like -1.
    if (device.write(encoder.bytes()) != encoder.bytes().size())
        return Error{ErrorCode::FileWrite,
                     QStringLiteral("The settings could not be written: %1").arg(device.errorString())};
    return Status::ok();
}

// Values are assigned as they are decoded, so when an error is returned the settings before the
// failing one already hold the file's values.
Status read_settings_stream(QIODevice &device, const std::vector<SettingsGroup *> &groups)
{
    Decoder decoder(device);
    const int total = totalCount(groups);
    int position = 0;
    for (SettingsGroup *group : groups) {
        for (int i = 0; i < group->count(); ++i) {
            ++position;
            DecodeFailure failure;
            const std::optional<SettingValue> value = decoder.next(failure);
            if (!value) {
                if (failure.truncated)
                    return Error{
                        ErrorCode::FileTruncated,
                        QStringLiteral("The settings file ends before %1.").arg(describe(position, total, *group, i))};
                return Error{ErrorCode::FileDamaged, QStringLiteral("The settings file is damaged at %1: %2.")
                                                         .arg(describe(position, total, *group, i), failure.detail)};
            }
            // The kinds must match exactly; nothing is converted. This has to come before the
            // assignment, because setValueAt() reports a mismatch only through its result, which
            // is not looked at below.
            if (kindOf(*value) != group->kindAt(i))
                return Error{
                    ErrorCode::FileDamaged,
                    QStringLiteral("The settings file is damaged at %1: a value of kind %2 where kind %3 belongs.")
                        .arg(describe(position, total, *group, i), kindName(kindOf(*value)),
                             kindName(group->kindAt(i)))};
            // An empty secret means that the file does not carry it, so the one in memory is kept.
            // A non-empty text is assigned like any other value.
            if (group->isSecretAt(i) && std::get<QString>(*value).isEmpty())
                continue;
            group->setValueAt(i, *value);
        }
    }
    return Status::ok();
}

Status init_save_settings(const std::vector<const SettingsGroup *> &groups, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so an earlier
    // settings file survives a failed save.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{ErrorCode::FileWrite,
                     QStringLiteral("The file \"%1\" could not be created: %2").arg(path, file.errorString())};
    Status status = write_settings_stream(file, groups);
    if (!status) {
        file.cancelWriting();
        return status;
    }
    // Write errors that were buffered until now surface here, so the save has succeeded only once
    // commit() returns true.
    if (!file.commit())
        return Error{ErrorCode::FileWrite,
                     QStringLiteral("The file \"%1\" could not be written: %2").arg(path, file.errorString())};
    return Status::ok();
}

// Uses the store's stream order, the same order in which the loading overload below reads.
Status init_save_settings(const SettingsStore &store, const QString &path)
{
    return init_save_settings(store.streamGroups(), path);
}

// A path that does not exist passes the first test and gets its error from open().
Status init_load_settings(const std::vector<SettingsGroup *> &groups, const QString &path)
{
    // Checked before opening: opening a pipe would wait for a writer.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return Error{ErrorCode::FileRead, QStringLiteral("The file \"%1\" is not a regular file.").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{ErrorCode::FileRead,
                     QStringLiteral("The file \"%1\" could not be opened: %2").arg(path, file.errorString())};
    // The decoder measures what is left with size() and pos(), which needs a random-access file,
    // so a sequential one is refused even after it has opened.
    if (file.isSequential())
        return Error{ErrorCode::FileRead, QStringLiteral("The file \"%1\" is not a regular file.").arg(path)};
    return read_settings_stream(file, groups);
}

// The groups point into the store, so the values land in it directly.
Status init_load_settings(SettingsStore &store, const QString &path)
{
    return init_load_settings(store.streamGroups(), path);
}
