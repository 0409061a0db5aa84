// The corpus library tree: scan, folder rows, statuses, roles, choosing, sorting and painting.
#include "corpus_manager/tree_widget_corpus_library.h"

#include "library/available_corpora.h"
#include "library/corpus_library.h"
#include "settings/get_base_names.h"
#include "settings/global_settings.h"
#include "widgets/message_box.h"
#include "widgets/worker_launcher.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmapCache>
#include <QStyledItemDelegate>
#include <variant>

namespace {

// The painting code compares these with the status text stored on a row, so they must match
// exactly what the model's status functions return. A database row whose status matches none of
// them gets a black circle.
const QString kReady = QStringLiteral("Ready");
const QString kAvailable = QStringLiteral("Available");
const QString kDownload = QStringLiteral("Download");
const QString kDelete = QStringLiteral("Delete");
const QString kAction = QStringLiteral("Action");
const QString kListSuffix = QStringLiteral(" (List)");

// Runs `f` with the tree's item-change handling suspended.
template<typename F>
void suspended(bool &flag, F f)
{
    // The old value is restored instead of plain false because calls nest: build_tree() runs
    // refreshRows() inside its own suspended block, and handling must stay off until the outer
    // block ends.
    const bool old = flag;
    flag = true;
    f();
    flag = old;
}

// Natural key element: a number or a lower-case text.
using KeyPart = std::variant<qint64, QString>;

// Cuts the text wherever ASCII digits and other characters meet. "Corpus10b" gives "corpus", 10,
// "b", and "Corpus2" gives "corpus", 2, so Corpus2 sorts before Corpus10 although plain text order
// would reverse them.
QList<KeyPart> naturalKey(const QString &text)
{
    QList<KeyPart> key;
    QString run;
    bool digits = false;
    const auto flush = [&] {
        // Happens when the text starts with a digit: the kind changes before anything has been
        // collected.
        if (run.isEmpty())
            return;
        if (digits)
            key << KeyPart(run.toLongLong());
        else
            key << KeyPart(run.toLower());
        run.clear();
    };
    for (const QChar ch : text) {
        // Digits of other scripts stay in the text runs, so toLongLong() is handed ASCII digits
        // only.
        const bool d = ch.isDigit() && ch.unicode() < 128;
        if (d != digits)
            flush();
        // Set after the flush, which still needs the kind of the run that has just ended.
        digits = d;
        run += ch;
    }
    flush();
    return key;
}

// Rows compare by the natural keys of the columns in the tree's sort-column list.
class CorpusLibraryItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const auto *tree = qobject_cast<const TreeWidgetCorpusLibrary *>(treeWidget());
        // An item that is not in a tree compares by its name column alone.
        const QList<int> columns = tree ? tree->sort_columns() : QList<int>{0};
        const QList<KeyPart> a = key(*this, columns);
        const QList<KeyPart> b = key(other, columns);
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i].index() != b[i].index())
                return false; // a number meeting a text: not smaller
            if (a[i] < b[i])
                return true;
            if (b[i] < a[i])
                return false;
        }
        // When all shared parts are equal, the shorter key comes first: "corpus" before "corpus2".
        return a.size() < b.size();
    }

private:
    // Joins the column keys in the order of the list, so a later column decides only where the
    // earlier ones are equal.
    static QList<KeyPart> key(const QTreeWidgetItem &item, const QList<int> &columns)
    {
        QList<KeyPart> out;
        for (int c : columns) {
            // The size column compares by the raw number in kSizeRole, because its text is
            // formatted for reading. Folders store 0 there and so compare as the smallest size.
            if (c == 0)
                out << naturalKey(item.text(0));
            else if (c == 2)
                out << KeyPart(item.data(0, TreeWidgetCorpusLibrary::kSizeRole).toLongLong());
            else
                out << naturalKey(item.text(c));
        }
        return out;
    }
};

