// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/setup_page.h"

#include "presentation/setup_form.h"
#include "ui/entry_keys.h"
#include "ui/field_text.h"
#include "ui/page_font.h"
#include "ui/page_palette.h"
#include "ui/page_placement.h"
#include "ui/widget_text.h"
#include "ui_setup_page.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <utility>

namespace tessarin {

namespace {

std::array<QLineEdit*, EntrantHeader::kValueCount> headerFields(Ui::SetupPage& ui) {
    return {ui.Edit20, ui.Edit21, ui.Edit22, ui.Edit23, ui.Edit24, ui.Edit25, ui.Edit26, ui.Edit27};
}

// QLabel indents the text of a framed label by half an "x", which pushed the end of the panel's
// caption past its frame. The visible caption is centred in the frame instead, as far as the
// room allows; the trailing space of the caption is not ink and is not counted.
void centreCaption(QLabel& panel) {
    const int room = panel.contentsRect().width() -
                     panel.fontMetrics().horizontalAdvance(panel.text().trimmed());
    panel.setIndent(std::max(0, room / 2));
}

} // namespace

SetupPage::SetupPage(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::SetupPage>()) {
    {
        const PageFontWhileBuilding pageFont;
        ui_->setupUi(this);
    }
    // The version comes from the one place it is written, the project() call of the build.
    setWindowTitle(QStringLiteral("Tessarin V" TESSARIN_SHOWN_VERSION));
    PlaceOnScreen(*this, property("windowPosition").toPoint());
    KeepFieldsOnOneLine(*this);
    KeepLayoutColours(*this);
    centreCaption(*ui_->Panel1);
    connect(ui_->Button3, &QPushButton::clicked, this, &SetupPage::endProgram);
    connect(ui_->Button4, &QPushButton::clicked, this, &SetupPage::beginPressed);
    addOpenButton();
    PressFocusedButtonsOnReturn(*this);
}

SetupPage::~SetupPage() = default;

// OPEN… in the free space at the bottom left, level with BEGIN. Out of the Tab order, which
// stays the page's own: the keyboard reaches it by Ctrl+O.
void SetupPage::addOpenButton() {
    auto* open = new QPushButton(QStringLiteral("OPEN…"), this);
    open->setObjectName(QStringLiteral("OpenButton"));
    open->setGeometry(64, 416, 75, 25);
    open->setFont(ui_->Button4->font());
    open->setToolTip(QStringLiteral("Reopen a saved log (Ctrl+O)"));
    open->setAccessibleDescription(QStringLiteral("reopen a saved log, Ctrl+O"));
    open->setFocusPolicy(Qt::ClickFocus);
    AddShortcut(open, QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QPushButton::clicked, this, &SetupPage::openPressed);
}

void SetupPage::endProgram() {
    // At once, as EXIT promises: quit() would first ask every window to close, and an open
    // entry page answers that with its leave question.
    QCoreApplication::exit(0);
}

EntrantHeader SetupPage::header() const {
    HeaderFields typed;
    const auto fields = headerFields(*ui_);
    for (std::size_t i = 0; i < fields.size(); ++i)
        typed[i] = CoreText(fields[i]->text());
    return HeaderForBegin(std::move(typed));
}

void SetupPage::showHeader(const EntrantHeader& header) {
    const auto fields = headerFields(*ui_);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->setText(WidgetText(header.values[i]));
}

void SetupPage::showPage() {
    show();
    activateWindow();
    QLineEdit* focused = headerFields(*ui_)[kFocusedHeaderField];
    focused->setFocus(Qt::ActiveWindowFocusReason);
    // Selected whole, as a field entered with Tab is.
    focused->selectAll();
}

void SetupPage::closeEvent(QCloseEvent* event) {
    // The main window: closing it ends the program from either page.
    event->accept();
    endProgram();
}

} // namespace tessarin
