// SPDX-License-Identifier: GPL-3.0-or-later
// What BEGIN takes of the set-up page's fields, without a widget or an application: the eight
// values exactly as typed, each in its place of the header, blanks and all.
#include "presentation/setup_form.h"

#include <QTest>

using namespace tessarin;

class SetupFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void beginTakesTheFieldsAsTyped() {
        const HeaderFields typed{
            " VHF Day of Radio ", "E71W\t",           "",   "\u017Darko Gr\u00FC\u00DFe",
            "Main St. 5",         "e71w@example.org", "  ", "\tJN93GT"};
        const EntrantHeader header = HeaderForBegin(typed);
        QCOMPARE(header.values, typed);
    }
};

QTEST_APPLESS_MAIN(SetupFormTest)

#include "setup_form_test.moc"