// An icon of the resource folder, loaded once (null when the file is missing).
QPixmap resourceIcon(const QString &relative)
{
    const QString path = GetBaseNames::get_resource_path(relative);
    QPixmap pixmap;
    // A failed load is not cached, so a missing file is tried again at the next paint.
    // QPixmapCache may also drop an icon, which is then simply reloaded.
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

// Draws the status circle (and the download or delete overlay) in place of the check box.
class CorpusLibraryDelegate : public QStyledItemDelegate {
public:
    explicit CorpusLibraryDelegate(TreeWidgetCorpusLibrary *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the name column of rows with a check state is drawn here; every other cell keeps
        // the standard look.
        if (index.column() != 0 || !index.data(Qt::CheckStateRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // This copy loses its text and check box, so the style paints just the rest of the cell,
        // such as background and selection. Circle and text are drawn by hand below.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QStyle *style = opt.widget ? opt.widget->style() : nullptr;
        const QString text = opt.text;
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        // A second copy that keeps the check box and the text, since the style needs both to work
        // out their rectangles.
        QStyleOptionViewItem checkOpt = option;
        initStyleOption(&checkOpt, index);
        const QRect check = style ? style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &checkOpt, opt.widget)
                                  : QRect(opt.rect.topLeft(), QSize(16, 16));
        const QTreeWidgetItem *item = m_tree->itemFromIndex(index);
        const QColor color = m_tree->status_color(item);
        // The view uses the same painter for other cells, so the pen, brush, font and render hint
        // must be put back by restore() at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPixmap border = resourceIcon(QStringLiteral("icons/available_with_border.png"));
        if (!border.isNull())
            painter->drawPixmap(
                QRect(check.left(), check.center().y() - check.height() / 2, check.width(), check.height()), border);
        painter->setPen(QPen(color, 1));
        painter->setBrush(color);
        // The circle is smaller than the check box and sits left of its centre: a 16 by 16 box
        // leaves 16-3-6 = 7 wide and 16-4-4 = 8 high.
        painter->drawEllipse(check.adjusted(3, 4, -6, -4));
        const QString status = TreeWidgetCorpusLibrary::status_of(item);
        QString overlay;
        // Pixels by which the overlay is moved to the left of the check rectangle.
        int shift = 3;
        if (status == QLatin1String("Download"))
            overlay = QStringLiteral("icons/arrow_down.png");
        else if (status == QLatin1String("Delete")) {
            overlay = QStringLiteral("icons/cross.png");
#ifndef Q_OS_MACOS
            shift = 1;
#endif
        }
        if (!overlay.isEmpty()) {
            const QPixmap pix = resourceIcon(overlay);
            if (!pix.isNull())
                painter->drawPixmap(check.translated(-shift, 0), pix);
        }
        // Text, elided within the text rectangle less the focus-frame margin plus 1 on each side.
        QRect textRect = style ? style->subElementRect(QStyle::SE_ItemViewItemText, &checkOpt, opt.widget) : opt.rect;
        const int margin = (style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) : 0) + 1;
        textRect.adjust(margin, 0, -margin, 0);
        const Qt::Alignment align = index.data(Qt::TextAlignmentRole).isValid()
                                        ? Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt())
                                        : (Qt::AlignLeft | Qt::AlignVCenter);
        QPalette::ColorRole role = QPalette::Text;
#ifndef Q_OS_WIN
        // On Windows the text of a selected row keeps the normal text colour.
        if (opt.state & QStyle::State_Selected)
            role = QPalette::HighlightedText;
#endif
        painter->setPen(opt.palette.color(role));
        painter->setFont(opt.font);
        painter->drawText(textRect, int(align), opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        painter->restore();
    }

private:
    TreeWidgetCorpusLibrary *m_tree;
};

QString capitalisedFolder(const QString &name)
{
    if (name == QLatin1String("default"))
        return QStringLiteral("Default");
    if (name == QLatin1String("user"))
        return QStringLiteral("User");
    return name;
}

} // namespace

TreeWidgetCorpusLibrary::TreeWidgetCorpusLibrary(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("treeWidgetCorpusLibrary"));
    set_header();
    setItemDelegate(new CorpusLibraryDelegate(this));
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    connect(this, &QTreeWidget::itemChanged, this, &TreeWidgetCorpusLibrary::on_data_changed);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { on_double_click(item); });
    connect(header(), &QHeaderView::sectionClicked, this, &TreeWidgetCorpusLibrary::on_header_clicked);
    // Default colours, so that rows can be painted before set_colors() is called with the user's
    // settings.
    set_colors(ColorsSettings{});
    m_launcher = new WorkerLauncher(this);
    connect(m_launcher, &WorkerLauncher::signalThreadFinished, this, &TreeWidgetCorpusLibrary::jobFinished);
}

