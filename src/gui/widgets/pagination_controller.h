// The paging bar of the results tables: page-size box, previous and next buttons and the position label.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QPushButton;
class SettingsGroup;
class SettingsIO;

// Lives on the GUI thread, owned by its viewer. The page-size box is bound by a SettingsIO binder to the
// setting `comboBoxPageSize` of the group given at construction (the owning tool's Preferences, not
// owned); without a group, or with one that has no such setting, it binds to a group of its own with
// the default "100 hits".
class PaginationController : public QWidget {
    Q_OBJECT
public:
    explicit PaginationController(SettingsGroup *preferences = nullptr, QWidget *parent = nullptr);
    ~PaginationController() override;

    // The box's entries in order; "All hits" means -1.
    static const QStringList &pageSizeTexts();
    static int pageSizeFromText(const QString &text);

    // Loads the page size from the settings, sets position 0 of 0, updates the buttons.
    void setupInterface();
    // Stores the first row (1-based, 0 without rows) and the total, writes the label, updates the buttons.
    void set_pagination(int firstRow, int total);
    // 0-based start and end (exclusive) of the current page, within 0..total.
    std::pair<int, int> get_pagination_range() const;
    int getCurrentPageRow() const { return m_firstRow; }
    int getNumberOfResults() const { return m_total; }
    int getPageSizeAsInteger() const;
    // A page size that takes the place of the box's (-1: all rows on one page) until cleared with
    // std::nullopt; the stored setting is left alone (KWIC shows a random sample on one page).
    void setPageSizeOverride(std::optional<int> size);
    // While the result is still being made (its first part shown): the label gives the total as "N+" and adds
    // ", still counting". Cleared by setupInterface.
    void setCounting(bool counting);
    bool isCounting() const { return m_counting; }
    void showPreviousPage();
    void showNextPage();
    // Enables previous and next by the current page.
    void togglePaginationDisable();

    QComboBox *comboBoxPageSize = nullptr;
    QPushButton *pushButtonPrevious = nullptr;
    QPushButton *pushButtonNext = nullptr;
    QLabel *labelPosition = nullptr;

Q_SIGNALS:
    // The previous or next button moved the page.
    void signalPageChanged();
    // The page size was changed (and stored in the settings); emitted by the binder.
    void valueChanged(QWidget *widget);

private:
    void writeLabel();

    std::unique_ptr<SettingsGroup> m_ownGroup; // the group without an owning tool
    SettingsIO *m_io = nullptr;
    int m_firstRow = 0;
    int m_total = 0;
    std::optional<int> m_override;
    bool m_counting = false;
};
