#pragma once

#include <QObject>

#include <functional>

class QComboBox;
class QMenu;
class QPlainTextEdit;
class Tdm;

// Makes a combo box a category picker over the program's one category list of a type ("Unknown"
// first, "Add new..." last): the data module's shared model, so that a category added anywhere
// shows in every open box at once and a box keeps its choice through every reload. The choice
// is read and set by category id, never by position.
class CategoryBox : public QObject
{
    Q_OBJECT
public:
    // Opens the category editor for a new category of a category type; the new id, or 0 or less
    // when none was made.
    using AddCategoryProc = std::function<int(int categoryType)>;

    // Becomes a child of the combo box and draws the swatches of coloured categories in it.
    CategoryBox(QComboBox *combo, const Tdm &dm);

    // Shows the list of a transaction type (1 and 3 expense, 2 income). Expense and refund share
    // a list, so switching between them keeps the choice; another list starts on "Unknown".
    void setType(int aType);
    int type() const { return m_type; }
    // The chosen category's id; 0 for "Unknown", for no choice and for "Add new...".
    int currentId() const;
    // Chooses a category of the shown list (0 is "Unknown"); false, changing nothing, when the
    // list does not hold it.
    bool selectId(int id);
    // Chooses nothing.
    void clearChoice();
    // Goes back to the last entry chosen before "Add new...".
    void selectLastChosen();
    // What "Add new..." runs; without one it makes nothing and goes back to the last choice.
    void setAddCategoryProc(AddCategoryProc proc) { m_addCategory = std::move(proc); }

    QComboBox *combo() const { return m_combo; }

private:
    void activated(int row);
    int idAt(int row) const;

    const Tdm &m_dm;
    QComboBox *m_combo;
    int m_type = 0;
    int m_lastChosenId = -1; // -1: nothing was chosen
    bool m_chosenRemoved = false;
    AddCategoryProc m_addCategory;
};

// Adds an item with its swatch for every category of the list of aType to a menu, leaving out
// "Unknown", "Add new..." and the category `leaveOut`; choosing one calls `chosen` with its id.
void AddCategoryMenuItems(QMenu *menu, const Tdm &dm, int aType, const std::function<void(int id)> &chosen,
                          int leaveOut = 0);

// Holds a notes box to `maxLength` characters, also when more is pasted: what goes past the
// limit is dropped from the text just typed or pasted.
void LimitNotesLength(QPlainTextEdit *edit, int maxLength);
