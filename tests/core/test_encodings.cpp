// Tests of the encoding list and its converters: round trips, byte-order marks, strict and ignore decoding.
#include "text/encodings.h"
#include "text/file_io.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Encodings, ListHas98EntriesInOrderWithLabelsAndDefaultEntry)
{
    const QList<EncodingEntry> &list = encodingList();
    // A wrong size has to stop the test here, since at(96) below would be out of range on a much
    // shorter list. The sampled positions pin the order.
    ASSERT_EQ(list.size(), 98);
    EXPECT_EQ(list.first().label(), "All languages [utf_32]");
    EXPECT_EQ(list.at(9).label(), "Arabic [cp720]");
    EXPECT_EQ(list.at(58).label(), "Misc. [iso2022_jp_2]");
    EXPECT_EQ(list.at(96).label(), "Western Europe [mac_roman]");
    EXPECT_EQ(list.last().label(), "Windows UTF-8 (CP_UTF8) [cp65001]");
    EXPECT_EQ(codecFromLabel("Western Europe [latin_1]"), "latin_1");
    // This label holds parentheses as well, and the codec has to come from the square brackets.
    EXPECT_EQ(codecFromLabel("Windows UTF-8 (CP_UTF8) [cp65001]"), "cp65001");

    QSet<QString> codecs;
    for (const EncodingEntry &e : list)
        codecs.insert(e.codec);
    EXPECT_EQ(codecs.size(), 98) << "every codec name appears once";
}

TEST(Encodings, EveryListedCodecDecodesOrSaysItHasNoConverter)
{
    // These four are listed but must report that no converter exists. Gaining a converter for one
    // of them means removing it here, or the hasConverter check fails.
    const QSet<QString> missing = {"cp720", "mac_greek", "hz", "cp1006"};
    for (const EncodingEntry &e : encodingList()) {
        Result<QByteArray> bytes = encodeText("abc", e.codec);
        // An encoding failure is carried over into r, so decoding is skipped and one check covers
        // a failure in either direction.
        Result<QString> r = bytes ? decodeText(bytes.value(), e.codec) : Result<QString>(bytes.error());
        if (missing.contains(e.codec)) {
            EXPECT_FALSE(hasConverter(e.codec)) << e.codec.toStdString();
            ASSERT_FALSE(r) << e.codec.toStdString();
            EXPECT_TRUE(r.errorText().startsWith("Exception: the encoding '" + e.codec + "' has no converter"));
        } else {
            EXPECT_TRUE(hasConverter(e.codec)) << e.codec.toStdString();
            EXPECT_EQ(r.isOk() ? r.value() : r.errorText(), "abc") << e.codec.toStdString();
        }
    }
}

TEST(Encodings, RoundTripsThroughCodecsOfManyScripts)
{
    struct Case {
        const char *codec;
        const char *text;
        // An empty prefix matches any bytes, so euc_kr and mac_iceland are checked by the round
        // trip alone.
        QByteArray expectedPrefix;
    };
    // Lengths are passed explicitly because the utf_32 mark contains zero bytes, which would
    // otherwise end the literal. 𝄞 and 😀 take a surrogate pair in a QString. In utf_7 the A stands
    // for itself and the plus sign opens the encoded run, hence the prefix A+.
    const Case cases[] = {
        {"utf_16", "Grüße, мир, 世界", QByteArray("\xFF\xFE", 2)},
        {"utf_32", "Grüße 𝄞", QByteArray("\xFF\xFE\x00\x00", 4)},
        {"utf_8_sig", "Grüße", QByteArray("\xEF\xBB\xBF", 3)},
        {"cp1252", "café “quoted” – €5", QByteArray("caf\xE9", 4)},
        {"shift_jis", "日本語のテキスト", QByteArray("\x93\xFA", 2)},
        {"gb18030", "简体中文 😀", QByteArray("\xBC\xF2", 2)},
        {"koi8_r", "Привет, мир", QByteArray("\xF0\xD2", 2)},
        {"iso8859_7", "Καλημέρα κόσμε", QByteArray("\xCA\xE1", 2)},
        {"big5", "繁體中文", QByteArray("\xC1\x63", 2)},
        {"euc_kr", "안녕하세요", QByteArray()},
        {"iso2022_jp", "こんにちは", QByteArray("\x1B$B", 3)},
        {"cp037", "EBCDIC text", QByteArray("\xC5\xC2", 2)},
        {"mac_iceland", "Þórður ýsa Ý", QByteArray()},
        {"mac_turkish", "Ğğİış", QByteArray("\xDA\xDB\xDC\xDD\xDF", 5)},
        {"utf_7", "A≢Α.", QByteArray("A+", 2)},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        Result<QByteArray> bytes = encodeText(text, c.codec);
        ASSERT_TRUE(bytes) << c.codec << ": " << bytes.errorText().toStdString();
        EXPECT_TRUE(bytes->startsWith(c.expectedPrefix)) << c.codec << " " << bytes->toHex().toStdString();
        Result<QString> back = decodeText(bytes.value(), c.codec);
        ASSERT_TRUE(back) << c.codec << ": " << back.errorText().toStdString();
        EXPECT_EQ(back.value(), text) << c.codec;
    }
}