// The launcher is a child of the tree. Left to QObject's destructor, it would be deleted only
// after the members of this class are gone.
TreeWidgetCorpusLibrary::~TreeWidgetCorpusLibrary()
{
    stop_update();
    // Waits for the job's thread while the tree is still whole.
    delete m_launcher;
}

void TreeWidgetCorpusLibrary::set_header()
{
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("Available Corpora (.db)"), QStringLiteral("Status"), QStringLiteral("Corpus Size"),
                     QString()});
    // The hidden column holds a database's path within the library and is empty for folders.
    // databaseItems() tells the two apart by this text, and it is the key for looking up model
    // entries.
    setColumnHidden(kPathColumn, true);
    header()->setStretchLastSection(false);
}

// Only stores the folders; the rows stay as they are until build_tree() scans again.
void TreeWidgetCorpusLibrary::set_corpus_library(const CorpusLibraryFolders &folders) { m_library = folders; }

void TreeWidgetCorpusLibrary::set_colors(const ColorsSettings &colors)
{
    m_colors = {{QStringLiteral("tar"), QColor(colors.labelTarColor)},
                {QStringLiteral("ref"), QColor(colors.labelRefColor)},
                {QStringLiteral("ready"), QColor(colors.labelReadyColor)},
                {QStringLiteral("download"), QColor(colors.labelDownloadColor)},
                {QStringLiteral("available"), QColor(colors.labelAvailableColor)},
                {QStringLiteral("delete"), QColor(colors.labelDeleteColor)},
                {QStringLiteral("parent"), QColor(colors.labelReadyParentColor)},
                {QStringLiteral("tri"), QColor(colors.labelTriStateColor)}};
    // Colours are looked up during painting, so a repaint is enough and no row has to change.
    viewport()->update();
}

QColor TreeWidgetCorpusLibrary::status_color(const QTreeWidgetItem *item) const
{
    if (!item)
        return Qt::black;
    const QString status = status_of(item);
    const QString role = role_of(item);
    // A folder takes its colour from its check state first, which follows its children. Its own
    // status counts only when nothing below it is ticked.
    if (item->childCount() > 0) {
        const Qt::CheckState state = item->checkState(0);
        if (state == Qt::Checked)
            return m_colors.value(QStringLiteral("parent"));
        if (state == Qt::PartiallyChecked)
            return m_colors.value(QStringLiteral("tri"));
        return status == kAction ? m_colors.value(QStringLiteral("delete"))
                                 : m_colors.value(QStringLiteral("available"));
    }
    // The role matters only for a ready corpus; with any other status the status alone picks the
    // colour.
    if (status == kReady)
        return role == QLatin1String("Target")      ? m_colors.value(QStringLiteral("tar"))
               : role == QLatin1String("Reference") ? m_colors.value(QStringLiteral("ref"))
                                                    : m_colors.value(QStringLiteral("ready"));
    if (status == kDownload)
        return m_colors.value(QStringLiteral("download"));
    if (status == kAvailable)
        return m_colors.value(QStringLiteral("available"));
    if (status == kDelete)
        return m_colors.value(QStringLiteral("delete"));
    return Qt::black;
}

QString TreeWidgetCorpusLibrary::status_of(const QTreeWidgetItem *item)
{
    // The user role of column 0 holds the pair status, role. value() returns an empty text when
    // the list is missing or too short, so a row without data is harmless.
    return item ? item->data(0, Qt::UserRole).toStringList().value(0) : QString();
}

QString TreeWidgetCorpusLibrary::role_of(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toStringList().value(1) : QString();
}

void TreeWidgetCorpusLibrary::set_installed_corpora() { m_installed = m_library.scan(); }

