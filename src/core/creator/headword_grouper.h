// Maps word forms to headwords from a headword (grouping) list.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// Built once per corpus build, then read on the build's thread only.
class HeadwordGrouper {
public:
    // Each line is stripped, every "\t->\t" becomes a tab, and the line is split at tabs; when
    // the first field is not empty every non-empty field maps to it (later lines win).
    static HeadwordGrouper fromText(QStringView text);

    // The list's headword for `type` (exact, case-sensitive), or `type` itself.
    QString headwordFor(QStringView type) const;
    qsizetype size() const { return m_map.size(); }

private:
    QHash<QString, QString> m_map;
};
