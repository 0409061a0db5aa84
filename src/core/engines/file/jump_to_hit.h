// Re-marks the hits of the document File View shows so that one of them, the current hit, stands out.
#pragma once

#include "db/database.h"
#include "engines/file/file_params.h"

#include <functional>
#include <optional>

// Created on the GUI thread each time the current hit changes and used there; opens its own connection
// to the corpus (an unopenable corpus behaves like a missing temp_doc). Works on the temp_doc table the
// last rendering left behind.
class JumpToHit {
public:
    explicit JumpToHit(const JumpToHitParams &params);

    // true when temp_doc exists.
    bool check_if_table_exists();
    // Empties the markup of every hit position, then (with a current hit) sets every hit's anchor, the
    // current form at the current hit's positions; commits. Each failing statement gives the warning
    // "Error updating the database. ..." and the other tokens are still marked.
    void process_temp_table();
    // The rendered token texts in token order, or an empty list (and a warning) when temp_doc cannot be read.
    QStringList get_output_text_tokens();

    // signalWarning.
    std::function<void(const QString &)> onWarning;

private:
    void warn(const QString &sentence, const QString &message) const;

    JumpToHitParams m_params;
    std::optional<Database> m_db;
    QString m_openError;
};
