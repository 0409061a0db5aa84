// Parses and reads the list of available corpora.
#include "library/available_corpora.h"

#include "library/corpus_library.h"
#include "library/library_names.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

// Turns a JSON object of names and sizes into a sorted list of corpora plus a list of refused
// entries. Trouble with the text as a whole (bad encoding in strict mode, bad JSON, no object at
// the top) ends in an error, while trouble with one entry only moves that entry to `refused`. The
// file reader below adds the file access and passes its bytes and `strict` through to the parser.
Result<AvailableCorpora> parse_available_corpora(const QByteArray &bytes, bool strict)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (strict)
            return Error{ErrorCode::FileDamaged,
                         QStringLiteral("The list of available corpora is not a valid UTF-8 text.")};
        text.remove(QChar(QChar::ReplacementCharacter));
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return Error{
            ErrorCode::FileDamaged,
            QStringLiteral("The list of available corpora is not a JSON object of corpus names and sizes%1.")
                .arg(parseError.error != QJsonParseError::NoError
                         ? QStringLiteral(" (%1 at character %2)").arg(parseError.errorString()).arg(parseError.offset)
                         : QString())};
    AvailableCorpora list;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        // A value that is no number becomes -1 here and ends up refused. The upper bound 9.0e18
        // lies below the largest qint64 (about 9.22e18), so the cast in the last branch cannot
        // overflow; a fraction is cut off, 10.7 giving 10.
        const double size = it.value().toDouble(-1);
        if (Status st = check_library_name(key); !st)
            list.refused << key + QStringLiteral(": ") + st.errorText();
        else if (!key.endsWith(QLatin1String(".db")))
            list.refused << key + QStringLiteral(": the name does not end in \".db\".");
        else if (!it.value().isDouble() || size < 0 || !std::isfinite(size) || size > 9.0e18)
            list.refused << key + QStringLiteral(": the size is not a number of bytes.");
        else
            list.corpora.append({key, qint64(size)});
    }
    std::stable_sort(list.corpora.begin(), list.corpora.end(),
                     [](const OfferedCorpus &a, const OfferedCorpus &b) { return natural_less(a.key, b.key); });
    return list;
}

Result<AvailableCorpora> read_available_corpora(const QString &path, bool strict)
{
    QFile file(path);
    // Tested before opening, so that a list not yet fetched counts as empty, while a file that
    // exists but cannot be opened is an error.
    if (!file.exists())
        return AvailableCorpora{};
    if (!file.open(QIODevice::ReadOnly))
        return Error{ErrorCode::FileRead,
                     QStringLiteral("The list of available corpora could not be read: %1").arg(file.errorString())};
    return parse_available_corpora(file.readAll(), strict);
}
