// The File View tool: one document of the corpus with the hits of a search marked and a hit counter.
#include "tools/file/file_view.h"

#include "engines/file/file_engine.h"
#include "engines/file/jump_to_hit.h"
#include "settings/settings_store.h"
#include "tools/file/file_settings_viewer.h"
#include "tools/file/file_viewer.h"
#include "tools/search_controller.h"

#include <QRegularExpression>
#include <QShortcut>
#include <QSpinBox>
#include <QTextBrowser>

// Shows one document and moves a current hit through it. A search or a jump from another tool ends
// in showRecord, which keeps the record and sets the hit counter to 1. From then on the counter
// drives everything: each change of its value runs changeCurrentHit, which stores the value, has
// the hits marked again, redraws the text and scrolls. The shortcuts therefore only change the
// counter. Where the counter is set with its signals blocked, the setting has to be written by
// hand.
File::File(QWidget *parent)
    : SearchTool(QStringLiteral("File View"), settings_store().fileView.controllers,
                 settings_store().fileView.preferences, parent),
      m_viewer(new FileViewer), m_hitLocation(new QSpinBox)
{
    setViewer(m_viewer);
    m_hitLocation->setObjectName(QStringLiteral("spinBoxFileHitLocation"));
    // Without a record there is nothing to count, so the counter is fixed at 0 and disabled until
    // showRecord opens its range.
    m_hitLocation->setRange(0, 0);
    m_hitLocation->setEnabled(false);
    // "Search Query" with the boxes and the hit counter, then the search box.
    controller()->addControls(BarRow::QueryRow, {{QStringLiteral("Hit Location"), m_hitLocation}});
    connectHitLocation();
    connect(m_viewer, &FileViewer::hitDoubleClicked, this, &File::jumpFromHit);

    auto shortcut = [this](const QKeySequence &keys, void (File::*slot)()) {
        auto *s = new QShortcut(keys, this);
        // The keys work only while the focus is in this tool or one of its children, so other tabs
        // may use the same ones.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &File::nextHit);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &File::previousHit);
}

// Parameters for rendering outside a search, used by showFile and, for the list type alone, by
// changeCurrentHit.
FileParams File::fileParams(qint64 docId) const
{
    FileParams p;
    p.corpus_path = corpusPath();
    p.doc_id = docId;
    p.color = settings_store().global.colors.labelMainColor;
    const auto listTypes = preferences().value(QStringLiteral("comboBoxListTypes"));
    // The settings are variants: a missing one or one of another type leaves the field at its
    // default instead of making std::get throw.
    if (listTypes && std::holds_alternative<QStringList>(*listTypes))
        p.list_types = std::get<QStringList>(*listTypes);
    const auto listType = preferences().value(QStringLiteral("comboBoxListType"));
    if (listType && std::holds_alternative<QString>(*listType))
        p.list_type = std::get<QString>(*listType).toLower();
    return p;
}

void File::findHits()
{
    // The file guard comes after the two shared ones.
    if (!isSearching() && !corpusPath().isEmpty() && settings_store().global.general.activeCorpusFileID < 0) {
        showWarning(kNoFileMessage);
        return;
    }
    SearchTool::findHits();
}

std::unique_ptr<SearchEngine> File::createEngine(const SearchRecords &records)
{
    FileParams p;
    // Copies the shared base part only; the document and the colour are added below.
    static_cast<Params &>(p) = records.params;
    p.doc_id = settings_store().global.general.activeCorpusFileID;
    p.color = settings_store().global.colors.labelMainColor;
    return make_file_search(p, records.context, records.sql);
}

void File::showResult(const QVariant &result)
{
    if (result.canConvert<FileResult>())
        showRecord(result.value<FileResult>());
}

void File::showRecord(FileResult result)
{
    m_result = std::move(result);
    m_viewer->show_result(*m_result);
    const int hits = m_result->hit_count;
    // The signals are blocked in the next block, so changeCurrentHit will not store this 0.
    setHitLocation(0);
    {
        const QSignalBlocker block(m_hitLocation);
        m_hitLocation->setRange(0, hits);
        // Going back to 0 makes the later setValue(1) a real change. A counter still at 1 from the
        // last document would send no signal, and the first hit would not be marked.
        m_hitLocation->setValue(0);
        m_hitLocation->setEnabled(hits > 0);
    }
    if (hits > 0) {
        // Runs changeCurrentHit(1), which draws the text a second time with the first hit as the
        // current one.
        m_hitLocation->setValue(1);
        m_hitLocation->setFocus();
    }
}

void File::setHitLocation(int value) { controllers().assign(m_hitLocation->objectName(), value); }

void File::connectHitLocation()
{
    // Called from the constructor and again from setupInterface. UniqueConnection refuses a
    // duplicate, so one change never marks the hits twice.
    connect(m_hitLocation, &QSpinBox::valueChanged, this, &File::changeCurrentHit, Qt::UniqueConnection);
}

void File::setupInterface()
{
    SearchTool::setupInterface();
    // Binding the bar may take over the counter's signal; the counter still moves the current hit.
    connectHitLocation();
}

void File::changeCurrentHit(int value)
{
    setHitLocation(value);
    if (!m_result)
        return;
    // The counter starts at 1 and the list at 0: counter value 3 is hit_ids.at(2) and the anchor
    // "2". Value 0 gives -1, and p.hit then keeps its default.
    const int index = value - 1;
    JumpToHitParams p;
    p.corpus_path = corpusPath();
    p.hits = m_result->hit_ids;
    if (index >= 0 && index < m_result->hit_ids.size())
        p.hit = m_result->hit_ids.at(index);
    p.color = settings_store().global.colors.labelMainColor;
    p.list_type = fileParams(0).list_type;
    JumpToHit jump(p);
    jump.onWarning = [this](const QString &message) { showWarning(message); };
    // Without the table the last rendered tokens stay in place, and the view is still redrawn and
    // scrolled.
    if (jump.check_if_table_exists()) {
        jump.process_temp_table();
        m_result->file_contents = jump.get_output_text_tokens();
    }
    m_viewer->show_result(*m_result);
    // Must follow show_result, which replaces the whole document and with it the scroll position.
    m_viewer->scroll_to_hit(index);
}

void File::updateViewerSizing(const QString &family, int size)
{
    Q_UNUSED(family);
    Q_UNUSED(size);
    m_viewer->setRightToLeft(settings_store().global.direction.radioButtonRTL);
    // Called directly because setting the counter to the value it already has would send no
    // signal.
    if (m_result)
        changeCurrentHit(m_hitLocation->value());
}

// At the last hit the spin box's upper limit holds the value, so nothing changes.
void File::nextHit() { m_hitLocation->setValue(m_hitLocation->value() + 1); }

void File::previousHit()
{
    if (m_hitLocation->value() > 0)
        m_hitLocation->setValue(m_hitLocation->value() - 1);
}

void File::showFile(qint64 doc_id, const QList<QList<qint64>> &hits, int hit_position)
{
    RunContext ctx; // warnings and time of a jump are not reported
    // Renders on the calling thread with empty context and SQL parameters. Without a record the
    // document shown before stays.
    std::optional<FileResult> rendered = run_file(fileParams(doc_id), ContextParams(), SQLParams(), ctx);
    if (!rendered)
        return;
    FileResult result = std::move(*rendered);
    // The hits come from the calling tool and replace those of the rendering; the count must
    // follow the list, as it sets the counter's range.
    result.hit_ids = hits;
    result.hit_count = int(hits.size());
    showRecord(std::move(result));
    // Here hit_position counts from 0 and -1 keeps the first hit, which showRecord has already
    // chosen. Position 3 sets the counter to 4.
    if (hit_position != -1)
        m_hitLocation->setValue(hit_position + 1);
}

void File::jumpFromHit(int index)
{
    // The index comes from an anchor in the text, so it is checked against the current record
    // before use.
    if (!m_result || index < 0 || index >= m_result->hit_ids.size())
        return;
    // Matches a tag only at the very start of a token: "<a name=\"2\">word</a>" is cut down to
    // "word" together with the removal of the closing tag below.
    static const QRegularExpression firstTag(QStringLiteral("^<[^>]*>"));
    QStringList words;
    for (qint64 position : m_result->hit_ids.at(index)) {
        if (position < 0 || position >= m_result->file_contents.size())
            continue;
        QString text = m_result->file_contents.at(position);
        text.remove(firstTag);
        text.remove(QStringLiteral("</a>"));
        words << text;
    }
    Q_EMIT signalJumpToKwic(words.join(QLatin1Char(' ')));
}

void File::clearViewer() { m_viewer->clear_view(); }

ToolSettingsPage *File::createSettingsPage(QWidget *parent) { return new FileSettingsViewer(preferences(), parent); }

void File::clear_tool()
{
    {
        // Blocked so that emptying the counter does not mark and draw the old record once more.
        const QSignalBlocker block(m_hitLocation);
        m_hitLocation->setValue(0);
        m_hitLocation->setRange(0, 0);
        m_hitLocation->setEnabled(false);
    }
    setHitLocation(0);
    m_result.reset();
    SearchTool::clear_tool();
}

ToolContents File::save_contents()
{
    return {QStringLiteral(".txt"), m_viewer->textBrowser()->toPlainText(), QImage()};
}

void File::copy_contents() { m_viewer->textBrowser()->copy(); }

void File::select_all_contents() { m_viewer->textBrowser()->selectAll(); }
