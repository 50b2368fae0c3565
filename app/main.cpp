// Start-up: the set-up page is the main window and is shown; the entry page waits hidden until
// BEGIN. The program takes no arguments and keeps no settings.
#include "Unit1.h"
#include "Unit4.h"
#include "contest_data.h"
#include "local_text.h"
#include "log_writer.h"
#include "program_title.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tessarin::IgnoreFileSizeSignal();
    // Only the program's name reaches the toolkit: no command-line option changes anything.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    const QString programTitle =
        tessarin::ui::WidgetText(tessarin::ProgramTitle(argc > 0 ? argv[0] : ""));

    tessarin::ContestData data;
    TForm1 Form1(data, programTitle);
    TForm4 Form4(data, Form1, programTitle);
    Form1.showSetupPage();
    return QApplication::exec();
}
