// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the program's start-up is measured against: the least a Qt Widgets program of the
// same size does to put a window with text on the screen.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(870, 500);
    QLabel label(QStringLiteral("Callsign Sent"), &window);
    label.move(20, 20);
    QLineEdit edit(&window);
    edit.move(20, 50);
    window.show();
    return QApplication::exec();
}
