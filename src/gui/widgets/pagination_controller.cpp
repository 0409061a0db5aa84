// Implements the paging bar: its label texts, button rules and page moves.
#include "widgets/pagination_controller.h"

#include "settings/settings_group.h"
#include "shell/settings_io.h"
#include "widgets/caption_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
// Tracks which part of a result is on show and turns it into a label, button states and a row
// range. The owner passes the first row and total to set_pagination, then reads
// get_pagination_range to fill its view. The page buttons move the first row, refresh the bar and
// only then emit signalPageChanged, so a listener reads the new range. The page size comes from
// the combo box, bound to a settings group, unless an override is set.
const QString kDefaultPageSize = QStringLiteral("100 hits");
// Serves as the combo box's object name and as the key looked up in the given preferences; it must
// equal the field name in PagingPreferences.
const QString kSetting = QStringLiteral("comboBoxPageSize");

// The page size of a paging bar that no tool's Preferences holds.
struct PagingPreferences : SettingsRecord<PagingPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    QString comboBoxPageSize = kDefaultPageSize; // the page-size box
    static const FieldTable &fields()
    {
        static const FieldTable table{LEX_SETTING(comboBoxPageSize)};
        return table;
    }
};
} // namespace

const QStringList &PaginationController::pageSizeTexts()
{
    // Apart from "All hits", an entry must begin with its number and a space, since
    // pageSizeFromText parses that part.
    static const QStringList texts{"All hits", "10 hits", "50 hits", "100 hits", "500 hits", "1000 hits", "5000 hits"};
    return texts;
}

// Returns -1 for all rows, a value the other methods test before doing any arithmetic. "500 hits"
// gives 500; a text without a leading positive number gives 100.
int PaginationController::pageSizeFromText(const QString &text)
{
    if (text == QLatin1String("All hits"))
        return -1;
    bool ok = false;
    const int size = text.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    return ok && size > 0 ? size : 100;
}

PaginationController::PaginationController(SettingsGroup *preferences, QWidget *parent) : QWidget(parent)
{
    QLabel *title = caption_label(QStringLiteral("Page Size"), this);

    comboBoxPageSize = new QComboBox(this);
    comboBoxPageSize->setObjectName(kSetting);
    comboBoxPageSize->addItems(pageSizeTexts());
    comboBoxPageSize->setCurrentText(kDefaultPageSize);

    pushButtonPrevious = new QPushButton(this);
    pushButtonPrevious->setObjectName(QStringLiteral("pushButtonPrevious"));
    pushButtonPrevious->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    labelPosition = new QLabel(this);
    labelPosition->setObjectName(QStringLiteral("labelPosition"));
    labelPosition->setStyleSheet(
        QStringLiteral("QLabel { background-color: white; color: black; "
                       "border: 1px solid lightgrey; }"));
    labelPosition->setMinimumWidth(100);
    labelPosition->setAlignment(Qt::AlignCenter);
    pushButtonNext = new QPushButton(this);
    pushButtonNext->setObjectName(QStringLiteral("pushButtonNext"));
    pushButtonNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(comboBoxPageSize);
    layout->addWidget(pushButtonPrevious);
    layout->addWidget(labelPosition);
    layout->addWidget(pushButtonNext);
    layout->addStretch();

    connect(pushButtonPrevious, &QPushButton::clicked, this, &PaginationController::showPreviousPage);
    connect(pushButtonNext, &QPushButton::clicked, this, &PaginationController::showNextPage);
    // Without a group that holds the page size, the bar creates and owns one, so the binder has
    // something to bind to in either case.
    if (!preferences || !preferences->contains(kSetting)) {
        m_ownGroup = std::make_unique<PagingPreferences>();
        preferences = m_ownGroup.get();
    }
    // The binder stores the chosen text and then emits this bar's valueChanged.
    m_io = new SettingsIO(this, *preferences);
    // This refreshes only the buttons. The label and first row are updated when the owner answers
    // valueChanged with set_pagination.
    connect(this, &PaginationController::valueChanged, this, &PaginationController::togglePaginationDisable);
    setupInterface();
}

