// The entry page: one contact per row, the previous contact, the list of the log's contacts and
// the buttons that enter, test, save and leave. The operations themselves live in the core; this
// page binds them to its controls and provides the page services they use.
#pragma once

#include "contest_data.h"
#include "entry_operations.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class TForm1;

namespace Ui {
class TForm4;
}

class TForm4 : public QWidget, public tessarin::PageServices {
    Q_OBJECT
public:
    // The page is brought up by the set-up page's BEGIN and returns to it on EXIT.
    TForm4(tessarin::ContestData& data, TForm1& setupPage, const QString& programTitle,
           QWidget* parent = nullptr);
    ~TForm4() override;

    // Page services for the operations.
    std::string fieldText(tessarin::Control control) const override;
    void setFieldText(tessarin::Control control, const std::string& text) override;
    void setVisible(tessarin::Control control, bool visible) override;
    void setChecked(tessarin::Control control, bool checked) override;
    void focus(tessarin::Control control) override;
    void appendListLine(const std::string& line) override;
    void clearList() override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;
    void switchToSetupPage() override;
    tessarin::ClockReading readClock() override;

    // The widget's own show/hide stays callable beside the page service of the same name.
    using QWidget::setVisible;

public Q_SLOTS:
    // BEGIN: shows and activates the page and starts a new log. The focus goes to FREQ the
    // first time, later back to the control of this page that last had it.
    void showForNewLog();

    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click(); // EXIT
    void Button2Click(); // ENTER CONTACT
    void Button3Click(); // DUP TEST
    void Button4Click(); // FINISHED (Save File)

protected:
    // Closing the page by its frame is its EXIT, so the program is never left without a window.
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr std::size_t kControlCount =
        static_cast<std::size_t>(tessarin::Control::Label12) + 1;

    void mapControls();
    void prepareList();
    QWidget* widgetOf(tessarin::Control control) const;
    void run(const std::function<void()>& handler);

    std::unique_ptr<Ui::TForm4> ui_;
    std::array<QWidget*, kControlCount> controls_{};
    tessarin::ContestData& data_;
    TForm1& setupPage_;
    QString programTitle_;
    tessarin::EntryOperations operations_;
};