TEST(Encodings, ByteOrderMarksPickByteOrderOrAreSkipped)
{
    // utf_16 and utf_32 read their mark in either order and fall back to little-endian without one.
    EXPECT_EQ(decodeText(QByteArray("\xFE\xFF\x00h\x00i", 6), "utf_16").value(), "hi");
    // FF FE puts the low byte first, so 68 00 is h; after FE FF the same letter is 00 68. Both
    // marks are consumed and don't appear in the text.
    EXPECT_EQ(decodeText(QByteArray("\xFF\xFEh\x00i\x00", 6), "utf_16").value(), "hi");
    EXPECT_EQ(decodeText(QByteArray("h\x00i\x00", 4), "utf_16").value(), "hi");
    EXPECT_EQ(decodeText(QByteArray("\x00\x00\xFE\xFF\x00\x00\x00h", 8), "utf_32").value(), "h");
    // utf_8_sig (also spelled utf-8-sig) skips the mark, utf_8 keeps it as U+FEFF.
    const QByteArray withBom("\xEF\xBB\xBFword", 7);
    EXPECT_EQ(decodeText(withBom, "utf_8_sig").value(), "word");
    EXPECT_EQ(decodeText(withBom, "utf-8-sig").value(), "word");
    EXPECT_EQ(decodeText(withBom, "utf_8").value(), QString(QChar(0xFEFF)) + "word");
}

TEST(Encodings, StrictModeNamesTheBytePositionAndIgnoreModeDropsTheBytes)
{
    // E9 sits at index 3 and would need two continuation bytes, but a space follows. Ignore mode
    // drops just E9 and FF and keeps that space.
    const QByteArray latin1("caf\xE9 au lait \xFF!", 15);
    Result<QString> strict = decodeText(latin1, "utf_8", DecodeErrors::Strict);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.errorText().left(60),
              QString("UnicodeDecodeError: 'utf-8' codec can't decode byte 0xe9 in position 3").left(60));
    // The 60-character comparison above ends just before the word position, so the number is
    // checked here. The colon keeps 3 from matching 30 or more.
    EXPECT_TRUE(strict.errorText().contains("in position 3:"));
    EXPECT_EQ(decodeText(latin1, "utf_8", DecodeErrors::Ignore).value(), "caf au lait !");

    // A multi-byte sequence cut off at the end.
    Result<QString> cut = decodeText(QByteArray("ab\xE6\x97", 4), "utf_8");
    ASSERT_FALSE(cut);
    EXPECT_TRUE(cut.errorText().startsWith("UnicodeDecodeError: ")) << cut.errorText().toStdString();
    // E6 97 are the first two bytes of a three-byte character. Both are dropped, not just the last
    // one.
    EXPECT_EQ(decodeText(QByteArray("ab\xE6\x97", 4), "utf_8", DecodeErrors::Ignore).value(), "ab");

    // Undefined bytes of a single-byte code page, through iconv and through the Mac tables.
    EXPECT_FALSE(decodeText(QByteArray("a\x81", 2), "cp1252"));
    // cp1252 assigns no character to 81. The z shows that decoding goes on after the dropped byte.
    EXPECT_EQ(decodeText(QByteArray("a\x81z", 3), "cp1252", DecodeErrors::Ignore).value(), "az");
    EXPECT_FALSE(decodeText(QByteArray("\x80", 1), "ascii"));
}

