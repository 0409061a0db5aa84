// Settings stream: round trip with kinds kept, short and long files, the never-written key, bad input.
#include "settings/settings_store.h"
#include "settings/settings_stream.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A value of the same kind as `value` that differs from it.
SettingValue changed(const SettingValue &value)
{
    // Each case returns the alternative it was given, because setValueAt refuses a value of
    // another kind and changeEverything would then fail. There is no default label: a new kind
    // needs its own case, or it falls through to the unchanged value below.
    switch (kindOf(value)) {
    case SettingKind::Bool: return !std::get<bool>(value);
    case SettingKind::Int: return std::get<int>(value) + 7;
    // The step 0.125 is a power of two, so a default such as 1.0 becomes exactly 1.125 and the
    // round trip can be compared with plain equality instead of a tolerance.
    case SettingKind::Real: return std::get<double>(value) + 0.125;
    // The suffix mixes an accented letter, a CJK character, quotes, a line break and a backslash,
    // so a format that escapes, splits on lines or narrows the encoding would not return the same
    // text.
    case SettingKind::Text: return std::get<QString>(value) + QStringLiteral("\u00e9\u4e2d \"x\"\n\\");
    // The appended null string checks that an empty entry at the end of a list is kept. Qt
    // compares null and empty strings as equal, so it may come back as either.
    case SettingKind::List: return std::get<QStringList>(value) + QStringList{QStringLiteral("zz"), QString()};
    case SettingKind::Set: {
        TextSet set = std::get<TextSet>(value);
        set << QStringLiteral("the") << QStringLiteral("\u00fcber");
        return set;
    }
    case SettingKind::Map: {
        TextMap map = std::get<TextMap>(value);
        // insert replaces the value if the key already exists and adds the pair otherwise. The
        // value holds a colon and a line break, which a "key: value" text layout could not carry
        // unescaped.
        map.insert(QStringLiteral("Summ"), QStringLiteral("Summarise:\nthe text"));
        return map;
    }
    }
    return value;
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
// calling test carries on with a partly changed store. The pointers from streamGroups refer into
// the store itself, so the changes land in the caller's object.
void changeEverything(SettingsStore &store)
{
    for (SettingsGroup *group : store.streamGroups())
        for (int i = 0; i < group->count(); ++i)
            ASSERT_TRUE(group->setValueAt(i, changed(group->valueAt(i))));
}

// Group is deduced from the argument, so a call with a braced list has to spell out the vector
// type, as the single-group calls below do.
template<typename Group>
QByteArray streamBytes(const std::vector<Group *> &mutableGroups)
{
    // A vector of mutable pointers does not convert to a vector of const pointers, although each
    // pointer does, so the list is rebuilt element by element for the writer.
    const std::vector<const SettingsGroup *> groups(mutableGroups.begin(), mutableGroups.end());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(write_settings_stream(buffer, groups));
    return buffer.data();
}

// Returns the status and also leaves in the store whatever was read before a failure; several
// tests inspect both. The data is set before the buffer is opened because QBuffer ignores setData
// while it is open.
Status readBytes(const QByteArray &bytes, SettingsStore &store)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read_settings_stream(buffer, store.streamGroups());
}

// Counts single values over all stream groups, so that a running index across groups can be
// compared with the position of the last value.
int streamCount(const SettingsStore &store)
{
    int n = 0;
    for (const SettingsGroup *group : store.streamGroups())
        n += group->count();
    return n;
}

// The settings page of ChatAI as it would be without the secret mark, to write a key into a file.
struct PlainChatPreferences : SettingsRecord<PlainChatPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxShowAPIWarning = true;
    QString lineEditOpenAIKey;
    QString comboBoxModel;
    QString textEditSystemPrompt;
    static const FieldTable &fields()
    {
        // Values are matched by position, so this order has to follow the real chat preferences:
        // the key is the second entry. Without the secret mark the writer puts the key's text into
        // the stream, which the real record does not do.
        static const FieldTable table{LEX_SETTING(checkBoxShowAPIWarning), LEX_SETTING(lineEditOpenAIKey),
                                      LEX_SETTING(comboBoxModel), LEX_SETTING(textEditSystemPrompt)};
        return table;
    }
};

// The last setting of the stream alone, to measure its bytes.
struct LastPromptMap : SettingsRecord<LastPromptMap> {
    static constexpr const char *kGroupName = "Controllers";
    TextMap comboBoxCustomPrompts;
    static const FieldTable &fields()
    {
        // A group with one field yields just that field's bytes, since a stream starts straight
        // with a kind byte and has no header. That makes the size of the last value measurable.
        static const FieldTable table{LEX_SETTING(comboBoxCustomPrompts)};
        return table;
    }
};

} // namespace

