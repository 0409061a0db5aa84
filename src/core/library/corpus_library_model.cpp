// The library's statuses, roles and pending sets, and the rules of ticking and choosing.
#include "library/corpus_library_model.h"

// Keeps the library's rows, with a hash from path to row number and two sets of paths waiting for
// download or deletion. A rebuild makes the rows afresh and carries over roles and marks, which
// live on as paths; clicks then change a row's status and the sets together. A role sits on one
// row at most and only on a Ready one, which toggle, choose and set_role preserve between them. An
// update reads the pending lists, clears them and relies on the next rebuild to renew the rows.
QString library_status_text(LibraryStatus status)
{
    switch (status) {
    case LibraryStatus::Ready: return QStringLiteral("Ready");
    case LibraryStatus::Available: return QStringLiteral("Available");
    case LibraryStatus::Download: return QStringLiteral("Download");
    case LibraryStatus::Delete: return QStringLiteral("Delete");
    case LibraryStatus::None: break;
    }
    return {};
}

void CorpusLibraryModel::rebuild(const QList<InstalledCorpus> &installed, const QList<OfferedCorpus> &offered)
{
    // Both paths are copied out before the rows are cleared, because the roles are stored only in
    // the rows.
    const QString target = path_for_role(QStringLiteral("Target"));
    const QString reference = path_for_role(QStringLiteral("Reference"));
    m_entries.clear();
    m_index.clear();
    for (const InstalledCorpus &c : installed) {
        if (m_index.contains(c.relative_path))
            continue;
        m_index.insert(c.relative_path, m_entries.size());
        m_entries.append({c.relative_path, c.size, LibraryStatus::Ready, QString()});
    }
    // The folders of the rows: an offered name that is one of them, or lies below a row, has no place in the tree.
    QSet<QString> folders;
    // Collects each parent folder of a path: "default/books/novel.db" adds "default" and
    // "default/books".
    const auto addFolders = [&folders](const QString &path) {
        for (qsizetype slash = path.indexOf(QLatin1Char('/')); slash >= 0;
             slash = path.indexOf(QLatin1Char('/'), slash + 1))
            folders.insert(path.left(slash));
    };
    for (const LibraryEntry &e : std::as_const(m_entries))
        addFolders(e.path);
    for (const OfferedCorpus &c : offered) {
        const QString path = QStringLiteral("default/") + c.key;
        // True when a parent of the offered path is itself a row: with a row "default/a.db", the
        // offer "a.db/b.db" would need that database to be a folder.
        const bool belowRow = [&] {
            for (qsizetype slash = path.indexOf(QLatin1Char('/')); slash >= 0;
                 slash = path.indexOf(QLatin1Char('/'), slash + 1))
                if (m_index.contains(path.left(slash)))
                    return true;
            return false;
        }();
        if (m_index.contains(path) || folders.contains(path) || belowRow)
            continue;
        // Each accepted offer counts at once, so of two offers that exclude each other the earlier
        // one in the list stays.
        addFolders(path);
        m_index.insert(path, m_entries.size());
        m_entries.append({path, c.size, LibraryStatus::Available, QString()});
    }
    // Puts the deletion marks back on the new rows, which all start as Ready or Available. A path
    // that is gone or no longer installed is dropped from the set; erase returns the next element,
    // so only the other branch advances.
    for (auto it = m_toDelete.begin(); it != m_toDelete.end();) {
        LibraryEntry *e = find(*it);
        if (e && e->status == LibraryStatus::Ready) {
            e->status = LibraryStatus::Delete;
            ++it;
        } else {
            it = m_toDelete.erase(it);
        }
    }
    // The same for downloads: a corpus that has been installed since is now Ready, and so its mark
    // is dropped.
    for (auto it = m_toDownload.begin(); it != m_toDownload.end();) {
        LibraryEntry *e = find(*it);
        if (e && e->status == LibraryStatus::Available) {
            e->status = LibraryStatus::Download;
            ++it;
        } else {
            it = m_toDownload.erase(it);
        }
    }
    // Comes after the marks, since set_role refuses a row that is not Ready; the role of an
    // uninstalled corpus lapses here.
    set_role(target, QStringLiteral("Target"));
    set_role(reference, QStringLiteral("Reference"));
}

// The pointer leads into the row list and is valid only until the next rebuild.
LibraryEntry *CorpusLibraryModel::find(const QString &path)
{
    const auto it = m_index.constFind(path);
    return it == m_index.cend() ? nullptr : &m_entries[*it];
}

