// Implements the rendering of hits into KWIC lines over their context windows.
#include "engines/kwic/kwic_line_builder.h"

#include "db/database.h"
#include "db/list_types.h"
#include "engines/large_memory.h"

// Renders each window into the line of its hit. Part 1's lines keep their cells in a store of their own,
// which append_lines then moves into the lines' store.
class KwicLineBuilder::Sink final : public WindowSink {
public:
    Sink(const KwicLineBuilder &builder, KwicLine *lines, bool rowidOnly, KwicLines &own, KwicLines &second,
         std::vector<char> &handed)
        : m_builder(builder), m_lines(lines), m_rowidOnly(rowidOnly), m_stores{&own, &second}, m_handed(handed)
    {
        for (int part = 0; part < 2; ++part) {
            m_cells[part].resize(size_t(own.token_columns()));
            m_rendered[part].resize(size_t(own.token_columns()));
        }
    }

    void window(int part, size_t index, const HitWindow &window) override
    {
        KwicLine &line = m_lines[index];
        if (m_rowidOnly) {
            const Hit &hit = window.hit();
            if (!m_builder.m_docs.contains(hit.doc_id))
                return;
            line.doc_id = hit.doc_id;
            line.doc_token_id = hit.doc_token_id;
        }
        m_handed[index] = char(1 + part);
        std::vector<QByteArrayView> &cells = m_cells[part];
        // The rows inside the document are one run of consecutive rows (from .. to − 1), which the lines of
        // neighbouring hits share; a window with a gap (not met in a corpus as built) keeps cells of its own.
        int from = window.size();
        int to = 0;
        bool gap = false;
        for (int c = 0; c < window.size(); ++c) {
            const WindowRow *row = window.row(c);
            cells[size_t(c)] = !row ? QByteArrayView() : render(*row, m_rendered[part][size_t(c)]);
            if (row) {
                gap = gap || (to > 0 && to < c);
                from = std::min(from, c);
                to = c + 1;
            }
        }
        if (gap)
            m_stores[part]->set_cells(line, cells.data());
        else
            m_stores[part]->set_window_cells(line, cells.data(), from, to, from < to ? window.row(from)->key : 0);
    }

private:
    // The row's fields joined with "_", then its trailing text. A row holds them back to back, so a list type
    // of one field shows the row's texts as they are.
    QByteArrayView render(const WindowRow &row, std::string &buffer) const
    {
        const int fields = m_builder.m_fieldCount;
        if (fields == 1)
            return row.all();
        buffer.clear();
        for (int f = 0; f < fields; ++f) {
            if (f > 0)
                buffer += '_';
            const QByteArrayView v = row.column(f);
            buffer.append(v.data(), size_t(v.size()));
        }
        const QByteArrayView ws = row.column(fields);
        buffer.append(ws.data(), size_t(ws.size()));
        return QByteArrayView(buffer.data(), qsizetype(buffer.size()));
    }

    const KwicLineBuilder &m_builder;
    KwicLine *m_lines;
    bool m_rowidOnly;
    KwicLines *m_stores[2];
    std::vector<char> &m_handed;
    std::vector<QByteArrayView> m_cells[2];
    std::vector<std::string> m_rendered[2];
};

Result<std::unique_ptr<KwicLineBuilder>> KwicLineBuilder::create(Database &db, const QString &listType, int spanSize)
{
    std::unique_ptr<KwicLineBuilder> builder(new KwicLineBuilder);
    auto docs = db.prepare("SELECT doc_id, doc_file_name, token_count FROM docs");
    if (!docs)
        return docs.error();
    while (docs->step())
        builder->m_docs.insert(docs->columnInt(0), Doc{docs->columnText(1), docs->columnInt(2)});
    if (docs->hasError())
        return docs->error();
    // Only the columns the list type shows are read.
    QStringList columns = list_type_fields(listType);
    builder->m_fieldCount = int(columns.size());
    columns << QStringLiteral("type_ws");
    const int span = std::max(spanSize, 0);
    auto reader = ContextWindowReader::create(db, columns, -span, 2 * span);
    if (!reader)
        return reader.error();
    builder->m_reader = std::move(*reader);
    return builder;
}

bool KwicLineBuilder::setDocument(KwicLine &line, qint64 docId, KwicLines &lines) const
{
    const auto doc = m_docs.constFind(docId);
    if (doc == m_docs.constEnd() || docId < 0)
        return false;
    line.token_count = doc->token_count;
    line.file = lines.find_file(docId);
    if (line.file < 0)
        line.file = lines.intern_file(docId, doc->name);
    return true;
}

Status KwicLineBuilder::append_lines(const std::vector<Hit> &hits, const HitStatement &statement, KwicLines &lines,
                                     const Progress *progress)
{
    const bool rowidOnly = statement.rowid_only;
    // The lines in statement order first, one per hit that is read. A hit's document and position are set
    // here when the statement returned them (hits whose document is not in docs are left out), else from its
    // row with the window.
    const size_t base = lines.lines.size();
    reserve_large(lines.lines, base + hits.size());
    // The later half of a million lines' memory is made present meanwhile.
    const std::jthread populating =
        populate_pages(lines.lines.data() + base + hits.size() / 2, (hits.size() - hits.size() / 2) * sizeof(KwicLine));
    std::vector<Hit> known; // the hits that are read, once a hit was left out
    bool leftOut = false;
    for (size_t i = 0; i < hits.size(); ++i) {
        KwicLine line;
        line.hit_size = statement.hit_size;
        if (!rowidOnly) {
            if (!setDocument(line, hits[i].doc_id, lines)) {
                if (!leftOut)
                    known.assign(hits.begin(), hits.begin() + qsizetype(i));
                leftOut = true;
                continue;
            }
            line.doc_id = hits[i].doc_id;
            line.doc_token_id = hits[i].doc_token_id;
        }
        if (leftOut)
            known.push_back(hits[i]);
        lines.lines.push_back(line);
    }
    const std::vector<Hit> &read = leftOut ? known : hits;
    // Then their windows. handed[k]: 0 while line k got no window, else 1 + the part that read it.
    std::vector<char> handed(read.size(), 0);
    KwicLines second(lines.span_size());
    Sink sink(*this, lines.lines.data() + base, rowidOnly, lines, second, handed);
    if (Status st = m_reader->read(read, rowidOnly, sink, progress); !st) {
        lines.lines.resize(base);
        return st;
    }
    const quint32 first = lines.adopt_cells(std::move(second));
    // Filler rows and hits of unknown documents leave the statement's lines; the rest keep its order.
    size_t kept = base;
    for (size_t k = 0; k < handed.size(); ++k) {
        if (!handed[k])
            continue;
        KwicLine &line = lines.lines[kept++];
        line = lines.lines[base + k];
        if (handed[k] == 2)
            line.cells_block = quint16(line.cells_block + first);
        if (rowidOnly)
            setDocument(line, line.doc_id, lines);
    }
    lines.lines.resize(kept);
    qint64 nextId = base == 0 ? 1 : lines.lines[base - 1].kwic_id + 1;
    for (size_t i = base; i < lines.lines.size(); ++i)
        lines.lines[i].kwic_id = nextId++;
    return {};
}