TEST(SettingsStream, HoldsFiftyThreeGlobalValuesThenTheToolsInTabOrder)
{
    const SettingsStore store;
    int globals = 0;
    for (const SettingsGroup *group : store.global.streamGroups())
        globals += group->count();
    // The fixed counts guard the layout. The stream holds kinds and values but no names, so a
    // setting added or moved in the middle would shift each value after it and old files would be
    // misread.
    EXPECT_EQ(globals, 53);
    EXPECT_EQ(store.kwic.preferences.count(), 16);
    // The stream ends with ChatAI's Controllers, the saved prompts last.
    const auto groups = store.streamGroups();
    EXPECT_EQ(groups.back(), &store.chatai.controllers);
    EXPECT_EQ(groups.back()->nameAt(groups.back()->count() - 1), QStringLiteral("comboBoxCustomPrompts"));
    // Eleven groups have to come before the KWIC preferences; a group inserted ahead of them
    // changes this index and the file layout with it.
    EXPECT_EQ(groups[11], &store.kwic.preferences);
}

TEST(SettingsStream, RoundTripRestoresEveryChangedValueWithItsKind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.ini"));
    SettingsStore written;
    changeEverything(written);
    // changeEverything has put text into the key. The comparison loop below covers this field too,
    // and it would find that text on one side and the untouched default on the other.
    written.chatai.preferences.lineEditOpenAIKey.clear(); // the key is never written; checked separately
    ASSERT_TRUE(init_save_settings(written, path));

    SettingsStore read;
    read.wordcloud.controllers.spinBoxWidth = 123; // not part of the stream: must survive a read
    const Status status = init_load_settings(read, path);
    ASSERT_TRUE(status) << status.errorText().toStdString();

    const auto expected = written.streamGroups();
    const auto actual = read.streamGroups();
    for (size_t g = 0; g < expected.size(); ++g)
        for (int i = 0; i < expected[g]->count(); ++i)
            EXPECT_EQ(actual[g]->valueAt(i), expected[g]->valueAt(i))
                << expected[g]->groupName().toStdString() << "." << expected[g]->nameAt(i).toStdString();
    // Sets and lists both hold strings, so the kind is checked by itself: a set that came back as
    // a list would be a different alternative of the variant.
    EXPECT_EQ(kindOf(read.global.filters.valueAt(4)), SettingKind::Set);
    EXPECT_EQ(read.plot.controllers.doubleSpinBoxZoomSize, 1.125);
    EXPECT_EQ(read.chatai.controllers.comboBoxCustomPrompts.keys(),
              QStringList({QStringLiteral("None"), QStringLiteral("Summ")}));
    EXPECT_EQ(read.wordcloud.controllers.spinBoxWidth, 123);
}

TEST(SettingsStream, FileOneValueShortFailsAndKeepsEveryValueBeforeIt)
{
    SettingsStore written;
    changeEverything(written);
    const QByteArray full = streamBytes(written.streamGroups());
    // The last value of the stream is ChatAI's saved-prompt map: cut exactly that value off.
    LastPromptMap last;
    last.comboBoxCustomPrompts = written.chatai.controllers.comboBoxCustomPrompts;
    const QByteArray lastBytes = streamBytes(std::vector<SettingsGroup *>{&last});
    // The cut is valid only if the map's bytes do not depend on what precedes them. This makes
    // sure of that before their length is used to shorten the stream.
    ASSERT_TRUE(full.endsWith(lastBytes));

    SettingsStore read;
    const Status status = readBytes(full.left(full.size() - lastBytes.size()), read);
    ASSERT_FALSE(status);
    EXPECT_TRUE(status.errorText().contains(QStringLiteral("comboBoxCustomPrompts")))
        << status.errorText().toStdString();

    const auto expected = written.streamGroups();
    const auto actual = read.streamGroups();
    int checked = 0;
    // The counter runs on across groups. It leaves out the last value, which was cut off, and the
    // secret one, which was written as empty and so still has its default in the reading store.
    for (size_t g = 0; g < expected.size(); ++g)
        for (int i = 0; i < expected[g]->count(); ++i, ++checked)
            if (checked < streamCount(read) - 1 && !expected[g]->isSecretAt(i)) {
                EXPECT_EQ(actual[g]->valueAt(i), expected[g]->valueAt(i)) << expected[g]->nameAt(i).toStdString();
            }
    // The value that could not be read keeps the default of a freshly built record; it is neither
    // cleared nor half filled.
    EXPECT_EQ(read.chatai.controllers.comboBoxCustomPrompts, ChatAIControllers{}.comboBoxCustomPrompts);
}

