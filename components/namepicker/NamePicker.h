#pragma once
// NamePicker (Namewell): a list of player and pair names in columns that flow
// from left to right, sorted by their text, with a horizontal scroll bar when the
// columns do not fit. Entries are picked with the mouse or the arrow keys; the
// control raises signals carrying the entry's names, member ids and par score.
// Hosts create it through the component registry and reach it by member name.

#include "components/namepicker/NamePickerItems.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollBar;

namespace qm {

class NamePicker : public QWidget {
    Q_OBJECT
    // Colours are OLE colours (0x00BBGGRR, or 0x800000nn for a system colour).
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QFont Font READ Font WRITE setPickerFont)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 HighlightColour READ HighlightColour WRITE setHighlightColour)
    Q_PROPERTY(int SelectedItem READ SelectedItem WRITE setSelectedItem)
    Q_PROPERTY(int AllVisible READ AllVisible)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(quint32 RetiredColour READ RetiredColour WRITE setRetiredColour)
    Q_PROPERTY(int SelectCount READ SelectCount)
    Q_PROPERTY(int AllowMultiSelect READ AllowMultiSelect WRITE setAllowMultiSelect)
    Q_PROPERTY(int RightClickIndex READ RightClickIndex)

public:
    explicit NamePicker(QWidget* parent = nullptr);
    ~NamePicker() override;

    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 colour) { setColour(backColor_, colour); }
    QFont Font() const;
    void setPickerFont(const QFont& font);
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 colour) { setColour(foreColor_, colour); }
    quint32 HighlightColour() const { return highlightColour_; }
    void setHighlightColour(quint32 colour) { setColour(highlightColour_, colour); }
    quint32 RetiredColour() const { return retiredColour_; }
    void setRetiredColour(quint32 colour) { setColour(retiredColour_, colour); }
    int SelectedItem() const { return items_.firstSelected(); }
    void setSelectedItem(int index);
    int AllVisible() const { return scrollBar_ ? 0 : 1; }
    int Count() const { return items_.count(); }
    int SelectCount() const { return items_.selectCount(); }
    int AllowMultiSelect() const { return allowMultiSelect_ ? 1 : 0; }
    void setAllowMultiSelect(int on);
    int RightClickIndex() const { return rightClickIndex_; }

    Q_INVOKABLE void AddPlayer(const QString& PlayerName, int MemberID, double ParScore);
    Q_INVOKABLE void AddPair(const QString& PairName, int MemberID1, const QString& PlayerName1, int MemberID2,
                             const QString& PlayerName2, double ParScore);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void ScrollTo(const QString& StringStart);
    Q_INVOKABLE int IsPair(int Index) const;
    Q_INVOKABLE int MemberID(int Index) const;
    Q_INVOKABLE int PartnerID(int Index) const;
    Q_INVOKABLE double ParScore(int Index) const;
    Q_INVOKABLE QString Text(int Index) const;
    Q_INVOKABLE void MoveUp() { moveSelection(-1); }
    Q_INVOKABLE void MoveDown() { moveSelection(1); }
    Q_INVOKABLE void MoveLeft();
    Q_INVOKABLE void MoveRight();
    Q_INVOKABLE void SelectFirstStarting(const QString& StringStart);
    Q_INVOKABLE int Retired(int Index) const;
    Q_INVOKABLE void Retired(int Index, int value);
    Q_INVOKABLE int FindPlayer(int MemberID) const;
    Q_INVOKABLE int SelectedItemArray(int Index) const;

    // Where the trace file NamePicker.txt is written; nothing is written while the
    // folder does not exist. Starts as the diagnostics folder of the folder map.
    void setDiagnosticsFolder(const QString& folder) { diagnosticsFolder_ = folder; }
    QString diagnosticsFolder() const { return diagnosticsFolder_; }

    bool isSelected(int index) const
    {
        const NamePickerItem* item = items_.at(index);
        return item && item->selected;
    }
    // Picks the entry as a click on it does: it alone is selected and the clicked
    // event is raised. Assistive technology's press action comes here.
    void PickAsClicked(int index);

    // The last layout, for hosts that place things beside an entry.
    int rowsPerColumn() const { return rows_; }
    int scrollPosition() const { return scrollPos_; }
    int greatestScrollPosition() const { return maxScrollPos_; }
    // Where an item is drawn at the current scroll position (empty when it has no cell).
    QRect itemRect(int index);
    // Lays the columns out now when the items or the size changed since the last layout.
    void ensureLayout();

signals:
    void PairChosen(const QString& PairName, int MemberID1, const QString& PlayerName1, int MemberID2,
                    const QString& PlayerName2, double ParScore);
    void PlayerChosen(const QString& PlayerName, int MemberID, double ParScore);
    void PairClicked(const QString& PairName, int MemberID1, const QString& PlayerName1, int MemberID2,
                     const QString& PlayerName2, double ParScore);
    void PlayerClicked(const QString& PlayerName, int MemberID, double ParScore);
    void PairRightClicked(int xco, int yco, const QString& PairName, int MemberID1, const QString& PlayerName1,
                          int MemberID2, const QString& PlayerName2, double ParScore);
    void PlayerRightClicked(int xco, int yco, const QString& PlayerName, int MemberID, double ParScore);
    void ScrollbarChange(short ScrollbarVisible);
    void ClickInEmptySpace(int xco, int yco);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Windows-style rectangle: right and bottom lie just outside.
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
        int width() const { return right - left; }
        int height() const { return bottom - top; }
        bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
        bool operator==(const Area&) const = default;
    };

    Area innerArea() const;
    void layOut();
    void layColumns();
    int totalWidth() const { return starts_.empty() ? 0 : starts_.back(); }
    int firstColumnFrom(int position) const;
    int hitTest(int x, int y);
    int selectByClick(int x, int y, Qt::KeyboardModifiers modifiers);
    void moveSelection(int step);
    void findText(const QString& start, bool select);
    void setScrollPosition(int position);
    void onScrollAction(int action);
    void itemsChanged();
    void setColour(quint32& field, quint32 colour);
    void raiseItemEvent(int index, bool chosen);  // the clicked or the chosen event
    void repaintIfChanged();
    // Tells assistive technology which entry is now selected.
    void announceSelection();
    void trace(const QString& line);
    const QFont& currentFont() const;

    quint32 backColor_ = 0xFFFFFF;
    quint32 foreColor_ = 0;
    quint32 highlightColour_ = 0x00FFFF;
    quint32 retiredColour_ = 0x808080;
    bool allowMultiSelect_ = false;
    std::optional<QFont> font_;  // none until the container gives one or it is set
    mutable std::optional<QFont> defaultFont_;

    NamePickerItemList items_;
    QScrollBar* scrollBar_ = nullptr;
    int scrollPos_ = 0;
    int maxScrollPos_ = 0;
    Area itemArea_;            // remembered from the last layout
    bool needsLayout_ = true;  // the items or the font changed since the last layout
    int rowHeight_ = 1;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<int> widths_;  // columns + 1 entries; the last is 0
    std::vector<int> starts_;  // columns + 1 entries; the last is the total width
    bool pressed_ = false;
    int rightClickIndex_ = -1;

    QString diagnosticsFolder_;
    bool tracing_ = false;  // the diagnostics folder exists (checked at each paint)
};

}  // namespace qm
