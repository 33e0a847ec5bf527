/*
 * Builds a static page: three paragraphs of explanation above a read-only grid giving the pair
 * numbers for three rounds at two tables. All the work is done once in the constructor. No signal
 * is connected and no value is kept, so there is nothing to refresh or read back.
 */
#include "program/wizards/windows/RevolvingSettingsPage.h"

#include "program/foundation/windows/DialogParts.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qm {

RevolvingSettingsPage::RevolvingSettingsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RevolvingSettings"));
    auto* drawn = new QTableWidget(3, 4, this);
    SetTabStops(*drawn, TabStops::Once);
    drawn->setObjectName(QStringLiteral("RevolvingTable"));
    drawn->setHorizontalHeaderLabels({QStringLiteral("Table 1 NS"), QStringLiteral("Table 1 EW"),
                                      QStringLiteral("Table 2 NS"), QStringLiteral("Table 2 EW")});
    drawn->setVerticalHeaderLabels({QStringLiteral("Round 1"), QStringLiteral("Round 2"), QStringLiteral("Round 3")});
    // Editing, selection and focus are all switched off, so the grid acts as a picture rather than
    // a control.
    drawn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    drawn->setSelectionMode(QAbstractItemView::NoSelection);
    drawn->setFocusPolicy(Qt::NoFocus);
    // Each row is a round; the columns are NS and EW at table 1, then NS and EW at table 2.
    // Team-mates sit in opposite directions at the two tables, so {1, 2, 4, 3} teams 1 with 3
    // against 2 and 4. The next rows team 1 with 4, then 1 with 2. Changing one number breaks this
    // rotation.
    const int pairs[3][4] = {{1, 2, 4, 3}, {1, 3, 2, 4}, {1, 4, 3, 2}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(QString::number(pairs[r][c]));
            item->setTextAlignment(Qt::AlignCenter);
            drawn->setItem(r, c, item);
        }
    drawn->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The table takes the size of its contents, and the left alignment in the layout keeps it from
    // being stretched across the page.
    drawn->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NamedLabel(
        this, QString(),
        QStringLiteral("This movement is suitable for four pairs wishing to play a \"revolving\" teams competition in "
                       "which each pair will play one match partnering each of the other pairs against the remaining "
                       "two pairs.  It completes in three rounds."),
        true));
    layout->addWidget(NamedLabel(this, QString(),
                                 QStringLiteral("Although this is, strictly speaking, a pairs movement, it should "
                                                "always be scored as a Field Butler to generate a realistic result."),
                                 true));
    layout->addWidget(NamedLabel(this, QString(),
                                 QStringLiteral("There are no options.  Pair 1 sit NS at table 1 throughout and the "
                                                "movement looks like this:"),
                                 true));
    layout->addWidget(drawn, 0, Qt::AlignLeft);
    layout->addStretch(1);
}

}  // namespace qm