TEST(SettingsStream, ExtraValuesAfterTheStreamAreIgnored)
{
    SettingsStore written;
    written.global.statistics.spinBoxNormFreq = 500;
    QByteArray bytes = streamBytes(written.streamGroups());
    bytes += streamBytes(std::vector<SettingsGroup *>{&written.global.fonts});
    // The explicit length 9 is two bytes plus the seven letters. Without it the zero byte would
    // end the literal after one byte.
    bytes += QByteArray("\xff\x00garbage", 9);
    SettingsStore read;
    const Status status = readBytes(bytes, read);
    EXPECT_TRUE(status) << status.errorText().toStdString();
    EXPECT_EQ(read.global.statistics.spinBoxNormFreq, 500);
}

TEST(SettingsStream, TheOpenAIKeyIsNeverWrittenButAKeyReadBackIsTaken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.ini"));
    const QString key = QStringLiteral("sk-proj-SECRET0123456789");
    SettingsStore store;
    store.chatai.preferences.lineEditOpenAIKey = key;
    ASSERT_TRUE(init_save_settings(store, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains(key.toUtf8()));
    // QString stores UTF-16, so the key could also reach the file as raw two-byte units; the UTF-8
    // search above would miss that form.
    EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char *>(key.utf16()), key.size() * 2)));
    EXPECT_FALSE(bytes.contains("SECRET"));
    EXPECT_EQ(store.chatai.preferences.lineEditOpenAIKey, key); // writing does not clear the running key

    // Reading an empty key keeps the key of the running program ...
    SettingsStore running;
    running.chatai.preferences.lineEditOpenAIKey = QStringLiteral("typed-in");
    ASSERT_TRUE(init_load_settings(running, path));
    EXPECT_EQ(running.chatai.preferences.lineEditOpenAIKey, QStringLiteral("typed-in"));
    // ... and a non-empty text at the key's position becomes the key.
    PlainChatPreferences plain;
    plain.lineEditOpenAIKey = QStringLiteral("from-file");
    ChatAIPreferences preferences;
    QBuffer buffer;
    // The plain record has the same kinds in the same order as the real preferences, so its bytes
    // can be read into them. This gives a file with a key in it, which the real writer will not
    // produce.
    buffer.setData(streamBytes(std::vector<SettingsGroup *>{&plain}));
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(read_settings_stream(buffer, {&preferences}));
    EXPECT_EQ(preferences.lineEditOpenAIKey, QStringLiteral("from-file"));
}

TEST(SettingsStream, EveryTruncationOfAValidFileFailsCleanly)
{
    SettingsStore written;
    changeEverything(written);
    const QByteArray full = streamBytes(written.streamGroups());
    // The prefixes run from 0 bytes to one byte less than the whole. Some end exactly between two
    // values, and those have to fail as well, because the values that follow are absent. A new
    // store for each prefix keeps earlier reads from leaking in.
    for (qsizetype n = 0; n < full.size(); ++n) {
        SettingsStore read;
        const Status status = readBytes(full.left(n), read);
        ASSERT_FALSE(status) << "prefix " << n;
        ASSERT_FALSE(status.errorText().isEmpty());
    }
}

TEST(SettingsStream, DamagedValuesAreRejectedWithoutHugeAllocations)
{
    // Lengths and counts are four little-endian bytes right after the kind byte, so "t" +
    // u32(1000) announces a text of 1000 bytes.
    const auto u32 = [](quint32 n) {
        QByteArray b(4, '\0');
        qToLittleEndian(n, b.data());
        return b;
    };
    // The first setting (radioButtonRestoreYes) is a bool: a bad first value stops the read at once.
    const struct {
        // The text, list and map cases expect length or UTF-8 errors although a bool belongs here,
        // so a value is decoded before its kind is compared. A length of 1000 passes the limit but
        // only 3 bytes follow; 0xFFFFFFF0 is refused by the limit itself. The blank after "value
        // 1" keeps "value 10" from matching.
        const char *what;
        QByteArray bytes;
        const char *expected;
    } cases[] = {
        {"empty file", QByteArray(), "ends before value 1 "},
        {"unknown kind byte", QByteArray("\x7f", 1), "unknown kind"},
        {"bool byte 2", QByteArray("b\x02", 2), "bool byte"},
        {"wrong kind", QByteArray("i\0\0\0\0", 5), "kind int where kind bool belongs"},
        {"text length of 4 GB", "t" + u32(0xFFFFFFF0u), "exceeds the limit"},
        {"text longer than the file", "t" + u32(1000) + "abc", "ends before"},
        {"list count of 4 G", "l" + u32(0xFFFFFFFFu), "exceeds the limit"},
        {"map count beyond the file", "m" + u32(900000) + "x", "ends before"},
        {"invalid UTF-8", "t" + u32(2) + "\xc3\x28", "UTF-8"},
    };
    for (const auto &c : cases) {
        SettingsStore read;
        const Status status = readBytes(c.bytes, read);
        ASSERT_FALSE(status) << c.what;
        EXPECT_TRUE(status.errorText().contains(QLatin1String(c.expected)))
            << c.what << ": " << status.errorText().toStdString();
        EXPECT_FALSE(read.global.restore.radioButtonRestoreYes) << c.what;
    }
    // A damaged value in the middle: the values before it are taken over.
    SettingsStore written;
    written.global.restore.radioButtonRestoreYes = true;
    written.global.restore.radioButtonRestoreNo = false;
    // The restore group is complete and well formed; the text after it claims 2147483647 bytes.
    // The read has to fail on that value and still leave the two buttons as written.
    QByteArray bytes = streamBytes(std::vector<SettingsGroup *>{&written.global.restore}) + "t" + u32(0x7FFFFFFFu);
    SettingsStore read;
    EXPECT_FALSE(readBytes(bytes, read));
    EXPECT_TRUE(read.global.restore.radioButtonRestoreYes);
    EXPECT_FALSE(read.global.restore.radioButtonRestoreNo);
}

