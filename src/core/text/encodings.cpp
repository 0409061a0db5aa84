// The encoding list and its converters: glibc iconv for every codec it carries, small byte tables on top of it for two Mac codecs.
#include "text/encodings.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <optional>

namespace {

// How a codec name of the list is converted.
struct CodecEntry {
    const char *codec; // name of the list
    const char *iconv; // glibc converter name, or nullptr when this system has none
    // Says which signature encodeText writes and decodeText strips. Entries that leave it out get
    // NoBom, so the byte-order-specific codecs such as utf_16_le neither write nor strip one.
    enum Bom { NoBom, Utf8Bom, Utf16Bom, Utf32Bom } bom = NoBom;
};

// Codec names of the list onto glibc converters. ISO-2022-JP-2 decodes every text of its subsets
// iso2022_jp_1 and iso2022_jp_ext; ISO-2022-JP-3 reads both JIS X 0213 escape sets (2000 and 2004).
// Without a converter here: cp720, mac_greek, hz, cp1006.
constexpr CodecEntry kCodecEntries[] = {
    {"utf_32", "UTF-32LE", CodecEntry::Utf32Bom},
    {"utf_32_be", "UTF-32BE"},
    {"utf_32_le", "UTF-32LE"},
    {"utf_16", "UTF-16LE", CodecEntry::Utf16Bom},
    {"utf_16_be", "UTF-16BE"},
    {"utf_16_le", "UTF-16LE"},
    {"utf_7", "UTF-7"},
    {"utf_8", "UTF-8"},
    {"utf_8_sig", "UTF-8", CodecEntry::Utf8Bom},
    {"cp720", nullptr},
    {"cp864", "IBM864"},
    {"cp1256", "CP1256"},
    {"iso8859_6", "ISO-8859-6"},
    {"cp775", "IBM775"},
    {"cp1257", "CP1257"},
    {"iso8859_4", "ISO-8859-4"},
    {"iso8859_13", "ISO-8859-13"},
    {"cp855", "IBM855"},
    {"cp1251", "CP1251"},
    {"iso8859_5", "ISO-8859-5"},
    {"mac_cyrillic", "MAC-CYRILLIC"},
    {"cp863", "IBM863"},
    {"iso8859_14", "ISO-8859-14"},
    {"cp852", "IBM852"},
    {"cp1250", "CP1250"},
    {"iso8859_2", "ISO-8859-2"},
    {"mac_latin2", "MAC-CENTRALEUROPE"},
    {"cp865", "IBM865"},
    {"ascii", "ASCII"},
    {"cp037", "IBM037"},
    {"cp437", "IBM437"},
    {"iso8859_3", "ISO-8859-3"},
    {"cp273", "IBM273"},
    {"cp737", "CP737"},
    {"cp869", "IBM869"},
    {"cp875", "IBM875"},
    {"cp1253", "CP1253"},
    {"iso8859_7", "ISO-8859-7"},
    {"mac_greek", nullptr},
    {"cp424", "IBM424"},
    {"cp856", "IBM856"},
    {"cp862", "IBM862"},
    {"cp1255", "CP1255"},
    {"iso8859_8", "ISO-8859-8"},
    {"cp861", "IBM861"},
    {"mac_iceland", "MACINTOSH"},
    {"cp932", "CP932"},
    {"euc_jp", "EUC-JP"},
    {"euc_jis_2004", "EUC-JISX0213"},
    {"euc_jisx0213", "EUC-JISX0213"},
    {"iso2022_jp", "ISO-2022-JP"},
    {"iso2022_jp_1", "ISO-2022-JP-2"},
    {"iso2022_jp_2004", "ISO-2022-JP-3"},
    {"iso2022_jp_3", "ISO-2022-JP-3"},
    {"iso2022_jp_ext", "ISO-2022-JP-2"},
    {"shift_jis", "SHIFT_JIS"},
    {"shift_jis_2004", "SHIFT_JISX0213"},
    {"shift_jisx0213", "SHIFT_JISX0213"},
    {"iso2022_jp_2", "ISO-2022-JP-2"},
    {"kz1048", "RK1048"},
    {"ptcp154", "PT154"},
    {"cp949", "CP949"},
    {"euc_kr", "EUC-KR"},
    {"iso2022_kr", "ISO-2022-KR"},
    {"johab", "JOHAB"},
    {"iso8859_10", "ISO-8859-10"},
    {"cp860", "IBM860"},
    {"cp866", "IBM866"},
    {"koi8_r", "KOI8-R"},
    {"gb2312", "EUC-CN"},
    {"hz", nullptr},
    {"iso8859_16", "ISO-8859-16"},
    {"koi8_t", "KOI8-T"},
    {"cp874", "CP874"},
    {"iso8859_11", "ISO-8859-11"},
    {"big5", "BIG5"},
    {"big5hkscs", "BIG5-HKSCS"},
    {"cp950", "CP950"},
    {"cp857", "IBM857"},
    {"cp1026", "IBM1026"},
    {"cp1254", "CP1254"},
    {"iso8859_9", "ISO-8859-9"},
    {"mac_turkish", "MACINTOSH"},
    {"cp1125", "CP1125"},
    {"koi8_u", "KOI8-U"},
    {"gbk", "GBK"},
    {"gb18030", "GB18030"},
    {"cp1006", nullptr},
    {"cp1258", "CP1258"},
    {"cp500", "IBM500"},
    {"cp850", "IBM850"},
    {"cp858", "IBM858"},
    {"cp1140", "IBM1140"},
    {"cp1252", "CP1252"},
    {"latin_1", "ISO-8859-1"},
    {"iso8859_15", "ISO-8859-15"},
    {"mac_roman", "MACINTOSH"},
    {"cp65001", "UTF-8"},
};

// Bytes where the Icelandic and Turkish Mac encodings differ from Mac Roman (Apple's tables).
struct ByteOverride {
    // Index into the 256-cell table that buildMacTable fills.
    unsigned char byte;
    char16_t unit;
};
// Only the differing bytes are listed; each other byte keeps what the MACINTOSH converter gives
// for it. The same table serves decoding and encoding, so a change here affects both directions.
constexpr ByteOverride kMacIceland[] = {
    {0xA0, u'\u00DD'}, {0xDC, u'\u00D0'}, {0xDD, u'\u00F0'}, {0xDE, u'\u00DE'}, {0xDF, u'\u00FE'}, {0xE0, u'\u00FD'},
};
constexpr ByteOverride kMacTurkish[] = {
    {0xDA, u'\u011E'}, {0xDB, u'\u011F'}, {0xDC, u'\u0130'}, {0xDD, u'\u0131'},
    {0xDE, u'\u015E'}, {0xDF, u'\u015F'}, {0xF5, u'\uF8A0'},
};

// Declared early because encodingList calls it before its definition further down, which is in the
// same unnamed namespace.
const char *groupOf(int index);

// Expects a name that has already been through normalizeCodecName, since the lookup is exact.
// Returns nullptr for a name that is not on the list.
const CodecEntry *findCodecEntry(const QString &normalized)
{
    // Built once on first use. The stored pointers stay valid because kCodecEntries has static
    // storage.
    static const QHash<QString, const CodecEntry *> byName = [] {
        QHash<QString, const CodecEntry *> h;
        for (const CodecEntry &s : kCodecEntries)
            h.insert(QString::fromLatin1(s.codec), &s);
        return h;
    }();
    return byName.value(normalized, nullptr);
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// The byte order is spelled out because glibc's plain "UTF-16" puts a byte order mark in front of
// its output. Host order lets the converted bytes be used as QChar data without swapping.
constexpr const char *kHostUtf16 = "UTF-16LE";
#else
constexpr const char *kHostUtf16 = "UTF-16BE";
#endif

// An iconv descriptor closed on scope exit.
class IconvHandle {
public:
    // The target comes first, as in iconv_open. Opening can fail, so callers test valid() before
    // they use the descriptor.
    IconvHandle(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (valid())
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor twice.
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;
    // iconv_open signals failure with -1 cast to iconv_t, not with a null pointer.
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// A single-byte table for a codec built from Mac Roman plus its overrides; 0xFFFF marks an undefined byte.
using ByteTable = std::array<char16_t, 256>;

// Converts each of the 256 byte values on its own through the MACINTOSH converter and then lays
// the overrides on top. If that converter cannot be opened the loop does not run, and only the
// overridden bytes are defined.
ByteTable buildMacTable(const ByteOverride *overrides, size_t count)
{
    ByteTable table;
    table.fill(0xFFFF);
    IconvHandle cd(kHostUtf16, "MACINTOSH");
    for (int b = 0; b < 256 && cd.valid(); ++b) {
        char in = char(b);
        char16_t out[4] = {};
        char *inp = &in;
        char *outp = reinterpret_cast<char *>(out);
        size_t inLeft = 1, outLeft = sizeof(out);
        // Calling iconv without buffers puts the descriptor back in its initial state, so one
        // byte's result cannot depend on the byte before it.
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        // Accepts a byte only if it produced exactly one UTF-16 unit: 2 of the 8 output bytes
        // used, 6 left. Anything else keeps the 0xFFFF marker.
        if (iconv(cd.get(), &inp, &inLeft, &outp, &outLeft) != size_t(-1) && outLeft == sizeof(out) - 2)
            table[size_t(b)] = out[0];
    }
    // Has to come after the loop, which would otherwise overwrite these cells with the Mac Roman
    // values.
    for (size_t i = 0; i < count; ++i)
        table[overrides[i].byte] = overrides[i].unit;
    return table;
}

// Compares against list names, so it needs a normalised codec. A nullptr result sends the caller
// on to iconv.
const ByteTable *byteTableFor(const QString &codec)
{
    // Both tables are built on the first call, whichever codec is asked for, and are then shared
    // by later calls.
    static const ByteTable iceland = buildMacTable(kMacIceland, std::size(kMacIceland));
    static const ByteTable turkish = buildMacTable(kMacTurkish, std::size(kMacTurkish));
    if (codec == QLatin1String("mac_iceland"))
        return &iceland;
    if (codec == QLatin1String("mac_turkish"))
        return &turkish;
    return nullptr;
}

// Pads to two digits, so the value 10 gives 0x0a.
QString hexByte(unsigned char b) { return QStringLiteral("0x%1").arg(uint(b), 2, 16, QLatin1Char('0')); }

// The codec as decoder messages name it: the Unicode codecs in their usual spelling ("utf-8"), others as listed.
QString messageName(const QString &codec)
{
    // For example utf_8_sig becomes utf-8 and utf_16_le becomes utf-16-le, while cp1252 stays as
    // it is.
    if (!codec.startsWith(QLatin1String("utf_")))
        return codec;
    QString name = codec;
    if (name.endsWith(QLatin1String("_sig")))
        name.chop(4);
    return name.replace(QLatin1Char('_'), QLatin1Char('-'));
}

// The position is counted from the start of the whole input, so a skipped byte order mark is
// included in it.
Error decodeError(const QString &codec, qsizetype position, unsigned char byte)
{
    return Error{ErrorCode::Failed,
                 QStringLiteral("UnicodeDecodeError: '%1' codec can't decode byte %2 in position %3: "
                                "invalid or unmapped byte sequence")
                     .arg(messageName(codec), hexByte(byte))
                     .arg(position)};
}

// Both ends are inclusive: the callers pass the first byte of the incomplete sequence and the last
// byte of the input.
Error truncatedError(const QString &codec, qsizetype from, qsizetype to)
{
    return Error{ErrorCode::Failed,
                 QStringLiteral("UnicodeDecodeError: '%1' codec can't decode bytes in position %2-%3: "
                                "unexpected end of data")
                     .arg(messageName(codec))
                     .arg(from)
                     .arg(to)};
}

// For a codec that is on the list but has no glibc name, or whose converter cannot be opened. A
// name missing from the list gets unknownCodecError instead.
Error noConverterError(const QString &codec)
{
    return Error{ErrorCode::Failed, QStringLiteral("Exception: the encoding '%1' has no converter on this system; "
                                                   "please choose another encoding")
                                        .arg(codec)};
}

Error unknownCodecError(const QString &codec)
{
    return Error{ErrorCode::Failed, QStringLiteral("Exception: unknown encoding: %1").arg(codec)};
}

// Each byte gives at most one UTF-16 unit, so the reserved size is enough. In Strict mode the
// first undefined byte ends the run, and the text before it goes to `partial` when the caller
// passed one. Otherwise undefined bytes are left out of the result.
Result<QString> decodeWithTable(const QByteArray &bytes, qsizetype offset, const ByteTable &table, const QString &codec,
                                DecodeErrors mode, QString *partial)
{
    QString out;
    out.reserve(bytes.size() - offset);
    for (qsizetype i = offset; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const char16_t u = table[b];
        if (u == 0xFFFF) {
            if (mode == DecodeErrors::Strict) {
                if (partial)
                    *partial = out;
                return decodeError(codec, i, b);
            }
            continue;
        }
        out.append(QChar(u));
    }
    return out;
}

// Runs an open converter over [in, in + inLeft) into `out` from byte `used` on (growing `out` when
// it is full), then flushes the converter's shift state. An input fault (EILSEQ, EINVAL) goes to
// `onFault(errno)`, which either returns the error that ends the run or steps `in`/`inLeft` past
// the fault and returns nothing to go on.
template<typename OnFault>
std::optional<Error> runIconv(iconv_t cd, char *&in, size_t &inLeft, QByteArray &out, qsizetype &used, OnFault onFault)
{
    // The work has two phases. Once the input is used up, iconv is called without input so that a
    // stateful encoding such as ISO-2022-JP can write its closing shift sequence. Only success in
    // this second phase ends the loop normally.
    bool flushing = false;
    for (;;) {
        // Worked out again on each round because the resize below may move the buffer.
        char *o = out.data() + used;
        size_t outLeft = size_t(out.size() - used);
        const size_t outStart = outLeft;
        const size_t rc = flushing ? iconv(cd, nullptr, nullptr, &o, &outLeft) : iconv(cd, &in, &inLeft, &o, &outLeft);
        // Counted before the result is checked, because iconv may have written good output before
        // it stopped on an error.
        used += qsizetype(outStart - outLeft);
        if (rc != size_t(-1)) {
            if (flushing)
                return std::nullopt;
            flushing = true;
        } else if (errno == E2BIG) {
            // iconv has already moved `in` and `inLeft` past what it converted, so the next round
            // carries on from there. Doubling needs a buffer that is not empty; both callers
            // allocate at least 64 bytes.
            out.resize(out.size() * 2);
        } else if (std::optional<Error> error = onFault(errno)) {
            return error;
        }
    }
}

// Runs the converter over bytes[offset..] into host-order UTF-16.
Result<QString> decodeWithIconv(const QByteArray &bytes, qsizetype offset, const char *iconvName, const QString &codec,
                                DecodeErrors mode, QString *partial)
{
    // The descriptor lives for this one call, so no shift state carries over between texts.
    IconvHandle cd(kHostUtf16, iconvName);
    if (!cd.valid())
        return noConverterError(codec);

    const char *const begin = bytes.constData();
    // The iconv interface takes a non-const pointer but does not write to the input.
    char *in = const_cast<char *>(begin) + offset;
    size_t inLeft = size_t(bytes.size() - offset);
    // Room for one UTF-16 unit per input byte plus 64 spare: 100 bytes of input give (100 + 64) *
    // 2 = 328 bytes. This is a starting size, as runIconv enlarges the buffer when it fills up.
    QByteArray buffer(qsizetype(inLeft + 64) * qsizetype(sizeof(char16_t)), Qt::Uninitialized);
    qsizetype used = 0; // bytes of buffer already written
    // `used` counts bytes, whereas QString wants a length in 16-bit units. The text is copied, so
    // it outlives the buffer.
    auto decodedSoFar = [&] {
        return QString(reinterpret_cast<const QChar *>(buffer.constData()), used / qsizetype(sizeof(char16_t)));
    };
    const std::optional<Error> error =
        runIconv(cd.get(), in, inLeft, buffer, used, [&](int fault) -> std::optional<Error> {
            // iconv leaves `in` at the start of the sequence it could not convert, so the
            // difference is the byte position to report.
            const qsizetype pos = in - begin;
            // Only a bad or an incomplete sequence can be stepped over. Any other errno ends the
            // run in either mode.
            if (fault != EILSEQ && fault != EINVAL)
                return Error{ErrorCode::Failed, QStringLiteral("Exception: decoding with '%1' failed").arg(codec)};
            if (mode == DecodeErrors::Strict) {
                // Must be filled here, since the returned error carries no text. The pointer is
                // optional.
                if (partial)
                    *partial = decodedSoFar();
                // EINVAL: an incomplete sequence at the end of the input.
                return fault == EILSEQ ? decodeError(codec, pos, static_cast<unsigned char>(*in))
                                       : truncatedError(codec, pos, bytes.size() - 1);
            }
            // Outside Strict mode a bad sequence loses one byte and conversion is tried again from
            // the next, so its later bytes may still decode. An incomplete sequence at the end has
            // nothing to follow it; setting the remaining length to zero lets the next round
            // finish and flush.
            if (fault == EILSEQ) {
                ++in;
                --inLeft;
            } else {
                inLeft = 0;
            }
            return std::nullopt;
        });
    if (error)
        return *error;
    return decodedSoFar();
}

// The length is passed in because the UTF-32 marks contain zero bytes, which would cut a C string
// short. Input shorter than the mark does not match and is not read past its end.
bool startsWith(const QByteArray &bytes, const char *prefix, qsizetype n)
{
    return bytes.size() >= n && std::equal(prefix, prefix + n, bytes.constData());
}

} // namespace

// Lists codecs in table order, including those with a null converter name, so being listed does
// not mean being usable; hasConverter tells the two apart. The list is built once, and the
// returned reference stays valid.
const QList<EncodingEntry> &encodingList()
{
    static const QList<EncodingEntry> list = [] {
        QList<EncodingEntry> l;
        // Runs in step with the table, because groupOf identifies an entry by position alone.
        int i = 0;
        for (const CodecEntry &s : kCodecEntries)
            l.append({QString::fromUtf8(groupOf(i++)), QString::fromLatin1(s.codec)});
        return l;
    }();
    return list;
}

namespace {
// The language group of each list entry, by its index in kCodecEntries.
const char *groupOf(int index)
{
    struct Run {
        int count;
        const char *group;
    };
    // Run lengths over kCodecEntries in its own order; the counts add up to its 98 entries.
    // Adding, removing or moving a codec there means adjusting the matching count here, or all
    // later entries shift into the wrong group.
    static constexpr Run runs[] = {
        {9, "All languages"},
        {4, "Arabic"},
        {4, "Baltic languages"},
        {4, "Misc."},
        {1, "Canadian"},
        {1, "Celtic languages"},
        {4, "Central and Eastern Europe"},
        {1, "Danish, Norwegian"},
        {3, "English"},
        {1, "Esperanto, Maltese"},
        {1, "German"},
        {6, "Greek"},
        {5, "Hebrew"},
        {2, "Icelandic"},
        {12, "Japanese"},
        {1, "Misc."},
        {2, "Kazakh"},
        {4, "Korean"},
        {1, "Nordic languages"},
        {1, "Portuguese"},
        {2, "Russian"},
        {2, "Simplified Chinese"},
        {1, "South-Eastern Europe"},
        {1, "Tajik"},
        {1, "Thai"},
        {1, "Thai languages"},
        {3, "Traditional Chinese"},
        {5, "Turkish"},
        {2, "Ukrainian"},
        {2, "Unified Chinese"},
        {1, "Urdu"},
        {1, "Vietnamese"},
        {8, "Western Europe"},
        {1, "Windows UTF-8 (CP_UTF8)"},
    };
    // Takes off whole runs until the index falls inside one. Index 11 (cp1256) is past the first
    // 9, leaving 2, which is below 4, so the group is Arabic.
    for (const Run &r : runs) {
        if (index < r.count)
            return r.group;
        index -= r.count;
    }
    // Reached only when the index lies beyond the last run.
    return "";
}
} // namespace

// Takes the text inside the closing brackets: "English [ascii]" gives "ascii". Searching for the
// last opening bracket lets the part before it contain brackets too. A label without this ending
// is returned whole, so a bare codec name also works.
QString codecFromLabel(const QString &label)
{
    const qsizetype open = label.lastIndexOf(QLatin1Char('['));
    // The length leaves out everything up to and including the opening bracket, and the closing
    // one: in "English [ascii]" that is 15 - 8 - 2 = 5.
    if (open >= 0 && label.endsWith(QLatin1Char(']')))
        return label.mid(open + 1, label.size() - open - 2);
    return label;
}

// Brings a name into the spelling of the codec list: "UTF-8" becomes utf_8 by case and hyphen
// alone, while "ISO-8859-1" becomes iso_8859_1 and then latin_1 through the aliases. A name that
// is neither listed nor an alias still comes back, so the lookup afterwards decides whether it is
// known.
QString normalizeCodecName(const QString &codec)
{
    QString n = codec.trimmed().toLower();
    n.replace(QLatin1Char('-'), QLatin1Char('_'));
    // The keys are matched after lowercasing and hyphen replacement, so they must be written in
    // that form.
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("utf8"), QStringLiteral("utf_8")},
        {QStringLiteral("utf8_sig"), QStringLiteral("utf_8_sig")},
        {QStringLiteral("utf16"), QStringLiteral("utf_16")},
        {QStringLiteral("utf32"), QStringLiteral("utf_32")},
        {QStringLiteral("latin1"), QStringLiteral("latin_1")},
        {QStringLiteral("iso8859_1"), QStringLiteral("latin_1")},
        {QStringLiteral("iso_8859_1"), QStringLiteral("latin_1")},
        {QStringLiteral("us_ascii"), QStringLiteral("ascii")},
    };
    return aliases.value(n, n);
}

// Also true for a listed codec that has no converter.
bool isKnownCodec(const QString &codec) { return findCodecEntry(normalizeCodecName(codec)) != nullptr; }

// Opens a descriptor as a probe and closes it again, so the answer reflects the converters
// installed on the running system. Only the decoding direction is tried.
bool hasConverter(const QString &codec)
{
    const CodecEntry *entry = findCodecEntry(normalizeCodecName(codec));
    if (!entry || !entry->iconv)
        return false;
    IconvHandle cd(kHostUtf16, entry->iconv);
    return cd.valid();
}

// Resolves the name, strips a byte order mark if the codec uses one, and then decodes through a
// byte table or iconv. `textBeforeError` is written only when a byte fault stops a Strict run; in
// other cases it keeps its old content, so callers should read it only after an error.
Result<QString> decodeText(const QByteArray &bytes, const QString &codec, DecodeErrors mode, QString *textBeforeError)
{
    const QString name = normalizeCodecName(codec);
    const CodecEntry *entry = findCodecEntry(name);
    // Reports the name as the caller wrote it, while later errors use the normalised one.
    if (!entry)
        return unknownCodecError(codec);
    if (!entry->iconv)
        return noConverterError(name);

    qsizetype offset = 0;
    // The table names the little-endian converter for utf_16 and utf_32, so that order applies
    // when the input has no mark.
    const char *iconvName = entry->iconv;
    switch (entry->bom) {
    case CodecEntry::NoBom: break;
    case CodecEntry::Utf8Bom:
        if (startsWith(bytes, "\xEF\xBB\xBF", 3))
            offset = 3;
        break;
    case CodecEntry::Utf16Bom:
        // A little-endian mark is only skipped. A big-endian one also switches the converter,
        // since the default would read each unit with its bytes swapped.
        if (startsWith(bytes, "\xFF\xFE", 2)) {
            offset = 2;
        } else if (startsWith(bytes, "\xFE\xFF", 2)) {
            offset = 2;
            iconvName = "UTF-16BE";
        }
        break;
    case CodecEntry::Utf32Bom:
        // The four-byte mark begins with the same two bytes as the UTF-16 one. They cannot be
        // confused here, because the codec the caller chose picks the case.
        if (startsWith(bytes, "\xFF\xFE\x00\x00", 4)) {
            offset = 4;
        } else if (startsWith(bytes, "\x00\x00\xFE\xFF", 4)) {
            offset = 4;
            iconvName = "UTF-32BE";
        }
        break;
    }
    // Has to be tested before iconv is used: the entries for these two codecs name MACINTOSH,
    // which would decode the overridden bytes as Mac Roman.
    if (const ByteTable *table = byteTableFor(name))
        return decodeWithTable(bytes, offset, *table, name, mode, textBeforeError);
    return decodeWithIconv(bytes, offset, iconvName, name, mode, textBeforeError);
}

// The reverse of decodeText, but without a lenient mode: the first character the codec cannot hold
// ends the call with an error, and no partial output is returned.
Result<QByteArray> encodeText(const QString &text, const QString &codec)
{
    const QString name = normalizeCodecName(codec);
    const CodecEntry *entry = findCodecEntry(name);
    if (!entry)
        return unknownCodecError(codec);
    if (!entry->iconv)
        return noConverterError(name);

    QByteArray out;
    // The mark goes in first, and the converted text is appended to it, so an empty text still
    // yields the mark. The UTF-16 and UTF-32 marks are little-endian to match the converters named
    // in the table.
    switch (entry->bom) {
    case CodecEntry::NoBom: break;
    case CodecEntry::Utf8Bom: out = QByteArray("\xEF\xBB\xBF", 3); break;
    case CodecEntry::Utf16Bom: out = QByteArray("\xFF\xFE", 2); break;
    case CodecEntry::Utf32Bom: out = QByteArray("\xFF\xFE\x00\x00", 4); break;
    }

    // Positions count UTF-16 units, not characters. For a character outside the basic plane the
    // message shows its first surrogate.
    auto unencodable = [&](qsizetype position) {
        return Error{ErrorCode::Failed,
                     QStringLiteral("UnicodeEncodeError: '%1' codec can't encode character '\\u%2' in position %3")
                         .arg(name)
                         .arg(uint(text.at(position).unicode()), 4, 16, QLatin1Char('0'))
                         .arg(position)};
    };

    if (const ByteTable *table = byteTableFor(name)) {
        out.reserve(out.size() + text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The cell index is the byte value, so searching the table by content reverses the
            // decoding. If a unit occurred in two cells, the lower byte would be used.
            const auto it = std::find(table->begin(), table->end(), char16_t(text.at(i).unicode()));
            if (it == table->end())
                return unencodable(i);
            out.append(char(it - table->begin()));
        }
        return out;
    }

    // Same pair of names as in decoding with the direction turned round.
    IconvHandle cd(entry->iconv, kHostUtf16);
    if (!cd.valid())
        return noConverterError(name);
    char *const begin = reinterpret_cast<char *>(const_cast<QChar *>(text.constData()));
    char *in = begin;
    size_t inLeft = size_t(text.size()) * sizeof(QChar);
    // Starts with four bytes per UTF-16 unit plus 64: ten units are 20 bytes of input and give a
    // buffer of 104. runIconv enlarges it if that is not enough.
    QByteArray buffer(qsizetype(inLeft * 2 + 64), Qt::Uninitialized);
    qsizetype used = 0;
    // Each fault is answered with an error whatever its errno, so the input is never stepped
    // forward here. Dividing by the size of QChar turns the byte distance into the unit index that
    // the message needs.
    const std::optional<Error> error = runIconv(cd.get(), in, inLeft, buffer, used, [&](int) -> std::optional<Error> {
        return unencodable(qsizetype((in - begin) / qsizetype(sizeof(QChar))));
    });
    if (error)
        return *error;
    // Only the first `used` bytes were written; the rest of the buffer is uninitialised.
    out.append(buffer.constData(), used);
    return out;
}
