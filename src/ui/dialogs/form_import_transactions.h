#pragma once

#include "i18n/translator.h"
#include "import/import_session.h"
#include "model/business_model.h"

#include <QDialog>

#include <functional>

class ImportListModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class Tdm;

// The import window: a statement file read into a checkable list, the rows already in the budget
// file greyed, categories proposed from the file and from learned patterns, the user's choices
// learned; "Proceed" stores the checked rows. The list is a view over the import session's rows.
class TfmImportTransactions : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // Opens the category editor for a new category of a type; the new id, or 0 or less.
    using AddCategoryProc = std::function<int(int aType)>;
    // Asks for a statement file; empty when the user cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title, const QString &filter)>;

    TfmImportTransactions(Tdm &dm, QWidget *parent = nullptr);
    ~TfmImportTransactions() override;

    // Runs an import and answers the id of the last transaction stored, 0 when none was. With
    // `fileName` that file is shown at once; without, the file chooser opens by itself.
    static int ShowForImport(Tdm &dm, const TAddTransactionProc &AddTransProc, QWidget *parent = nullptr,
                             const AddCategoryProc &addCategory = {}, const QString &fileName = {});

    // Reads a file into the list with the progress window; errors are shown.
    void ShowFile(const QString &aFileName);
    // Stores the checked rows; the id of the last one, 0 when nothing was stored.
    int AddImportedTransactions(const TAddTransactionProc &AddTransProc);
    // The category of a row was chosen: it is checked and the choice learned and spread.
    void SetCategoryItem(int row, int catid);
    // Opens a row in the transaction editor; on save the row is refilled and learned from.
    void EditRow(int row);
    // The category menu for the selected row, rebuilt from the category lists.
    QMenu *BuildCategoryMenu();
    // Stores the date order in "Import/QIFDateFormat" when it changed.
    void SaveDateOrder();

    TImportSession &session() { return m_session; }
    ImportListModel *listModel() const { return m_model; }
    bool reading() const { return m_reading; }
    void setAddCategoryProc(AddCategoryProc proc) { m_addCategory = std::move(proc); }

    // How often the list takes the rows read so far while a file is read.
    static constexpr int RowSyncIntervalMs = 250;
    // The file chooser of every import window; tests put their own here.
    static FileChooser ChooseFile;

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmImportTransactions"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override;
    static QList<int> TranslatedTextIds();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void browse();
    void selectAllClick(bool checked);
    void updateTotals();
    void showSource();
    void fitColumns();
    int currentRow() const;
    void showError(const QString &text);

    Tdm &m_dm;
    TImportSession m_session;
    ImportListModel *m_model = nullptr;
    AddCategoryProc m_addCategory;
    bool FirstTime = true;
    bool m_reading = false;
    bool m_stopRequested = false;
    int m_storedDateOrder = 0;
    QString m_shownFile;
    QString m_sourceShownFor;
    QString m_totalsText;
    QString m_unreadableTip;
    QString m_cannotReadText;
    QString m_allFilesText;
    QString m_fileDialogTitle;

    QWidget *m_content = nullptr;
    QLineEdit *edFileName = nullptr;
    QToolButton *btBrowse = nullptr;
    QPushButton *btReadFile = nullptr;
    QLabel *laTip = nullptr;
    QTabWidget *pcImport = nullptr;
    QWidget *tsImportedTransactions = nullptr;
    QWidget *tsImportFileSource = nullptr;
    QTableView *lvImport = nullptr;
    QPlainTextEdit *meFileSource = nullptr;
    QCheckBox *ckSelectAll = nullptr;
    QCheckBox *ckLearn = nullptr;
    QLabel *laTotals = nullptr;
    QLabel *laQIFDateFormat = nullptr;
    QComboBox *cbQIFDateFormat = nullptr;
    QPushButton *btProceed = nullptr;
    QPushButton *btCancel = nullptr;
    QMenu *pmCategory = nullptr;
    QStringList m_titles;
};