TEST(SettingsStream, RandomBytesNeverCrash)
{
    QRandomGenerator random(4242);
    for (int round = 0; round < 300; ++round) {
        // The upper bound is exclusive, so sizes run from 1 to 4095. Only whole 32-bit words are
        // filled: with 10 bytes, two words are random and the last two bytes stay zero. The fixed
        // seed makes a failing round repeatable.
        QByteArray bytes(int(random.bounded(1, 4096)), '\0');
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        SettingsStore read;
        EXPECT_FALSE(readBytes(bytes, read));
    }
}

TEST(SettingsStream, HugeFilesAreReadOnlyAsFarAsTheStream)
{
    QTemporaryDir dir;
    const SettingsStore defaults;
    const QByteArray valid = streamBytes(defaults.streamGroups());
    // The cast comes before the shift because 3 << 30 is 3221225472, more than a 32-bit int can
    // hold.
    const qint64 huge = qint64(3) << 30; // sparse: takes no disk space
    for (const bool startsValid : {true, false}) {
        const QString path = dir.filePath(startsValid ? QStringLiteral("valid.ini") : QStringLiteral("zeros.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (startsValid)
            file.write(valid);
        // Resizing extends the file with zero bytes. After valid content they are trailing data
        // and ignored; in the other file the very first byte is already zero and the read has to
        // fail.
        ASSERT_TRUE(file.resize(huge));
        file.close();
        SettingsStore read;
        EXPECT_EQ(bool(init_load_settings(read, path)), startsValid);
    }
}

TEST(SettingsStream, MissingFilesAndFoldersFailWithAText)
{
    QTemporaryDir dir;
    SettingsStore store;
    const Status missing = init_load_settings(store, dir.filePath(QStringLiteral("none.ini")));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.errorText().contains(QStringLiteral("none.ini")));
    // The folder itself exists, so this covers a path that is present but cannot be read as a
    // file.
    EXPECT_FALSE(init_load_settings(store, dir.path()));
    // The parent folders do not exist and saving is not expected to create them.
    const Status unwritable = init_save_settings(store, dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    ASSERT_FALSE(unwritable);
    EXPECT_FALSE(unwritable.errorText().isEmpty());
}

TEST(SettingsGroups, SnapshotRestoresValuesAndAssignConvertsKinds)
{
    KwicControllers controllers;
    SettingsSnapshot snapshot;
    // The snapshot is taken before the edits, so restoring has to bring back the defaults 10 and
    // "R0".
    backupSettings(controllers, snapshot);
    controllers.spinBoxContextSize = 3;
    controllers.comboBoxSort1 = QStringLiteral("1L");
    restoreSettings(controllers, snapshot);
    EXPECT_EQ(controllers.spinBoxContextSize, 10);
    EXPECT_EQ(controllers.comboBoxSort1, QStringLiteral("R0"));

    // assign finds a setting by name and converts the value to its kind, so the text "12" becomes
    // the int 12. setValueAt works by index and does not convert, not even from 1 to a bool.
    EXPECT_TRUE(controllers.assign(QStringLiteral("spinBoxContextSize"), QStringLiteral("12")));
    EXPECT_EQ(controllers.spinBoxContextSize, 12);
    EXPECT_FALSE(controllers.assign(QStringLiteral("spinBoxContextSize"), QStringLiteral("twelve")));
    EXPECT_FALSE(controllers.assign(QStringLiteral("noSuchSetting"), true));
    EXPECT_FALSE(controllers.setValueAt(0, 1)); // an int into a bool
    // The three refused calls in between must not have touched the value: still 12, not 0 from the
    // failed conversion of "twelve".
    EXPECT_EQ(controllers.spinBoxContextSize, 12);
}
