// SPDX-License-Identifier: GPL-3.0-or-later
// The STATION field while a call is typed: whether that station is already in the log, shown on
// the field and told in its accessible description, and after each committed contact what was
// logged and the next serial, so that an operator with a screen reader hears them without
// leaving the field. It only looks the station up; ENTER CONTACT decides as before.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

namespace tessarin {

class Announcement;

class StationField : public QObject {
public:
    // isWorked applies the log's duplicate rule to a station as typed. Lives as long as the
    // field, which owns it.
    StationField(QLineEdit& field, std::function<bool(const QString&)> isWorked);

    // A new log: no station in it is worked and nothing is logged yet.
    void logStarted();
    // A contact was committed: the description tells the news of it (what was logged, its
    // claimed distance when it scored, the next serial) until the next one.
    void contactLogged(const QString& news);
    // The log's worked stations changed without a keystroke here (a contact from WSJT-X, one
    // struck out): the mark follows the call as typed.
    void checkStation();
    // Where the station was worked before, shown in `line` as it is typed and told with the
    // field's description; `lineOf` gives the text for a call as typed (empty: nothing).
    void showWorkedLine(QLabel& line, std::function<QString(const QString&)> lineOf);

private:
    void followWorkedLine();
    void showMark(bool workedBefore);
    void describe();

    QLineEdit& field_;
    std::function<bool(const QString&)> isWorked_;
    // The field's own colours, given back when the mark goes.
    QPalette unmarkedPalette_;
    bool workedBefore_ = false;
    QString loggedNews_;
    QLabel* workedLine_ = nullptr;
    std::function<QString(const QString&)> workedLineOf_;
    Announcement* announcement_;
};

// The contrast ratio of two colours as accessibility guidelines define it, 1 to 21.
double ContrastRatio(const QColor& first, const QColor& second);

} // namespace tessarin
