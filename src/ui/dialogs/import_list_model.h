#pragma once

#include <QAbstractTableModel>
#include <QLocale>
#include <QStringList>

class TImportSession;
class Tdm;

// The rows of an import session as a checkable list: account, date, category, in, out and notes.
// The view reads the session's rows; nothing is copied. While a file is read the session grows
// behind the model's back, so the model follows it only when told (syncRows).
class ImportListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colAccount, colDate, colCategory, colIn, colOut, colNotes, ColumnCount };

    ImportListModel(TImportSession &session, const Tdm &dm, QObject *parent = nullptr);

    // Takes the rows the session gained since the last call, or starts over when it lost rows.
    void syncRows();
    // Everything may have changed (categories proposed, rows checked or unchecked).
    void refreshAll();
    void refreshRow(int row);

    void setTitles(const QStringList &titles);
    void setAlreadyImportedTip(const QString &tip) { m_alreadyImportedTip = tip; }
    // "%s" are the date, the amount and the notes of the stored transaction a row matched.
    void setMatchedTip(const QString &tip) { m_matchedTip = tip; }
    // "%s" is the row as the file wrote it.
    void setUnreadableTip(const QString &tip) { m_unreadableTip = tip; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // A row was checked or unchecked by the user.
    void checksChanged();

private:
    QString unknownName() const;
    // The already-imported tip of a row, with the stored transaction it matched.
    QString alreadyImportedTip(int matchedId) const;

    TImportSession &m_session;
    const Tdm &m_dm;
    int m_rowCount = 0;
    QStringList m_titles;
    QString m_alreadyImportedTip;
    QString m_matchedTip;
    QString m_unreadableTip;
    QLocale m_locale;
};