// The cast lets both versions share one lookup; find changes no row, and the result goes out as
// const.
const LibraryEntry *CorpusLibraryModel::entry(const QString &path) const
{
    return const_cast<CorpusLibraryModel *>(this)->find(path);
}

// Moves the row one step and keeps the pending sets in line with its status. A Ready row with a
// role needs two clicks to be marked for deletion: the first clears the role, the second sets
// Delete.
bool CorpusLibraryModel::toggle(const QString &path)
{
    LibraryEntry *e = find(path);
    if (!e)
        return false;
    switch (e->status) {
    case LibraryStatus::Ready:
        if (!e->role.isEmpty()) {
            e->role.clear(); // an active corpus is released, never deleted
        } else {
            e->status = LibraryStatus::Delete;
            m_toDelete.insert(path);
            m_toDownload.remove(path);
        }
        break;
    case LibraryStatus::Delete:
        e->status = LibraryStatus::Ready;
        m_toDelete.remove(path);
        m_toDownload.remove(path);
        break;
    case LibraryStatus::Available:
        e->status = LibraryStatus::Download;
        m_toDownload.insert(path);
        break;
    case LibraryStatus::Download:
        e->status = LibraryStatus::Available;
        m_toDelete.remove(path);
        m_toDownload.remove(path);
        break;
    case LibraryStatus::None: break;
    }
    return true;
}

QString CorpusLibraryModel::choose(const QString &path, const QString &role)
{
    LibraryEntry *e = find(path);
    if (!e)
        return {};
    switch (e->status) {
    case LibraryStatus::Available:
        return QStringLiteral(
            "This corpus is not yet downloaded. Click the checkbox to mark the corpus for "
            "downloading and then click the 'Update' button to update the corpus library.");
    case LibraryStatus::Download:
        return QStringLiteral("The corpus is not yet downloaded. Update the corpus library first.");
    case LibraryStatus::Delete: return QStringLiteral("The corpus is marked for deletion.");
    case LibraryStatus::Ready:
        if (e->role == role)
            e->role.clear(); // a second choice releases the corpus
        else
            set_role(path, role);
        break;
    case LibraryStatus::None: break;
    }
    return {};
}

bool CorpusLibraryModel::set_role(const QString &path, const QString &role)
{
    LibraryEntry *e = find(path);
    if (!e || e->status != LibraryStatus::Ready)
        return false;
    // The old holder is cleared first; the other way round, this call would wipe the role just
    // given.
    remove_role(role);
    e->role = role;
    return true;
}

void CorpusLibraryModel::remove_role(const QString &role)
{
    for (LibraryEntry &e : m_entries)
        if (e.role == role)
            e.role.clear();
}

// Works from the two saved paths and clears both roles before setting the new ones. If only A is
// the target, A becomes the reference and there is no target afterwards, because find gives
// nullptr for the empty path.
void CorpusLibraryModel::swap_roles()
{
    const QString target = path_for_role(QStringLiteral("Target"));
    const QString reference = path_for_role(QStringLiteral("Reference"));
    if (LibraryEntry *t = find(target))
        t->role.clear();
    if (LibraryEntry *r = find(reference))
        r->role.clear();
    if (LibraryEntry *r = find(reference))
        r->role = QStringLiteral("Target");
    if (LibraryEntry *t = find(target))
        t->role = QStringLiteral("Reference");
}

// An empty `role` is ruled out, as it would otherwise match the first row without a role.
QString CorpusLibraryModel::path_for_role(const QString &role) const
{
    for (const LibraryEntry &e : m_entries)
        if (!role.isEmpty() && e.role == role)
            return e.path;
    return {};
}

// The added "/" keeps "default/books2/a.db" from counting as part of "default/books". A folder
// without rows gives "No Action".
QString CorpusLibraryModel::folder_status(const QString &prefix) const
{
    const QString below = prefix + QLatin1Char('/');
    for (const LibraryEntry &e : m_entries)
        if (e.path.startsWith(below) && e.status != LibraryStatus::Available)
            return QStringLiteral("Action");
    return QStringLiteral("No Action");
}

// The set has no defined order, so the copy is sorted to give the same list each time.
QStringList CorpusLibraryModel::to_download() const
{
    QStringList out(m_toDownload.begin(), m_toDownload.end());
    natural_sort(out);
    return out;
}

QStringList CorpusLibraryModel::to_delete() const
{
    QStringList out(m_toDelete.begin(), m_toDelete.end());
    natural_sort(out);
    return out;
}

// Rebuild restores marks from these sets alone, so once they are empty the old marks vanish with
// the old rows.
void CorpusLibraryModel::clear_pending()
{
    m_toDownload.clear();
    m_toDelete.clear();
}
