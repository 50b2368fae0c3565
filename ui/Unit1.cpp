#include "Unit1.h"

#include "error_report.h"
#include "local_text.h"
#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <array>

TForm1::TForm1(tessarin::ContestData& data, const QString& programTitle, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), data_(data),
      programTitle_(programTitle) {
    setObjectName(QStringLiteral("Form1"));
    ui_->setupUi(this);
    move(property("windowPosition").toPoint());
    connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui_->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

TForm1::~TForm1() = default;

void TForm1::showSetupPage() {
    show();
    activateWindow();
    FormActivate();
}

void TForm1::FormActivate() {
    ui_->Edit20->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm1::Button3Click() {
    QCoreApplication::quit();
}

void TForm1::Button4Click() {
    tessarin::ui::RunHandler(programTitle_, [this] {
        takeHeader();
        Q_EMIT entryPageRequested();
        hide();
    });
}

void TForm1::takeHeader() {
    const std::array<const QLineEdit*, tessarin::EntrantHeader::kValueCount> fields = {
        ui_->Edit20, ui_->Edit21, ui_->Edit22, ui_->Edit23,
        ui_->Edit24, ui_->Edit25, ui_->Edit26, ui_->Edit27};
    for (std::size_t i = 0; i < fields.size(); ++i)
        data_.header.values[i] = tessarin::ui::CoreText(fields[i]->text());
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The main window: closing it ends the program from either page.
    event->accept();
    QCoreApplication::quit();
}