// Scans the library, merges the result with the offered corpora in the model and creates all rows
// anew from the model's entries. Items from before the call are deleted by clear(), so no pointer
// to them may be kept.
void TreeWidgetCorpusLibrary::build_tree()
{
    set_installed_corpora();
    QList<OfferedCorpus> offered;
    if (m_showAvailable) {
        // A list that cannot be read or is not a list of corpora offers nothing.
        if (const auto list = read_available_corpora(m_library.available_list(m_availableListName), m_strictDecoding))
            offered = list->corpora;
    }
    m_model.rebuild(m_installed, offered);
    // Filling in rows emits itemChanged, which on_data_changed() would otherwise take for the user
    // ticking boxes and pass on to the model.
    suspended(m_suspended, [&] {
        // Sorting is off while rows are added, so that they are not moved around during the build;
        // it is switched on again once all texts are final.
        setSortingEnabled(false);
        clear();
        QHash<QString, QTreeWidgetItem *> byPrefix;
        for (const LibraryEntry &entry : m_model.entries()) {
            const QStringList parts = entry.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            QString prefix;
            QTreeWidgetItem *parent = nullptr;
            // Walks down the path and creates a row for each prefix not seen yet.
            // "default/en/x.db" gives "default", "default/en" and "default/en/x.db"; a following
            // "default/en/y.db" reuses the two folders and adds one row.
            for (qsizetype i = 0; i < parts.size(); ++i) {
                prefix += (i ? QStringLiteral("/") : QString()) + parts[i];
                if (QTreeWidgetItem *existing = byPrefix.value(prefix)) {
                    parent = existing;
                    continue;
                }
                auto *item = parent ? new CorpusLibraryItem(parent) : new CorpusLibraryItem(this);
                item->setText(0, parts[i]);
                const bool leaf = i == parts.size() - 1;
                item->setData(0, Qt::UserRole, QStringList{QString(), QString()});
                item->setData(0, kSizeRole, leaf ? entry.size : qint64(0));
                // Folders keep their raw prefix here because their visible name is changed below,
                // while folder_status() is asked by prefix.
                item->setData(0, kPrefixRole, leaf ? QString() : prefix);
                item->setText(2, leaf ? corpus_size_text(entry.size) : QString());
                item->setText(kPathColumn, leaf ? prefix : QString());
                item->setCheckState(0, Qt::Unchecked);
                // Rows at the top level lack the user-checkable flag, so the user cannot tick them
                // directly. Auto-tristate makes a folder's box follow its children.
                if (parent)
                    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                                   | Qt::ItemIsAutoTristate);
                else
                    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate);
                byPrefix.insert(prefix, item);
                parent = item;
            }
        }
        // Done after all rows exist, since a folder is recognised by having children. "default"
        // becomes "Default (List)"; a name already ending in the suffix does not get it twice.
        for (QTreeWidgetItem *item : std::as_const(byPrefix)) {
            if (item->childCount() > 0) {
                QString name = item->text(0);
                if (name.endsWith(kListSuffix))
                    name.chop(kListSuffix.size());
                item->setText(0, capitalisedFolder(name) + kListSuffix);
            }
        }
        refreshRows();
        expand_first();
        setSortingEnabled(true);
        // Brings back the column last clicked, with the header's current direction, so a rebuild
        // keeps the user's order.
        sortByColumn(m_sortColumns.value(0), header()->sortIndicatorOrder());
        for (int c = 0; c < 3; ++c) {
            resizeColumnToContents(c);
            setColumnWidth(c, columnWidth(c) + 20);
        }
    });
    announce();
}

void TreeWidgetCorpusLibrary::expand_first()
{
    if (m_expansion == QLatin1String("Expand all levels")) {
        expandAll();
    } else {
        // Everything is closed first, so "Expand level 1" opens the top rows only. Any other
        // setting leaves the whole tree closed.
        collapseAll();
        if (m_expansion == QLatin1String("Expand level 1"))
            for (int i = 0; i < topLevelItemCount(); ++i)
                topLevelItem(i)->setExpanded(true);
    }
}

QList<QTreeWidgetItem *> TreeWidgetCorpusLibrary::databaseItems() const
{
    QList<QTreeWidgetItem *> out;
    // The iterator accepts only a non-const tree, hence the cast; nothing is modified here.
    for (QTreeWidgetItemIterator it(const_cast<TreeWidgetCorpusLibrary *>(this)); *it; ++it)
        if (!(*it)->text(kPathColumn).isEmpty())
            out << *it;
    return out;
}

QTreeWidgetItem *TreeWidgetCorpusLibrary::item_for_path(const QString &relative_path) const
{
    if (relative_path.isEmpty())
        return nullptr;
    for (QTreeWidgetItem *item : databaseItems())
        if (item->text(kPathColumn) == relative_path)
            return item;
    return nullptr;
}

