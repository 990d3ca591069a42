#pragma once

#include "i18n/translator.h"
#include "model/business_model.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class Tdm;

// The budget files the user knows: add, edit and remove entries, mark the default one and choose
// the one to open. Every change to the registry is saved at once through the data module.
class TfmBudgetFileManager : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    explicit TfmBudgetFileManager(Tdm &dm, QWidget *parent = nullptr);

    // Shows the manager with `current` selected; answers the entry chosen with "Open selected",
    // or nothing when the manager was closed otherwise.
    static std::optional<TBudgetFile> GetBudgetFile(Tdm &dm, const std::optional<TBudgetFile> &current,
                                                    QWidget *parent = nullptr);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmBudgetFileManager"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static const QList<int> &TranslatedTextIds();

    // Rebuilds the rows from the registry and selects the row of `select` (by file name), or the
    // first row.
    void UpdateBudgetFilesView(const QString &selectFileName = {});
    int selectedIndex() const;
    void btAddClick();
    void btEditClick();
    void btDeleteClick();
    void cbMarkDefaultClick(bool checked);
    void btOpenSelectedClick();

    QLabel *Label1;
    QTreeWidget *ListView1;
    QPushButton *btAdd;
    QPushButton *btEdit;
    QPushButton *btDelete;
    QCheckBox *cbMarkDefault;
    QPushButton *btOpenSelected;

private:
    void UpdateDefaultBox();
    void ShowMessage(int id, const QStringList &args = {});

    Tdm &m_dm;
};
