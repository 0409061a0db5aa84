// The File View rendering engine: one document copied into temp_doc, the hits of the query marked, every
// token rendered as formatted text.
#pragma once

#include "engines/file/file_params.h"
#include "engines/search_run.h"

// The statement that finds the hits of one query string inside one document: the position of every
// component that is not "+", tied to the first token by id, every token in the document (bound last).
struct FileHitStatement {
    QString sql;
    QVariantList binds; // the query's values, the metadata and context values, then doc_id and the id range
    int columns = 0;    // one selected position per searched component
};
// terms/binds are the query language's WHERE terms over LEX<i>/R<i>; meta and context pieces may be empty.
FileHitStatement file_hit_statement(const QString &queryString, const QStringList &terms, const QStringList &binds,
                                    const QStringList &metaFrom, const QStringList &metaWhere,
                                    const QVariantList &metaBinds, const QString &contextTerm,
                                    const QStringList &contextBinds, qint64 docId, qint64 idFrom, qint64 idTo);

// One rendering (the engine part of the worker SearcherFile). Run it with run_search(): on a worker thread
// for File View's own search, or synchronously on the GUI thread for a jump from another tool (each run
// opens its own connection). It writes only temp_doc. Without a `docs` row for the document it warns "The
// database file cannot be read" and gives no result record (takeResult() is invalid); a failing hit
// statement warns and contributes no hits.
class SearcherFile : public SearchEngine {
public:
    SearcherFile(const FileParams &params, const ContextParams &context, const SQLParams &sql);

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return FileTexts::kTimeLabel; }
    void search(Database &db, RunContext &ctx) override;
    // A FileResult, or an invalid QVariant when the document could not be rendered.
    QVariant takeResult() override;

    bool hasResult() const { return m_hasResult; }
    const FileResult &result() const { return m_result; }

private:
    // The hits of the query in the document, in statement order.
    QList<FileHit> findHits(Database &db, RunContext &ctx, qint64 idFrom, qint64 idTo);

    FileParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    FileResult m_result;
    bool m_hasResult = false;
};