// m_ownGroup is destroyed as a member after this body has run, so the binder, which was given a
// reference to that group, has to go first.
PaginationController::~PaginationController()
{
    delete m_io; // before the group it may own
}

void PaginationController::setupInterface()
{
    m_io->setValues();
    // A stored text that names no entry falls back to the default.
    if (comboBoxPageSize->currentIndex() < 0) {
        // With its signals blocked, the combo box does not announce the fallback as if the user
        // had chosen it.
        const QSignalBlocker block(comboBoxPageSize);
        comboBoxPageSize->setCurrentText(kDefaultPageSize);
    }
    // Position and total are forgotten here, so an owner that still has rows must call
    // set_pagination again.
    set_pagination(0, 0);
}

int PaginationController::getPageSizeAsInteger() const
{
    return m_override ? *m_override : pageSizeFromText(comboBoxPageSize->currentText());
}

// An empty optional returns to the combo box's size. Label and buttons follow, but the first row
// stays and no signal is emitted, so the caller has to refill its view.
void PaginationController::setPageSizeOverride(std::optional<int> size)
{
    m_override = size;
    writeLabel();
    togglePaginationDisable();
}

// firstRow counts from 1, with 0 for an empty result. No signal is emitted; the caller fills its
// rows itself.
void PaginationController::set_pagination(int firstRow, int total)
{
    m_firstRow = firstRow;
    m_total = total;
    writeLabel();
    togglePaginationDisable();
}

void PaginationController::writeLabel()
{
    const int size = getPageSizeAsInteger();
    int last = 0;
    if (m_total > 0)
        last = size == -1 ? m_total : std::min(m_firstRow + size - 1, m_total);
    // With first row 201, size 100 and total 250, last is the smaller of 300 and 250, giving "201
    // to 250 of 250 hits".
    labelPosition->setText(QStringLiteral("%1 to %2 of %3 %4")
                               .arg(m_firstRow)
                               .arg(last)
                               .arg(m_total)
                               .arg(m_total == 1 ? QStringLiteral("hit") : QStringLiteral("hits")));
}

std::pair<int, int> PaginationController::get_pagination_range() const
{
    const int size = getPageSizeAsInteger();
    // Turns the 1-based first row into a zero-based start and an excluded end: 201 of 250 at size
    // 100 gives 200 and 250. The lower bound of 0 covers the empty result, whose first row is 0.
    const int start = std::max(0, m_firstRow - 1);
    const int end = size == -1 ? m_total : std::min(start + size, m_total);
    return {start, std::max(start, end)};
}

void PaginationController::togglePaginationDisable()
{
    const int size = getPageSizeAsInteger();
    if (size == -1) {
        pushButtonPrevious->setEnabled(false);
        pushButtonNext->setEnabled(false);
        return;
    }
    // Previous needs a whole page before the first row, and next needs at least one row after this
    // page. At size 100 and total 250, row 101 enables both, while row 201 disables next, as 301
    // exceeds 250. An empty result disables both.
    pushButtonPrevious->setEnabled(m_firstRow - size >= 1);
    pushButtonNext->setEnabled(m_firstRow + size <= m_total);
}

void PaginationController::showPreviousPage()
{
    const int size = getPageSizeAsInteger();
    if (size == -1 || m_total == 0)
        return;
    // A step that would pass the start lands on row 1: from row 51 at size 100 it would otherwise
    // reach -49.
    m_firstRow = m_firstRow - size > 0 ? m_firstRow - size : 1;
    writeLabel();
    togglePaginationDisable();
    Q_EMIT signalPageChanged();
}

void PaginationController::showNextPage()
{
    const int size = getPageSizeAsInteger();
    // The same limit as for the button, so a call from elsewhere cannot move past the last page
    // either.
    if (size == -1 || m_firstRow + size > m_total)
        return;
    m_firstRow += size;
    writeLabel();
    togglePaginationDisable();
    Q_EMIT signalPageChanged();
}