TEST(Encodings, UnknownCodecAndUnencodableCharacterAreErrors)
{
    Result<QString> r = decodeText("x", "no_such_codec");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.errorText(), "Exception: unknown encoding: no_such_codec");
    // latin_1 covers only U+0000 to U+00FF, so neither character has a byte.
    Result<QByteArray> e = encodeText(QString::fromUtf8("日本"), "latin_1");
    ASSERT_FALSE(e);
    EXPECT_TRUE(e.errorText().startsWith("UnicodeEncodeError: 'latin_1'")) << e.errorText().toStdString();
}

TEST(FileIOTest, PathHelpersUniqueEntriesAndWalking)
{
    EXPECT_EQ(FileIO::getBasePath("/a/b/c.tar.txt"), "/a/b");
    EXPECT_EQ(FileIO::getFileNameOnly("/a/b/c.tar.txt"), "c.tar.txt");
    EXPECT_EQ(FileIO::getFileNameOnlyNoExt("/a/b/c.tar.txt"), "c.tar");
    EXPECT_EQ(FileIO::getUniqueEntries({"b", "a", "b", "c", "a"}), QStringList({"b", "a", "c"}));

    QTemporaryDir dir;
    QDir(dir.path()).mkpath("sub/deeper");
    QDir(dir.path()).mkpath("other");
    for (const char *name : {"z.txt", "a.txt", "sub/m.txt", "sub/deeper/x.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Mode 0 returns bare names and mode 1 full paths; the third argument caps the count. A
    // folder's own files come sorted before those of its subfolders, so m.txt follows z.txt.
    EXPECT_EQ(FileIO::walkFilePaths(dir.path(), 0), QStringList({"a.txt", "z.txt", "m.txt", "x.txt"}));
    EXPECT_EQ(FileIO::walkFilePaths(dir.path(), 1, 2), QStringList({dir.filePath("a.txt"), dir.filePath("z.txt")}));
    // The folder deeper is absent, as direct subfolders alone are listed.
    EXPECT_EQ(FileIO::get_sub_dirs(dir.path(), 0), QStringList({"other", "sub"}));
    EXPECT_EQ(FileIO::get_sub_dirs(dir.path(), 1, 1), QStringList({dir.filePath("other")}));
}

TEST(FileIOTest, HandlesWriteReadLinesAndStopAtADecodingError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    {
        Result<TextWriteHandle> w = FileIO::getWriteFileHandle(path, "utf_16");
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->write("one\r\ntwo\n"));
        ASSERT_TRUE(w->write("three")); // no second byte-order mark
        ASSERT_TRUE(w->close());
    }
    Result<TextReadHandle> r = FileIO::getReadFileHandle(path, "utf_16");
    ASSERT_TRUE(r);
    // The CRLF written above comes back as a plain newline. Reading the whole text doesn't use up
    // the lines, so readLine still starts at one.
    EXPECT_EQ(r->text(), "one\ntwo\nthree");
    QString line;
    QStringList lines;
    // The last line has no newline but is still delivered, and no empty line follows it.
    while (r->readLine(line))
        lines << line;
    EXPECT_EQ(lines, QStringList({"one", "two", "three"}));

    // Lines before an undecodable byte are readable; the error follows.
    QFile bad(dir.filePath("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("good\nbad \xE9 line\n");
    bad.close();
    Result<TextReadHandle> h = FileIO::getFileHandle(bad.fileName());
    // Opening succeeds despite the bad byte, so a caller has to look at error() as well as at
    // readLine. Here it is already set after the one good line.
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->readLine(line));
    EXPECT_EQ(line, "good");
    EXPECT_TRUE(h->error().startsWith("UnicodeDecodeError: "));
    EXPECT_FALSE(FileIO::getReadFileHandle(dir.filePath("missing.txt")));

    Result<QStringList> chunks = FileIO::genFileChunks(path, 2, "utf_16");
    ASSERT_TRUE(chunks);
    // Three lines in chunks of two give two chunks, and newlines stay in the text.
    EXPECT_EQ(chunks.value(), QStringList({"one\ntwo\n", "three"}));
}
