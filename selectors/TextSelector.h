#pragma once
// TextSelector (Pickwell): an edit box over a list that the host fills. While the
// user types, the list selects the first item that starts with the text; leaving
// the control, Enter or Insert check the text against the list and tell the host
// through events whether it is empty, an abbreviation or not in the list. Each
// item carries a 32-bit number for the host. Positions count from 0; -1 is no
// item and -42 names the selected item where a member says so.

#include <QVariantMap>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace qm {

// Where the parts of a text selector go for a control of the given size, in twips.
struct TextSelectorLayout {
    int editWidth = 0, editHeight = 0;
    int listTop = 0, listWidth = 0, listHeight = 0;
};
TextSelectorLayout LayOutTextSelector(double widthTwips, double heightTwips);

class TextSelector : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 ListIndex READ ListIndex WRITE setListIndex)
    Q_PROPERTY(qint32 ListCount READ ListCount)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool AutoExtend READ AutoExtend WRITE setAutoExtend)
    Q_PROPERTY(qint16 NewIndex READ NewIndex)
    Q_PROPERTY(bool AutoSelectAll READ AutoSelectAll WRITE setAutoSelectAll)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledParts)
    Q_PROPERTY(bool InsertKeyEnabled READ InsertKeyEnabled WRITE setInsertKeyEnabled)
    Q_PROPERTY(bool DeleteKeyEnabled READ DeleteKeyEnabled WRITE setDeleteKeyEnabled)
    Q_PROPERTY(bool ValidateOnEnter READ ValidateOnEnter WRITE setValidateOnEnter)

public:
    explicit TextSelector(QWidget* parent = nullptr);
    ~TextSelector() override;

    qint16 ListIndex() const;
    void setListIndex(qint16 index);
    qint32 ListCount() const;
    QString Text() const;
    void setText(const QString& text);
    bool AutoExtend() const { return autoExtend_; }
    void setAutoExtend(bool on) { autoExtend_ = on; }
    qint16 NewIndex() const { return newIndex_; }
    bool AutoSelectAll() const { return autoSelectAll_; }
    void setAutoSelectAll(bool on) { autoSelectAll_ = on; }
    bool Enabled() const;
    void setEnabledParts(bool on);
    bool InsertKeyEnabled() const { return insertKeyEnabled_; }
    void setInsertKeyEnabled(bool on) { insertKeyEnabled_ = on; }
    bool DeleteKeyEnabled() const { return deleteKeyEnabled_; }
    void setDeleteKeyEnabled(bool on) { deleteKeyEnabled_ = on; }
    bool ValidateOnEnter() const { return validateOnEnter_; }
    void setValidateOnEnter(bool on) { validateOnEnter_ = on; }

    Q_INVOKABLE void Validate() { checkText(-1); }
    Q_INVOKABLE bool AddItem(const QString& Item, qint32 ItemData);
    Q_INVOKABLE QString List(qint16 index) const;
    Q_INVOKABLE void Clear();
    Q_INVOKABLE bool TextMatchesSelection() const;
    Q_INVOKABLE void SelectCurrentItem();
    Q_INVOKABLE void SelectAll();
    Q_INVOKABLE qint32 ItemData(qint16 index) const;
    Q_INVOKABLE void ItemData(qint16 index, qint32 value);
    Q_INVOKABLE void RemoveItem(qint16 index);
    Q_INVOKABLE qint16 FindByItemData(qint32 ItemData, bool SelectItem);
    Q_INVOKABLE void SelectFromTextBox();

    // The host's stored properties; a value equal to its default is not written.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    QLineEdit* editBox() const { return edit_; }
    QListWidget* list() const { return list_; }

signals:
    void Click();
    void DblClick();
    void NoText(qint16 Cause);
    void Abbreviated(const QString& Text, qint16 index, qint16 Cause);
    void Unrecognised(const QString& Text, qint16 Cause);
    void EmptyOnArrival();
    void DeleteRequest(qint16 index);
    void Change();
    void RightClick(qint16 Shift, float X, float Y, qint16 ItemIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Match {
        int row = -1;  // the item, or -1
        int code = 2;  // 0 exact, 1 abbreviation, 2 none
    };
    Match findMatch(const QString& text) const;
    void checkText(qint16 cause);
    QListWidgetItem* itemAt(int index) const;
    int selectedRow() const;
    void selectRow(int row);
    void showItemText(int row);
    void trimBox();
    void caretToEnd();
    bool editKey(QKeyEvent* event);
    void listClicked();
    void focusLeft();
    void layOut();

    QLineEdit* edit_ = nullptr;
    QListWidget* list_ = nullptr;
    bool autoExtend_ = true;
    bool autoSelectAll_ = false;
    bool insertKeyEnabled_ = true;
    bool deleteKeyEnabled_ = true;
    bool validateOnEnter_ = true;
    qint16 newIndex_ = 0;
    bool listClickCopies_ = true;
    bool focusFromList_ = false;
};

}  // namespace qm
