#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel placeholder("The pages are not built yet.");
    placeholder.show();
    return application.exec();
}
