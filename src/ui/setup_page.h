// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up page, the program's main window: the operator types the eight values that head
// the entry and presses BEGIN. EXIT, or closing the window, ends the program.
#pragma once

#include "core/contest_data.h"

#include <QWidget>
#include <memory>

namespace Ui {
class SetupPage;
}

namespace tessarin {

class SetupPage : public QWidget {
    Q_OBJECT
public:
    explicit SetupPage(QWidget* parent = nullptr);
    ~SetupPage() override;

    // The header BEGIN takes of the eight fields (HeaderForBegin).
    EntrantHeader header() const;
    void showHeader(const EntrantHeader& header);

    // Shows the page, brings it to the front and puts the focus in the header field that takes
    // it (kFocusedHeaderField), with its text selected.
    void showPage();

Q_SIGNALS:
    void beginPressed();
    // OPEN… (Ctrl+O): the operator would reopen a saved log.
    void openPressed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static void endProgram();
    void addOpenButton();
    std::unique_ptr<Ui::SetupPage> ui_;
};

} // namespace tessarin