// Copies status, role and tick from the model into the rows. With `only` set, just that row and
// the folders above it are updated; otherwise all databases and folders are.
void TreeWidgetCorpusLibrary::refreshRows(QTreeWidgetItem *only)
{
    suspended(m_suspended, [&] {
        const QList<QTreeWidgetItem *> rows = only ? QList<QTreeWidgetItem *>{only} : databaseItems();
        for (QTreeWidgetItem *item : rows) {
            const LibraryEntry *entry = m_model.entry(item->text(kPathColumn));
            const QString status = entry ? library_status_text(entry->status) : QString();
            const QString role = entry ? entry->role : QString();
            item->setData(0, Qt::UserRole, QStringList{status, role});
            // A role takes the place of the status in the column, so a ready corpus chosen as
            // target shows "Target". The real status stays in the user role for painting.
            item->setText(1, role.isEmpty() ? status : role);
            // A path unknown to the model gives a blank, unticked row.
            item->setCheckState(0, entry && entry->ticked() ? Qt::Checked : Qt::Unchecked);
            if (only)
                for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
                    updateFolder(p);
        }
        if (!only)
            for (QTreeWidgetItemIterator it(this); *it; ++it)
                if ((*it)->childCount() > 0)
                    updateFolder(*it);
    });
    viewport()->update();
}

// Writes to column 0 and therefore emits itemChanged; call it with item handling suspended, as the
// callers here do.
void TreeWidgetCorpusLibrary::updateFolder(QTreeWidgetItem *folder)
{
    folder->setText(1, QString());
    folder->setData(0, Qt::UserRole,
                    QStringList{m_model.folder_status(folder->data(0, kPrefixRole).toString()), QString()});
}

void TreeWidgetCorpusLibrary::announce()
{
    // Both roles are sent each time, even if only one has changed, so receivers must cope with
    // repeated values.
    for (const QString &role : {QStringLiteral("Target"), QStringLiteral("Reference")}) {
        const QString rel = get_path_for_active_status(role);
        Q_EMIT signalChosenCorpus(m_library.absolute_path(rel), role);
    }
}

void TreeWidgetCorpusLibrary::set_path_to_active_status(const QString &relative_path, const QString &role)
{
    // If the model refuses the change, rows stay untouched and no signal is sent.
    if (!m_model.set_role(relative_path, role))
        return;
    refreshRows();
    announce();
}

void TreeWidgetCorpusLibrary::remove_active_status(const QString &role)
{
    m_model.remove_role(role);
    refreshRows();
    announce();
}

void TreeWidgetCorpusLibrary::swap_corpora()
{
    m_model.swap_roles();
    refreshRows();
    announce();
}

QString TreeWidgetCorpusLibrary::get_path_for_active_status(const QString &role) const
{
    return m_model.path_for_role(role);
}

void TreeWidgetCorpusLibrary::on_data_changed(QTreeWidgetItem *item, int column)
{
    // Ticks live in column 0, so changes to the other columns are ignored.
    if (m_suspended || column != 0 || !item)
        return;
    // Ticking a folder makes Qt set the boxes of its children, and each database whose box changes
    // arrives here by itself. The folder therefore only refreshes its status and must not toggle
    // anything.
    if (item->childCount() > 0) {
        suspended(m_suspended, [&] { updateFolder(item); });
        return;
    }
    if (!m_model.toggle(item->text(kPathColumn)))
        return;
    // The model decides what the toggle means; the box and texts are then written back from its
    // entry, not taken from the click.
    refreshRows(item);
    suspended(m_suspended, [&] {
        resizeColumnToContents(1);
        setColumnWidth(1, columnWidth(1) + 20);
    });
    announce();
    Q_EMIT signalStatusUpdate(m_model.has_pending());
}

void TreeWidgetCorpusLibrary::on_double_click(QTreeWidgetItem *item)
{
    if (!item || item->childCount() > 0)
        return;
    // choose() reports failure through a warning text; an empty one means the corpus has been
    // given the default role.
    if (const QString warning = m_model.choose(item->text(kPathColumn), m_defaultRole); !warning.isEmpty()) {
        open_warning(this, warning);
        return;
    }
    refreshRows();
    announce();
}

void TreeWidgetCorpusLibrary::on_header_clicked(int column)
{
    // The clicked column moves to the front and the earlier ones stay as tie-breakers: from {0},
    // clicking 2 gives {2, 0}, then clicking 1 gives {1, 2, 0}.
    m_sortColumns.removeAll(column);
    m_sortColumns.prepend(column);
    // Rows compare by m_sortColumns, so the sort has to run after the list has been changed.
    sortByColumn(column, header()->sortIndicatorOrder());
}
