#include "Unit4.h"

#include "Unit1.h"
#include "error_report.h"
#include "local_text.h"
#include "locale_clock.h"
#include "log_writer.h"
#include "message_dialog.h"
#include "ui_Unit4.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <iterator>
#include <utility>

using tessarin::Control;
using tessarin::ui::CoreText;
using tessarin::ui::WidgetText;

namespace {

// A contact's list line keeps the TABs of its stored fields; the list shows each as one space
// rather than jumping to tab stops, so the line stays within its column.
class TabAsSpaceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return QStyledItemDelegate::displayText(value, locale).replace(u'\t', u' ');
    }
};

} // namespace

TForm4::TForm4(tessarin::ContestData& data, TForm1& setupPage, const QString& programTitle,
               QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm4>()), data_(data), setupPage_(setupPage),
      programTitle_(programTitle), operations_(data, *this) {
    setObjectName(QStringLiteral("Form4"));
    ui_->setupUi(this);
    move(property("windowPosition").toPoint());
    mapControls();
    prepareList();

    connect(ui_->RadioButton1, &QRadioButton::clicked, this, &TForm4::RadioButton1Click);
    connect(ui_->RadioButton2, &QRadioButton::clicked, this, &TForm4::RadioButton2Click);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    connect(ui_->Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(ui_->Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
    connect(&setupPage_, &TForm1::entryPageRequested, this, &TForm4::showForNewLog);
}

TForm4::~TForm4() = default;

void TForm4::mapControls() {
    const std::pair<Control, QWidget*> controls[] = {
        {Control::Edit1, ui_->Edit1},
        {Control::Edit2, ui_->Edit2},
        {Control::Edit3, ui_->Edit3},
        {Control::Edit4, ui_->Edit4},
        {Control::Edit5, ui_->Edit5},
        {Control::Edit6, ui_->Edit6},
        {Control::Edit7, ui_->Edit7},
        {Control::Edit8, ui_->Edit8},
        {Control::Edit9, ui_->Edit9},
        {Control::Edit10, ui_->Edit10},
        {Control::Edit11, ui_->Edit11},
        {Control::Edit12, ui_->Edit12},
        {Control::Edit13, ui_->Edit13},
        {Control::Edit14, ui_->Edit14},
        {Control::Edit15, ui_->Edit15},
        {Control::Edit16, ui_->Edit16},
        {Control::Edit17, ui_->Edit17},
        {Control::Edit18, ui_->Edit18},
        {Control::RadioButton1, ui_->RadioButton1},
        {Control::RadioButton2, ui_->RadioButton2},
        {Control::Label12, ui_->Label12},
    };
    static_assert(std::size(controls) == kControlCount);
    for (const auto& [control, widget] : controls)
        controls_[static_cast<std::size_t>(control)] = widget;
}

void TForm4::prepareList() {
    QListWidget* list = ui_->ListBox2;
    list->setItemDelegate(new TabAsSpaceDelegate(list));
    // Lines fill a column top to bottom, then the next one (not a designer property).
    list->setWrapping(true);
    // The column width is part of the layout; the row height follows the list's font.
    list->setGridSize(QSize(list->gridSize().width(), list->fontMetrics().height()));
}

QWidget* TForm4::widgetOf(Control control) const {
    return controls_[static_cast<std::size_t>(control)];
}

void TForm4::run(const std::function<void()>& handler) {
    tessarin::ui::RunHandler(programTitle_, handler);
}

std::string TForm4::fieldText(Control control) const {
    const QWidget* widget = widgetOf(control);
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return CoreText(edit->text());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return CoreText(label->text());
    return {};
}

void TForm4::setFieldText(Control control, const std::string& text) {
    QWidget* widget = widgetOf(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(WidgetText(text));
        // Shown from its start, as a text put into an edit box is, not scrolled to its end.
        edit->setCursorPosition(0);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(WidgetText(text));
    }
}

void TForm4::setVisible(Control control, bool visible) {
    widgetOf(control)->setVisible(visible);
}

void TForm4::setChecked(Control control, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(widgetOf(control)))
        button->setChecked(checked);
}

void TForm4::focus(Control control) {
    QWidget* widget = widgetOf(control);
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
}

void TForm4::appendListLine(const std::string& line) {
    // addItem does not scroll; the operator's view of the list stays where it was.
    ui_->ListBox2->addItem(WidgetText(line));
}

void TForm4::clearList() {
    ui_->ListBox2->clear();
}

void TForm4::showMessage(const std::string& text) {
    tessarin::ui::ShowMessage(WidgetText(text), programTitle_, this);
}

bool TForm4::askYesNo(const std::string& text, const std::string& caption) {
    QMessageBox question(QMessageBox::Critical, WidgetText(caption), WidgetText(text),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::Yes);
    question.setWindowModality(Qt::ApplicationModal);
    return tessarin::ui::ExecKeepingFocus(question) == QMessageBox::Yes;
}

void TForm4::switchToSetupPage() {
    setupPage_.showSetupPage();
    hide();
}

tessarin::ClockReading TForm4::readClock() {
    return tessarin::ui::ReadSystemClock();
}

void TForm4::showForNewLog() {
    run([this] {
        QWidget* lastFocus = focusWidget();
        show();
        activateWindow();
        operations_.startLog();
        QWidget* target = lastFocus && lastFocus->isVisibleTo(this) && lastFocus->isEnabled()
                              ? lastFocus
                              : ui_->Edit3;
        target->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void TForm4::RadioButton1Click() {
    run([this] { operations_.chooseRealTimeEntry(); });
}

void TForm4::RadioButton2Click() {
    run([this] { operations_.chooseRetrospectiveEntry(); });
}

void TForm4::Button1Click() {
    run([this] { operations_.leavePage(); });
}

void TForm4::Button2Click() {
    run([this] { operations_.enterContact(); });
}

void TForm4::Button3Click() {
    run([this] { operations_.testForDuplicate(); });
}

void TForm4::Button4Click() {
    run([this] { tessarin::SaveLog(data_, *this); });
}

void TForm4::closeEvent(QCloseEvent* event) {
    event->ignore();
    Button1Click();
}
