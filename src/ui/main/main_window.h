#pragma once

#include <QMainWindow>

class QTabWidget;
class QWidget;
class Tdm;

// The main window: a sidebar on the left and the four tabs Transactions, Recurring, Categories
// and Overview.
class TfmMain : public QMainWindow
{
    Q_OBJECT
public:
    enum TabIndex { tabTransactions = 0, tabRecurring = 1, tabCategories = 2, tabOverview = 3 };

    explicit TfmMain(Tdm &dm, QWidget *parent = nullptr);
    ~TfmMain() override;

    void UpdateCaption();
    // Brings the window to the front (another start of the program asked for it).
    void BringToFront();

    QTabWidget *pcMain() const { return m_pcMain; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Tdm &m_dm;
    QWidget *m_sidebar = nullptr;
    QTabWidget *m_pcMain = nullptr;
};
