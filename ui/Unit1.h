// The set-up page, the program's main window: the operator types the eight values that head
// the entry and presses BEGIN, which brings up the entry page. EXIT ends the program.
#pragma once

#include "contest_data.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(tessarin::ContestData& data, const QString& programTitle, QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows the page, brings it to the front and puts the focus in the first header field.
    void showSetupPage();

Q_SIGNALS:
    // BEGIN has taken the header: the entry page is to be shown with a new log.
    void entryPageRequested();

public Q_SLOTS:
    void Button3Click(); // EXIT
    void Button4Click(); // BEGIN

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormActivate();
    void takeHeader();

    std::unique_ptr<Ui::TForm1> ui_;
    tessarin::ContestData& data_;
    QString programTitle_;
};
